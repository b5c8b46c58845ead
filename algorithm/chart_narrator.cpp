/*
 * Builds the Czech sentences that name a chart's places, either as written or as spoken.
 * ChartPlaceText sends a flow line to lineText and a symbol to symbolText. Both name symbols
 * through named, which joins a kind word from the kindWords table (returnWords for a subprogram's
 * end) with the symbol's own text from textOf. A line that walk.isBackward reports as going up the
 * chart gets "zpět". ChartMoveText uses the layout's grid columns to put a connector's sentence
 * before the place reached when the selection changes columns.
 */
#include "algorithm/chart_narrator.h"

#include "algorithm/narrator.h"
#include "algorithm/program_text.h"
#include "algorithm/spoken.h"

#include <array>

namespace {

// A symbol's kind in the cases a sentence about it needs.
struct KindWords {
    NodeKind kind;
    const char16_t *name;    // "Příkaz"
    const char16_t *from;    // "z příkazu"
    const char16_t *onto;    // "na příkaz"
    const char16_t *into;    // "do příkazu"
    const char16_t *past;    // "za příkazem"
};

// wordsOf scans this table row by row, so the order of the rows does not matter.
constexpr std::array<KindWords, 12> kindWords = {{
    {NodeKind::Start, u"Začátek", u"ze začátku", u"na začátek", u"do začátku", u"za začátkem"},
    {NodeKind::End, u"Konec", u"z konce", u"na konec", u"do konce", u"za koncem"},
    {NodeKind::Input, u"Vstup", u"ze vstupu", u"na vstup", u"do vstupu", u"za vstupem"},
    {NodeKind::Output, u"Výstup", u"z výstupu", u"na výstup", u"do výstupu", u"za výstupem"},
    {NodeKind::Assign, u"Příkaz", u"z příkazu", u"na příkaz", u"do příkazu", u"za příkazem"},
    {NodeKind::Decision, u"Rozhodování", u"z rozhodování", u"na rozhodování", u"do rozhodování",
     u"za rozhodováním"},
    {NodeKind::LoopStart, u"Cyklus", u"z cyklu", u"na cyklus", u"do cyklu", u"za cyklem"},
    {NodeKind::LoopEnd, u"Konec cyklu", u"z konce cyklu", u"na konec cyklu", u"do konce cyklu",
     u"za koncem cyklu"},
    // Python's break and continue: a connector on to where the loop goes on.
    {NodeKind::Jump, u"Spojka", u"ze spojky", u"na spojku", u"do spojky", u"za spojkou"},
    {NodeKind::Call, u"Podprogram", u"z podprogramu", u"na podprogram", u"do podprogramu", u"za podprogramem"},
    {NodeKind::Append, u"Příkaz", u"z příkazu", u"na příkaz", u"do příkazu", u"za příkazem"},
    {NodeKind::Return, u"Příkaz", u"z příkazu", u"na příkaz", u"do příkazu", u"za příkazem"},
}};
// A subprogram's chart ends in "návrat".
constexpr KindWords returnWords = {NodeKind::End, u"Návrat", u"z návratu", u"na návrat", u"do návratu",
                                   u"za návratem"};

const KindWords &wordsOf(NodeKind kind)
{
    for (const KindWords &row : kindWords) {
        if (row.kind == kind)
            return row;
    }
    // A kind with no row gets the Start row's words.
    return kindWords[0];
}

const KindWords &wordsOf(const ExampleProgram &program, int node)
{
    const FlowNode &n = program.nodes[size_t(node)];
    // A node whose chart is not negative belongs to a subprogram, so its End symbol is named with
    // the return words.
    return n.kind == NodeKind::End && n.chart >= 0 ? returnWords : wordsOf(n.kind);
}

// A symbol's own text as the sentence names it: "f := 1", "je n > 1",
// "pro i od 1 do n"; spoken, "f dostane hodnotu 1", "je n větší než 1?".
QString textOf(const ExampleProgram &program, int node, ChartWords words)
{
    const FlowNode &n = program.nodes[size_t(node)];
    // Only a subprogram's Start gets a text here, which is its title; every other node without a
    // statement is named by its kind word alone.
    if (n.statement < 0)
        return n.kind == NodeKind::Start && n.chart >= 0 ? QStringLiteral("podprogramu ") + ChartTitle(program, n.chart)
                                                          : QString();
    const Statement &s = program.statements[size_t(n.statement)];
    const bool spoken = words == ChartWords::Spoken;
    switch (n.kind) {
    case NodeKind::Input:
        return NodeText(program, node);
    case NodeKind::Output: {
        if (!spoken)
            return NodeText(program, node);
        QStringList items;
        for (const OutputItem &item : s.items)
            items.append(item.expr >= 0 ? SpokenExpression(program, item.expr) : SpokenText(item.text.trimmed()));
        return QStringLiteral("vypiš ") + items.join(QStringLiteral(", "));
    }
    case NodeKind::Assign:
    case NodeKind::LoopStart:
        return spoken ? SpokenNode(program, node) : NodeText(program, node);
    case NodeKind::Decision:
        // A written decision gets "je" before its condition. A spoken one comes from
        // SpokenQuestion, which ends in "?", and named and symbolText both rely on that mark.
        return spoken ? SpokenQuestion(program, s.expr) : QStringLiteral("je ") + NodeText(program, node);
    case NodeKind::LoopEnd:
        // The loop end is named only by the statement's first name, for example "pro i". value(0)
        // gives an empty name when there are no names.
        return QStringLiteral("pro ") + s.names.value(0);
    case NodeKind::Jump:
    case NodeKind::Call:
        return NodeText(program, node);
    case NodeKind::Append:
        return spoken ? QStringLiteral("přidej %1 do %2").arg(SpokenExpression(program, s.expr), s.names.value(0))
                      : NodeText(program, node);
    case NodeKind::Return:
        return spoken && s.expr >= 0 ? QStringLiteral("vrať ") + SpokenExpression(program, s.expr)
                                     : NodeText(program, node);
    default:
        return QString();
    }
}

// A symbol named inside a sentence: its kind in the given case, its text.
// A spoken question loses its mark there.
QString named(const ExampleProgram &program, int node, const char16_t *kindInCase, ChartWords words)
{
    QString text = textOf(program, node, words);
    // Inside a sentence a spoken question loses its "?". For example, "je n větší než 1?" becomes
    // "na rozhodování je n větší než 1".
    if (text.endsWith(QLatin1Char('?')))
        text.chop(1);
    const QString kind = QString::fromUtf16(kindInCase);
    return text.isEmpty() ? kind : kind + QLatin1Char(' ') + text;
}

// "vede na příkaz f := 1" or, up the chart, "vede zpět na …".
QString leadsTo(const ChartWalk &walk, int from, int to, ChartWords words)
{
    const ExampleProgram &program = walk.program();
    const QString way = walk.isBackward(from, to) ? QStringLiteral("vede zpět ") : QStringLiteral("vede ");
    return way + named(program, to, wordsOf(program, to).onto, words);
}

// Declared ahead because symbolsOf and symbolsIn call each other, once for each level of nesting.
int symbolsIn(const ExampleProgram &program, const std::vector<int> &block);

int symbolsOf(const ExampleProgram &program, int statement)
{
    const Statement &s = program.statements[size_t(statement)];
    switch (s.kind) {
    case StatementKind::If:
        return 1 + symbolsIn(program, s.body) + symbolsIn(program, s.elseBody);
    case StatementKind::While:
    case StatementKind::Repeat:
        return 1 + symbolsIn(program, s.body);
    case StatementKind::For:
        // A "pro" loop draws two symbols, its start and its end, while a decision or another loop
        // draws one. For example, a "pro" whose body is one "když" with one assignment in each
        // branch counts 2 + (1 + 1 + 1) = 5.
        return 2 + symbolsIn(program, s.body);
    default:
        return 1;
    }
}

int symbolsIn(const ExampleProgram &program, const std::vector<int> &block)
{
    int count = 0;
    for (int statement : block)
        count += symbolsOf(program, statement);
    return count;
}

QString bodySize(int symbols)
{
    if (symbols == 0)
        return QStringLiteral("tělo je prázdné");
    if (symbols == 1)
        return QStringLiteral("tělo má 1 značku");
    // Czech uses one plural form for 2 to 4 and another for 0 and 5 or more. For example, 3 gives
    // "3 značky" and 12 gives "12 značek".
    if (symbols <= 4)
        return QStringLiteral("tělo má %1 značky").arg(symbols);
    return QStringLiteral("tělo má %1 značek").arg(symbols);
}

QString symbolText(const ChartWalk &walk, int node, ChartWords words)
{
    const ExampleProgram &program = walk.program();
    const FlowNode &n = program.nodes[size_t(node)];
    const QString kind = QString::fromUtf16(wordsOf(program, node).name);
    const QString text = textOf(program, node, words);
    switch (n.kind) {
    case NodeKind::End:
        return kind + QLatin1Char('.');
    case NodeKind::Start:
        // The main program's Start has no text, so its sentence reads "Začátek, vede …".
        return QStringLiteral("%1, %2.").arg(text.isEmpty() ? kind : kind + QLatin1Char(' ') + text,
                                            leadsTo(walk, node, n.next, words));
    case NodeKind::Decision: {
        // "je b > max." written; spoken the question keeps its mark.
        const QString asked = text.endsWith(QLatin1Char('?')) ? text : text + QLatin1Char('.');
        return QStringLiteral("%1: %2 Ano %3, ne %4.")
            .arg(kind, asked, leadsTo(walk, node, n.next, words), leadsTo(walk, node, n.otherwise, words));
    }
    case NodeKind::LoopStart: {
        const Statement &s = program.statements[size_t(n.statement)];
        const FlowNode &loopEnd = program.nodes[size_t(s.endNode)];
        // The loop's start also tells where the loop ends up. That is the "otherwise" branch of
        // the loop's end node (s.endNode), followed from that end node.
        return QStringLiteral("%1 %2, %3, konec cyklu %4.")
            .arg(kind, text, bodySize(symbolsIn(program, s.body)),
                 leadsTo(walk, s.endNode, loopEnd.otherwise, words));
    }
    case NodeKind::LoopEnd: {
        const Statement &s = program.statements[size_t(n.statement)];
        // The loop end returns to the loop's own start symbol (s.node), named in the LoopStart's
        // "onto" case. Its "otherwise" branch is the way out after the last pass.
        return QStringLiteral("%1 %2, vrací se %3, po posledním průchodu %4.")
            .arg(kind, text, named(program, s.node, wordsOf(NodeKind::LoopStart).onto, words),
                 leadsTo(walk, node, n.otherwise, words));
    }
    default:
        // Plain symbols name the symbol that walk.below gives as the one they lead to.
        return QStringLiteral("%1 %2, %3.").arg(kind, text, leadsTo(walk, node, walk.below(node), words));
    }
}

QString lineText(const ChartWalk &walk, const ChartLine &line, ChartWords words)
{
    const ExampleProgram &program = walk.program();
    const KindWords &from = wordsOf(program, line.from);
    const KindWords &to = wordsOf(program, line.to);
    QString start;
    switch (line.start) {
    case LineStart::Flow:
        start = named(program, line.from, from.from, words);
        break;
    case LineStart::Yes:
        start = named(program, line.from, from.from, words) + QStringLiteral(", větev ano,");
        break;
    case LineStart::No:
        start = named(program, line.from, from.from, words) + QStringLiteral(", větev ne,");
        break;
    case LineStart::AfterBlock:
        // A line that leaves a block as a whole uses the "past" case, for example "za cyklem", and
        // not "from".
        start = named(program, line.from, from.past, words);
        break;
    }
    // The "zpět" goes between the line's start and its target, as in "Spojnice z příkazu x := 0
    // zpět do cyklu …".
    const QString back = walk.isBackward(line.from, line.to) ? QStringLiteral(" zpět") : QString();
    return QStringLiteral("Spojnice %1%2 %3.").arg(start, back, named(program, line.to, to.into, words));
}

// Column k (from 0) as "ve druhém sloupci" and "na druhý sloupec".
QString inColumn(int column)
{
    static const char16_t *const ordinals[] = {u"v prvním", u"ve druhém", u"ve třetím", u"ve čtvrtém", u"v pátém",
                                               u"v šestém", u"v sedmém", u"v osmém", u"v devátém", u"v desátém"};
    // Ordinal words cover the first ten columns, and later columns are numbered from 1. For
    // example, column 10 gives "ve sloupci 11". The column must not be negative.
    if (column < 10)
        return QString::fromUtf16(ordinals[column]) + QStringLiteral(" sloupci");
    return QStringLiteral("ve sloupci %1").arg(column + 1);
}

QString ontoColumn(int column)
{
    static const char16_t *const ordinals[] = {u"první", u"druhý", u"třetí", u"čtvrtý", u"pátý",
                                               u"šestý", u"sedmý", u"osmý", u"devátý", u"desátý"};
    if (column < 10)
        return QStringLiteral("na ") + QString::fromUtf16(ordinals[column]) + QStringLiteral(" sloupec");
    return QStringLiteral("na sloupec %1").arg(column + 1);
}

// Grid columns 1 and 2 map to chart column 0, 3 and 4 to column 1, and so on.
int columnOf(int gridColumn) { return (gridColumn - 1) / 2; }

int columnOfNode(const ExampleLayout &layout, int node)
{
    // A node outside symbolOfNode, or with no symbol there, gives -1, which callers take as not
    // placed.
    const int symbol = node >= 0 && node < int(layout.symbolOfNode.size()) ? layout.symbolOfNode[size_t(node)] : -1;
    return symbol >= 0 ? columnOf(layout.symbols[size_t(symbol)].col) : -1;
}

}  // namespace

