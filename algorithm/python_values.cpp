/*
 * Gives the program's values Python semantics: int() and float() parsing of text, the text that
 * str() and repr() print, and the operators /, //, %, **, round() and math.sqrt(). Whole Numbers
 * stay exact and are range-checked against 64 bits; real operands are computed as doubles with
 * CPython's sign and rounding rules. Each fallible function returns std::nullopt with a message in
 * `fault`, except PythonFormat on an unreadable pattern, whose message PythonFormatKnown gives.
 * readPattern parses an f-string format spec once for both PythonFormatKnown and PythonFormat.
 */
#include "algorithm/python_values.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

// 2^63, exactly representable as a double, so a double v fits an int64 when -twoTo63 <= v <
// twoTo63; int64's maximum converted to double would round up to this same value and let 2^63
// through.
constexpr double twoTo63 = 9223372036854775808.0;

// A double with `precision` places as printf's %f, %e or %g writes it, in
// any locale.
QString fixedText(double x, char conversion, int precision)
{
    const std::chars_format format = conversion == 'f' || conversion == 'F' ? std::chars_format::fixed
                                     : conversion == 'e' || conversion == 'E' ? std::chars_format::scientific
                                                                               : std::chars_format::general;
    // The largest double written with %f has 309 integer digits, so 400 bytes beyond the precision
    // hold the sign, point and every digit; result.ec is not checked, so this bound must hold.
    std::vector<char> buffer(size_t(precision) + 400);
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, format, precision);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    // to_chars writes a lowercase exponent letter, inf and nan, so only E and G are raised to
    // match printf.
    if (conversion == 'E' || conversion == 'G')
        text = text.toUpper();
    return text;
}

QString tooLarge() { return QStringLiteral("celé číslo je větší, než program umí (víc než 64 bitů)"); }

// int() of an already rounded double: NaN and infinities have no whole value, and anything outside
// [-2^63, 2^63) is reported as too large, e.g. 1e19 fails while -2^63 itself passes.
std::optional<Number> wholeOf(double value, QString &fault)
{
    if (std::isnan(value) || std::isinf(value)) {
        fault = QStringLiteral("%1 nelze převést na celé číslo").arg(PythonFloatText(value));
        return std::nullopt;
    }
    if (value >= twoTo63 || value < -twoTo63) {
        fault = tooLarge();
        return std::nullopt;
    }
    return Number::whole(std::int64_t(value));
}

// Python's text of a text in quotes: single ones unless the text holds
// one and no double one.
QString quotedText(const QString &text)
{
    // "it's" is quoted as "it's", but a text holding both quote kinds keeps single quotes and
    // escapes them, as in 'a\'b"c'.
    const QChar quote = text.contains(QLatin1Char('\'')) && !text.contains(QLatin1Char('"')) ? QLatin1Char('"')
                                                                                             : QLatin1Char('\'');
    QString out = quote;
    for (const QChar c : text) {
        // Only the chosen quote is escaped; the other kind is written as it stands.
        if (c == quote || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + quote;
}

}  // namespace

// Python's repr of a float: the shortest digits that read back as the same double, positional when
// the decimal exponent is in [-4, 16) and scientific otherwise, always with a point or an
// exponent, so 100.0 prints as "100.0" and not "100".
QString PythonFloatText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    // The shortest digits that read back as the same double, and their exponent.
    char buffer[64];
    // 64 bytes hold the longest scientific text: a sign, 17 digits, the point and an exponent like
    // e-324.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string written(buffer, result.ptr);
    const size_t e = written.find('e');
    std::string mantissa = written.substr(0, e);
    const int exponent = std::stoi(written.substr(e + 1));
    const bool negative = mantissa[0] == '-';
    if (negative)
        mantissa.erase(0, 1);
    std::string digits;
    for (const char c : mantissa) {
        if (c != '.')
            digits.push_back(c);
    }
    std::string text;
    // 1e16 gives digits "1" and exponent 16, so it stays "1e+16"; the exponent gets at least two
    // digits, as in "1e-05".
    if (exponent < -4 || exponent >= 16) {
        text = digits.substr(0, 1);
        if (digits.size() > 1)
            text += '.' + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        text += exp;
    } else if (exponent >= 0) {
        // 100.0 gives digits "1" and exponent 2: padded to "100", then "100." and "0" because no
        // digits are left.
        if (digits.size() < size_t(exponent) + 1)
            digits.append(size_t(exponent) + 1 - digits.size(), '0');
        text = digits.substr(0, size_t(exponent) + 1) + '.';
        text += digits.size() > size_t(exponent) + 1 ? digits.substr(size_t(exponent) + 1) : std::string("0");
    } else {
        // 0.0001 gives digits "1" and exponent -4: "0." then three zeros then "1".
        text = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    }
    return QString::fromLatin1(((negative ? "-" : "") + text).c_str());
}

