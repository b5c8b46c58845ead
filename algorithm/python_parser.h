#pragma once

#include "algorithm/program.h"
#include "algorithm/python_scanner.h"

// The Python reader's parser: the tokens of a .py file to the same program
// the pseudo-code's parser makes, for the subset of Python beginners write
// (see the manual page). Anything beyond it is refused at its line with a
// message that names the construct, never drawn otherwise than it runs. A
// fault skips the statement it is in, so one reading reports the faults of
// every statement. `lines` are the file's lines: a symbol shows its
// statement as written. The flow is not built here.
ParsedExample ParsePython(const std::vector<PyTok> &tokens, const QStringList &lines);
