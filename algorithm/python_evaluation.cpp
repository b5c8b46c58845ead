// The interpreter's Python side: the operators, functions, indexes, output
// and input of a program read from a .py file, where Python's differ from
// the pseudo-code's. Part of ExampleRun.

#include "algorithm/interpreter.h"

#include "algorithm/limits.h"
#include "algorithm/program_text.h"
#include "algorithm/python_values.h"

namespace {

// Gives the sign an error message shows for an arithmetic operator; Power, and any operator not
// listed, falls to the last case, "**".
QString signOf(Operator op)
{
    switch (op) {
    case Operator::Add: return QStringLiteral("+");
    case Operator::Subtract: return QStringLiteral("-");
    case Operator::Multiply: return QStringLiteral("*");
    case Operator::TrueDivide: return QStringLiteral("/");
    case Operator::FloorDivide: return QStringLiteral("//");
    case Operator::Modulo: return QStringLiteral("%");
    default: return QStringLiteral("**");
    }
}

// Names a value's kind in messages: a number, a text, and anything else as a list.
QString kindOf(const Value &value)
{
    return value.isNumber() ? QStringLiteral("číslo") : value.isText() ? QStringLiteral("text") : QStringLiteral("seznam");
}

}  // namespace

// Turns a computed Number into a Value, or records a fault when the computation gave none: the
// message the helper left in fault or, when that is empty, the message that a whole number needs
// more than 64 bits. The empty result goes back to the caller either way.
std::optional<Value> ExampleRun::pythonNumber(std::optional<Number> value, const QString &fault)
{
    if (!value)
        fail(fault.isEmpty() ? QStringLiteral("celé číslo je větší, než program umí (víc než 64 bitů)") : fault);
    return value;
}

std::optional<Value> ExampleRun::pythonOperation(const Expr &e, const Value &a, const Value &b)
{
    // fault collects the message a Python* helper sets when it gives no number; for Number's own
    // +, - and * it stays empty, so an empty result there is reported with the 64-bit message.
    QString fault;
    if (a.isNumber() && b.isNumber()) {
        const Number x = a.number(), y = b.number();
        switch (e.op) {
        case Operator::Add: return pythonNumber(x + y, fault);
        case Operator::Subtract: return pythonNumber(x - y, fault);
        case Operator::Multiply: return pythonNumber(x * y, fault);
        case Operator::TrueDivide: return pythonNumber(PythonDivide(x, y, fault), fault);
        case Operator::FloorDivide: return pythonNumber(PythonFloorDivide(x, y, fault), fault);
        case Operator::Modulo: return pythonNumber(PythonModulo(x, y, fault), fault);
        case Operator::Power: return pythonNumber(PythonPower(x, y, fault), fault);
        // Any other operator on two numbers gives no value here and records no fault.
        default: return std::nullopt;
        }
    }
    // Two texts are joined into one, through madeText.
    if (e.op == Operator::Add && a.isText() && b.isText())
        return madeText(a.textValue() + b.textValue());
    if (e.op == Operator::Add && a.isArray() && b.isArray()) {
        Value::Items items = a.items();
        items.insert(items.end(), b.items().begin(), b.items().end());
        // Two lists are joined into a new list, checked against MaxArrayItems before madeItems
        // accounts for the new items.
        if (items.size() > size_t(ExampleLimits::MaxArrayItems)) {
            fail(QStringLiteral("seznam je příliš dlouhý (víc než %1 prvků)").arg(GroupedNumber(ExampleLimits::MaxArrayItems)));
            return std::nullopt;
        }
        if (!madeItems(qsizetype(items.size())))
            return std::nullopt;
        return Value::array(std::move(items));
    }
    // "-" * 20 and [0] * n repeat the text or the list.
    if (e.op == Operator::Multiply && (a.isNumber() != b.isNumber())) {
        // One operand is a number and the other a text or a list; the number is the count,
        // whichever side it stands on.
        const Value &repeated = a.isNumber() ? b : a;
        const Number times = (a.isNumber() ? a : b).number();
        // Only a whole count repeats: "ab" * 2.5 fails with the count in the message.
        if (!times.isWhole()) {
            fail(QStringLiteral("text nebo seznam lze násobit jen celým číslem, ne %1").arg(times.toText()));
            return std::nullopt;
        }
        // The count is clamped to 0 from below, so a negative count gives an empty text or list,
        // and to MaxTextLetters + 1 from above, which keeps the size products below bounded. E.g.
        // "-" * 20 gives count 20 and a text of 20 dashes.
        const qsizetype count = std::max<std::int64_t>(0, times.numerator()) > ExampleLimits::MaxTextLetters
                                    ? ExampleLimits::MaxTextLetters + 1
                                    : qsizetype(std::max<std::int64_t>(0, times.numerator()));
        if (repeated.isText()) {
            // The repeated text's length is checked before it is built.
            if (repeated.textValue().size() * count > ExampleLimits::MaxTextLetters) {
                fail(QStringLiteral("text je příliš dlouhý (víc než %1 znaků)").arg(GroupedNumber(ExampleLimits::MaxTextLetters)));
                return std::nullopt;
            }
            return madeText(repeated.textValue().repeated(count));
        }
        // The list's final size is checked against the limit and madeItems before any item is
        // copied; [0] * 5 gives count 5 and five zeros.
        const size_t size = repeated.items().size() * size_t(count);
        if (size > size_t(ExampleLimits::MaxArrayItems) || !madeItems(qsizetype(size))) {
            fail(QStringLiteral("seznam je příliš dlouhý (víc než %1 prvků)").arg(GroupedNumber(ExampleLimits::MaxArrayItems)));
            return std::nullopt;
        }
        Value::Items items;
        items.reserve(size);
        for (qsizetype k = 0; k < count; ++k)
            items.insert(items.end(), repeated.items().begin(), repeated.items().end());
        return Value::array(std::move(items));
    }
    // Mixed kinds no rule above accepts fail with a message that fits: text plus number points to
    // str(x), a text on the left of % points to f-strings, and anything else names the sign and
    // both kinds, such as "-" on a text and a list.
    if (e.op == Operator::Add && (a.isText() || b.isText()) && (a.isNumber() || b.isNumber()))
        fail(QStringLiteral("nelze sečíst text a číslo; číslo převede na text str(x)"));
    else if (e.op == Operator::Modulo && a.isText())
        fail(QStringLiteral("formátování textu operátorem %% program nekreslí; použijte f-řetězec"));
    else
        fail(QStringLiteral("„%1“ nelze použít na %2 a %3").arg(signOf(e.op), kindOf(a), kindOf(b)));
    return std::nullopt;
}