// Only a text differs between str() and repr(): it gains quotes and escapes.
QString PythonRepr(const Value &value)
{
    return value.isText() ? quotedText(value.textValue()) : PythonText(value);
}

QString PythonText(const Value &value)
{
    switch (value.kind()) {
    case Value::Kind::Number:
        return value.number().toText();
    case Value::Kind::Text:
        return value.textValue();
    // A list's items use repr, as Python prints lists, so ["a", 1] becomes "['a', 1]"; nested
    // lists recurse.
    case Value::Kind::Array: {
        QStringList parts;
        parts.reserve(qsizetype(value.items().size()));
        for (const Value &item : value.items())
            parts.append(PythonRepr(item));
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    }
    return QString();
}

namespace {

// The digits of a number as int() and float() take them: "1_000" is 1000,
// an underscore only between two digits.
bool digitsWithUnderscores(const QString &text, qsizetype &pos, std::string &digits)
{
    // Appends the ASCII digits without underscores and advances pos; an underscore counts only
    // with a digit on both sides, so "1__0", "_1" and "1_" stop at the underscore and leave text
    // the caller rejects.
    const qsizetype start = pos;
    while (pos < text.size()) {
        const QChar c = text[pos];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.push_back(char(c.unicode()));
            ++pos;
        } else if (c == QLatin1Char('_') && pos > start && pos + 1 < text.size() && text[pos + 1].isDigit()
                   && text[pos - 1].isDigit()) {
            ++pos;
        } else {
            break;
        }
    }
    return pos > start;
}

QString notA(const QString &function, const QString &text)
{
    return QStringLiteral("%1() nepřečte „%2“ jako %3")
        .arg(function, text,
             function == QLatin1String("int") ? QStringLiteral("celé číslo") : QStringLiteral("číslo"));
}

}  // namespace

// Accepts surrounding blanks, one sign and underscored decimal digits with nothing after them; "",
// "+", "1.0" and "0x10" all fail.
std::optional<Number> PythonIntOf(const QString &text, QString &fault)
{
    const QString trimmed = text.trimmed();
    qsizetype pos = 0;
    bool negative = false;
    if (pos < trimmed.size() && (trimmed[pos] == QLatin1Char('-') || trimmed[pos] == QLatin1Char('+')))
        negative = trimmed[pos++] == QLatin1Char('-');
    std::string digits;
    if (!digitsWithUnderscores(trimmed, pos, digits) || pos != trimmed.size()) {
        fault = notA(QStringLiteral("int"), text);
        return std::nullopt;
    }
    WideInt value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        // Stops as soon as the value passes 2^63, so a long digit string never grows without
        // bound; the bound is 2^63 and not 2^63-1 so that "-9223372036854775808" survives until
        // the sign is applied.
        if (value > WideInt(std::numeric_limits<std::int64_t>::max()) + 1) {
            fault = tooLarge();
            return std::nullopt;
        }
    }
    if (negative)
        value = -value;
    // "9223372036854775808" reaches 2^63 without a minus sign and fails here.
    if (value > std::numeric_limits<std::int64_t>::max()) {
        fault = tooLarge();
        return std::nullopt;
    }
    return Number::whole(std::int64_t(value));
}

