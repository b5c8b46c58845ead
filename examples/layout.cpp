// The layout. Each statement takes a number of rows known before it is
// placed, so a block that does not fit in what is left of a column moves
// whole to the next one. The rows of each construct:
//   když c … konec          the decision, its block; "ne" rejoins below it
//   když c … jinak … konec  the decision, the "ano" block, an empty row whose
//                           line carries the flow past the "ne" block, that block
//   dokud c … konec         the decision, its block, an empty row whose line
//                           returns to the decision; "ne" leaves past it
//   opakuj … dokud c        its block, then the decision whose "ano" climbs back
//   pro … konec             the loop start, its block, the loop end

#include "examples/layout.h"

#include "examples/program_text.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Characters that fit on one line of a symbol at the examples' scale, and
// about as many as fill it: a blank is half as wide as a letter, so a line
// is centred by as many leading blanks as letters it lacks.
constexpr int lineChars = 13;
constexpr int fullLine = 11;
constexpr int conditionChars = 11;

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

// Whether the blank at `blank` follows a one-letter word, so that no line
// may end there.
bool oneLetterBefore(const QString &text, qsizetype blank)
{
    if (blank < 1)
        return false;
    const bool wordStart = blank == 1 || text[blank - 2] == QLatin1Char(' ') || text[blank - 2] == QLatin1Char('"');
    return wordStart && isOneLetterWord(QStringView(text).mid(blank - 1, 1));
}

// The words of a text, a quoted text with its blanks counting as one, and
// a one-letter word kept with the word after it.
QStringList wordsOf(const QString &text)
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

