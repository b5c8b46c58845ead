/*
 * Turns values into text in three forms and reads a list of input values. written() gives the
 * output form, toText() adds quotes around a text and is also used for each item inside an array,
 * and shortText() cuts a long array to its first items and a count. ReadInputList walks the input,
 * takes each quoted text itself and hands each run of numbers between texts to ReadValueList.
 */
#include "algorithm/value.h"

#include "algorithm/limits.h"

#include <QStringList>

namespace {

QString quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// Items go through toText(), so a text item keeps its quotes: the items 5, 3 and Eva give [5; 3;
// "Eva"].
QString arrayText(const Value::Items &items)
{
    QStringList parts;
    parts.reserve(qsizetype(items.size()));
    for (const Value &item : items)
        parts.append(item.toText());
    return QLatin1Char('[') + parts.join(QStringLiteral("; ")) + QLatin1Char(']');
}

}  // namespace

QString Value::written() const
{
    switch (kind()) {
    case Kind::Number:
        return number().toText();
    case Kind::Text:
        return textValue();
    case Kind::Array:
        return arrayText(items());
    }
    return QString();
}

QString Value::toText() const
{
    if (isText())
        return quoted(textValue());
    return written();
}

// Arrays of at most ExampleLimits::ShownItems items, and all numbers and texts, are shown whole; a
// longer array shows only its first ShownItems items and then its total count.
QString Value::shortText() const
{
    if (!isArray() || items().size() <= size_t(ExampleLimits::ShownItems))
        return toText();
    QStringList parts;
    for (size_t k = 0; k < size_t(ExampleLimits::ShownItems); ++k)
        parts.append(items()[k].toText());
    return QStringLiteral("[%1; …] (%2 prvků)").arg(parts.join(QStringLiteral("; "))).arg(items().size());
}

QString Value::kindName() const
{
    switch (kind()) {
    case Kind::Number:
        return QStringLiteral("číslo");
    case Kind::Text:
        return QStringLiteral("text");
    case Kind::Array:
        return QStringLiteral("pole");
    }
    return QString();
}

namespace {

// A straight quote is closed only by another straight quote; a typographic opening, low or high,
// is closed by either high closing mark, so both „Eva“ and “Eva” are read.
bool opensQuote(QChar c) { return c == QLatin1Char('"') || c == QChar(0x201E) || c == QChar(0x201C); }
bool closesQuote(QChar opening, QChar c)
{
    return opening == QLatin1Char('"') ? c == opening : c == QChar(0x201C) || c == QChar(0x201D);
}

// Numbers are read a run at a time, between the texts, so that a decimal
// comma ("1,5") is found as in a list of numbers only.
QString readNumbers(const QString &run, const QString &list, const QString &where, std::vector<Value> &values)
{
    std::vector<Number> numbers;
    const QString problem = ReadValueList(run, list, where, numbers);
    // Every number ReadValueList put in `numbers` is appended, whether or not it also reports a
    // problem.
    for (const Number &number : numbers)
        values.emplace_back(number);
    return problem;
}

}  // namespace

QString ReadInputList(const QString &text, const QString &list, const QString &where, std::vector<Value> &values)
{
    qsizetype pos = 0;
    const auto skipBlanks = [&] {
        while (pos < text.size() && text[pos].isSpace())
            ++pos;
    };
    for (;;) {
        skipBlanks();
        if (pos < text.size() && opensQuote(text[pos])) {
            const QChar opening = text[pos++];
            const qsizetype start = pos;
            while (pos < text.size() && !closesQuote(opening, text[pos]))
                ++pos;
            if (pos >= text.size())
                return QStringLiteral("%1 text nemá uzavírací uvozovky").arg(list);
            values.push_back(Value::text(text.mid(start, pos - start)));
            ++pos;
            skipBlanks();
            if (pos >= text.size())
                return QString();
            if (text[pos] != QLatin1Char(','))
                return QStringLiteral("%1 chybí čárka za textem").arg(list);
            ++pos;
            continue;
        }
        // Numbers up to the next item that is a text.
        qsizetype end = pos;
        // Grows the run comma by comma and stops at a comma followed, after blanks, by an opening
        // quote, or at the end. For 1, 2, "Eva" the first comma is followed by 2, so the run goes
        // on; the second is followed by a quote, so the run is "1, 2".
        for (;;) {
            while (end < text.size() && text[end] != QLatin1Char(','))
                ++end;
            qsizetype next = end + 1;
            while (next < text.size() && text[next].isSpace())
                ++next;
            if (end >= text.size() || (next < text.size() && opensQuote(text[next])))
                break;
            end = next;
        }
        const QString problem = readNumbers(text.mid(pos, end - pos), list, where, values);
        if (!problem.isEmpty() || end >= text.size())
            return problem;
        // Steps over the comma before the text, which the next pass reads as a quoted item.
        pos = end + 1;
    }
}
