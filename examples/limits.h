#pragma once

#include <cstdint>

// The limits that keep any example file from exhausting the program. A file
// over a limit is a fault of the file, reported like any other.
namespace ExampleLimits {

inline constexpr std::int64_t MaxFileBytes = 64 * 1024;
inline constexpr int MaxSteps = 100000;
// Parentheses and operators nested deeper than this make an expression the
// reader refuses; blocks nested deeper likewise.
inline constexpr int MaxExpressionDepth = 64;
inline constexpr int MaxBlockDepth = 32;
// Decimal places shown of a number whose decimal expansion does not end.
inline constexpr int ShownDecimals = 10;
// Decimal places kept of a square root that is not exact.
inline constexpr int RootDecimals = 9;

}  // namespace ExampleLimits