QString ChartPlaceText(const ChartWalk &walk, ChartPlace place, ChartWords words)
{
    if (place.isLine())
        return lineText(walk, walk.lines()[size_t(place.line)], words);
    if (place.isSymbol())
        return symbolText(walk, place.node, words);
    return QString();
}

QString ConnectorText(const ExampleLayout &layout, int symbol)
{
    const PlacedSymbol &s = layout.symbols[size_t(symbol)];
    const int column = columnOf(s.col);
    // A ConnectorIn names the next column and any other connector names the previous one. For
    // example, a ConnectorIn at grid column 3 is in column 1, so its sentence names "ve třetím
    // sloupci".
    if (s.shape == Shape::ConnectorIn)
        return QStringLiteral("Spojka %1, pokračuje %2.").arg(s.number).arg(inColumn(column + 1));
    return QStringLiteral("Spojka %1, navazuje %2.").arg(s.number).arg(ontoColumn(column - 1));
}

QString ChartMoveText(const ChartWalk &walk, const ExampleLayout &layout, ChartPlace from, ChartPlace to,
                      ChartWords words)
{
    const QString reached = ChartPlaceText(walk, to, words);
    // Only a move from one symbol to another can cross columns, so moves to or from a line say
    // just the place reached.
    if (!from.isSymbol() || !to.isSymbol())
        return reached;
    const int fromColumn = columnOfNode(layout, from.node);
    const int toColumn = columnOfNode(layout, to.node);
    // Nothing is added when either symbol is not laid out or both stand in the same column.
    if (fromColumn < 0 || toColumn < 0 || fromColumn == toColumn)
        return reached;
    // Down the flow the selection leaves by the connector at the foot of its
    // column; up it, by the one at the head.
    const Shape passed = toColumn > fromColumn ? Shape::ConnectorIn : Shape::ConnectorOut;
    // Only the first connector of the chosen shape in the starting column is named, even if that
    // column holds several.
    for (size_t i = 0; i < layout.symbols.size(); ++i) {
        const PlacedSymbol &s = layout.symbols[i];
        if (s.shape == passed && columnOf(s.col) == fromColumn)
            return ConnectorText(layout, int(i)) + QLatin1Char(' ') + reached;
    }
    return reached;
}
