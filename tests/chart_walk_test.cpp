// The walk over the chart on every construct: where each key takes the
// selection from each symbol, and the flow lines between the statements.
// Symbols are named by their line; 0 is "začátek" and 99 "konec".

#include "algorithm/chart_walk.h"
#include "algorithm/reader.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Start and End stand for the terminals in the tables below; every source here is far shorter than
// 99 lines, so neither value can clash with a statement's line.
constexpr int Start = 0;
constexpr int End = 99;

// A failed parse is recorded as a test failure, but the result is still returned, so the calling
// row goes on with whatever program it holds.
ParsedExample read(const char *source)
{
    ParsedExample parsed = ReadExample(QByteArray(source), QStringLiteral("t"));
    EXPECT_TRUE(parsed.ok()) << source;
    return parsed;
}

// Maps a table's line back to a node. Start and End go to the program's terminal nodes; any other
// line goes to the first node, in node order, whose line matches. When none matches, it records a
// failure and returns the start node, so the caller still gets a valid index.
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

// The inverse of nodeAt. The terminals are checked first, so they map to 0 and 99 whatever line
// their nodes carry. Any other node must be a valid index into program.nodes.
int lineOf(const ExampleProgram &program, int node)
{
    if (node == program.startNode)
        return Start;
    if (node == program.endNode)
        return End;
    return program.nodes[size_t(node)].line;
}

// A flow line as "2>3 ano": the lines of its ends and how it leaves.
std::string lineName(const ChartWalk &walk, int index)
{
    // A negative index is named "none", so a missing line compares equal to the tables' "none".
    if (index < 0)
        return "none";
    const ChartLine &l = walk.lines()[size_t(index)];
    static const char *const starts[] = {"", " ano", " ne", " za"};
    return std::to_string(lineOf(walk.program(), l.from)) + ">" + std::to_string(lineOf(walk.program(), l.to))
           + starts[int(l.start)];
}

const char *const sequence = "čti a\nb := a\nvypiš b\n";
const char *const ifOnly = "čti a\nkdyž a > 0\n  a := 2\nkonec\nvypiš a\n";
const char *const ifElse = "když a > 0\n  a := 2\njinak\n  a := 3\nkonec\nvypiš a\n";
const char *const whileLoop = "a := 1\ndokud a < 3\n  a := a + 1\nkonec\nvypiš a\n";
const char *const repeatLoop = "a := 1\nopakuj\n  a := a + 1\n  a := a * 2\ndokud a < 9\nvypiš a\n";
const char *const forLoop = "čti n\npro i od 1 do n\n  vypiš i\nkonec\nvypiš n\n";
const char *const emptyBlocks = "když a > 0\nkonec\ndokud a > 0\nkonec\npro i od 1 do 2\nkonec\nopakuj\ndokud a > 0\n";
const char *const nested = "čti n\npro i od 1 do n\n  když i mod 2 = 0\n    vypiš i\n  konec\nkonec\n";

// Each field holds the line of the symbol reached from `at` by that key. Home and End are left out
// because the test checks that they always reach Start and End.
struct StepCase {
    const char *name;
    const char *source;
    int at;  // the symbol's line
    int down, up, right, left;
};

