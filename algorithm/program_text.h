#pragma once

#include "algorithm/program.h"

#include <functional>

// The program's parts written out as the pseudo-code and the symbols show
// them: operators with blanks around, numbers with a decimal comma.

// Gives a variable's value as text, to write values in place of names.
using ValueText = std::function<QString(const QString &name)>;

// Gives the value an item, a function or a call had, as text, to write it
// in place of "a[i]" or "délka(a)"; an empty text writes the part as it is.
using ComputedText = std::function<QString(int expr)>;

QString ExpressionText(const ExampleProgram &program, int expr, const ValueText &values = nullptr,
                       const ComputedText &computed = nullptr);

// The statement a node runs, as its symbol and the trace name it:
// "max := a", "čti a, b, c", "vypiš "největší je ", max", "b > max",
// "pro i od 1 do n", "další i", "přidej x do a", "vrať n * f", "max(a, b)".
QString NodeText(const ExampleProgram &program, int node);

// The name a chart is shown by: the example's title for the main program
// (chart -1), "faktoriál(n)" for a subprogram.
QString ChartTitle(const ExampleProgram &program, int chart);