std::optional<Value> ExampleRun::pythonBuiltin(const Expr &e, const std::vector<Value> &args)
{
    QString fault;
    // Records that the function needed another kind than its first argument has, then gives the
    // empty result every failure returns.
    const auto wants = [&](const QString &what) {
        fail(QStringLiteral("%1() chce %2, ne %3").arg(e.name, what, kindOf(args[0])));
        return std::nullopt;
    };
    switch (e.op) {
    case Operator::Length:
        if (args[0].isNumber())
            return wants(QStringLiteral("text nebo seznam"));
        // A list's length is its item count, a text's its QString size.
        return Value(Number::whole(args[0].isArray() ? std::int64_t(args[0].items().size()) : args[0].textValue().size()));
    case Operator::ToText:
        return madeText(PythonText(args[0]));
    case Operator::Format: {
        // args[1] is the pattern the parser stored as a text, such as ".2f"; PythonFormat fills
        // fault when it gives no text.
        const std::optional<QString> text = PythonFormat(args[0], args[1].textValue(), fault);
        if (!text) {
            fail(fault);
            return std::nullopt;
        }
        return madeText(*text);
    }
    case Operator::ToInt:
        if (args[0].isArray())
            return wants(QStringLiteral("číslo nebo text"));
        // int() parses a text or truncates a number; a list is refused before either.
        return pythonNumber(args[0].isText() ? PythonIntOf(args[0].textValue(), fault)
                                             : PythonTruncated(args[0].number(), fault),
                            fault);
    case Operator::ToFloat:
        if (args[0].isArray())
            return wants(QStringLiteral("číslo nebo text"));
        if (args[0].isText())
            return pythonNumber(PythonFloatOf(args[0].textValue(), fault), fault);
        // float() of a number makes it real through its double value; a text is parsed by
        // PythonFloatOf.
        return Value(Number::real(args[0].number().toDouble()));
    case Operator::RealSqrt:
        if (!args[0].isNumber())
            return wants(QStringLiteral("číslo"));
        return pythonNumber(PythonSquareRoot(args[0].number(), fault), fault);
    case Operator::Round: {
        if (!args[0].isNumber())
            return wants(QStringLiteral("číslo"));
        // digits stays empty for round(x); round(x, n) needs n to be a whole number.
        std::optional<std::int64_t> digits;
        if (args.size() > 1) {
            if (!args[1].isNumber() || !args[1].number().isWhole()) {
                fail(QStringLiteral("round() chce počet míst jako celé číslo, ne %1").arg(PythonRepr(args[1])));
                return std::nullopt;
            }
            digits = args[1].number().numerator();
        }
        return pythonNumber(PythonRound(args[0].number(), digits, fault), fault);
    }
    case Operator::Sum: {
        if (!args[0].isArray())
            return wants(QStringLiteral("seznam"));
        // The total starts at whole 0, so sum([]) is 0. Every partial sum may give no value, and
        // pythonNumber then reports it with fault still empty, i.e. with the 64-bit message. A
        // text or list among the items fails the sum.
        Number total = Number::whole(0);
        for (const Value &item : args[0].items()) {
            if (!item.isNumber()) {
                fail(QStringLiteral("sum() sčítá čísla, v seznamu je %1").arg(kindOf(item)));
                return std::nullopt;
            }
            const std::optional<Number> next = total + item.number();
            if (!next)
                return pythonNumber(next, fault);
            total = *next;
        }
        return Value(total);
    }
    case Operator::Min:
    case Operator::Max: {
        // One list or text, or two values and more; the first of equal ones.
        std::vector<Value> items;
        // One text argument is split into one-letter texts, so max("abc") gives "c"; one list
        // gives its items; several arguments are compared among themselves. A single number, or an
        // empty list or text, fails.
        if (args.size() == 1) {
            if (args[0].isNumber())
                return wants(QStringLiteral("seznam nebo několik hodnot"));
            if (args[0].isText()) {
                for (const QChar c : args[0].textValue())
                    items.push_back(Value::text(QString(c)));
            } else {
                items = args[0].items();
            }
            if (items.empty()) {
                fail(QStringLiteral("%1() prázdného seznamu").arg(e.name));
                return std::nullopt;
            }
        } else {
            items = args;
        }
        // best moves only on a strictly smaller (min) or larger (max) value, which keeps the first
        // of equal ones: max(3, 7, 7) picks index 1. Numbers compare by value and texts by
        // QString's order; a number against a text, or any list, fails.
        size_t best = 0;
        for (size_t k = 1; k < items.size(); ++k) {
            const Value &a = items[k], &b = items[best];
            if (a.isNumber() != b.isNumber() || a.isArray() || b.isArray()) {
                fail(QStringLiteral("%1() nemůže porovnat %2 a %3").arg(e.name, kindOf(b), kindOf(a)));
                return std::nullopt;
            }
            const int order = a.isNumber() ? compare(a.number(), b.number())
                                           : (a.textValue() < b.textValue() ? -1 : a.textValue() == b.textValue() ? 0 : 1);
            if (e.op == Operator::Min ? order < 0 : order > 0)
                best = k;
        }
        return items[best];
    }
    case Operator::Range: {
        // bounds holds start, stop and step with Python's defaults; a single argument is the stop,
        // so range(5) keeps start 0 and step 1, while two or three arguments fill them in order.
        std::int64_t bounds[3] = {0, 0, 1};
        for (size_t k = 0; k < args.size(); ++k) {
            if (!args[k].isNumber() || !args[k].number().isWhole()) {
                fail(QStringLiteral("range() chce celá čísla, ne %1").arg(PythonRepr(args[k])));
                return std::nullopt;
            }
            bounds[args.size() == 1 ? 1 : k] = args[k].number().numerator();
        }
        const std::int64_t start = bounds[0], stop = bounds[1], step = bounds[2];
        if (step == 0) {
            fail(QStringLiteral("range() s krokem 0"));
            return std::nullopt;
        }
        // The count is the span divided by |step| and rounded up, or 0 when the span is not
        // positive, worked in WideInt so stop - start cannot overflow. E.g. range(10, 0, -3): span
        // 10, |step| 3, count (10 + 3 - 1) / 3 = 4, giving 10, 7, 4, 1.
        const WideInt span = step > 0 ? WideInt(stop) - start : WideInt(start) - stop;
        const WideInt count = span <= 0 ? 0 : (span + (step > 0 ? step : -WideInt(step)) - 1) / (step > 0 ? step : -WideInt(step));
        if (count > ExampleLimits::MaxArrayItems) {
            fail(QStringLiteral("range() by prošel víc než %1 čísel").arg(GroupedNumber(ExampleLimits::MaxArrayItems)));
            return std::nullopt;
        }
        if (!madeItems(qsizetype(count)))
            return std::nullopt;
        Value::Items items;
        items.reserve(size_t(count));
        // Each item start + k * step lies between start and stop, so the cast back to 64 bits
        // keeps it.
        for (WideInt k = 0; k < count; ++k)
            items.emplace_back(Number::whole(std::int64_t(start + k * step)));
        return Value::array(std::move(items));
    }
    default:
        return std::nullopt;
    }
}