// Splits a text into at most three centred lines between its words; the
// last line takes whatever is left.
std::array<QString, 3> wrapped(const QString &text)
{
    QStringList lines;
    QString current;
    for (const QString &word : wordsOf(text)) {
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
constexpr SymbolRoom boxRoom = {{{4, 1.5, 70.5}, {4, 1.5, 70.5}, {4, 1.5, 70.5}}};
constexpr SymbolRoom parallelogramRoom = {{{11, 11.5, 74}, {5, 5.5, 68}, {-1, -0.5, 62}}};
constexpr SymbolRoom hexagonRoom = {{{11, 11.5, 60.5}, {5, 5.5, 66.5}, {11, 10, 62}}};
constexpr SymbolRoom diamondRoom = {{{33, 30, 42}, {12, 12, 60}, {33, 28.5, 43.5}}};
// The room of a symbol widened by `widen` units on either side, from its
// new left end: the box's outlines move out, the diamond is stretched.
SymbolRoom widenedRoom(const SymbolRoom &room, int widen, bool diamond)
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

// The terminal's one line: its routine writes it at 5, the end's after
// five blanks of its own.
constexpr LineRoom terminalRoom = {5, 5, 66};

// Symbol texts measured with the chart's font.
class MeasuredText {
public:
    explicit MeasuredText(const ChartTextWidth &width) : width_(width) {}

    bool fits() const { return fits_; }
    bool wordsWhole() const { return wordsWhole_; }

    // `line` with as many leading blanks as centre it in `room` (after
    // `ownBlanks` the routine writes before it).
    QString centredIn(const QString &line, const LineRoom &room, int ownBlanks = 0)
    {
        const double blank = width_(QStringLiteral(" "));
        const double w = width_(line);
        const double at = room.start + ownBlanks * blank;
        const double ideal = (room.left + room.right - w) / 2;
        const int least = std::max(0, int(std::ceil((room.left - at) / blank - 1e-9)));
        int blanks = std::max(least, int(std::lround((ideal - at) / blank)));
        while (blanks > least && at + blanks * blank + w > room.right)
            --blanks;
        if (at + blanks * blank + w > room.right + 0.01)
            fits_ = false;
        return QString(blanks, QLatin1Char(' ')) + line;
    }

    // The text in as few of the symbol's lines as hold it: one in the
    // middle, two in the middle and below, or all three; a word wider than
    // its line is broken, at a blank inside quotes if it has one.
    std::array<QString, 3> wrapped(const QString &text, const SymbolRoom &room)
    {
        static const std::vector<std::vector<int>> uses = {{1}, {1, 2}, {0, 1, 2}};
        const QStringList words = wordsOf(text);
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
            while (blank > 0 && oneLetterBefore(word, blank))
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

}  // namespace

struct FittedTexts {
    struct Fitted {
        std::array<QString, 3> lines;
        bool fits, whole;
        int widen;
    };
    QHash<QString, Fitted> byText;  // keyed by the symbol's kind and its text
};

std::shared_ptr<FittedTexts> NewFittedTexts() { return std::make_shared<FittedTexts>(); }

namespace {

// The column breaks of the chart before an edit, carried over to the chart
// after it. The rule that keeps a chart still while a pupil types: when the
// rows per column are the same as before and the count of top-level
// statements changed by at most `keptEditSize`, every old break stays
// before the same statement, found by its text or its predecessor's among
// the places the edit may have moved it to, else at its old index. A column
// that then runs over breaks early as always, and if the kept breaks would
// make more columns than a fresh layout, the fresh layout is taken: a
// symbol moves to another column only when its own column is full or when
// the chart can do with a column fewer.
constexpr int keptEditSize = 3;

class Layouter {
public:
    Layouter(const ExampleProgram &program, const LayoutOptions &options, const std::vector<int> *kept)
        : p_(program), options_(options), rowsPerColumn_(options.rowsPerColumn), chart_(options.chart)
    {
        if (options.textWidth)
            measured_.emplace(options.textWidth);
        if (kept)
            kept_ = *kept;
    }

    ExampleLayout run()
    {
        layout_.rowsPerColumn = rowsPerColumn_;
        layout_.topStatements = int(TopStatements(p_, chart_).size());
        layout_.symbolOfNode.assign(p_.nodes.size(), -1);
        if (p_.startNode < 0)
            return layout_;
        // The main program's chart, or a subprogram's: its terminal names it
        // with its parameters, and it ends with "návrat".
        const bool main = chart_ < 0;
        const Subprogram *sub = main ? nullptr : &p_.subprograms[size_t(chart_)];
        add(Shape::TerminalStart, 1, main ? p_.startNode : sub->startNode,
            {terminalText(main ? QStringLiteral("začátek") : ChartTitle(p_, chart_), 0), QString(), QString()});
        int row = 2;
        const std::vector<int> &top = TopStatements(p_, chart_);
        for (size_t k = 0; k < top.size(); ++k) {
            statement_ = int(k);
            if (std::find(kept_.begin(), kept_.end(), int(k)) != kept_.end() && row > 2)
                row = newColumn(row);
            else
                row = breakIfFull(row, height(top[k]));
            row = place(top[k], row);
        }
        statement_ = int(top.size());
        row = breakIfFull(row, 0);
        add(Shape::TerminalEnd, row, main ? p_.endNode : sub->endNode,
            {terminalText(main ? QStringLiteral("konec") : QStringLiteral("návrat"), 5), QString(), QString()});
        layout_.rows = std::max(layout_.rows, row);
        layout_.columns = column_ + 1;
        layout_.textsFit = fits_ && (!measured_ || measured_->fits());
        layout_.wordsWhole = whole_ && (!measured_ || measured_->wordsWhole());
        shiftWideColumns();
        return layout_;
    }

private:
    const Statement &statement(int index) const { return p_.statements[size_t(index)]; }

    int height(const std::vector<int> &block) const
    {
        int rows = 0;
        for (int index : block)
            rows += height(index);
        return rows;
    }
    int height(int index) const
    {
        const Statement &s = statement(index);
        switch (s.kind) {
        case StatementKind::If:
            return 1 + height(s.body) + (s.hasElse ? 1 + height(s.elseBody) : 0);
        case StatementKind::While:
        case StatementKind::For:
        case StatementKind::ForEach:
            return 2 + height(s.body);
        case StatementKind::Repeat:
            return 1 + height(s.body);
        default:
            return 1;
        }
    }
    // How many blocks lie inside this one: its side line runs that many
    // steps further out than the innermost.
    int nesting(const std::vector<int> &block) const
    {
        int deepest = -1;
        for (int index : block)
            deepest = std::max(deepest, nesting(index));
        return deepest;
    }
    int nesting(int index) const
    {
        const Statement &s = statement(index);
        if (s.kind == StatementKind::Read || s.kind == StatementKind::Write || s.kind == StatementKind::Assign
            || s.kind == StatementKind::Append || s.kind == StatementKind::Call || s.kind == StatementKind::Return)
            return -1;
        return 1 + std::max(nesting(s.body), nesting(s.elseBody));
    }

    int add(Shape shape, int row, int node, std::array<QString, 3> lines, int widen = 0)
    {
        PlacedSymbol symbol{shape, GridColumnOf(column_), row};
        symbol.node = node;
        symbol.lines = std::move(lines);
        symbol.widen = widen;
        layout_.symbols.push_back(std::move(symbol));
        const int index = int(layout_.symbols.size() - 1);
        if (node >= 0)
            layout_.symbolOfNode[size_t(node)] = index;
        return index;
    }
    PlacedSymbol &last() { return layout_.symbols.back(); }

    // Leaves the last row of a column for the connector or the end.
    int breakIfFull(int row, int rows)
    {
        const int lastRow = row + std::max(rows, 1) - 1;
        const int limit = rows == 0 ? rowsPerColumn_ : rowsPerColumn_ - 1;
        if (lastRow <= limit || row <= 2)
            return row;
        return newColumn(row);
    }

    // A connector pair: the column ends at `row`, the next starts below
    // its connector, before the statement statement_.
    int newColumn(int row)
    {
        ++connectors_;
        PlacedSymbol in{Shape::ConnectorIn, GridColumnOf(column_), row};
        in.number = connectors_;
        layout_.symbols.push_back(in);
        layout_.rows = std::max(layout_.rows, row);
        ++column_;
        PlacedSymbol out{Shape::ConnectorOut, GridColumnOf(column_), 1};
        out.number = connectors_;
        layout_.symbols.push_back(out);
        const std::vector<int> &top = TopStatements(p_, chart_);
        ColumnBreak at;
        at.statement = statement_;
        if (statement_ > 0)
            at.before = NodeText(p_, statement(top[size_t(statement_ - 1)]).node);
        if (statement_ < int(top.size()))
            at.after = NodeText(p_, statement(top[size_t(statement_)]).node);
        layout_.breaks.push_back(std::move(at));
        return 2;
    }

    // The widest symbol of each column sets how far its neighbours stand
    // off, and how far out its side lines run.
    void shiftWideColumns()
    {
        std::vector<int> widen(size_t(layout_.columns), 0);
        for (const PlacedSymbol &s : layout_.symbols)
            widen[size_t((s.col - 1) / 2)] = std::max(widen[size_t((s.col - 1) / 2)], s.widen);
        if (std::all_of(widen.begin(), widen.end(), [](int w) { return w == 0; }))
            return;
        std::vector<int> shift(widen.size(), 0);
        shift[0] = widen[0] * ExampleGridScale;
        for (size_t k = 1; k < widen.size(); ++k)
            shift[k] = shift[k - 1] + (widen[k - 1] + widen[k]) * ExampleGridScale;
        for (PlacedSymbol &s : layout_.symbols)
            s.shiftX = shift[size_t((s.col - 1) / 2)];
        layout_.columnWiden = std::move(widen);
    }

    int placeBlock(const std::vector<int> &block, int row)
    {
        for (int index : block)
            row = place(index, row);
        return row;
    }

    int place(int index, int row)
    {
        const Statement &s = statement(index);
        const int indent = std::max(0, nesting(index));
        layout_.maxIndent = std::max(layout_.maxIndent, indent);
        switch (s.kind) {
        case StatementKind::Read:
        case StatementKind::Write:
            addWrapped(Shape::InputOutput, row, s.node, parallelogramRoom);
            return row + 1;
        case StatementKind::Assign:
        case StatementKind::Append:
        case StatementKind::Return:
            addWrapped(Shape::Process, row, s.node, boxRoom);
            return row + 1;
        case StatementKind::Call:  // the predefined process: a procedure drawn elsewhere
            addWrapped(Shape::PredefinedProcess, row, s.node, boxRoom);
            return row + 1;
        case StatementKind::If: {
            const int decisionRow = row;
            const int decision = addCondition(row, s.node);
            row = placeBlock(s.body, row + 1);
            if (s.hasElse) {
                const int joinRow = row;
                row = placeBlock(s.elseBody, row + 1);
                PlacedSymbol join{Shape::FlowJoin, GridColumnOf(column_), joinRow};
                join.edgeRows = row - joinRow;
                join.indent = indent;
                layout_.symbols.push_back(join);
                layout_.symbols[size_t(decision)].branchRows = joinRow + 1 - decisionRow;
            } else {
                layout_.symbols[size_t(decision)].branchRows = row - decisionRow;
            }
            layout_.symbols[size_t(decision)].indent = indent;
            return row;
        }
        case StatementKind::While: {
            const int decisionRow = row;
            const int decision = addCondition(row, s.node);
            const int joinRow = placeBlock(s.body, row + 1);
            PlacedSymbol join{Shape::FlowJoin, GridColumnOf(column_), joinRow};
            join.edgeRows = decisionRow - joinRow;
            join.indent = indent;
            layout_.symbols.push_back(join);
            PlacedSymbol &d = layout_.symbols[size_t(decision)];
            d.branchRows = joinRow + 1 - decisionRow;
            d.indent = indent;
            return joinRow + 1;
        }
        case StatementKind::Repeat: {
            const int firstRow = row;
            row = placeBlock(s.body, row);
            addCondition(row, s.node);
            last().yesBelow = 0;  // "ano" climbs back to the block
            last().branchRows = firstRow - row;
            last().indent = indent;
            return row + 1;
        }
        case StatementKind::For:
        case StatementKind::ForEach: {
            const int startRow = row;
            const int start = addWrapped(Shape::LoopStart, row, s.node, hexagonRoom);
            row = placeBlock(s.body, row + 1);
            addWrapped(Shape::LoopEnd, row, s.endNode, hexagonRoom);
            last().edgeRows = startRow - row;
            last().indent = indent;
            // The back edge enters the loop start at its vertex: both as wide.
            const int widen = std::max(last().widen, layout_.symbols[size_t(start)].widen);
            if (widen != last().widen || widen != layout_.symbols[size_t(start)].widen) {
                for (const int k : {start, int(layout_.symbols.size() - 1)}) {
                    PlacedSymbol &hexagon = layout_.symbols[size_t(k)];
                    hexagon.widen = widen;
                    hexagon.lines = wrappedIn(NodeText(p_, hexagon.node), hexagonRoom, false, widen).lines;
                }
            }
            return row + 1;
        }
        }
        return row + 1;
    }

    struct Wrapping {
        std::array<QString, 3> lines;
        bool fits, whole;
    };
    Wrapping wrappedIn(const QString &text, const SymbolRoom &room, bool condition, int widen) const
    {
        MeasuredText measure(options_.textWidth);
        const SymbolRoom wide = widenedRoom(room, widen, condition);
        Wrapping w;
        w.lines = condition ? std::array<QString, 3>{measure.centredIn(QStringLiteral("je"), wide[0]),
                                                     measure.centredIn(text, wide[1]),
                                                     measure.centredIn(QStringLiteral("?"), wide[2])}
                            : measure.wrapped(text, wide);
        w.fits = measure.fits();
        w.whole = measure.wordsWhole();
        return w;
    }

    // The text in its symbol; measured and allowed to, the symbol is widened
    // by as few units as keep it inside with its words whole, or failing
    // that inside at all.
    Wrapping fitted(const QString &text, const SymbolRoom &room, bool condition, int &widen) const
    {
        if (!options_.fitted)
            return fitting(text, room, condition, widen);
        const char kind = &room == &boxRoom ? 'b' : &room == &parallelogramRoom ? 'p' : &room == &hexagonRoom ? 'h' : 'd';
        const QString key = QLatin1Char(kind) + text;
        const auto found = options_.fitted->byText.constFind(key);
        if (found != options_.fitted->byText.constEnd()) {
            widen = found->widen;
            return {found->lines, found->fits, found->whole};
        }
        Wrapping w = fitting(text, room, condition, widen);
        options_.fitted->byText.insert(key, {w.lines, w.fits, w.whole, widen});
        return w;
    }
    Wrapping fitting(const QString &text, const SymbolRoom &room, bool condition, int &widen) const
    {
        widen = 0;
        const Wrapping narrow = wrappedIn(text, room, condition, 0);
        if (!options_.widen || (narrow.fits && narrow.whole))
            return narrow;
        // A wider symbol holds at least as much: the fewest units found by
        // halving, first with the words whole, else inside at all.
        const auto fewest = [&](auto good) {
            int low = 0, high = MaxWiden + 1;  // low not good, high good (or past the widest)
            while (high - low > 1) {
                const int middle = (low + high) / 2;
                (good(wrappedIn(text, room, condition, middle)) ? high : low) = middle;
            }
            return high;
        };
        int w = fewest([](const Wrapping &tried) { return tried.fits && tried.whole; });
        if (w > MaxWiden)
            w = fewest([](const Wrapping &tried) { return tried.fits; });
        widen = std::min(w, MaxWiden);
        return wrappedIn(text, room, condition, widen);
    }

    int addWrapped(Shape shape, int row, int node, const SymbolRoom &room)
    {
        const QString text = NodeText(p_, node);
        if (!measured_)
            return add(shape, row, node, wrapped(text));
        int widen = 0;
        Wrapping w = fitted(text, room, false, widen);
        fits_ = fits_ && w.fits;
        whole_ = whole_ && w.whole;
        return add(shape, row, node, std::move(w.lines), widen);
    }

    // The terminal's word; the end's routine writes `ownBlanks` blanks
    // before it.
    QString terminalText(const QString &word, int ownBlanks)
    {
        if (measured_)
            return measured_->centredIn(word, terminalRoom, ownBlanks);
        return ownBlanks == 0 ? QStringLiteral("    ") + word : word;
    }

    // As in the start-up diagram: "je", the condition, "?", however long
    // the condition.
    int addCondition(int row, int node)
    {
        const QString condition = NodeText(p_, node);
        if (!measured_)
            return add(Shape::Decision, row, node,
                       {QStringLiteral("je"),
                        QString(std::max<qsizetype>(0, conditionChars - 2 - condition.size()), QLatin1Char(' '))
                            + condition,
                        QStringLiteral("?")});
        int widen = 0;
        Wrapping w = fitted(condition, diamondRoom, true, widen);
        fits_ = fits_ && w.fits;
        return add(Shape::Decision, row, node, std::move(w.lines), widen);
    }

    const ExampleProgram &p_;
    const LayoutOptions &options_;
    const int rowsPerColumn_;
    const int chart_;
    ExampleLayout layout_;
    int column_ = 0;
    int connectors_ = 0;
    int statement_ = 0;  // the top-level statement being placed
    std::vector<int> kept_;  // the top-level statements a column starts before
    bool fits_ = true, whole_ = true;
    std::optional<MeasuredText> measured_;
};

// The old breaks found again in the edited chart, by the rule above; none
// when the rule does not hold.
std::vector<int> keptBreaks(const ExampleProgram &program, const LayoutOptions &options, size_t statements)
{
    const ExampleLayout *previous = options.previous;
    if (!previous || previous->rowsPerColumn != options.rowsPerColumn || previous->breaks.empty())
        return {};
    const int change = int(statements) - previous->topStatements;
    if (std::abs(change) > keptEditSize)
        return {};
    const std::vector<int> &top = TopStatements(program, options.chart);
    const auto textOf = [&](int k) {
        return k >= 0 && k < int(top.size()) ? NodeText(program, program.statements[size_t(top[size_t(k)])].node)
                                             : QString();
    };
    std::vector<int> kept;
    for (const ColumnBreak &b : previous->breaks) {
        int found = -1;
        for (int d = 0; d <= keptEditSize && found < 0; ++d) {
            for (const int k : {b.statement + d, b.statement - d}) {
                if (k > 0 && k <= int(statements) && !b.after.isEmpty() && textOf(k) == b.after
                    && textOf(k - 1) == b.before) {
                    found = k;
                    break;
                }
            }
        }
        for (int d = 0; d <= keptEditSize && found < 0; ++d) {
            for (const int k : {b.statement + d, b.statement - d}) {
                if (k > 0 && k <= int(statements) && ((!b.after.isEmpty() && textOf(k) == b.after)
                                                      || (!b.before.isEmpty() && textOf(k - 1) == b.before))) {
                    found = k;
                    break;
                }
            }
        }
        if (found < 0)
            found = b.statement;
        if (found > 0 && found <= int(statements) && (kept.empty() || found > kept.back()))
            kept.push_back(found);
    }
    return kept;
}

}  // namespace

const std::vector<int> &TopStatements(const ExampleProgram &program, int chart)
{
    return chart < 0 ? program.top : program.subprograms[size_t(chart)].body;
}

ExampleLayout LayOutExample(const ExampleProgram &program, const LayoutOptions &options)
{
    ExampleLayout fresh = Layouter(program, options, nullptr).run();
    if (program.startNode < 0)
        return fresh;
    const std::vector<int> kept = keptBreaks(program, options, TopStatements(program, options.chart).size());
    if (kept.empty())
        return fresh;
    ExampleLayout still = Layouter(program, options, &kept).run();
    return still.columns <= fresh.columns ? still : fresh;
}

ExampleLayout LayOutExample(const ExampleProgram &program, int rowsPerColumn, const ChartTextWidth &textWidth, int chart)
{
    LayoutOptions options;
    options.rowsPerColumn = rowsPerColumn;
    options.textWidth = textWidth;
    options.chart = chart;
    return LayOutExample(program, options);
}