// Copies sign, digits, point and exponent into the ASCII `written`, dropping underscores, then
// lets from_chars read it; "1.", ".5" and "1_0e2" are accepted, while ".", "1e" and "1e+" fail.
std::optional<Number> PythonFloatOf(const QString &text, QString &fault)
{
    const QString trimmed = text.trimmed();
    qsizetype pos = 0;
    std::string written;
    if (pos < trimmed.size() && (trimmed[pos] == QLatin1Char('-') || trimmed[pos] == QLatin1Char('+')))
        written.push_back(char(trimmed[pos++].unicode()));
    const QString word = trimmed.mid(pos).toLower();
    // "inf", "infinity" and "nan" in any case, with an optional sign, become the special doubles.
    if (word == QLatin1String("inf") || word == QLatin1String("infinity") || word == QLatin1String("nan")) {
        const double special = word == QLatin1String("nan") ? std::numeric_limits<double>::quiet_NaN()
                                                              : std::numeric_limits<double>::infinity();
        return Number::real(written == "-" ? -special : special);
    }
    const bool whole = digitsWithUnderscores(trimmed, pos, written);
    bool fraction = false;
    if (pos < trimmed.size() && trimmed[pos] == QLatin1Char('.')) {
        written.push_back('.');
        ++pos;
        fraction = digitsWithUnderscores(trimmed, pos, written);
    }
    bool ok = whole || fraction;
    if (ok && pos < trimmed.size() && (trimmed[pos] == QLatin1Char('e') || trimmed[pos] == QLatin1Char('E'))) {
        written.push_back('e');
        ++pos;
        if (pos < trimmed.size() && (trimmed[pos] == QLatin1Char('-') || trimmed[pos] == QLatin1Char('+')))
            written.push_back(char(trimmed[pos++].unicode()));
        ok = digitsWithUnderscores(trimmed, pos, written);
    }
    double value = 0;
    // from_chars does not accept a leading '+', so it is skipped; a '-' is read as part of the
    // number.
    const char *begin = written.c_str() + (written[0] == '+' ? 1 : 0);
    const auto result = std::from_chars(begin, written.c_str() + written.size(), value);
    if (!ok || pos != trimmed.size() || result.ptr != written.c_str() + written.size()) {
        if (ok && pos == trimmed.size() && result.ec == std::errc::result_out_of_range) {
            // Past the largest double: Python's float() gives inf, or 0 for a tiny one.
            const bool tiny = written.find("e-") != std::string::npos;
            const double edge = tiny ? 0.0 : std::numeric_limits<double>::infinity();
            return Number::real(written[0] == '-' ? -edge : edge);
        }
        fault = notA(QStringLiteral("float"), text);
        return std::nullopt;
    }
    return Number::real(value);
}

// Wholes pass unchanged; a real is cut toward zero, so -2.7 becomes -2, then range-checked.
std::optional<Number> PythonTruncated(Number value, QString &fault)
{
    if (!value.isReal())
        return value;
    return wholeOf(std::trunc(value.realValue()), fault);
}

namespace {

QString byZero(const QString &what) { return QStringLiteral("%1 nulou").arg(what); }

}  // namespace

std::optional<Number> PythonDivide(Number a, Number b, QString &fault)
{
    // Checked before any branch, so a divisor of 0 or 0.0 both fail and no double division by zero
    // happens.
    if (b.isZero()) {
        fault = byZero(QStringLiteral("dělení"));
        return std::nullopt;
    }
    if (!a.isReal() && !b.isReal()) {
        // Exact where both fit a double's 53 bits, as Python's is always.
        const std::optional<Number> exact = a / b;
        if (exact)
            return Number::real(double(exact->numerator()) / double(exact->denominator()));
    }
    return Number::real(a.toDouble() / b.toDouble());
}

namespace {

// CPython's float divmod: the quotient rounded down, the remainder with
// the divisor's sign.
std::pair<double, double> floatDivMod(double x, double y)
{
    // For -7 and 2: fmod gives -1 and div -3; the signs of mod and y differ, so mod becomes 1 and
    // div -4, matching Python's -7 // 2 == -4 and -7 % 2 == 1.
    double mod = std::fmod(x, y);
    double div = (x - mod) / y;
    if (mod != 0) {
        if ((y < 0) != (mod < 0)) {
            mod += y;
            div -= 1.0;
        }
    } else {
        // A zero remainder takes the divisor's sign, so 4.0 % -2 gives -0.0.
        mod = std::copysign(0.0, y);
    }
    double floorDiv = 0;
    if (div != 0) {
        floorDiv = std::floor(div);
        // The inexact div is snapped to the nearest whole number above its floor; a zero quotient
        // keeps the sign of x / y.
        if (div - floorDiv > 0.5)
            floorDiv += 1.0;
    } else {
        floorDiv = std::copysign(0.0, x / y);
    }
    return {floorDiv, mod};
}

}  // namespace