// Python counts an item's place from 0, and from the end when it is negative.
std::optional<qsizetype> ExampleRun::pythonPosition(const Value &array, const Value &index, const QString &name, int nameExpr)
{
    // The message names the list or text by its expression's text when the caller passes one,
    // otherwise by name.
    const QString what = nameExpr >= 0 ? ExpressionText(program_, nameExpr) : name;
    if (!index.isNumber() || !index.number().isWhole()) {
        fail(QStringLiteral("index prvku %1 musí být celé číslo, ne %2").arg(what, PythonRepr(index)));
        return std::nullopt;
    }
    const std::int64_t n = index.number().numerator();
    const qsizetype size = array.isArray() ? qsizetype(array.items().size()) : array.textValue().size();
    // A negative index counts from the end: -1 in a list of 4 is place 3. Anything still outside 0
    // to size - 1 fails, the message giving the valid range or saying the list or text is empty.
    const std::int64_t at = n < 0 ? n + size : n;
    if (at < 0 || at >= size) {
        const QString kind = array.isArray() ? QStringLiteral("seznam") : QStringLiteral("text");
        if (size == 0)
            fail(QStringLiteral("index %1 je mimo %2 %3 (%2 je prázdný)").arg(n).arg(kind, what));
        else
            fail(QStringLiteral("index %1 je mimo %2 %3 (0 až %4)").arg(n).arg(kind, what).arg(size - 1));
        return std::nullopt;
    }
    return qsizetype(at);
}

