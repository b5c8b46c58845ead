#pragma once

#include "algorithm/program.h"

class QPagedPaintDevice;

namespace example_pages {

// The tactile pages of a worked example (handout/example_tactile.cpp): its
// flowchart raised for touch, then the key and the pseudo-code in braille.
// False when the device cannot be painted on or a text cannot be put into
// braille.
bool PaintTactileExample(QPagedPaintDevice &device, const ExampleProgram &program);

}  // namespace example_pages