std::optional<Number> PythonFloorDivide(Number a, Number b, QString &fault)
{
    if (b.isZero()) {
        fault = byZero(QStringLiteral("celočíselné dělení"));
        return std::nullopt;
    }
    // One real operand makes the result real even when it is whole, e.g. 7.0 // 2 gives 3.0.
    if (a.isReal() || b.isReal())
        return Number::real(floatDivMod(a.toDouble(), b.toDouble()).first);
    // Whole operands use Number::wholeDiv, and any nullopt from it is reported as a number too
    // large.
    const std::optional<Number> q = Number::wholeDiv(a, b);
    if (!q)
        fault = tooLarge();
    return q;
}

std::optional<Number> PythonModulo(Number a, Number b, QString &fault)
{
    if (b.isZero()) {
        fault = byZero(QStringLiteral("zbytek po dělení"));
        return std::nullopt;
    }
    if (a.isReal() || b.isReal())
        return Number::real(floatDivMod(a.toDouble(), b.toDouble()).second);
    const std::optional<Number> r = Number::wholeMod(a, b);
    if (!r)
        fault = tooLarge();
    return r;
}

std::optional<Number> PythonPower(Number a, Number b, QString &fault)
{
    if (!a.isReal() && !b.isReal() && !b.isNegative()) {
        // Whole powers exactly, by squaring, or the fault of a number too large.
        Number result = Number::whole(1), base = a;
        std::int64_t exponent = b.numerator();
        while (exponent > 0) {
            if (exponent & 1) {
                const std::optional<Number> product = result * base;
                if (!product) {
                    fault = tooLarge();
                    return std::nullopt;
                }
                result = *product;
            }
            exponent >>= 1;
            // The last square is skipped: for 2 ** 32 the base reaches 2^32 when the final bit is
            // used, and squaring it again would overflow needlessly.
            if (exponent > 0) {
                const std::optional<Number> square = base * base;
                if (!square) {
                    fault = tooLarge();
                    return std::nullopt;
                }
                base = *square;
            }
        }
        return result;
    }
    const double x = a.toDouble(), y = b.toDouble();
    // A negative whole exponent also arrives here, so 2 ** -1 gives 0.5 as a real.
    if (x == 0 && y < 0) {
        fault = QStringLiteral("nulu nelze umocnit na záporný exponent");
        return std::nullopt;
    }
    if (x < 0 && y != std::floor(y)) {
        fault = QStringLiteral("záporné číslo nelze umocnit na desetinný exponent");
        return std::nullopt;
    }
    const double result = std::pow(x, y);
    // Only a finite base and exponent can overflow into a fault; inf ** 2 stays inf.
    if (std::isinf(result) && !std::isinf(x) && !std::isinf(y)) {
        fault = QStringLiteral("výsledek umocnění je příliš velký");
        return std::nullopt;
    }
    return Number::real(result);
}