// print()'s text, which may end a line, several or none, kept in output_ a line an item.
bool ExampleRun::pythonText(const QString &text)
{
    // outputLetters_ counts every character printed in the run, so the limit applies to all output
    // together, not to one print().
    outputLetters_ += text.size();
    if (outputLetters_ > ExampleLimits::MaxOutputLetters)
        return fail(QStringLiteral("výpis je příliš dlouhý (víc než %1 znaků)").arg(GroupedNumber(ExampleLimits::MaxOutputLetters)));
    // output_ holds a line per item and openLine_ says whether its last line is unfinished. E.g.
    // after print("a", end="") the line "a" is open; print("b") then writes "b\n", split into "b"
    // and "", so "b" joins "a" into "ab", the empty piece is appended, and because the text ends a
    // line that piece is removed again and the line closed.
    const QStringList parts = text.split(QLatin1Char('\n'));
    for (qsizetype k = 0; k < parts.size(); ++k) {
        if (k == 0 && openLine_ && !output_.isEmpty())
            output_.last() += parts[k];
        else
            output_.append(parts[k]);
    }
    openLine_ = !text.endsWith(QLatin1Char('\n'));
    if (!openLine_)
        output_.removeLast();
    return true;
}

// A value prepared for input() (--input, the window's list): a text, or
// the number int(input()) or float(input()) makes of it.
bool ExampleRun::pythonInput(const Statement &s, Value &value)
{
    QString fault;
    // The prepared value is first written as text through PythonText; a number that is neither
    // whole nor real is written from its double as a float text, so every conversion below starts
    // from one text.
    const QString written = value.isNumber() && !value.number().isWhole() && !value.number().isReal()
                                ? PythonFloatText(value.number().toDouble())
                                : PythonText(value);
    // None keeps that text as the value; Int and Float parse it with PythonIntOf or PythonFloatOf,
    // and a text they reject fails the run with their message.
    switch (s.conversion) {
    case InputConversion::None:
        value = Value::text(written);
        return true;
    case InputConversion::Int: {
        const std::optional<Number> number = PythonIntOf(written, fault);
        if (!number)
            return fail(fault);
        value = Value(*number);
        return true;
    }
    case InputConversion::Float: {
        const std::optional<Number> number = PythonFloatOf(written, fault);
        if (!number)
            return fail(fault);
        value = Value(*number);
        return true;
    }
    }
    // Reached only for a conversion value outside the three cases.
    return true;
}
