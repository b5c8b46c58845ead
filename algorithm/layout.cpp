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

#include "algorithm/layout.h"

#include "algorithm/program_text.h"
#include "algorithm/symbol_text.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>

struct FittedTexts {
    struct Fitted {
        std::array<QString, 3> lines;
        bool fits, whole;
        int widen;
    };
    QHash<QString, Fitted> byText;  // keyed by the symbol's kind and its text
    // By flow node, with the symbol's kind: the layouts of one search share
    // one program, so each node's text is made and looked up once. A copy
    // for the next program leaves these out.
    std::vector<std::pair<char, std::optional<Fitted>>> byNode;
};

std::shared_ptr<FittedTexts> NewFittedTexts(const FittedTexts *from)
{
    // Texts typed and taken back pile up over a long session: past this
    // many the texts are fitted anew.
    constexpr qsizetype mostKept = 16384;
    auto texts = std::make_shared<FittedTexts>();
    if (from && from->byText.size() <= mostKept)
        texts->byText = from->byText;  // shared until the copy is added to
    return texts;
}

namespace {

// The column breaks of the chart before an edit, carried over to the chart
// after it. The rule that keeps a chart still while a pupil types: when the
// rows per column are the same as before and the count of top-level
// statements changed by at most `keptEditSize`, every old break stays
// before the same statement, found by its text or its predecessor's among
// the places the edit may have moved it to, else at its old index. A kept
// column may run over by `keptOverrun` rows, so that a line typed into a
// full column moves only the symbols below it, not one from every column
// into the next; past that it breaks early as always. If the kept breaks
// would make more columns than a fresh layout, the fresh layout is taken:
// a symbol moves to another column only when its own column is full or
// when the chart can do with a column fewer.
constexpr int keptEditSize = 3;
constexpr int keptOverrun = 3;

class Layouter {
public:
    Layouter(const ExampleProgram &program, const LayoutOptions &options, const std::vector<int> *kept)
        : p_(program), options_(options), rowsPerColumn_(options.rowsPerColumn), chart_(options.chart)
    {
        if (options.textWidth)
            measured_.emplace(options.textWidth);
        if (kept) {
            kept_ = *kept;
            overrun_ = keptOverrun;
        }
    }

