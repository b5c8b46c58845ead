// The layout of each construct against the grid cells it must take, the
// flow lines it adds to diagram/, and a laid-out example drawn on a bare
// canvas.

#include "diagram/flow_lines.h"
#include "diagram/grid.h"
#include "diagram/symbols.h"
#include "algorithm/diagram_drawing.h"
#include "algorithm/layout.h"
#include "algorithm/reader.h"
#include "probe.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// What a placed symbol must be: its shape, its cell and the numbers that
// route its lines.
struct Cell {
    // The kind of symbol that must stand in this cell.
    Shape shape;
    int col;
    int row;
    int route = 0;   // a decision's branchRows, a loop end's or a join's edgeRows, a connector's number
    // The symbol's indent, copied unchanged from PlacedSymbol.
    int indent = 0;
    // Defaults match most symbols, so table rows spell out only exceptions, such as the repeat
    // decision's yesBelow 0.
    int yesBelow = 1;
    // The defaulted comparison checks all six fields, which EXPECT_EQ needs to compare whole
    // vectors of cells.
    bool operator==(const Cell &) const = default;
};

// The table is indexed by the enum's integer value, so it must list one name per Shape enumerator
// in declaration order.
const char *shapeName(Shape shape)
{
    static const char *const names[] = {"TerminalStart", "TerminalEnd", "Process", "InputOutput", "Decision",
                                        "LoopStart", "LoopEnd", "PredefinedProcess", "ConnectorIn", "ConnectorOut",
                                        "FlowJoin"};
    return names[int(shape)];
}

// Found by gtest through argument-dependent lookup, so mismatched vectors print readable cells
// instead of raw bytes.
void PrintTo(const Cell &cell, std::ostream *os)
{
    *os << shapeName(cell.shape) << "(" << cell.col << ", " << cell.row << "; route " << cell.route << ", indent "
        << cell.indent << ", yesBelow " << cell.yesBelow << ")";
}

// Each placed symbol becomes one Cell, in the order of layout.symbols, not in row order.
std::vector<Cell> cellsOf(const ExampleLayout &layout)
{
    std::vector<Cell> cells;
    for (const PlacedSymbol &s : layout.symbols) {
        Cell cell{s.shape, s.col, s.row, 0, s.indent, s.yesBelow};
        // route takes the one field that matters for the shape. All other shapes keep 0, so table
        // rows can leave it out.
        if (s.shape == Shape::Decision)
            cell.route = s.branchRows;
        else if (s.shape == Shape::LoopEnd || s.shape == Shape::FlowJoin)
            cell.route = s.edgeRows;
        else if (s.shape == Shape::ConnectorIn || s.shape == Shape::ConnectorOut)
            cell.route = s.number;
        cells.push_back(cell);
    }
    return cells;
}

// EXPECT_TRUE rather than ASSERT_TRUE is used because a gtest fatal assertion needs a function
// returning void. The layout is built even if reading failed.
ExampleLayout layOut(const char *source, int rowsPerColumn = DefaultRowsPerColumn)
{
    const ParsedExample parsed = ReadExample(QByteArray(source), QString());
    EXPECT_TRUE(parsed.ok());
    return LayOutExample(parsed.program, rowsPerColumn);
}

using S = Shape;

// One source, the rows per column to lay it out in, and every cell in symbol order.
struct LayoutCase {
    const char *name;
    const char *source;
    int rowsPerColumn;
    std::vector<Cell> cells;
};

