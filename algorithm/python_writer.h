#pragma once

#include "algorithm/program.h"

#include <QString>

// Writes an example as a Python 3 program that prints exactly what the
// example prints when run as a console program (--run): the same names
// (those that are Python's keywords or builtins it uses get a "_"), the same
// blocks, each statement with its pseudo-code line beside it as a comment,
// and small helpers at the top for what Python says otherwise (numbers with
// a decimal comma, Czech alphabetical order, the example's chance).
QString WritePython(const ExampleProgram &program);