    ExampleLayout run()
    {
        layout_.rowsPerColumn = rowsPerColumn_;
        layout_.chart = chart_;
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
        row = breakIfFull(row, int(returnOuts_.size()));
        // An early "vrať" leads here through its connector pair.
        for (const int number : returnOuts_) {
            PlacedSymbol out{Shape::ConnectorOut, GridColumnOf(column_), row};
            out.number = number;
            out.joins = true;
            layout_.symbols.push_back(out);
            ++row;
        }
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
    // Whether the statement is the chart's last at the top level, which
    // flows straight into its end.
    bool endsChart(int index) const
    {
        const std::vector<int> &top = TopStatements(p_, chart_);
        return !top.empty() && top.back() == index;
    }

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
        case StatementKind::Return:
            return endsChart(index) ? 1 : 2;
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
            out.joins = true;
            layout_.symbols.push_back(out);
            ++row;
        }
        return row;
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
        const int limit = (rows == 0 ? rowsPerColumn_ : rowsPerColumn_ - 1) + overrun_;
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
            addWrapped(Shape::InputOutput, row, s.node, ParallelogramRoom);
            return row + 1;
        case StatementKind::Assign:
        case StatementKind::Append:
            addWrapped(Shape::Process, row, s.node, BoxRoom);
            return row + 1;
        case StatementKind::Return: {
            addWrapped(Shape::Process, row, s.node, BoxRoom);
            if (endsChart(index))
                return row + 1;
            // The flow does not go on below: an "in" connector takes it to
            // its pair above "návrat".
            PlacedSymbol in{Shape::ConnectorIn, GridColumnOf(column_), row + 1};
            in.number = ++connectors_;
            layout_.symbols.push_back(in);
            returnOuts_.push_back(in.number);
            return row + 2;
        }
        case StatementKind::Call:  // the predefined process: a procedure drawn elsewhere
            addWrapped(Shape::PredefinedProcess, row, s.node, BoxRoom);
            return row + 1;
        case StatementKind::Break:
        case StatementKind::Continue:
            add(Shape::ConnectorIn, row, s.node, {NodeText(p_, s.node), QString(), QString()});
            last().number = ++connectors_;
            jumpNumbers_.insert(index, connectors_);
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
            addCondition(row, s.node);
            last().yesBelow = 0;  // "ano" climbs back to the block
            last().branchRows = firstRow - row;
            last().indent = indent;
            return row + 1;
        }
        case StatementKind::For:
        case StatementKind::ForEach: {
            const int startRow = row;
            const int start = addWrapped(Shape::LoopStart, row, s.node, HexagonRoom);
            row = placeJumpOuts(s.body, StatementKind::Continue, placeBlock(s.body, row + 1));
            addWrapped(Shape::LoopEnd, row, s.endNode, HexagonRoom);
            last().edgeRows = startRow - row;
            last().indent = indent;
            // The back edge enters the loop start at its vertex: both as wide.
            const int widen = std::max(last().widen, layout_.symbols[size_t(start)].widen);
            if (widen != last().widen || widen != layout_.symbols[size_t(start)].widen) {
                for (const int k : {start, int(layout_.symbols.size() - 1)}) {
                    PlacedSymbol &hexagon = layout_.symbols[size_t(k)];
                    hexagon.widen = widen;
                    hexagon.lines = wrappedIn(NodeText(p_, hexagon.node), HexagonRoom, false, widen).lines;
                }
            }
            return placeJumpOuts(s.body, StatementKind::Break, row + 1);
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
        const SymbolRoom wide = WidenedRoom(room, widen, condition);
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
    static char kindOf(const SymbolRoom &room)
    {
        return &room == &BoxRoom ? 'b' : &room == &ParallelogramRoom ? 'p' : &room == &HexagonRoom ? 'h' : 'd';
    }
    // Node's text in its symbol, as fitted() fits it.
    Wrapping fittedNode(int node, const SymbolRoom &room, bool condition, int &widen) const
    {
        if (!options_.fitted || node < 0)
            return fitted(NodeText(p_, node), room, condition, widen);
        auto &byNode = options_.fitted->byNode;
        if (size_t(node) >= byNode.size())
            byNode.resize(size_t(node) + 1);
        auto &[kind, known] = byNode[size_t(node)];
        if (known && kind == kindOf(room)) {
            widen = known->widen;
            return {known->lines, known->fits, known->whole};
        }
        Wrapping w = fitted(NodeText(p_, node), room, condition, widen);
        kind = kindOf(room);
        known = FittedTexts::Fitted{w.lines, w.fits, w.whole, widen};
        return w;
    }
    Wrapping fitted(const QString &text, const SymbolRoom &room, bool condition, int &widen) const
    {
        if (!options_.fitted)
            return fitting(text, room, condition, widen);
        const char kind = kindOf(room);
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
        if (!measured_)
            return add(shape, row, node, WrappedInLetters(NodeText(p_, node)));
        int widen = 0;
        Wrapping w = fittedNode(node, room, false, widen);
        fits_ = fits_ && w.fits;
        whole_ = whole_ && w.whole;
        return add(shape, row, node, std::move(w.lines), widen);
    }

    // The terminal's word; the end's routine writes `ownBlanks` blanks
    // before it.
    QString terminalText(const QString &word, int ownBlanks)
    {
        if (measured_)
            return measured_->centredIn(word, TerminalRoom, ownBlanks);
        return ownBlanks == 0 ? QStringLiteral("    ") + word : word;
    }

    // As in the start-up diagram: "je", the condition, "?", however long
    // the condition.
    int addCondition(int row, int node)
    {
        if (!measured_) {
            const QString condition = NodeText(p_, node);
            return add(Shape::Decision, row, node,
                       {QStringLiteral("je"),
                        QString(std::max<qsizetype>(0, ConditionChars - 2 - condition.size()), QLatin1Char(' '))
                            + condition,
                        QStringLiteral("?")});
        }
        int widen = 0;
        Wrapping w = fittedNode(node, DiamondRoom, true, widen);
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
    QHash<int, int> jumpNumbers_;  // a break's or continue's connector, by statement
    std::vector<int> returnOuts_;  // the connectors of early returns, in order
    int statement_ = 0;  // the top-level statement being placed
    std::vector<int> kept_;  // the top-level statements a column starts before
    int overrun_ = 0;        // rows a column may run over its rowsPerColumn_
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