std::optional<Number> PythonRound(Number value, std::optional<std::int64_t> digits, QString &fault)
{
    // A whole rounded to zero or more places, or with no digits given, is returned as it is.
    if (!value.isReal()) {
        if (!digits || *digits >= 0)
            return value;
        // Below -18 places the power 10^19 would not fit an int64, so 0 is returned without
        // computing it.
        if (*digits < -18)
            return Number::whole(0);
        // To a power of ten, halves to the even multiple.
        std::int64_t power = 1;
        for (std::int64_t k = 0; k < -*digits; ++k)
            power *= 10;
        // round(250, -2): q is 2 and rest 50, a tie with an even q, giving 200; 350 gives 400;
        // -250 gives q -3 and rest 50, rounding to -200.
        const std::optional<Number> q = Number::wholeDiv(value, Number::whole(power));
        const WideInt rest = WideInt(value.numerator()) - WideInt(q->numerator()) * power;
        WideInt rounded = q->numerator();
        if (2 * rest > power || (2 * rest == power && (rounded & 1) != 0))
            ++rounded;
        const std::optional<Number> result = Number::fraction(rounded * power, 1);
        if (!result)
            fault = tooLarge();
        return result;
    }
    const double x = value.realValue();
    // nearbyint in the default rounding mode sends halves to even, so 2.5 becomes 2 and 3.5
    // becomes 4.
    if (!digits)
        return wholeOf(std::nearbyint(x), fault);
    // NaN, infinities and more than 308 places come back unchanged; fewer than -308 places give a
    // zero with x's sign.
    if (std::isnan(x) || std::isinf(x) || *digits > 308)
        return value;
    if (*digits < -308)
        return Number::real(std::copysign(0.0, x));
    // round(1234.5, -2): 12.345 rounds to 12, times 100 gives 1200.0.
    if (*digits < 0) {
        const double power = std::pow(10.0, double(-*digits));
        return Number::real(std::nearbyint(x / power) * power);
    }
    // The double's exact value rounded, halves to even, as Python rounds it.
    const QByteArray text = fixedText(x, 'f', int(*digits)).toLatin1();
    double rounded = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), rounded);
    return Number::real(rounded);
}

std::optional<Number> PythonSquareRoot(Number value, QString &fault)
{
    // Any non-negative value, whole or real, yields a real, so sqrt(4) is 2.0.
    if (value.isNegative()) {
        fault = QStringLiteral("math.sqrt() záporného čísla %1").arg(value.toText());
        return std::nullopt;
    }
    return Number::real(std::sqrt(value.toDouble()));
}

namespace {

// One parsed format spec; width 0 means no padding, precision -1 none, and a null type the default
// rendering.
struct FormatPattern {
    QChar fill = QLatin1Char(' ');
    QChar align;  // '<', '>', '^', '=' or none
    QChar sign;   // '+', '-', ' ' or none
    int width = 0;
    QChar grouping;
    int precision = -1;
    QChar type;
};

std::optional<FormatPattern> readPattern(const QString &pattern)
{
    FormatPattern f;
    qsizetype i = 0;
    const auto isAlign = [](QChar c) { return QStringLiteral("<>^=").contains(c); };
    // A second character that aligns makes the first the fill, even an align sign: "*^10" centres
    // with '*', "<<5" fills with '<'.
    if (pattern.size() >= 2 && isAlign(pattern[1])) {
        f.fill = pattern[0];
        f.align = pattern[1];
        i = 2;
    } else if (!pattern.isEmpty() && isAlign(pattern[0])) {
        f.align = pattern[0];
        i = 1;
    }
    if (i < pattern.size() && QStringLiteral("+- ").contains(pattern[i]))
        f.sign = pattern[i++];
    // A leading '0' gives zero fill after the sign only when no alignment was written: "08.2f"
    // becomes fill '0', align '=', width 8.
    if (i < pattern.size() && pattern[i] == QLatin1Char('0')) {
        if (f.align.isNull()) {
            f.fill = QLatin1Char('0');
            f.align = QLatin1Char('=');
        }
        ++i;
    }
    qsizetype start = i;
    // Width takes at most four digits and precision three; a further digit is left over and fails
    // the whole spec, so "12345" and ".1000f" are rejected.
    while (i < pattern.size() && pattern[i].isDigit() && i - start < 4)
        ++i;
    if (i > start)
        f.width = pattern.mid(start, i - start).toInt();
    if (i < pattern.size() && (pattern[i] == QLatin1Char(',') || pattern[i] == QLatin1Char('_')))
        f.grouping = pattern[i++];
    if (i < pattern.size() && pattern[i] == QLatin1Char('.')) {
        start = ++i;
        while (i < pattern.size() && pattern[i].isDigit() && i - start < 3)
            ++i;
        if (i == start)
            return std::nullopt;
        f.precision = pattern.mid(start, i - start).toInt();
    }
    if (i < pattern.size() && QStringLiteral("dfFeEgG%s").contains(pattern[i]))
        f.type = pattern[i++];
    // Text must be used up, and a precision needs a type: ".2" alone is rejected.
    if (i != pattern.size() || (f.precision >= 0 && f.type.isNull()))
        return std::nullopt;
    return f;
}

// "1234567" as "1,234,567".
QString grouped(const QString &digits, QChar separator)
{
    QString out = digits;
    // "1234567": the separator goes in at 4, then at 1, giving "1,234,567"; three digits or fewer
    // stay as they are.
    for (qsizetype k = out.size() - 3; k > 0; k -= 3)
        out.insert(k, separator);
    return out;
}

}  // namespace

