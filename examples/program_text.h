#pragma once

#include "examples/program.h"

#include <functional>

// The program's parts written out as the pseudo-code and the symbols show
// them: operators with blanks around, numbers with a decimal comma.

// Gives a variable's value as text, to write values in place of names.
using ValueText = std::function<QString(const QString &name)>;

QString ExpressionText(const ExampleProgram &program, int expr, const ValueText &values = nullptr);

// The statement a node runs, as its symbol and the trace name it:
// "max := a", "čti a, b, c", "vypiš "největší je ", max", "b > max",
// "pro i od 1 do n", "další i".
QString NodeText(const ExampleProgram &program, int node);