const StepCase stepCases[] = {
    {"začátek leads to the first symbol", sequence, Start, 1, Start, Start, Start},
    {"a statement: the next and the previous", sequence, 2, 3, 1, 2, 2},
    {"the last statement leads to konec", sequence, 3, End, 2, 3, 3},
    {"konec stays, Up returns", sequence, End, End, 3, End, End},
    {"když: ano below, ne past the block", ifOnly, 2, 3, 1, 3, 5},
    {"když's block ends where ne joins", ifOnly, 3, 5, 2, 3, 3},
    {"after když: Up to the block's last symbol, drawn above", ifOnly, 5, End, 3, 5, 5},
    {"když with jinak: ano and ne blocks", ifElse, 1, 2, Start, 2, 4},
    {"the ano block skips the jinak block", ifElse, 2, 6, 1, 2, 2},
    {"the jinak block's first goes up to the decision", ifElse, 4, 6, 1, 4, 4},
    {"after když with jinak: Up to the jinak block", ifElse, 6, End, 4, 6, 6},
    {"dokud: ano into the block, ne out of the loop", whileLoop, 2, 3, 1, 3, 5},
    {"the end of dokud's block returns to the decision", whileLoop, 3, 2, 2, 3, 3},
    {"after dokud: Up to its decision, not along the return", whileLoop, 5, End, 2, 5, 5},
    {"opakuj: its block's first is reached from above", repeatLoop, 3, 4, 1, 3, 3},
    {"opakuj's test: ne below, ano climbs back", repeatLoop, 5, 6, 4, 3, 6},
    {"a statement before opakuj leads into its block", repeatLoop, 1, 3, Start, 1, 1},
    {"after opakuj: Up to its test", repeatLoop, 6, End, 5, 6, 6},
    {"pro: the block below, no branches", forLoop, 2, 3, 1, 2, 2},
    {"pro's block ends at the loop end", forLoop, 3, 4, 2, 3, 3},
    {"at the loop end Up returns to the loop start", forLoop, 4, 5, 2, 4, 4},
    {"after pro: Up to the loop end", forLoop, 5, End, 4, 5, 5},
    {"když with an empty block: both ways join below", emptyBlocks, 1, 3, Start, 3, 3},
    {"dokud with an empty block: Down leaves it", emptyBlocks, 3, 5, 1, 3, 5},
    {"pro with an empty block: straight to its end", emptyBlocks, 5, 6, 3, 5, 5},
    {"an empty pro's end leads to the empty opakuj's test", emptyBlocks, 6, 8, 5, 6, 6},
    {"opakuj with an empty block: its ano is itself", emptyBlocks, 8, End, 6, 8, End},
    {"když inside pro: ne leads to the loop end", nested, 3, 4, 2, 4, 6},
    {"the loop end after a když: Up to the loop start", nested, 6, End, 2, 6, 6},
};

// For each row, the test builds a walk over the whole program and presses every key once from the
// same symbol. It expects each move to land on a symbol and not on a flow line.
TEST(ChartWalk, EachKeyFromEachSymbolOnEveryConstruct)
{
    for (const StepCase &row : stepCases) {
        SCOPED_TRACE(row.name);
        const ParsedExample parsed = read(row.source);
        const ChartWalk walk(parsed.program);
        const ChartPlace at{nodeAt(parsed.program, row.at), -1};
        const auto lineAfter = [&](ChartKey key) {
            const ChartPlace to = walk.move(at, key);
            EXPECT_TRUE(to.isSymbol());
            return lineOf(parsed.program, to.node);
        };
        EXPECT_EQ(lineAfter(ChartKey::Down), row.down);
        EXPECT_EQ(lineAfter(ChartKey::Up), row.up);
        EXPECT_EQ(lineAfter(ChartKey::Right), row.right);
        EXPECT_EQ(lineAfter(ChartKey::Left), row.left);
        EXPECT_EQ(lineAfter(ChartKey::Home), Start);
        EXPECT_EQ(lineAfter(ChartKey::End), End);
    }
}

// The lines are named by lineName, in the order in which walk.lines() holds them.
struct LinesCase {
    const char *name;
    const char *source;
    std::vector<std::string> lines;  // in the order of the text
};