bool PythonFormatKnown(const QString &pattern, QString &fault)
{
    if (readPattern(pattern))
        return true;
    fault = QStringLiteral("formát „%1“ v f-řetězci program nekreslí; zná například {x:.2f}, {x:5d}, {x:>10}").arg(pattern);
    return false;
}

std::optional<QString> PythonFormat(const Value &value, const QString &pattern, QString &fault)
{
    const std::optional<FormatPattern> f = readPattern(pattern);
    if (!f)
        return std::nullopt;
    QString body;
    bool negative = false;
    const bool number = value.isNumber();
    const QChar type = f->type;
    // Lists never format; text takes only no type or 's'; numbers take any type but 's'.
    if (value.isArray() || (value.isText() && !type.isNull() && type != QLatin1Char('s'))
        || (number && type == QLatin1Char('s'))) {
        fault = QStringLiteral("formát „%1“ nelze použít na %2").arg(pattern, value.kindName());
        return std::nullopt;
    }
    if (!number) {
        body = value.textValue();
        // With 's' a precision cuts the text: ".3s" of "abcdef" gives "abc".
        if (f->precision >= 0)
            body = body.left(f->precision);
    } else {
        const Number n = value.number();
        if (type == QLatin1Char('d') && n.isReal()) {
            fault = QStringLiteral("formát „d“ je pro celá čísla, %1 je desetinné").arg(n.toText());
            return std::nullopt;
        }
        // signbit catches -0.0, so ".1f" of it gives "-0.0"; the body is built from the magnitude
        // so alignment can place the sign on its own.
        negative = n.isNegative() || (n.isReal() && std::signbit(n.realValue()));
        const Number magnitude = n.absolute();
        if (type.isNull() || type == QLatin1Char('d')) {
            body = magnitude.toText();
        } else {
            double x = magnitude.toDouble();
            const int precision = f->precision < 0 ? 6 : f->precision;
            char conversion = char(type.unicode());
            // '%' scales by 100 and prints fixed: 0.125 with ".1%" gives "12.5%"; precision
            // defaults to 6 as in printf.
            if (type == QLatin1Char('%')) {
                x *= 100;
                conversion = 'f';
            }
            body = fixedText(x, conversion, precision);
            if (type == QLatin1Char('%'))
                body += QLatin1Char('%');
        }
        // Grouping applies only to the leading run of digits: "1234.5678" becomes "1,234.5678",
        // while "1.234e+03" stays as it is.
        if (!f->grouping.isNull()) {
            qsizetype end = 0;
            while (end < body.size() && body[end].isDigit())
                ++end;
            body = grouped(body.left(end), f->grouping) + body.mid(end);
        }
    }
    QString sign;
    // A sign of '-' or none shows only for negatives; '+' and ' ' mark the others.
    if (number) {
        if (negative)
            sign = QStringLiteral("-");
        else if (f->sign == QLatin1Char('+'))
            sign = QStringLiteral("+");
        else if (f->sign == QLatin1Char(' '))
            sign = QStringLiteral(" ");
    }
    // Width counts sign and body together; a body as wide or wider is returned unpadded.
    const qsizetype room = f->width - body.size() - sign.size();
    if (room <= 0)
        return sign + body;
    const QChar align = !f->align.isNull() ? f->align : number ? QLatin1Char('>') : QLatin1Char('<');
    const QString pad(room, f->fill);
    if (align == QLatin1Char('<'))
        return sign + body + pad;
    // The odd fill character goes on the right: "abc" in width 6 gives one fill before and two
    // after.
    if (align == QLatin1Char('^'))
        return QString(room / 2, f->fill) + sign + body + QString(room - room / 2, f->fill);
    // '=' pads between sign and digits: -42 with "08d" gives "-0000042".
    if (align == QLatin1Char('='))
        return sign + pad + body;
    return pad + sign + body;
}
