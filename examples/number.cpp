#include "examples/number.h"

#include "examples/limits.h"

#include <cmath>
#include <limits>

namespace {

constexpr WideInt maxMagnitude = std::numeric_limits<std::int64_t>::max();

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

// The largest whole r with r * r <= n.
std::int64_t wholeRoot(std::int64_t n)
{
    auto r = std::int64_t(std::sqrt(static_cast<long double>(n)));
    while (r > 0 && WideInt(r) * r > n)
        --r;
    while (WideInt(r + 1) * (r + 1) <= n)
        ++r;
    return r;
}

}  // namespace

std::optional<Number> Number::fraction(WideInt numerator, WideInt denominator)
{
    if (denominator == 0)
        return std::nullopt;
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const WideInt divisor = gcd(numerator, denominator);
    if (divisor > 1) {
        numerator /= divisor;
        denominator /= divisor;
    }
    if (numerator > maxMagnitude || numerator < -maxMagnitude || denominator > maxMagnitude)
        return std::nullopt;
    return Number(std::int64_t(numerator), std::int64_t(denominator));
}

std::optional<Number> Number::parse(const QString &text, bool commaIsDecimal)
{
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed[i] == QLatin1Char('-') || trimmed[i] == QLatin1Char('+'))) {
        negative = trimmed[i] == QLatin1Char('-');
        ++i;
    }
    WideInt numerator = 0, denominator = 1;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            numerator = numerator * 10 + (c.unicode() - '0');
            ++digits;
            if (point) {
                denominator *= 10;
                ++decimals;
            }
            if (numerator > maxMagnitude * 10 || denominator > maxMagnitude * 10)
                return std::nullopt;
        } else if (!point && (c == QLatin1Char('.') || (commaIsDecimal && c == QLatin1Char(',')))) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || (point && decimals == 0))
        return std::nullopt;
    return fraction(negative ? -numerator : numerator, denominator);
}

QString Number::toText() const
{
    const bool negative = num_ < 0;
    const WideInt magnitude = negative ? -WideInt(num_) : WideInt(num_);
    const WideInt whole = magnitude / den_;
    WideInt rest = magnitude % den_;
    QString text = QString::number(static_cast<qulonglong>(whole));
    if (rest != 0) {
        QString decimals;
        // Long division, one digit past the places shown to round.
        for (int place = 0; place <= ExampleLimits::ShownDecimals && rest != 0; ++place) {
            rest *= 10;
            decimals.append(QChar(char16_t(u'0' + int(rest / den_))));
            rest %= den_;
        }
        const bool endless = rest != 0 || decimals.size() > ExampleLimits::ShownDecimals;
        if (decimals.size() > ExampleLimits::ShownDecimals) {
            const bool roundUp = decimals.back() >= QLatin1Char('5');
            decimals.chop(1);
            if (roundUp) {
                // Carry through the decimals into the whole part.
                qsizetype k = decimals.size() - 1;
                for (; k >= 0 && decimals[k] == QLatin1Char('9'); --k)
                    decimals[k] = QLatin1Char('0');
                if (k >= 0)
                    decimals[k] = QChar(decimals[k].unicode() + 1);
                else
                    text = QString::number(static_cast<qulonglong>(whole + 1));
            }
        }
        while (decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        if (!decimals.isEmpty())
            text += QLatin1Char(',') + decimals;
        if (endless)
            text += QChar(0x2026);
    }
    return negative ? QLatin1Char('-') + text : text;
}

std::optional<Number> operator+(Number a, Number b)
{
    return Number::fraction(WideInt(a.num_) * b.den_ + WideInt(b.num_) * a.den_, WideInt(a.den_) * b.den_);
}

std::optional<Number> operator-(Number a, Number b)
{
    return Number::fraction(WideInt(a.num_) * b.den_ - WideInt(b.num_) * a.den_, WideInt(a.den_) * b.den_);
}

std::optional<Number> operator*(Number a, Number b)
{
    return Number::fraction(WideInt(a.num_) * b.num_, WideInt(a.den_) * b.den_);
}

std::optional<Number> operator/(Number a, Number b)
{
    return Number::fraction(WideInt(a.num_) * b.den_, WideInt(a.den_) * b.num_);
}

std::optional<Number> Number::wholeDiv(Number a, Number b)
{
    if (!a.isWhole() || !b.isWhole() || b.num_ == 0)
        return std::nullopt;
    WideInt q = WideInt(a.num_) / b.num_;
    if (WideInt(a.num_) % b.num_ != 0 && ((a.num_ < 0) != (b.num_ < 0)))
        --q;
    return fraction(q, 1);
}

std::optional<Number> Number::wholeMod(Number a, Number b)
{
    const std::optional<Number> q = wholeDiv(a, b);
    if (!q)
        return std::nullopt;
    return fraction(WideInt(a.num_) - WideInt(b.num_) * q->num_, 1);
}

std::optional<Number> Number::squareRoot(Number a)
{
    if (a.num_ < 0)
        return std::nullopt;
    const std::int64_t rootNum = wholeRoot(a.num_), rootDen = wholeRoot(a.den_);
    if (WideInt(rootNum) * rootNum == a.num_ && WideInt(rootDen) * rootDen == a.den_)
        return Number(rootNum, rootDen);
    WideInt scale = 1;
    for (int i = 0; i < ExampleLimits::RootDecimals; ++i)
        scale *= 10;
    const long double root = std::sqrt(static_cast<long double>(a.num_) / static_cast<long double>(a.den_));
    return fraction(WideInt(std::llround(root * static_cast<long double>(scale))), scale);
}

int compare(Number a, Number b)
{
    const WideInt left = WideInt(a.num_) * b.den_, right = WideInt(b.num_) * a.den_;
    return left < right ? -1 : (left > right ? 1 : 0);
}