// In the else row, the join at row 5 is listed after the else block at rows 6 and 7, since the
// order follows layout.symbols. A route of −2 climbs two rows back, from row 5 to the decision at
// row 3. When a column fills, ConnectorIn takes its last row and ConnectorOut starts column 3 at
// row 1, both numbered 1. The last row shows a block taller than four rows lengthening its column
// to row 7.
const LayoutCase layoutCases[] = {
    {"a sequence, the terminals added", "čti a\nb := a\nvypiš b\n", 8,
     {{S::TerminalStart, 1, 1}, {S::InputOutput, 1, 2}, {S::Process, 1, 3}, {S::InputOutput, 1, 4},
      {S::TerminalEnd, 1, 5}}},
    {"if: ne rejoins below the block", "a := 1\nkdyž a > 0\n  a := 2\n  a := 3\nkonec\n", 8,
     {{S::TerminalStart, 1, 1}, {S::Process, 1, 2}, {S::Decision, 1, 3, 3}, {S::Process, 1, 4},
      {S::Process, 1, 5}, {S::TerminalEnd, 1, 6}}},
    {"if with else: ne to the else block, a join past it",
     "a := 1\nkdyž a > 0\n  a := 2\njinak\n  a := 3\n  a := 4\nkonec\n", 12,
     {{S::TerminalStart, 1, 1}, {S::Process, 1, 2}, {S::Decision, 1, 3, 3}, {S::Process, 1, 4},
      {S::Process, 1, 6}, {S::Process, 1, 7}, {S::FlowJoin, 1, 5, 3}, {S::TerminalEnd, 1, 8}}},
    {"while: the join returns to the decision", "a := 1\ndokud a < 3\n  a := a + 1\nkonec\n", 8,
     {{S::TerminalStart, 1, 1}, {S::Process, 1, 2}, {S::Decision, 1, 3, 3}, {S::Process, 1, 4},
      {S::FlowJoin, 1, 5, -2}, {S::TerminalEnd, 1, 6}}},
    {"repeat: ano climbs back to the block", "a := 1\nopakuj\n  a := a + 1\n  a := a * 2\ndokud a < 9\n", 8,
     {{S::TerminalStart, 1, 1}, {S::Process, 1, 2}, {S::Process, 1, 3}, {S::Process, 1, 4},
      {S::Decision, 1, 5, -2, 0, 0}, {S::TerminalEnd, 1, 6}}},
    {"repeat with an empty block tests itself", "opakuj\ndokud 1 > 2\n", 8,
     {{S::TerminalStart, 1, 1}, {S::Decision, 1, 2, 0, 0, 0}, {S::TerminalEnd, 1, 3}}},
    {"for: the loop start and end around the block", "pro i od 1 do 3\n  vypiš i\nkonec\n", 8,
     {{S::TerminalStart, 1, 1}, {S::LoopStart, 1, 2}, {S::InputOutput, 1, 3}, {S::LoopEnd, 1, 4, -2},
      {S::TerminalEnd, 1, 5}}},
    {"nested blocks run their lines further out",
     "a := 0\ndokud a < 3\n  když a > 1\n    a := 5\n  konec\n  a := a + 1\nkonec\n", 10,
     {{S::TerminalStart, 1, 1}, {S::Process, 1, 2}, {S::Decision, 1, 3, 5, 1}, {S::Decision, 1, 4, 2, 0},
      {S::Process, 1, 5}, {S::Process, 1, 6}, {S::FlowJoin, 1, 7, -4, 1}, {S::TerminalEnd, 1, 8}}},
    {"a full column continues through a connector pair", "a := 1\na := 2\na := 3\na := 4\n", 4,
     {{S::TerminalStart, 1, 1}, {S::Process, 1, 2}, {S::Process, 1, 3}, {S::ConnectorIn, 1, 4, 1},
      {S::ConnectorOut, 3, 1, 1}, {S::Process, 3, 2}, {S::Process, 3, 3}, {S::TerminalEnd, 3, 4}}},
    {"the end terminal takes the last row", "a := 1\na := 2\n", 4,
     {{S::TerminalStart, 1, 1}, {S::Process, 1, 2}, {S::Process, 1, 3}, {S::TerminalEnd, 1, 4}}},
    {"a block that does not fit moves whole", "a := 1\na := 2\nkdyž a > 1\n  a := 3\nkonec\n", 5,
     {{S::TerminalStart, 1, 1}, {S::Process, 1, 2}, {S::Process, 1, 3}, {S::ConnectorIn, 1, 4, 1},
      {S::ConnectorOut, 3, 1, 1}, {S::Decision, 3, 2, 2}, {S::Process, 3, 3}, {S::TerminalEnd, 3, 4}}},
    {"a block taller than a column makes it longer", "pro i od 1 do 2\n  a := 1\n  a := 2\n  a := 3\nkonec\n", 4,
     {{S::TerminalStart, 1, 1}, {S::LoopStart, 1, 2}, {S::Process, 1, 3}, {S::Process, 1, 4},
      {S::Process, 1, 5}, {S::LoopEnd, 1, 6, -4}, {S::ConnectorIn, 1, 7, 1}, {S::ConnectorOut, 3, 1, 1},
      {S::TerminalEnd, 3, 2}}},
};

// Each row is laid out with its own rowsPerColumn and compared cell by cell.
TEST(ExampleLayout, ConstructsTakeTheirCells)
{
    for (const LayoutCase &row : layoutCases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(cellsOf(layOut(row.source, row.rowsPerColumn)), row.cells);
    }
}

