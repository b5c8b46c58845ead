#pragma once

#include <optional>

// --handout FILE.pdf and --tactile FILE.pdf: the catalogue's handouts
// written as PDF without a display. Returns the exit status when the
// command line asks for a handout, nothing otherwise.
std::optional<int> RunHandoutMode(int argc, char *argv[]);