// In repeatLoop, "1>3" goes straight to the block's first symbol, since opakuj has no symbol of
// its own. "5>3 ano" comes before "3>4" because its join stands above the block.
const LinesCase linesCases[] = {
    {"a sequence: a line between each two", sequence, {"0>1", "1>2", "2>3", "3>99"}},
    {"když: its ano block, its ne line, the line past the join", ifOnly,
     {"0>1", "1>2", "2>3 ano", "3>5", "2>5 ne", "2>5 za", "5>99"}},
    {"když with jinak: both blocks", ifElse, {"0>1", "1>2 ano", "2>6", "1>4 ne", "4>6", "1>6 za", "6>99"}},
    {"dokud: its block returns, ne leaves", whileLoop, {"0>1", "1>2", "2>3 ano", "3>2", "2>5 ne", "5>99"}},
    {"opakuj: the ano climbing back joins above its block", repeatLoop,
     {"0>1", "1>3", "5>3 ano", "3>4", "4>5", "5>6 ne", "6>99"}},
    {"pro: between the loop start and end", forLoop, {"0>1", "1>2", "2>3", "3>4", "4>5", "5>99"}},
    {"empty blocks have one line each", emptyBlocks,
     {"0>1", "1>3 ano", "1>3 ne", "1>3 za", "3>3 ano", "3>5 ne", "5>6", "6>8", "8>8 ano", "8>99 ne"}},
};

// The names are built in index order and compared as a whole vector, so both which lines exist and
// their order are checked.
TEST(ChartWalk, FlowLinesStandBetweenTheStatementsInTextOrder)
{
    for (const LinesCase &row : linesCases) {
        SCOPED_TRACE(row.name);
        const ParsedExample parsed = read(row.source);
        const ChartWalk walk(parsed.program);
        std::vector<std::string> names;
        for (size_t i = 0; i < walk.lines().size(); ++i)
            names.push_back(lineName(walk, int(i)));
        EXPECT_EQ(names, row.lines);
    }
}

// below and above name the lines reached by LineDown and LineUp; "none" means the move did not
// land on a line.
struct LineStepCase {
    const char *name;
    const char *source;
    int at;
    std::string below, above;
};

const LineStepCase lineStepCases[] = {
    {"začátek has a line below only", sequence, Start, "0>1", "none"},
    {"konec has a line above only", sequence, End, "none", "3>99"},
    {"a statement between its two lines", sequence, 2, "2>3", "1>2"},
    {"když: its ano line below", ifOnly, 2, "2>3 ano", "1>2"},
    {"after když: the line past the join above", ifOnly, 5, "5>99", "2>5 za"},
    {"dokud: its block's first line below", whileLoop, 2, "2>3 ano", "1>2"},
    {"the end of dokud's block: its return below", whileLoop, 3, "3>2", "2>3 ano"},
    {"opakuj's first symbol: where the ano joins, above", repeatLoop, 3, "3>4", "5>3 ano"},
    {"opakuj's test between its block's end and its ne", repeatLoop, 5, "5>6 ne", "4>5"},
    {"the loop start: its block below", forLoop, 2, "2>3", "1>2"},
    {"the loop end: its block above, the way out below", forLoop, 4, "4>5", "3>4"},
};

// Each row checks LineDown and LineUp from one symbol. When a line lies below, it also checks that
// Down and Up from that line reach its `to` and `from` ends.
TEST(ChartWalk, LineKeysFromASymbolAndAlongTheLines)
{
    for (const LineStepCase &row : lineStepCases) {
        SCOPED_TRACE(row.name);
        const ParsedExample parsed = read(row.source);
        const ChartWalk walk(parsed.program);
        const ChartPlace at{nodeAt(parsed.program, row.at), -1};
        const ChartPlace below = walk.move(at, ChartKey::LineDown);
        const ChartPlace above = walk.move(at, ChartKey::LineUp);
        EXPECT_EQ(below.isLine() ? lineName(walk, below.line) : "none", row.below);
        EXPECT_EQ(above.isLine() ? lineName(walk, above.line) : "none", row.above);
        // On a line, Down and Up go to its ends.
        if (below.isLine()) {
            EXPECT_EQ(walk.move(below, ChartKey::Down).node, walk.lines()[size_t(below.line)].to);
            EXPECT_EQ(walk.move(below, ChartKey::Up).node, walk.lines()[size_t(below.line)].from);
        }
    }
}

