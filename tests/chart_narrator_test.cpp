// The walk's announcements as a table: a symbol or a flow line of a bundled
// example (or a small text), in written and in spoken words.

#include "algorithm/chart_narrator.h"
#include "algorithm/reader.h"

#include <gtest/gtest.h>

namespace {

// Line numbers standing for the chart's terminals: nodeAt maps 0 to the start node and 99 to the
// end node, not to a symbol on that line.
constexpr int Start = 0;
constexpr int End = 99;
constexpr ChartWords W = ChartWords::Written;
constexpr ChartWords Sp = ChartWords::Spoken;

// EXPECT rather than ASSERT, so a file that fails to read is reported and the row still runs on
// what was parsed.
ParsedExample example(const char *file)
{
    ParsedExample parsed = ReadExampleFile(QStringLiteral(VD_DATA_DIR "/priklady/%1.vdg").arg(QLatin1String(file)));
    EXPECT_TRUE(parsed.ok()) << file;
    return parsed;
}

// Returns the first node on the given line. When there is none, it records a failure and returns
// the start node, so the caller can go on.
int nodeAt(const ExampleProgram &program, int line)
{
    if (line == Start)
        return program.startNode;
    if (line == End)
        return program.endNode;
    for (size_t node = 0; node < program.nodes.size(); ++node) {
        if (program.nodes[node].line == line)
            return int(node);
    }
    ADD_FAILURE() << "no symbol on line " << line;
    return program.startNode;
}

// A flow line by the lines of its ends and how it leaves the first.
int lineBetween(const ChartWalk &walk, int from, int to, LineStart start)
{
    // Matches the two ends, mapped through nodeAt, and how the line leaves its first end. It
    // returns the line's index in walk.lines(), or 0 with a failure.
    for (size_t i = 0; i < walk.lines().size(); ++i) {
        const ChartLine &l = walk.lines()[i];
        if (l.from == nodeAt(walk.program(), from) && l.to == nodeAt(walk.program(), to) && l.start == start)
            return int(i);
    }
    ADD_FAILURE() << "no line " << from << ">" << to;
    return 0;
}

// A row names a symbol when `to` is negative and a flow line otherwise. `start` matters only for
// flow lines.
struct PlaceCase {
    const char *name;
    const char *file;
    int at;       // a symbol's line, or a line's first end
    int to = -1;  // a line's other end; -1 for a symbol
    LineStart start = LineStart::Flow;
    ChartWords words = W;
    const char *said = "";
};

// For the symbol rows `{}` fills `start`, which is not read because `to` is -1. The numbers are
// line numbers of the named bundled files.
const PlaceCase placeCases[] = {
    {"a decision: ano and ne", "nejvetsi", 7, -1, {}, W,
     "Rozhodování: je b > max. Ano vede na příkaz max := b, ne vede na rozhodování je c > max."},
    {"a decision spoken: a question, operators as words", "nejvetsi", 7, -1, {}, Sp,
     "Rozhodování: je b větší než max? Ano vede na příkaz max dostane hodnotu b, ne vede na rozhodování je c "
     "větší než max."},
    {"začátek", "nejvetsi", Start, -1, {}, W, "Začátek, vede na vstup čti a, b, c."},
    {"konec", "nejvetsi", End, -1, {}, W, "Konec."},
    {"an output leads to konec", "nejvetsi", 13, -1, {}, W, "Výstup vypiš \"největší je \", max, vede na konec."},
    {"an output spoken", "nejvetsi", 13, -1, {}, Sp, "Výstup vypiš největší je, max, vede na konec."},
    {"a pro loop: its body and where its end leads", "prumer", 7, -1, {}, W,
     "Cyklus pro i od 1 do počet, tělo má 2 značky, konec cyklu vede na výstup vypiš \"průměr je \", "
     "součet / počet."},
    {"a pro loop spoken", "prumer", 7, -1, {}, Sp,
     "Cyklus pro i od 1 do počet, tělo má 2 značky, konec cyklu vede na výstup vypiš průměr je, součet děleno "
     "počet."},
    {"a pro loop of one symbol", "soucet", 7, -1, {}, W,
     "Cyklus pro i od 1 do n, tělo má 1 značku, konec cyklu vede na výstup vypiš \"součet je \", součet."},
    {"a loop end returns to its start", "soucet", 9, -1, {}, W,
     "Konec cyklu pro i, vrací se na cyklus pro i od 1 do n, po posledním průchodu vede na výstup vypiš "
     "\"součet je \", součet."},
    {"the end of a dokud block leads back", "faktorial", 9, -1, {}, W,
     "Příkaz n := n - 1, vede zpět na rozhodování je n > 1."},
    {"a statement spoken", "faktorial", 8, -1, {}, Sp, "Příkaz f dostane hodnotu f krát n, vede na příkaz n dostane "
                                                       "hodnotu n mínus 1."},
    {"an opakuj test: ano climbs back", "nsd", 11, -1, {}, W,
     "Rozhodování: je b ≠ 0. Ano vede zpět na příkaz z := a mod b, ne vede na výstup vypiš \"největší společný "
     "dělitel je \", a."},
    {"a line between two statements", "faktorial", 6, 7, LineStart::Flow, W,
     "Spojnice z příkazu f := 1 do rozhodování je n > 1."},
    {"a line spoken", "faktorial", 6, 7, LineStart::Flow, Sp,
     "Spojnice z příkazu f dostane hodnotu 1 do rozhodování je n větší než 1."},
    {"a line that returns", "faktorial", 9, 7, LineStart::Flow, W,
     "Spojnice z příkazu n := n - 1 zpět do rozhodování je n > 1."},
    {"a decision's ne line out of the loop", "faktorial", 7, 11, LineStart::No, W,
     "Spojnice z rozhodování je n > 1, větev ne, do výstupu vypiš \"faktoriál je \", f."},
    {"an opakuj's ano line back into its block", "nsd", 11, 8, LineStart::Yes, W,
     "Spojnice z rozhodování je b ≠ 0, větev ano, zpět do příkazu z := a mod b."},
    {"the line past a když's join", "nejvetsi", 7, 10, LineStart::AfterBlock, W,
     "Spojnice za rozhodováním je b > max do rozhodování je c > max."},
    {"the jinak block's first line", "sude_liche", 6, 9, LineStart::No, W,
     "Spojnice z rozhodování je n mod 2 = 0, větev ne, do výstupu vypiš n, \" je liché\"."},
    {"the line from začátek", "nsd", Start, 6, LineStart::Flow, W, "Spojnice ze začátku do vstupu čti a, b."},
    {"the line into konec", "prumer", 11, End, LineStart::Flow, W,
     "Spojnice z výstupu vypiš \"průměr je \", součet / počet do konce."},
    {"the line out of a loop end", "soucet", 9, 10, LineStart::Flow, W,
     "Spojnice z konce cyklu pro i do výstupu vypiš \"součet je \", součet."},
};

TEST(ChartNarrator, EachPlaceIsToldWithWhereItLeads)
{
    // Each row builds the walk of the main program's chart and checks the sentence for its place,
    // either {node, -1} or {-1, line index}.
    for (const PlaceCase &row : placeCases) {
        SCOPED_TRACE(row.name);
        const ParsedExample parsed = example(row.file);
        const ChartWalk walk(parsed.program);
        const ChartPlace place = row.to < 0 ? ChartPlace{nodeAt(parsed.program, row.at), -1}
                                            : ChartPlace{-1, lineBetween(walk, row.at, row.to, row.start)};
        EXPECT_EQ(ChartPlaceText(walk, place, row.words), QString::fromUtf8(row.said));
    }
}

// A subprogram's chart is walked as the main program's: its start names
// it, its end is "návrat"; a call and a "vrať" are told as what they are.
TEST(ChartNarrator, ASubprogramsChartAndTheCallsToIt)
{
    // A chart of -1 is the main program, and 0 is the file's first subprogram.
    const struct {
        const char *name;
        const char *file;
        int chart;
        int at;  // a symbol's line; Start and End the chart's terminals
        const char *said;
    } rows[] = {
        {"a call as a statement", "bublinkove_razeni", -1, 5, "Podprogram seřaď(a), vede na výstup vypiš a."},
        {"the subprogram's start", "bublinkove_razeni", 0, Start,
         "Začátek podprogramu seřaď(p), vede na cyklus pro k od 1 do délka(p) - 1."},
        {"its last symbol leads to návrat", "bublinkove_razeni", 0, 9,
         "Cyklus pro k od 1 do délka(p) - 1, tělo má 6 značek, konec cyklu vede na návrat."},
        {"its end", "bublinkove_razeni", 0, End, "Návrat."},
        {"a vrať", "euklid_podprogram", 0, 13, "Příkaz vrať a, vede na návrat."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const ParsedExample parsed = example(row.file);
        // The walk covers only the chosen chart. Its start comes from walk.start() rather than
        // program.startNode, and its end is the subprogram's own endNode when one is chosen.
        const ChartWalk walk(parsed.program, row.chart);
        const Subprogram *sub = row.chart >= 0 ? &parsed.program.subprograms[size_t(row.chart)] : nullptr;
        const int node = row.at == Start ? walk.start().node
                         : row.at == End ? (sub ? sub->endNode : parsed.program.endNode)
                                         : nodeAt(parsed.program, row.at);
        EXPECT_EQ(ChartPlaceText(walk, {node, -1}, W).toStdString(), row.said);
    }
}

// The body's size takes Czech number forms: empty, 1 "značku", 2 to 4 "značky", 5 or more
// "značek". Row two counts když, "a := i" and "a := 0" as 3. Row three counts "pro j", "a := i",
// "b := j", the inner loop's end and "c := 0" as 5.
TEST(ChartNarrator, BodySizesAreCountedInCzech)
{
    const struct {
        const char *source;
        const char *said;
    } rows[] = {
        {"pro i od 1 do 2\nkonec\n", "Cyklus pro i od 1 do 2, tělo je prázdné, konec cyklu vede na konec."},
        {"pro i od 1 do 2\n  když i > 1\n    a := i\n  jinak\n    a := 0\n  konec\nkonec\n",
         "Cyklus pro i od 1 do 2, tělo má 3 značky, konec cyklu vede na konec."},
        {"pro i od 1 do 2\n  pro j od 1 do 2\n    a := i\n    b := j\n  konec\n  c := 0\nkonec\n",
         "Cyklus pro i od 1 do 2, tělo má 5 značek, konec cyklu vede na konec."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.source);
        const ParsedExample parsed = ReadExample(QByteArray(row.source), QString());
        ASSERT_TRUE(parsed.ok());
        const ChartWalk walk(parsed.program);
        EXPECT_EQ(ChartPlaceText(walk, {nodeAt(parsed.program, 1), -1}, W), QString::fromUtf8(row.said));
    }
}

// Four statements in columns of four rows: the flow goes on in a second
// column through connector 1.
TEST(ChartNarrator, ConnectorsSayWhereTheFlowContinues)
{
    // Start, four statements and end make six symbols, more than one column of four rows holds, so
    // the layout breaks into a second column.
    const ParsedExample parsed = ReadExample("a := 1\na := 2\na := 3\na := 4\n", QString());
    ASSERT_TRUE(parsed.ok());
    const ChartWalk walk(parsed.program);
    const ExampleLayout layout = LayOutExample(parsed.program, 4);
    QStringList connectors;
    // The connector sentences are collected in layout order: the outgoing end first, then the
    // incoming one.
    for (size_t i = 0; i < layout.symbols.size(); ++i) {
        if (layout.symbols[i].shape == Shape::ConnectorIn || layout.symbols[i].shape == Shape::ConnectorOut)
            connectors.append(ConnectorText(layout, int(i)));
    }
    EXPECT_EQ(connectors, QStringList({QStringLiteral("Spojka 1, pokračuje ve druhém sloupci."),
                                       QStringLiteral("Spojka 1, navazuje na první sloupec.")}));

    const ChartPlace second{nodeAt(parsed.program, 2), -1};
    // Down from "a := 2" reaches "a := 3" across the column break, so the move's text leads with
    // the connector it passes. Going back names the other end. The move from "a := 3" to "a := 4"
    // stays in one column and has no connector sentence.
    const ChartPlace third = walk.move(second, ChartKey::Down);
    EXPECT_EQ(ChartMoveText(walk, layout, second, third, W),
              QStringLiteral("Spojka 1, pokračuje ve druhém sloupci. Příkaz a := 3, vede na příkaz a := 4."));
    EXPECT_EQ(ChartMoveText(walk, layout, third, second, W),
              QStringLiteral("Spojka 1, navazuje na první sloupec. Příkaz a := 2, vede na příkaz a := 3."));
    EXPECT_EQ(ChartMoveText(walk, layout, third, walk.move(third, ChartKey::Down), W),
              QStringLiteral("Příkaz a := 4, vede na konec."));
}

}  // namespace
