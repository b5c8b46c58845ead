#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Wide enough for any product of two 64-bit values.
__extension__ typedef __int128 WideInt;
__extension__ typedef unsigned __int128 WideUnsigned;

// Why a text is not a number the program can hold.
enum class NumberProblem { None, NotANumber, TooLarge, TooManyDecimals };

// An exact rational number: a reduced fraction of 64-bit integers with a
// positive denominator. Every operation either gives the exact result or
// reports that it does not fit (std::nullopt), which the interpreter turns
// into "a number too large"; nothing wraps around silently. The one value
// that is not exact, an irrational square root, is marked approximate, and
// so is everything computed from it.
class Number {
public:
    struct Reading;

    Number() = default;
    static Number whole(std::int64_t value) { return Number(value, 1); }
    // A float of Python: an IEEE double, never exact. The pseudo-code never
    // makes one; with it, +, -, * and compare work as Python's do.
    static Number real(double value)
    {
        Number n;
        n.real_ = true;
        n.realValue_ = value;
        return n;
    }
    // A fraction reduced to lowest terms; nullopt if the denominator is 0 or
    // the reduced fraction does not fit.
    static std::optional<Number> fraction(WideInt numerator, WideInt denominator);

    // Digits with an optional decimal point or decimal comma, an optional
    // leading sign and blanks around; nullopt if that is not a number or it
    // does not fit. Zeros that change nothing do not count:
    // 1.000000000000000000000 is 1.
    static std::optional<Number> parse(const QString &text, bool commaIsDecimal);
    // The same, saying why a text is refused.
    static Reading read(const QString &text, bool commaIsDecimal);

    std::int64_t numerator() const { return num_; }
    std::int64_t denominator() const { return den_; }
    bool isWhole() const { return den_ == 1 && !real_; }
    bool isZero() const { return real_ ? realValue_ == 0 : num_ == 0; }
    bool isNegative() const { return real_ ? realValue_ < 0 : num_ < 0; }
    bool isReal() const { return real_; }
    double realValue() const { return realValue_; }
    // Any number as the nearest double.
    double toDouble() const { return real_ ? realValue_ : double(num_) / double(den_); }
    bool isApproximate() const { return approximate_; }

    // Shown as the window shows it, with a decimal comma: "6", "-4,5",
    // "0,3333333333…". Up to ten decimal places are shown exactly; a value
    // with more is rounded at the tenth place and marked "…", and when that
    // rounding would make it look whole ("1…", "-0…") it keeps more places,
    // as many as it takes for them not to round to zeros (0,99999999999,
    // -0,00000000001). An approximate value is always marked:
    // "1,414213562…", and "≈2" when it is whole. A float is shown as Python
    // shows it: "0.30000000000000004", "2.0", "1e+16".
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
    std::optional<Number> negated() const
    {
        return real_ ? real(-realValue_) : marked(fraction(-WideInt(num_), den_), approximate_);
    }
    Number absolute() const
    {
        if (real_)  // + 0.0 makes -0.0 a plain 0.0, as Python's abs() does
            return real(realValue_ < 0 ? -realValue_ : realValue_ + 0.0);
        return num_ < 0 ? Number(-num_, den_, approximate_) : *this;
    }
    // a must not be negative; exact when a is the square of a fraction,
    // otherwise correctly rounded to ExampleLimits::RootDecimals decimal
    // places and approximate.
    static std::optional<Number> squareRoot(Number a);

    friend int compare(Number a, Number b);  // -1, 0, 1
    // The values, whether approximate or not.
    friend bool operator==(Number a, Number b)
    {
        if (a.real_ || b.real_)
            return a.toDouble() == b.toDouble();
        return a.num_ == b.num_ && a.den_ == b.den_;
    }

private:
    Number(std::int64_t num, std::int64_t den, bool approximate = false)
        : num_(num), den_(den), approximate_(approximate) {}
    static std::optional<Number> marked(std::optional<Number> value, bool approximate)
    {
        if (value)
            value->approximate_ = approximate;
        return value;
    }
    std::int64_t num_ = 0;
    std::int64_t den_ = 1;
    bool approximate_ = false;
    bool real_ = false;
    double realValue_ = 0;
};

// A double as Python's repr() writes it: the shortest digits that read back
// as the same double, in fixed notation from 1e-4 up to 1e16 and with an
// exponent beyond ("1e+16", "1.5e-05"), "inf", "nan".
QString PythonFloatText(double value);

struct Number::Reading {
    std::optional<Number> value;
    NumberProblem problem = NumberProblem::None;
};

// The fault of a decimal comma between digits, "1,5", where numbers are
// written with a point; `where` is "v souboru" or "v --input".
QString DecimalCommaFault(const QString &digitsBefore, const QString &digitsAfter, const QString &where);

// A list of values as "vstupy:" and --input take them: numbers apart by
// commas, decimals after a point. `list` names the list in a message
// ("v řádku „vstupy:“"), `where` the place of the decimal comma's fault.
// Returns an empty text when the list is read, else its fault.
QString ReadValueList(const QString &text, const QString &list, const QString &where, std::vector<Number> &values);
