#pragma once

#include <cstdint>

// The limits that keep any example file from exhausting the program. A file
// over a limit is a fault of the file, reported like any other.
namespace ExampleLimits {

inline constexpr std::int64_t MaxFileBytes = 64 * 1024;
inline constexpr int MaxSteps = 100000;
// Parentheses (and signs, "ne" and functions) nested deeper than this make
// an expression the reader refuses: 63 parentheses inside one another; blocks
// nested deeper than MaxBlockDepth likewise.
inline constexpr int MaxExpressionDepth = 64;
inline constexpr int MaxBlockDepth = 32;
// Operations (operators and functions) of one expression. It bounds the
// depth of every expression tree, so the walks over it (the interpreter,
// the texts of the symbols) never run out of stack.
inline constexpr int MaxExpressionOperations = 256;
// Calls of subprograms under way at once (recursion).
inline constexpr int MaxCallDepth = 1000;
// Items of one array ("pole(n)", "přidej"), and items made by one run in
// all: enough for sorting and counting, far from exhausting the memory.
inline constexpr int MaxArrayItems = 1000000;
inline constexpr std::int64_t MaxItemsMade = 3000000;
// Letters of one text, and letters joined by "+" and "text()" in one run;
// letters one run may write with "vypiš".
inline constexpr int MaxTextLetters = 1000000;
inline constexpr std::int64_t MaxLettersMade = 20000000;
inline constexpr std::int64_t MaxOutputLetters = 10000000;
// Items of an array the trace and the step's line show; the rest is "…".
inline constexpr int ShownItems = 10;
// Decimal places a number is rounded to when it has more.
inline constexpr int ShownDecimals = 10;
// Decimal places kept of a square root that is not exact.
inline constexpr int RootDecimals = 9;

}  // namespace ExampleLimits
