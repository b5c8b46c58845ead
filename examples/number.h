#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Wide enough for any product of two 64-bit values.
__extension__ typedef __int128 WideInt;

// An exact rational number: a reduced fraction of 64-bit integers with a
// positive denominator. Every operation either gives the exact result or
// reports that it does not fit (std::nullopt), which the interpreter turns
// into "a number too large"; nothing wraps around silently.
class Number {
public:
    Number() = default;
    static Number whole(std::int64_t value) { return Number(value, 1); }
    // A fraction reduced to lowest terms; nullopt if the denominator is 0 or
    // the reduced fraction does not fit.
    static std::optional<Number> fraction(WideInt numerator, WideInt denominator);

    // Digits with an optional decimal point or decimal comma, an optional
    // leading sign and blanks around; nullopt if that is not a number or it
    // does not fit.
    static std::optional<Number> parse(const QString &text, bool commaIsDecimal);

    std::int64_t numerator() const { return num_; }
    std::int64_t denominator() const { return den_; }
    bool isWhole() const { return den_ == 1; }
    bool isZero() const { return num_ == 0; }
    bool isNegative() const { return num_ < 0; }

    // Shown as the window shows it: "6", "-4,5", "0,3333333333…" (a
    // decimal comma; a never-ending expansion is cut and marked).
    QString toText() const;

    friend std::optional<Number> operator+(Number a, Number b);
    friend std::optional<Number> operator-(Number a, Number b);
    friend std::optional<Number> operator*(Number a, Number b);
    // b must not be zero.
    friend std::optional<Number> operator/(Number a, Number b);
    // Whole numbers only, b not zero: the quotient rounded down and the
    // remainder with the divisor's sign, so a = b * (a div b) + a mod b.
    static std::optional<Number> wholeDiv(Number a, Number b);
    static std::optional<Number> wholeMod(Number a, Number b);
    std::optional<Number> negated() const { return fraction(-WideInt(num_), den_); }
    Number absolute() const { return num_ < 0 ? Number(-num_, den_) : *this; }
    // a must not be negative; exact when a is the square of a fraction,
    // otherwise rounded to ExampleLimits::RootDecimals decimal places.
    static std::optional<Number> squareRoot(Number a);

    friend int compare(Number a, Number b);  // -1, 0, 1
    friend bool operator==(Number a, Number b) { return a.num_ == b.num_ && a.den_ == b.den_; }

private:
    Number(std::int64_t num, std::int64_t den) : num_(num), den_(den) {}
    std::int64_t num_ = 0;
    std::int64_t den_ = 1;
};
