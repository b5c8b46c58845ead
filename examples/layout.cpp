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

// The words of a text, a quoted text with its blanks counting as one.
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
    return words;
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
            const qsizetype blank = word.left(cut).lastIndexOf(QLatin1Char(' '));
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

namespace {

class Layouter {
public:
    Layouter(const ExampleProgram &program, int rowsPerColumn, const ChartTextWidth &textWidth, int chart)
        : p_(program), rowsPerColumn_(rowsPerColumn), chart_(chart)
    {
        if (textWidth)
            measured_.emplace(textWidth);
    }

    ExampleLayout run()
    {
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
        for (int index : main ? p_.top : sub->body) {
            row = breakIfFull(row, height(index));
            row = place(index, row);
        }
        row = breakIfFull(row, 0);
        add(Shape::TerminalEnd, row, main ? p_.endNode : sub->endNode,
            {terminalText(main ? QStringLiteral("konec") : QStringLiteral("návrat"), 5), QString(), QString()});
        layout_.rows = std::max(layout_.rows, row);
        layout_.columns = column_ + 1;
        layout_.textsFit = !measured_ || measured_->fits();
        layout_.wordsWhole = !measured_ || measured_->wordsWhole();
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
            return 2 + height(s.body) + int(jumpsOf(s.body).size());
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
            || s.kind == StatementKind::Append || s.kind == StatementKind::Call || s.kind == StatementKind::Return
            || s.kind == StatementKind::Break || s.kind == StatementKind::Continue)
            return -1;
        return 1 + std::max(nesting(s.body), nesting(s.elseBody));
    }

    // The break and continue statements of a loop's body, not of the loops
    // inside it.
    std::vector<int> jumpsOf(const std::vector<int> &block) const
    {
        std::vector<int> jumps;
        for (int index : block) {
            const Statement &s = statement(index);
            if (s.kind == StatementKind::Break || s.kind == StatementKind::Continue) {
                jumps.push_back(index);
            } else if (s.kind == StatementKind::If) {
                for (const std::vector<int> *inner : {&s.body, &s.elseBody}) {
                    const std::vector<int> more = jumpsOf(*inner);
                    jumps.insert(jumps.end(), more.begin(), more.end());
                }
            }
        }
        return jumps;
    }
    // A break or continue is an "in" connector; its "out" connector with
    // the same number stands where the flow goes on: before the loop's
    // test for a continue, after the loop for a break.
    int placeJumpOuts(const std::vector<int> &body, StatementKind kind, int row)
    {
        for (int index : jumpsOf(body)) {
            if (statement(index).kind != kind)
                continue;
            PlacedSymbol out{Shape::ConnectorOut, GridColumnOf(column_), row};
            out.number = jumpNumbers_.value(index);
            layout_.symbols.push_back(out);
            ++row;
        }
        return row;
    }

    int add(Shape shape, int row, int node, std::array<QString, 3> lines)
    {
        PlacedSymbol symbol{shape, GridColumnOf(column_), row};
        symbol.node = node;
        symbol.lines = std::move(lines);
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
        ++connectors_;
        PlacedSymbol in{Shape::ConnectorIn, GridColumnOf(column_), row};
        in.number = connectors_;
        layout_.symbols.push_back(in);
        layout_.rows = std::max(layout_.rows, row);
        ++column_;
        PlacedSymbol out{Shape::ConnectorOut, GridColumnOf(column_), 1};
        out.number = connectors_;
        layout_.symbols.push_back(out);
        return 2;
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
            add(Shape::InputOutput, row, s.node, lines(s.node, parallelogramRoom));
            return row + 1;
        case StatementKind::Assign:
        case StatementKind::Append:
        case StatementKind::Return:
            add(Shape::Process, row, s.node, lines(s.node, boxRoom));
            return row + 1;
        case StatementKind::Call:  // the predefined process: a procedure drawn elsewhere
            add(Shape::PredefinedProcess, row, s.node, lines(s.node, boxRoom));
            return row + 1;
        case StatementKind::Break:
        case StatementKind::Continue:
            add(Shape::ConnectorIn, row, s.node, {NodeText(p_, s.node), QString(), QString()});
            last().number = ++connectors_;
            jumpNumbers_.insert(index, connectors_);
            return row + 1;
        case StatementKind::If: {
            const int decisionRow = row;
            const int decision = add(Shape::Decision, row, s.node, conditionLines(s.node));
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
            const int decision = add(Shape::Decision, row, s.node, conditionLines(s.node));
            const int joinRow = placeJumpOuts(s.body, StatementKind::Continue, placeBlock(s.body, row + 1));
            PlacedSymbol join{Shape::FlowJoin, GridColumnOf(column_), joinRow};
            join.edgeRows = decisionRow - joinRow;
            join.indent = indent;
            layout_.symbols.push_back(join);
            PlacedSymbol &d = layout_.symbols[size_t(decision)];
            d.branchRows = joinRow + 1 - decisionRow;
            d.indent = indent;
            return placeJumpOuts(s.body, StatementKind::Break, joinRow + 1);
        }
        case StatementKind::Repeat: {
            const int firstRow = row;
            row = placeBlock(s.body, row);
            add(Shape::Decision, row, s.node, conditionLines(s.node));
            last().yesBelow = 0;  // "ano" climbs back to the block
            last().branchRows = firstRow - row;
            last().indent = indent;
            return row + 1;
        }
        case StatementKind::For:
        case StatementKind::ForEach: {
            const int startRow = row;
            add(Shape::LoopStart, row, s.node, lines(s.node, hexagonRoom));
            row = placeJumpOuts(s.body, StatementKind::Continue, placeBlock(s.body, row + 1));
            add(Shape::LoopEnd, row, s.endNode, lines(s.endNode, hexagonRoom));
            last().edgeRows = startRow - row;
            last().indent = indent;
            return placeJumpOuts(s.body, StatementKind::Break, row + 1);
        }
        }
        return row + 1;
    }

    std::array<QString, 3> lines(int node, const SymbolRoom &room)
    {
        const QString text = NodeText(p_, node);
        return measured_ ? measured_->wrapped(text, room) : wrapped(text);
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
    std::array<QString, 3> conditionLines(int node)
    {
        const QString condition = NodeText(p_, node);
        if (measured_)
            return {measured_->centredIn(QStringLiteral("je"), diamondRoom[0]),
                    measured_->centredIn(condition, diamondRoom[1]),
                    measured_->centredIn(QStringLiteral("?"), diamondRoom[2])};
        return {QStringLiteral("je"),
                QString(std::max<qsizetype>(0, conditionChars - 2 - condition.size()), QLatin1Char(' ')) + condition,
                QStringLiteral("?")};
    }

    const ExampleProgram &p_;
    const int rowsPerColumn_;
    const int chart_;
    ExampleLayout layout_;
    int column_ = 0;
    int connectors_ = 0;
    QHash<int, int> jumpNumbers_;  // a break's or continue's connector, by statement
    std::optional<MeasuredText> measured_;
};

}  // namespace

ExampleLayout LayOutExample(const ExampleProgram &program, int rowsPerColumn, const ChartTextWidth &textWidth, int chart)
{
    return Layouter(program, rowsPerColumn, textWidth, chart).run();
}
