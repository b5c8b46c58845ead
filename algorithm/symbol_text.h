#pragma once

#include "algorithm/layout.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// A symbol's text on its three lines: counted in letters as the examples
// window used to show them, or measured with the chart's font into the
// room the symbol's outline leaves each line.

// Letters of a condition's line, counted as the start-up diagram's are.
inline constexpr int ConditionChars = 11;

// The words of a text, a quoted text with its blanks counting as one, and
// a one-letter word kept with the word after it (Czech typography: no line
// ends after "v", "k", "s", "z", "o", "u", "a", "i").
QStringList WordsOf(const QString &text);
// Whether the blank at `blank` follows a one-letter word, so that no line
// may end there.
bool OneLetterBefore(const QString &text, qsizetype blank);

// Splits a text into at most three centred lines between its words, counted
// in letters; the last line takes whatever is left.
std::array<QString, 3> WrappedInLetters(const QString &text);

// Where a symbol's three lines may stand, in canvas pixels from the
// symbol's left end (x - 3u) at ExampleGridScale: its routine writes line k
// at `start`, and over the height of a line (of the lesson's 8-point font
// at most) the outline leaves room from `left` to `right`, a margin of 1.5
// pixels kept.
struct LineRoom {
    double start, left, right;
    // The blanks a line needs before it to clear the outline on the left.
    int leastBlanks(double blank) const { return std::max(0, int(std::ceil((left - start) / blank - 1e-9))); }
    // How wide a line may be, after those blanks.
    double width(double blank) const { return right - start - leastBlanks(blank) * blank; }
};
using SymbolRoom = std::array<LineRoom, 3>;
inline constexpr SymbolRoom BoxRoom = {{{4, 1.5, 70.5}, {4, 1.5, 70.5}, {4, 1.5, 70.5}}};
inline constexpr SymbolRoom ParallelogramRoom = {{{11, 11.5, 74}, {5, 5.5, 68}, {-1, -0.5, 62}}};
inline constexpr SymbolRoom HexagonRoom = {{{11, 11.5, 60.5}, {5, 5.5, 66.5}, {11, 10, 62}}};
inline constexpr SymbolRoom DiamondRoom = {{{33, 30, 42}, {12, 12, 60}, {33, 28.5, 43.5}}};
// The room of a symbol widened by `widen` units on either side, from its
// new left end: the box's outlines move out, the diamond is stretched.
SymbolRoom WidenedRoom(const SymbolRoom &room, int widen, bool diamond);

// The terminal's one line: its routine writes it at 5, the end's after
// five blanks of its own.
inline constexpr LineRoom TerminalRoom = {5, 5, 66};

// Symbol texts measured with the chart's font.
class MeasuredText {
public:
    explicit MeasuredText(const ChartTextWidth &width) : width_(width) {}

    bool fits() const { return fits_; }
    bool wordsWhole() const { return wordsWhole_; }

    // `line` with as many leading blanks as centre it in `room` (after
    // `ownBlanks` the routine writes before it). A line wider than its room
    // is cut to end in "…" inside it: the symbol keeps its ink, and its
    // whole text stands in the pseudo-code and in what the walk says.
    QString centredIn(QString line, const LineRoom &room, int ownBlanks = 0)
    {
        const double blank = width_(QStringLiteral(" "));
        const double at = room.start + ownBlanks * blank;
        const int least = std::max(0, int(std::ceil((room.left - at) / blank - 1e-9)));
        double w = width_(line);
        if (at + least * blank + w > room.right + 0.01) {
            fits_ = false;
            line = cutToFit(line, room.right - at - least * blank);
            w = width_(line);
        }
        const double ideal = (room.left + room.right - w) / 2;
        int blanks = std::max(least, int(std::lround((ideal - at) / blank)));
        while (blanks > least && at + blanks * blank + w > room.right)
            --blanks;
        return QString(blanks, QLatin1Char(' ')) + line;
    }

    // The text in as few of the symbol's lines as hold it: one in the
    // middle, two in the middle and below, or all three; a word wider than
    // its line is broken, at a blank inside quotes if it has one.
    std::array<QString, 3> wrapped(const QString &text, const SymbolRoom &room)
    {
        static const std::vector<std::vector<int>> uses = {{1}, {1, 2}, {0, 1, 2}};
        const QStringList words = WordsOf(text);
        for (const std::vector<int> &use : uses) {
            std::vector<QString> lines;
            if (!fill(words, room, use, lines)) {
                if (use.size() < 3)
                    continue;
                fits_ = false;
            }
            std::array<QString, 3> placed{};
            for (size_t k = 0; k < lines.size(); ++k)
                placed[size_t(use[k])] = centredIn(lines[k], room[size_t(use[k])]);
            return placed;
        }
        return {};
    }

private:
    // The longest start of `line` that, with "…" after it, is no wider than
    // `room`: found by halving, each length measured once.
    QString cutToFit(const QString &line, double room) const
    {
        const QString ellipsis(QChar(0x2026));
        qsizetype low = 0, high = line.size();  // low fits, high does not
        while (high - low > 1) {
            const qsizetype middle = (low + high) / 2;
            (width_(line.left(middle).trimmed() + ellipsis) <= room ? low : high) = middle;
        }
        return line.left(low).trimmed() + ellipsis;
    }

    // Fills the lines `use` of `room` word by word; false when the words
    // need more (they are then all on the last line).
    bool fill(QStringList words, const SymbolRoom &room, const std::vector<int> &use, std::vector<QString> &lines)
    {
        lines.assign(1, QString());
        while (!words.isEmpty()) {
            const QString word = words.takeFirst();
            const double roomWidth = room[size_t(use[lines.size() - 1])].width(width_(QStringLiteral(" ")));
            const QString joined = lines.back().isEmpty() ? word : lines.back() + QLatin1Char(' ') + word;
            if (width_(joined) <= roomWidth) {
                lines.back() = joined;
                continue;
            }
            const bool last = lines.size() == use.size();
            if (!lines.back().isEmpty() && !last) {
                lines.emplace_back();
                words.prepend(word);
                continue;
            }
            if (last) {
                // No room left: the rest goes on the last line, too wide.
                lines.back() = (QStringList{joined} + words).join(QLatin1Char(' '));
                return false;
            }
            // A word wider than a whole line: as much of it as fits, broken
            // after a blank inside it where there is one.
            int cut = 1;
            while (cut < word.size() && width_(word.left(cut + 1)) <= roomWidth)
                ++cut;
            wordsWhole_ = false;
            qsizetype blank = word.left(cut).lastIndexOf(QLatin1Char(' '));
            while (blank > 0 && OneLetterBefore(word, blank))
                blank = word.left(blank).lastIndexOf(QLatin1Char(' '));
            if (blank > 0)
                cut = int(blank);
            lines.back() = word.left(cut);
            lines.emplace_back();
            words.prepend(word.mid(cut).trimmed());
        }
        if (lines.back().isEmpty())
            lines.pop_back();
        return lines.size() <= use.size();
    }

    const ChartTextWidth &width_;
    bool fits_ = true;
    bool wordsWhole_ = true;
};
