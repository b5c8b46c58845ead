#pragma once

#include "algorithm/trace_table.h"
#include "handout/handout.h"

#include <QString>

class QPagedPaintDevice;

// The trace table of a run on paper, under the example's title.
//
// Print: A4, the table's columns as the window shows them, ruled, the
// values a step set in bold; portrait when the table fits its width, else
// landscape; a table wider than a landscape page goes on in further pages
// of the remaining columns, each with the steps' numbers again. The heading
// row stands at the top of every page.
// The large print version is the same in larger letters (14 points, not
// 9), for pupils who see poorly.
//
// Tactile: A4 portrait in Czech braille, as a blind pupil reads a table,
// on pages titled and numbered as the other tactile handouts: a line
// (wrapped) a step with its number, its symbol's text, a decision's answer,
// the values it set among the columns shown and the output it wrote, the
// signs in words: "3 b je větší než max: ano", "4 max dostane hodnotu b:
// max je 7,5".
//
// False when the device cannot be painted on or a text cannot be put into
// braille.
bool PaintTraceTableHandout(QPagedPaintDevice &device, HandoutKind kind, const QString &title,
                            const TraceTable &table);

// The title the PDF goes by: "Největší ze tří čísel – trasovací tabulka".
QString TraceTableHandoutTitle(const QString &exampleTitle);

// The same into a PDF file through WriteHandoutPages: a handout that
// cannot be finished leaves an old file whole, and `fault` says why.
bool WriteTraceTableHandoutPdf(const QString &path, HandoutKind kind, const QString &exampleTitle,
                               const TraceTable &table, HandoutFault *fault = nullptr);