TEST(ChartWalk, LineKeysWalkEveryLineInOrderAndStopAtTheEnds)
{
    const ParsedExample parsed = read(nested);
    const ChartWalk walk(parsed.program);
    ChartPlace at = walk.move(walk.start(), ChartKey::LineDown);
    for (int i = 0; i < int(walk.lines().size()); ++i) {
        EXPECT_EQ(at.line, i);
        at = walk.move(at, ChartKey::LineDown);
    }
    EXPECT_EQ(at.line, int(walk.lines().size()) - 1);
    EXPECT_EQ(walk.move({-1, 0}, ChartKey::LineUp).line, 0);
}

// On every bundled example, on the main program's chart and each
// subprogram's: each of the chart's symbols, and no other, is reached from
// its start by Down, Right and Left; Home and End go to its terminals; and
// each line's ends are joined by a way of the flow (the line past a když's
// join comes from one of its blocks).
TEST(ChartWalk, BundledExamplesAreWalkedWhole)
{
    // Each name is a file under VD_DATA_DIR/priklady. Every file must parse, or the rest of that
    // file's checks are skipped.
    for (const char *file : {"faktorial", "nejvetsi", "nsd", "prumer", "soucet", "sude_liche", "euklid_podprogram",
                             "bublinkove_razeni", "fibonacci_rekurzi"}) {
        SCOPED_TRACE(file);
        const ParsedExample parsed =
            ReadExampleFile(QStringLiteral(VD_DATA_DIR "/priklady/%1.vdg").arg(QLatin1String(file)));
        ASSERT_TRUE(parsed.ok());
        const ExampleProgram &program = parsed.program;
        // Chart -1 is the main program. Indices from 0 are the subprograms, each walked with its
        // own start and end nodes.
        for (int chart = -1; chart < int(program.subprograms.size()); ++chart) {
            SCOPED_TRACE(chart);
            const ChartWalk walk(program, chart);
            const int start = chart < 0 ? program.startNode : program.subprograms[size_t(chart)].startNode;
            const int end = chart < 0 ? program.endNode : program.subprograms[size_t(chart)].endNode;
            EXPECT_EQ(walk.start().node, start);
            EXPECT_EQ(walk.move({end, -1}, ChartKey::Home).node, start);
            EXPECT_EQ(walk.move(walk.start(), ChartKey::End).node, end);
            // A depth-first search from the start over Down, Right and Left. Because seen is a
            // set, each node is pushed only once, and the search ends when no key reaches a new
            // node.
            std::set<int> seen{start};
            std::vector<int> open{start};
            while (!open.empty()) {
                const ChartPlace at{open.back(), -1};
                open.pop_back();
                for (ChartKey key : {ChartKey::Down, ChartKey::Right, ChartKey::Left}) {
                    if (seen.insert(walk.move(at, key).node).second)
                        open.push_back(walk.move(at, key).node);
                }
            }
            // The set of reached nodes must equal exactly the nodes whose chart field is this
            // chart. Every symbol must be reached, and no node of another chart may be.
            std::set<int> ofChart;
            for (size_t node = 0; node < program.nodes.size(); ++node) {
                if (program.nodes[node].chart == chart)
                    ofChart.insert(int(node));
            }
            EXPECT_EQ(seen, ofChart);
            ASSERT_FALSE(walk.lines().empty());
            EXPECT_EQ(walk.lines().front().from, start);
            // Every line must leave a node of this chart. Lines other than AfterBlock ones must
            // follow the from node's next or otherwise link.
            for (const ChartLine &line : walk.lines()) {
                const FlowNode &from = program.nodes[size_t(line.from)];
                EXPECT_EQ(from.chart, chart);
                if (line.start != LineStart::AfterBlock) {
                    // The line's index, for the message, is its offset from the start of lines().
                    EXPECT_TRUE(from.next == line.to || from.otherwise == line.to)
                        << lineName(walk, int(&line - walk.lines().data()));
                }
            }
        }
    }
}

}  // namespace