// A return before a subprogram's end does not flow on into the statement
// below it: an "in" connector takes it to its pair, which joins the line
// into "návrat". The last return flows into "návrat" itself.
TEST(ExampleLayout, AnEarlyReturnLeadsToTheEndThroughAConnectorPair)
{
    const ParsedExample parsed = ReadExample(QByteArray("vypiš f(3)\n"
                                                       "podprogram f(k)\n"
                                                       "  když k < 2\n"
                                                       "    vrať k\n"
                                                       "  konec\n"
                                                       "  vrať k * 2\n"
                                                       "konec\n"),
                                             QString());
    ASSERT_TRUE(parsed.ok());
    // The expected cells start with f's decision after the start terminal, and the call "vypiš
    // f(3)" has no symbol among them.
    const ExampleLayout layout = LayOutExample(parsed.program, 12, {}, 0);
    // The early return at row 3 is followed by ConnectorIn 1 at row 4. Its pair at row 6 comes
    // after the last return at row 5 and just above the end terminal.
    const std::vector<Cell> expected = {{S::TerminalStart, 1, 1}, {S::Decision, 1, 2, 3}, {S::Process, 1, 3},
                                        {S::ConnectorIn, 1, 4, 1}, {S::Process, 1, 5}, {S::ConnectorOut, 1, 6, 1},
                                        {S::TerminalEnd, 1, 7}};
    EXPECT_EQ(cellsOf(layout), expected);
    // joins must be true for the ConnectorOut and false for every other symbol.
    for (const PlacedSymbol &s : layout.symbols)
        EXPECT_EQ(s.joins, s.shape == S::ConnectorOut) << shapeName(s.shape);
}

TEST(ExampleLayout, EveryNodeHasItsSymbolAndTheGridItsSize)
{
    // This mixes every construct: read, for, if with else, repeat and while, with an if nested in
    // the for.
    const ParsedExample parsed = ReadExample(
        "čti n\npro i od 1 do n\n  když i mod 2 = 0\n    vypiš i\n  jinak\n    vypiš -i\n  konec\nkonec\n"
        "opakuj\n  n := n - 1\ndokud n > 0\ndokud n < 3\n  n := n + 1\nkonec\n",
        QString());
    ASSERT_TRUE(parsed.ok());
    const ExampleLayout layout = LayOutExample(parsed.program);
    // Each node must map to a symbol that records the same node back, so the mapping is one-to-one
    // in both directions.
    for (size_t node = 0; node < parsed.program.nodes.size(); ++node) {
        SCOPED_TRACE(node);
        const int symbol = layout.symbolOfNode[node];
        ASSERT_GE(symbol, 0);
        EXPECT_EQ(layout.symbols[size_t(symbol)].node, int(node));
    }
    // These grid sizes come from the default rows per column.
    EXPECT_EQ(layout.columns, 3);
    EXPECT_EQ(layout.rows, 8);
    EXPECT_EQ(layout.maxIndent, 1);
}

TEST(ExampleLayout, SymbolTextsAreWrappedBetweenWords)
{
    const ExampleLayout layout = layOut("vypiš \"největší je \", max\nsoučet := součet + i\nkdyž a > b\nkonec\n");
    // Trimmed lines of symbol i. Index 0 is the start terminal, so index 1 is the first statement.
    const auto linesOf = [&](size_t i) {
        QStringList lines;
        for (const QString &line : layout.symbols[i].lines)
            lines.append(line.trimmed());
        return lines;
    };
    // The text is broken only between words, and the quoted "největší je " keeps its trailing
    // blank inside the quotes.
    EXPECT_EQ(linesOf(1), QStringList({"vypiš", "\"největší je \",", "max"}));  // a text keeps its blanks
    // When two lines hold the text, the first line stays empty and the text sits lower.
    EXPECT_EQ(linesOf(2), QStringList({"", "součet :=", "součet + i"}));
    EXPECT_EQ(linesOf(3), QStringList({"je", "a > b", "?"}));
}

// A decision always has three lines: "je", the condition and "?", whatever the condition's length.
TEST(ExampleLayout, AConditionOfAnyLengthKeepsJeAndItsQuestionMark)
{
    const ExampleLayout layout = layOut("když a > b\nkonec\nkdyž počet ≠ 0 a součet / počet > 10\nkonec\n");
    for (const size_t i : {size_t(1), size_t(2)}) {
        SCOPED_TRACE(i);
        const PlacedSymbol &decision = layout.symbols[i];
        ASSERT_EQ(decision.shape, Shape::Decision);
        EXPECT_EQ(decision.lines[0].trimmed(), QStringLiteral("je"));
        EXPECT_EQ(decision.lines[2].trimmed(), QStringLiteral("?"));
        // The untrimmed middle line is checked so that no question mark drifts onto the condition
        // itself.
        EXPECT_FALSE(decision.lines[1].endsWith(QLatin1Char('?')));
    }
    EXPECT_EQ(layout.symbols[2].lines[1].trimmed(), QString::fromUtf8("počet ≠ 0 a součet / počet > 10"));
}

