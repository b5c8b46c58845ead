#pragma once

#include <QStringList>

#include <optional>

// An example as a console program and as Python:
//   --run FILE.vdg [--seed=N]      runs it: each "čti" reads a line of standard
//                                  input, each "vypiš" writes a line; a fault
//                                  goes to standard error, status 1
//   --python FILE.vdg [-o FILE.py] [--seed=N]  writes it as a Python 3 program
//                                  (to standard output without -o)
// --seed=N draws chance from N as "náhoda: N" would; both draw the same.
// Returns the exit status when the command line asks for one of them.
std::optional<int> RunPythonCommand(const QStringList &arguments);
