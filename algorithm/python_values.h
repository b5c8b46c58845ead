#pragma once

#include "algorithm/value.h"

#include <QString>

#include <optional>

// Python's view of the values of a program read from a .py file: how
// print() and str() write them, how int() and float() read a text, and the
// arithmetic where Python's differs from the pseudo-code's (a float from
// "/", "//" and "%" rounding down for floats too, "**"). A function that
// fails gives nullopt and sets `fault` to a Czech message.

// As print() and str() write a value: 7, 2.5, Eva, [1, 'Eva'].
QString PythonText(const Value &value);
// As repr() writes it: a text in quotes, 'Eva'.
QString PythonRepr(const Value &value);

// int(text) and float(text): blanks around, a sign, digits ("1_000" too);
// float also "1e3", "inf", "nan".
std::optional<Number> PythonIntOf(const QString &text, QString &fault);
std::optional<Number> PythonFloatOf(const QString &text, QString &fault);
// int(x) of a number: a float cut towards zero.
std::optional<Number> PythonTruncated(Number value, QString &fault);

std::optional<Number> PythonDivide(Number a, Number b, QString &fault);     // a / b
std::optional<Number> PythonFloorDivide(Number a, Number b, QString &fault);  // a // b
std::optional<Number> PythonModulo(Number a, Number b, QString &fault);    // a % b
std::optional<Number> PythonPower(Number a, Number b, QString &fault);     // a ** b
// round(x) and round(x, digits), as Python rounds: halves to even.
std::optional<Number> PythonRound(Number value, std::optional<std::int64_t> digits, QString &fault);
std::optional<Number> PythonSquareRoot(Number value, QString &fault);  // math.sqrt

// An f-string's format, {x:>8.2f}: [[fill]align][sign][0][width][,][.precision]
// [type] with the types d, f, e, g, %, s. Whether the reader takes it, and
// the value formatted by it.
bool PythonFormatKnown(const QString &pattern, QString &fault);
std::optional<QString> PythonFormat(const Value &value, const QString &pattern, QString &fault);
