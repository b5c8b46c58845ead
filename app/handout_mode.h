#pragma once

#include <optional>

// --handout FILE.pdf and --tactile FILE.pdf: the catalogue's handouts, or
// with --example FILE.vdg the worked example's, written as PDF without a
// display. Returns the exit status when the
// command line asks for a handout, nothing otherwise.
std::optional<int> RunHandoutMode(int argc, char *argv[]);