TEST(ExampleLayout, MeasuredTextsAreBrokenAndCentredToStayInTheirSymbols)
{
    // Every character 5 pixels wide: a line of the input/output symbol,
    // after the blank that clears its slanted side, holds eleven.
    const ChartTextWidth width = [](const QString &text) { return 5.0 * double(text.size()); };
    struct Row {
        const char *name;
        const char *source;
        QStringList lines;  // of the first statement's symbol, trimmed
        bool fits;
    };
    const Row rows[] = {
        {"a short text in the middle line", "vypiš x\n", {"", "vypiš x", ""}, true},
        {"a quoted text broken at its blank", "vypiš \"faktoriál je \", f\n",
         {"vypiš", "\"faktoriál", "je \", f"}, true},
        {"a word longer than a line broken inside", "vypiš \"dlouhéslovobezmezer\"\n",
         {"vypiš", "\"dlouhéslov", "obezmezer\""}, true},
        {"a text that no three lines hold", "vypiš \"jedna dva tři čtyři pět šest sedm osm devět deset\"\n",
         {}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const ParsedExample parsed = ReadExample(QByteArray(row.source), QString());
        ASSERT_TRUE(parsed.ok());
        const ExampleLayout layout = LayOutExample(parsed.program, DefaultRowsPerColumn, width);
        EXPECT_EQ(layout.textsFit, row.fits);
        // When the texts do not fit, no line breaking is checked.
        if (!row.fits)
            continue;
        QStringList lines;
        for (const QString &line : layout.symbols[1].lines)
            lines.append(line.trimmed());
        EXPECT_EQ(lines, row.lines);
        // Inside the parallelogram: its routine writes the lines from
        // these x, the slanted sides leave room up to these.
        const int starts[] = {11, 5, -1}, rights[] = {74, 68, 62};
        for (size_t k = 0; k < 3; ++k) {
            const QString &line = layout.symbols[1].lines[k];
            if (line.trimmed().isEmpty())
                continue;
            // Blanks on both ends are counted. At least one must clear the slanted side.
            const qsizetype blanks = line.size() - line.trimmed().size();
            EXPECT_GE(blanks, 1) << line.toStdString();
            // Each line, blanks included, must end before the slanted side at its height.
            EXPECT_LE(starts[k] + 5 * line.size(), rights[k]) << line.toStdString();
        }
    }
}

// The flow lines on a bare canvas, at the grid of the title diagram.
class FlowLineTest : public ::testing::Test {
protected:
    // The drawing routines use global canvas and grid settings, so each test points them at this
    // fixture's canvas. One grid unit is 12 pixels, and row r has its centre at y 50 + 84(r − 1).
    void SetUp() override
    {
        DiagramCanvas = &canvas;
        GridScale = 12;
        GridOriginX = 170;
        GridOriginY = 50;
    }
    // Resetting the pointer keeps later tests from drawing on a canvas that no longer exists.
    void TearDown() override { DiagramCanvas = nullptr; }
    // Paints the whole 480 × 542 canvas white and leaves a black pen, so probes see only what the
    // next call draws.
    void clear()
    {
        canvas.setBrushColor(clWhite);
        canvas.setPenColor(clWhite);
        canvas.Rectangle(0, 0, 480, 542);
        canvas.setPenColor(clBlack);
    }
    Canvas canvas{QSize(480, 542)};
};

// A decision drawn with its branch arguments must equal the bare decision plus DrawSideBranch with
// indent 0. This shows the decision draws its branch through that routine.
TEST_F(FlowLineTest, SideBranchWithoutIndentIsTheDecisionsOwn)
{
    struct Row {
        const char *name;
        int yesBelow, branchLeft, branchRows, joinCol;
    };
    const Row rows[] = {
        {"right, climbing back", 0, 0, -2, 1},
        {"right, down", 1, 0, 2, 1},
        {"left, into the column on the left", 1, 1, -1, 1},
        {"left, into the column on the right", 1, 1, -1, 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        clear();
        DrawDecision(2, 4, 0, row.yesBelow, row.branchLeft, row.branchRows, row.joinCol, 1, "je", "a", "?");
        // The image is copied before clear() repaints the canvas it belongs to.
        const QImage whole = canvas.image().copy();
        clear();
        DrawDecision(2, 4, 0, 0, 0, 0, 0, 0, "je", "a", "?");
        DrawSideBranch(2, 4, row.yesBelow, row.branchLeft, row.branchRows, row.joinCol, 0);
        EXPECT_EQ(canvas.image(), whole);
    }
}

TEST_F(FlowLineTest, SideBranchIndentMovesOnlyItsRun)
{
    clear();
    // Decision (1, 2): centre (170, 134), right vertex x 206; the run 24 + 10
    // pixels out, down to 3u above row 4 (y 266), back to x 170.
    DrawSideBranch(1, 2, 1, 0, 2, 1, 2);
    // The run's x of 240 is 206 + 2u + 10, with 5 pixels per indent level. Row 4's centre is 302,
    // and 3u above it is 266. The white probes at x 230 and 241 show the vertical line is one
    // pixel wide.
    expectProbes(canvas.image(), {
                                     {206, 134, clBlack}, {239, 134, clBlack}, {240, 134, clBlack},
                                     {240, 200, clBlack}, {230, 200, clWhite}, {241, 200, clWhite},
                                     {240, 266, clBlack}, {171, 266, clBlack},
                                     {180, 269, clWhite}, {179, 269, clBlack},  // barb ends unpainted
                                     {170, 266, clBlack},  // the arrow's tip
                                 });
}

// The join line runs 5u left of the column, at x 110, and each indent level moves it 5 more pixels
// to the left, to x 105.
TEST_F(FlowLineTest, FlowJoinCarriesTheFlowAroundOnTheLeft)
{
    struct Row {
        const char *name;
        int joinRows, indent;
        std::vector<Probe> probes;
    };
    // The empty cell (1, 3): centre (170, 218); the symbol above ends its
    // stub at y 182.
    const Row rows[] = {
        {"down past a block", 2, 0,
         {{170, 182, clBlack}, {170, 217, clBlack}, {170, 219, clWhite}, {110, 218, clBlack},
          {110, 250, clBlack}, {110, 350, clBlack}, {110, 351, clWhite}, {150, 350, clBlack},
          {169, 350, clBlack}, {160, 353, clWhite}, {161, 353, clBlack}, {160, 347, clWhite}}},
        // Two rows up, 3u above row 1's centre: y 14.
        {"back up to a decision, indented", -2, 1,
         {{105, 218, clBlack}, {105, 200, clBlack}, {105, 14, clBlack}, {105, 13, clWhite},
          {110, 14, clBlack}, {104, 100, clWhite}, {169, 14, clBlack}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        clear();
        DrawFlowJoin(1, 3, row.joinRows, row.indent);
        expectProbes(canvas.image(), row.probes);
    }
}

// DrawExampleDiagram uses its own grid origin, so the pixel positions differ from the fixture's.
// The canvas takes its size from the layout.
TEST(ExampleDiagram, DrawnOnABareCanvasWithTheRunningSymbolYellow)
{
    const ParsedExample parsed = ReadExample("čti a\nkdyž a > 1\n  a := 0\nkonec\n", QString());
    ASSERT_TRUE(parsed.ok());
    const ExampleLayout layout = LayOutExample(parsed.program);
    Canvas canvas(DiagramSizeOf(layout));
    DiagramCanvas = &canvas;
    const int assign = parsed.program.statements[1].node;
    DrawExampleDiagram(layout, assign);
    // The pointer is cleared before the local canvas goes out of scope.
    DiagramCanvas = nullptr;
    // Column 1 at x 100, rows 40 + 84 (row - 1): the "čti" at row 2 white,
    // the assignment at row 4 yellow, the end terminal at row 5.
    const QImage &image = canvas.image();
    expectProbes(image, {
                            {100 - 30, 124 + 20, clWhite}, {100 - 35, 292 + 15, clYellow},
                            {100 - 36, 292, clBlack},      // the rectangle's left side
                            {100, 376 - 12, clBlack},      // the end terminal's top edge
                            {100 + 36 + 24, 208, clBlack},  // the "ne" branch's run
                        });
    // The canvas must reach the "ne" branch's run right of the symbol and the end terminal's row
    // below.
    EXPECT_GE(image.width(), 100 + 60);
    EXPECT_GE(image.height(), 376 + 24);
}

}  // namespace
