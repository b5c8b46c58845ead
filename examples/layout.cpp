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

#include <algorithm>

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

}  // namespace

namespace {

class Layouter {
public:
    Layouter(const ExampleProgram &program, int rowsPerColumn, int chart)
        : p_(program), rowsPerColumn_(rowsPerColumn), chart_(chart)
    {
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
            {main ? QStringLiteral("    začátek") : centred(ChartTitle(p_, chart_)), QString(), QString()});
        int row = 2;
        for (int index : main ? p_.top : sub->body) {
            row = breakIfFull(row, height(index));
            row = place(index, row);
        }
        row = breakIfFull(row, 0);
        add(Shape::TerminalEnd, row, main ? p_.endNode : sub->endNode,
            {main ? QStringLiteral("konec") : QStringLiteral("návrat"), QString(), QString()});
        layout_.rows = std::max(layout_.rows, row);
        layout_.columns = column_ + 1;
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
            add(Shape::InputOutput, row, s.node, wrapped(NodeText(p_, s.node)));
            return row + 1;
        case StatementKind::Assign:
        case StatementKind::Append:
        case StatementKind::Return:
            add(Shape::Process, row, s.node, wrapped(NodeText(p_, s.node)));
            return row + 1;
        case StatementKind::Call:  // the predefined process: a procedure drawn elsewhere
            add(Shape::PredefinedProcess, row, s.node, wrapped(NodeText(p_, s.node)));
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
            add(Shape::Decision, row, s.node, conditionLines(s.node));
            last().yesBelow = 0;  // "ano" climbs back to the block
            last().branchRows = firstRow - row;
            last().indent = indent;
            return row + 1;
        }
        case StatementKind::For:
        case StatementKind::ForEach: {
            const int startRow = row;
            add(Shape::LoopStart, row, s.node, wrapped(NodeText(p_, s.node)));
            row = placeBlock(s.body, row + 1);
            add(Shape::LoopEnd, row, s.endNode, wrapped(NodeText(p_, s.endNode)));
            last().edgeRows = startRow - row;
            last().indent = indent;
            return row + 1;
        }
        }
        return row + 1;
    }

    // As in the start-up diagram: "je", the condition, "?".
    std::array<QString, 3> conditionLines(int node) const
    {
        const QString condition = NodeText(p_, node);
        if (condition.size() <= conditionChars)
            return {QStringLiteral("je"), QString(std::max<qsizetype>(0, conditionChars - 2 - condition.size()), QLatin1Char(' ')) + condition, QStringLiteral("?")};
        return {QString(), condition + QStringLiteral(" ?"), QString()};
    }

    const ExampleProgram &p_;
    const int rowsPerColumn_;
    const int chart_;
    ExampleLayout layout_;
    int column_ = 0;
    int connectors_ = 0;
};

}  // namespace

ExampleLayout LayOutExample(const ExampleProgram &program, int rowsPerColumn, int chart)
{
    return Layouter(program, rowsPerColumn, chart).run();
}
