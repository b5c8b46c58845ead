/*
 * Exact rational arithmetic for the example programs: Number::read turns written decimals into a
 * reduced fraction, and the operators combine fractions in 128-bit intermediates. Every result
 * passes through fraction, which reduces it and refuses what no longer fits in 64 bits; toText
 * writes a value back with a decimal comma by long division. Python floats skip all of this and
 * use doubles. The approximate mark set by squareRoot travels through marked into results computed
 * from it, except a product or quotient that is an exact zero.
 */
#include "algorithm/number.h"

#include "algorithm/limits.h"

#include <QStringList>

#include <limits>

namespace {

// Numerators that pass fraction lie within plus or minus INT64_MAX, so negating one, as negated
// and absolute do, fits.
constexpr WideInt maxMagnitude = std::numeric_limits<std::int64_t>::max();
// Digits a WideInt holds whatever they are.
constexpr int wideDigits = 38;

// Euclid on the magnitudes; gcd(0, d) is d, so fraction(0, 5) reduces to 0/1.
WideInt gcd(WideInt a, WideInt b)
{
    if (a < 0)
        a = -a;
    if (b < 0)
        b = -b;
    while (b != 0) {
        const WideInt t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// There is no overflow check here: read passes at most 38 and squareRoot passes RootDecimals.
WideInt powerOfTen(int exponent)
{
    WideInt power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

// The largest whole r with r * r <= n, bit by bit.
WideUnsigned wholeRoot(WideUnsigned n)
{
    WideUnsigned root = 0;
    // bit starts at 2^126, the highest power of four in 128 bits, and drops to the highest power
    // of four not above n.
    WideUnsigned bit = static_cast<WideUnsigned>(1) << 126;
    while (bit > n)
        bit >>= 2;
    while (bit != 0) {
        // Digit-by-digit root: when root + bit still fits under the remainder, the next bit of the
        // root is 1. Example n = 10: bit 4 gives n = 6, root = 4; bit 1: 6 >= 5, so n = 1, root =
        // 2 + 1 = 3.
        if (n >= root + bit) {
            n -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}

// Called only with values that are not negative: squareRoot tests the numerator first, and
// denominators are positive.
bool isSquare(std::int64_t n)
{
    const auto root = wholeRoot(static_cast<WideUnsigned>(n));
    return root * root == static_cast<WideUnsigned>(n);
}

// Takes a magnitude only; toText adds the sign itself.
QString digitsOf(WideInt magnitude)
{
    return QString::number(static_cast<qulonglong>(magnitude));
}

}  // namespace

std::optional<Number> Number::fraction(WideInt numerator, WideInt denominator)
{
    if (denominator == 0)
        return std::nullopt;
    // Moving the sign onto the numerator keeps denominators positive, which compare's
    // cross-multiplication relies on. Example: fraction(6, -4) becomes -6/4, then -3/2 after
    // dividing by the gcd 2.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const WideInt divisor = gcd(numerator, denominator);
    if (divisor > 1) {
        numerator /= divisor;
        denominator /= divisor;
    }
    // Checked only after reducing, so 2^70 / 2^70 still gives 1.
    if (numerator > maxMagnitude || numerator < -maxMagnitude || denominator > maxMagnitude)
        return std::nullopt;
    return Number(std::int64_t(numerator), std::int64_t(denominator));
}

Number::Reading Number::read(const QString &text, bool commaIsDecimal)
{
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed[i] == QLatin1Char('-') || trimmed[i] == QLatin1Char('+'))) {
        negative = trimmed[i] == QLatin1Char('-');
        ++i;
    }
    QString whole, decimals;
    bool point = false;
    // At most one separator is taken; a second point or comma, or any other sign, makes the text
    // NotANumber.
    for (; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            (point ? decimals : whole).append(c);
        else if (!point && (c == QLatin1Char('.') || (commaIsDecimal && c == QLatin1Char(','))))
            point = true;
        else
            return {std::nullopt, NumberProblem::NotANumber};
    }
    // A text with no digits, or ending in a separator such as "5.", is refused; ".5" passes with
    // an empty whole part.
    if (whole.size() + decimals.size() == 0 || (point && decimals.isEmpty()))
        return {std::nullopt, NumberProblem::NotANumber};
    // Zeros that change nothing are no digits to hold.
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    // With the leading zeros gone, 19 digits compared as text against the digits of INT64_MAX
    // decide the size, since both have the same length.
    if (whole.size() > 19 || (whole.size() == 19 && whole > QString::number(std::numeric_limits<std::int64_t>::max())))
        return {std::nullopt, NumberProblem::TooLarge};
    if (whole.size() + decimals.size() > wideDigits)
        return {std::nullopt, NumberProblem::TooManyDecimals};
    // Example "007,50" with commaIsDecimal: whole "7", decimals "5", value 75, denominator 10,
    // reduced to 15/2.
    WideInt value = 0;
    for (const QChar c : whole + decimals)
        value = value * 10 + (c.unicode() - '0');
    // A reduced denominator above INT64_MAX is reported as too many decimals.
    const std::optional<Number> number = fraction(negative ? -value : value, powerOfTen(int(decimals.size())));
    if (!number)
        return {std::nullopt, NumberProblem::TooManyDecimals};
    return {number, NumberProblem::None};
}

std::optional<Number> Number::parse(const QString &text, bool commaIsDecimal)
{
    // Drops the reason for a refusal.
    return read(text, commaIsDecimal).value;
}

QString Number::toText() const
{
    if (real_)
        return PythonFloatText(realValue_);
    const bool negative = num_ < 0;
    const WideInt magnitude = negative ? -WideInt(num_) : WideInt(num_);
    // Works on the magnitude; the sign is put back in front at the end.
    WideInt whole = magnitude / den_;
    WideInt rest = magnitude % den_;
    QString decimals;  // the expansion as far as it is worked out
    QString shown;     // the places shown, rounded
    bool rounded = false;
    // Long division one place past those shown, to round. A value that is
    // not whole differs from the nearest whole number by at least 1/den_,
    // so some place before the twentieth shows it.
    for (int places = ExampleLimits::ShownDecimals; !isWhole(); ++places) {
        // Extends the digits to places + 1, one past the places shown, unless the expansion ends
        // first.
        while (rest != 0 && decimals.size() <= places) {
            rest *= 10;
            decimals.append(QChar(char16_t(u'0' + int(rest / den_))));
            rest %= den_;
        }
        if (rest == 0 && decimals.size() <= places) {  // the expansion ends within the places
            shown = decimals;
            break;
        }
        shown = decimals.left(places);
        WideInt carried = whole;
        // Rounds half up: trailing 9s turn to 0 and carry left, and a carry out of every place
        // goes to the whole part. Example, eleven 9s after the point: all ten shown 9s become 0
        // and carried is whole + 1.
        if (decimals[places] >= QLatin1Char('5')) {
            qsizetype k = shown.size() - 1;
            for (; k >= 0 && shown[k] == QLatin1Char('9'); --k)
                shown[k] = QLatin1Char('0');
            if (k >= 0)
                shown[k] = QChar(shown[k].unicode() + 1);
            else
                carried = whole + 1;
        }
        while (shown.endsWith(QLatin1Char('0')))
            shown.chop(1);
        // When the rounded places are all zeros, whole stays unrounded and the next pass tries one
        // place more; for 0,99999999999 the expansion ends at the eleventh place and is shown
        // exactly, without "…".
        if (!shown.isEmpty()) {
            whole = carried;
            rounded = true;
            break;
        }
    }
    QString text = digitsOf(whole);
    if (negative)
        text.prepend(QLatin1Char('-'));
    if (!shown.isEmpty())
        text += QLatin1Char(',') + shown;
    if (rounded || (approximate_ && !shown.isEmpty()))
        text += QChar(0x2026);
    else if (approximate_)  // whole, but computed from a rounded root: "≈2", never "2…"
        text.prepend(QChar(0x2248));
    return text;
}

QString DecimalCommaFault(const QString &digitsBefore, const QString &digitsAfter, const QString &where)
{
    return QStringLiteral("desetinná čísla se %1 píší s tečkou: %2.%3").arg(where, digitsBefore, digitsAfter);
}

QString ReadValueList(const QString &text, const QString &list, const QString &where, std::vector<Number> &values)
{
    const auto isDigit = [&text](qsizetype i) {
        return i >= 0 && i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9');
    };
    // "1,5" is one number written with a decimal comma, not two values.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Any comma with a digit on both sides is refused as a decimal comma before anything is
        // split: "1,5" faults with "1" and "5", while "1, 5" is two values.
        if (text[i] != QLatin1Char(',') || !isDigit(i - 1) || !isDigit(i + 1))
            continue;
        qsizetype start = i - 1, end = i + 1;
        while (isDigit(start - 1))
            --start;
        while (isDigit(end + 1))
            ++end;
        return DecimalCommaFault(text.mid(start, i - start), text.mid(i + 1, end - i), where);
    }
    // Items are read with a decimal point only; values read before a faulty item stay in values.
    for (const QString &item : text.split(QLatin1Char(','))) {
        const QString written = item.trimmed();
        const Number::Reading reading = Number::read(written, false);
        switch (reading.problem) {
        case NumberProblem::None:
            values.push_back(*reading.value);
            continue;
        case NumberProblem::NotANumber:
            // An empty item comes from ",,", from a comma at either end, or from an empty text.
            if (written.isEmpty())
                return QStringLiteral("%1 chybí mezi čárkami hodnota").arg(list);
            return QStringLiteral("%1 je „%2“, což není číslo").arg(list, written);
        case NumberProblem::TooLarge:
            return QStringLiteral("%1 je číslo %2, které je příliš velké").arg(list, written);
        case NumberProblem::TooManyDecimals:
            return QStringLiteral("%1 má číslo %2 příliš mnoho desetinných míst").arg(list, written);
        }
    }
    return QString();
}

std::optional<Number> operator+(Number a, Number b)
{
    if (a.real_ || b.real_)
        return Number::real(a.toDouble() + b.toDouble());
    // Cross-multiplied in 128 bits, so the sum is formed in full before fraction checks whether it
    // fits.
    return Number::marked(
        Number::fraction(WideInt(a.num_) * b.den_ + WideInt(b.num_) * a.den_, WideInt(a.den_) * b.den_),
        a.approximate_ || b.approximate_);
}

std::optional<Number> operator-(Number a, Number b)
{
    if (a.real_ || b.real_)
        return Number::real(a.toDouble() - b.toDouble());
    return Number::marked(
        Number::fraction(WideInt(a.num_) * b.den_ - WideInt(b.num_) * a.den_, WideInt(a.den_) * b.den_),
        a.approximate_ || b.approximate_);
}

// A product with an exact zero is exactly zero.
std::optional<Number> operator*(Number a, Number b)
{
    if (a.real_ || b.real_)
        return Number::real(a.toDouble() * b.toDouble());
    const bool exactZero = (a.isZero() && !a.approximate_) || (b.isZero() && !b.approximate_);
    return Number::marked(Number::fraction(WideInt(a.num_) * b.num_, WideInt(a.den_) * b.den_),
                          !exactZero && (a.approximate_ || b.approximate_));
}

std::optional<Number> operator/(Number a, Number b)
{
    if (a.real_ || b.real_)
        return Number::real(a.toDouble() / b.toDouble());
    const bool exactZero = a.isZero() && !a.approximate_;
    // A zero b gives a zero denominator, which fraction refuses; a negative b is corrected by
    // fraction's sign step.
    return Number::marked(Number::fraction(WideInt(a.num_) * b.den_, WideInt(a.den_) * b.num_),
                          !exactZero && (a.approximate_ || b.approximate_));
}

std::optional<Number> Number::wholeDiv(Number a, Number b)
{
    if (!a.isWhole() || !b.isWhole() || b.num_ == 0)
        return std::nullopt;
    // C++ division truncates toward zero; stepping down one when there is a remainder and the
    // signs differ gives the floor. Example: -7 div 2 is -3 truncated, -4 floored.
    WideInt q = WideInt(a.num_) / b.num_;
    if (WideInt(a.num_) % b.num_ != 0 && ((a.num_ < 0) != (b.num_ < 0)))
        --q;
    return marked(fraction(q, 1), a.approximate_ || b.approximate_);
}

std::optional<Number> Number::wholeMod(Number a, Number b)
{
    const std::optional<Number> q = wholeDiv(a, b);
    if (!q)
        return std::nullopt;
    // Example: -7 mod 2 = -7 - 2 * (-4) = 1, and 7 mod -2 = 7 - (-2) * (-4) = -1, with the
    // divisor's sign.
    return marked(fraction(WideInt(a.num_) - WideInt(b.num_) * q->num_, 1), q->approximate_);
}

std::optional<Number> Number::squareRoot(Number a)
{
    if (a.num_ < 0)
        return std::nullopt;
    // Fractions are reduced, so both parts being squares happens exactly when a is the square of a
    // fraction: 9/4 gives 3/2.
    if (isSquare(a.num_) && isSquare(a.den_)) {
        return Number(std::int64_t(wholeRoot(static_cast<WideUnsigned>(a.num_))),
                      std::int64_t(wholeRoot(static_cast<WideUnsigned>(a.den_))), a.approximate_);
    }
    // The root scaled by 10^RootDecimals, rounded to the nearest whole k:
    // (2k - 1)^2 <= 4 * a * scale^2 < (2k + 1)^2, so k = (u + 1) div 2 for
    // u the whole root of 4 * a * scale^2. A 64-bit numerator times 4 *
    // 10^18 fits in 128 bits.
    static_assert(ExampleLimits::RootDecimals <= 9, "4 * num * scale^2 must fit in 128 bits");
    const WideInt scale = powerOfTen(ExampleLimits::RootDecimals);
    // The division by den_ truncates before the root is taken. With a scale of 10 and a = 2: 800,
    // whole root 28, k = 14, so 1,4.
    const auto scaled = static_cast<WideUnsigned>(4 * WideInt(a.num_) * scale * scale / a.den_);
    const auto k = (wholeRoot(scaled) + 1) / 2;
    return marked(fraction(WideInt(k), scale), true);
}

int compare(Number a, Number b)
{
    if (a.real_ || b.real_) {
        const double left = a.toDouble(), right = b.toDouble();
        return left < right ? -1 : (left > right ? 1 : 0);
    }
    // Denominators are positive, so cross-multiplying keeps the order.
    const WideInt left = WideInt(a.num_) * b.den_, right = WideInt(b.num_) * a.den_;
    return left < right ? -1 : (left > right ? 1 : 0);
}
