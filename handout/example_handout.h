#pragma once

#include "algorithm/program.h"
#include "handout/handout.h"

#include <QString>

class QPagedPaintDevice;

// A worked example on paper: its flowchart, drawn by the symbol routines
// and painted as vectors, with its pseudo-code beside or below it. The
// tactile version raises the flowchart without its texts, marks each symbol
// with a short braille code and gives, on the pages after, the key to the
// codes and the pseudo-code in Czech braille. False when the device cannot
// be painted on or a text cannot be put into braille.
bool PaintExampleHandout(QPagedPaintDevice &device, HandoutKind kind, const ExampleProgram &program);

// The same into a PDF file, its fonts embedded, as WriteHandoutPages
// writes it: a handout that cannot be finished leaves an old file whole.
bool WriteExampleHandoutPdf(const QString &path, HandoutKind kind, const ExampleProgram &program,
                            HandoutFault *fault = nullptr);
