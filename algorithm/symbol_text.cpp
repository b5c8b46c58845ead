#include "algorithm/symbol_text.h"

#include <algorithm>
#include <cmath>

namespace {

// Characters that fit on one line of a symbol at the examples' scale, and
// about as many as fill it: a blank is half as wide as a letter, so a line
// is centred by as many leading blanks as letters it lacks.
constexpr int lineChars = 13;
constexpr int fullLine = 11;

QString centred(const QString &line)
{
    return QString(std::max<qsizetype>(0, fullLine - line.size()), QLatin1Char(' ')) + line;
}

// Czech typography: no line ends after a one-letter preposition or
// conjunction ("v", "k", "s", "z", "o", "u", "a", "i").
bool isOneLetterWord(QStringView word)
{
    return word.size() == 1 && QStringLiteral("vkszouaiVKSZOUAI").contains(word[0]);
}

}  // namespace

bool OneLetterBefore(const QString &text, qsizetype blank)
{
    if (blank < 1)
        return false;
    const bool wordStart = blank == 1 || text[blank - 2] == QLatin1Char(' ') || text[blank - 2] == QLatin1Char('"');
    return wordStart && isOneLetterWord(QStringView(text).mid(blank - 1, 1));
}

QStringList WordsOf(const QString &text)
{
    QStringList words;
    QString word;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(' ') && !quoted) {
            if (!word.isEmpty())
                words.append(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words.append(word);
    QStringList kept;
    for (const QString &w : words) {
        if (!kept.isEmpty() && isOneLetterWord(kept.back()))
            kept.back() += QLatin1Char(' ') + w;
        else
            kept.append(w);
    }
    return kept;
}

std::array<QString, 3> WrappedInLetters(const QString &text)
{
    QStringList lines;
    QString current;
    for (const QString &word : WordsOf(text)) {
        if (lines.size() < 2 && !current.isEmpty() && current.size() + 1 + word.size() > lineChars) {
            lines.append(current);
            current = word;
        } else {
            current += (current.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
    }
    if (!current.isEmpty())
        lines.append(current);
    for (QString &line : lines)
        line = centred(line);
    // One line in the middle; two in the middle and below; three fill it.
    if (lines.size() == 1)
        return {QString(), lines[0], QString()};
    if (lines.size() == 2)
        return {QString(), lines[0], lines[1]};
    return {lines.value(0), lines.value(1), lines.value(2)};
}


SymbolRoom WidenedRoom(const SymbolRoom &room, int widen, bool diamond)
{
    if (widen == 0)
        return room;
    SymbolRoom wide = room;
    for (LineRoom &line : wide) {
        if (diamond) {
            const double stretch = (3.0 + widen) / 3.0;
            line.start = WidenedDiamondX(int(line.start), widen);
            line.left *= stretch;
            line.right *= stretch;
        } else {
            line.right += 2 * widen * ExampleGridScale;
        }
    }
    return wide;
}

