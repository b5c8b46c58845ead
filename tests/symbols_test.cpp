// Each flowchart symbol at known cells: outline corners, fills, stub ends
// with their unpainted end pixel, arrowhead barbs, and the boxes of its texts.

#include "diagram/grid.h"
#include "diagram/symbols.h"
#include "probe.h"

#include <functional>

namespace {

constexpr TColor B = clBlack, W = clWhite, Y = clYellow;

// A text's expected top-left point and string; run() turns these into the exact rectangle textBox
// computes and looks for it among the recorded change areas.
struct TextAt {
    int x;
    int y;
    QString text;
};

// One drawing scenario: the grid scale and origin are written into the globals before draw runs,
// then the pixel probes are checked and each expected text box must appear among the reported
// areas.
struct SymbolCase {
    const char *name;
    int scale, originX, originY;
    std::function<void()> draw;
    std::vector<Probe> probes;
    std::vector<TextAt> texts = {};  // boxes that must have been written
};

// Draws on a bare 480 x 542 canvas and records every area the canvas
// reports, so text boxes can be found by their exact rectangles.
class SymbolTest : public ::testing::Test {
protected:
    // Pointing the global DiagramCanvas at this fixture's canvas makes every Draw* call paint
    // here, and the handler appends each area the canvas reports, in order and with duplicates
    // kept.
    void SetUp() override
    {
        DiagramCanvas = &canvas;
        canvas.setChangeHandler([this](const QRect &area) { changes.push_back(area); });
    }
    // Clearing the global stops later code from reaching a canvas that is destroyed with this
    // fixture.
    void TearDown() override { DiagramCanvas = nullptr; }

    // The grid of the title diagram: scale 12, origin (170, 50).
    static void useTitleGrid()
    {
        GridScale = 12;
        GridOriginX = 170;
        GridOriginY = 50;
    }

    // Order matters: wipe, reset the brush, clear the recorded areas, set the grid, draw, and only
    // then probe, so every probe and box comes from this symbol alone.
    void run(const SymbolCase &symbol)
    {
        SCOPED_TRACE(symbol.name);
        canvas.Rectangle(0, 0, 480, 542);  // a fresh white surface
        // Forcing the brush white here lets every case start from the same fill state, whatever
        // the previous case left behind.
        canvas.setBrushColor(clWhite);
        // Clearing after the wipe keeps the wipe's own area out of the list, so only areas the
        // symbol reports are searched.
        changes.clear();
        // Cell centres follow from these globals: x = originX + (column - 1) * 10u and y = originY
        // + (row - 1) * 7u, so on the title grid row 3 is 50 + 14 * 12 = 218.
        GridScale = symbol.scale;
        GridOriginX = symbol.originX;
        GridOriginY = symbol.originY;
        symbol.draw();
        expectProbes(canvas.image(), symbol.probes);
        for (const TextAt &text : symbol.texts) {
            // A box must match exactly; a text written one pixel off, or clipped differently,
            // counts as missing.
            const QRect box = textBox(canvas, text.x, text.y, text.text);
            EXPECT_NE(std::find(changes.begin(), changes.end(), box), changes.end())
                << "no text box \"" << text.text.toStdString() << "\" at (" << text.x << ", " << text.y << ")";
        }
        EXPECT_EQ(canvas.brushColor(), clWhite) << "every symbol leaves the brush white";
    }

    // The same 480 x 542 size as the start-up window's image canvas, so title-grid coordinates
    // land on identical pixels.
    Canvas canvas{QSize(480, 542)};
    std::vector<QRect> changes;
};

// At u = 12 a process spans 6u by 4u around its centre: column 1, row 3 gives x 134..205 and y
// 194..241, and its three text lines start 12 pixels apart at y 198, 210 and 222.
TEST_F(SymbolTest, BoxSymbols)
{
    const std::vector<SymbolCase> cases = {
        {"process, step 3's final frame", 13, 250, 15,
         [] { DrawProcess(1, 3, 1, QString(), QStringLiteral("       příkaz"), QString()); },
         {{211, 171, B}, {288, 171, B}, {211, 222, B}, {288, 222, B}, {289, 200, W}, {211, 223, W},
          {212, 172, Y}, {286, 220, Y},
          {250, 146, B}, {250, 145, W}, {250, 223, B}, {250, 248, B}, {250, 249, W}},
         {{215, 188, QStringLiteral("       příkaz")}}},
        {"process texts: three lines u apart", 12, 170, 50,
         [] { DrawProcess(1, 3, 0, QStringLiteral("vypočti"), QStringLiteral("a+b+c"), QStringLiteral("a vlož do a")); },
         {{134, 194, B}, {205, 241, B}, {206, 241, W}, {140, 236, W}},
         {{138, 198, QStringLiteral("vypočti")}, {138, 210, QStringLiteral("a+b+c")},
          {138, 222, QStringLiteral("a vlož do a")}}},
        {"process at u = 2 is 12 x 8 with its text overflowing", 2, 250, 15,
         [] { DrawProcess(1, 3, 1, QString(), QStringLiteral("       příkaz"), QString()); },
         {{244, 39, B}, {255, 39, B}, {244, 46, B}, {255, 40, B}, {256, 40, W}, {244, 47, W},
          {250, 47, B}, {252, 47, Y}},
         {{248, 45, QStringLiteral("       příkaz")}}},
        {"predefined process after a highlighted symbol: white, sides doubled", 12, 170, 50,
         [] {
             // The highlighted process at column 2, row 1 is drawn first; the predefined process
             // must still come out white, and the probe at (280, 50) shows the earlier symbol kept
             // its yellow.
             DrawProcess(2, 1, 1, QString(), QString(), QString());
             DrawPredefinedProcess(1, 3, 0, QStringLiteral("vypočti"), QString(), QString());
         },
         {{134, 218, B}, {135, 218, W}, {136, 218, B}, {137, 218, W}, {203, 218, B}, {204, 218, W},
          {205, 218, B}, {206, 218, W}, {150, 194, B}, {150, 241, B}, {150, 235, W}, {280, 50, Y}},
         {{138, 198, QStringLiteral("vypočti")}}},
        {"input/output parallelogram leans right", 12, 170, 50,
         [] { DrawInputOutput(1, 2, 1, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")); },
         {{122, 158, B}, {194, 158, B}, {218, 110, B}, {146, 110, B}, {121, 158, W}, {195, 158, W},
          {219, 110, W}, {145, 110, W}, {150, 158, B}, {134, 134, B}, {133, 134, W}, {206, 134, B},
          {207, 134, W}, {200, 150, W}, {196, 150, Y}, {190, 120, Y},
          {170, 87, B}, {170, 86, W}, {170, 181, B}, {170, 182, W}},
         {{145, 114, QStringLiteral("a")}, {139, 126, QStringLiteral("b")}, {133, 138, QStringLiteral("c")}}},
        {"loop start hexagon", 13, 250, 15,
         [] { DrawLoopStart(1, 3, 1, 7, 1, -2, 3, QString(), QStringLiteral("       cyklus"), QString()); },
         {{211, 197, B}, {224, 223, B}, {276, 223, B}, {289, 197, B}, {276, 171, B}, {224, 171, B},
          {210, 197, W}, {290, 197, W}, {223, 172, B}, {222, 172, W}, {224, 172, Y}, {230, 215, Y}, {280, 205, Y},
          {250, 146, B}, {250, 145, W}, {250, 248, B}, {250, 249, W}, {313, 197, W}},
         {{216, 188, QStringLiteral("       cyklus")}}},
    };
    // Cases share one canvas; run() wipes it between them, so a case's probes never see an earlier
    // case's pixels.
    for (const SymbolCase &symbol : cases)
        run(symbol);
}

// No wipe runs here; the areas from SetUp's canvas construction are dropped by the clear, so only
// the symbol's own reports are counted.
TEST_F(SymbolTest, EmptyLinesWriteNothing)
{
    useTitleGrid();
    changes.clear();
    // Three empty strings must produce no text writes at all, leaving only the rectangle and its
    // two stubs as reported areas.
    DrawProcess(1, 3, 1, QString(), QString(), QString());
    // The rectangle and the two stubs, nothing else.
    EXPECT_EQ(changes.size(), 3u);
}

// The end terminal writes its text with five leading blanks: "konec" is boxed as "     konec" at
// (259, 462), and an empty text still produces a box of five blanks.
TEST_F(SymbolTest, Terminals)
{
    const std::vector<SymbolCase> cases = {
        {"start terminal of the title diagram", 12, 170, 50,
         [] { DrawTerminalStart(1, 1, 0, QStringLiteral("    začátek")); },
         {{150, 38, B}, {190, 38, B}, {150, 61, B}, {190, 61, B}, {150, 62, W}, {150, 37, W},
          {150, 50, W}, {134, 50, B}, {133, 50, W}, {205, 50, B}, {206, 50, W}, {134, 38, W},
          {170, 62, B}, {170, 97, B}, {170, 98, W}},
         {{139, 42, QStringLiteral("    začátek")}}},
        {"highlighted start terminal: yellow with white seams", 13, 250, 15,
         [] { DrawTerminalStart(1, 3, 1, QString()); },
         {{224, 197, W}, {275, 197, W}, {225, 197, Y}, {274, 197, Y}, {215, 197, Y}, {224, 184, B},
          {224, 209, B}, {211, 197, B}, {288, 197, B}, {250, 210, B}, {250, 248, B}, {250, 249, W},
          {250, 183, W}}},
        {"end terminal: stub above, five blanks before the text", 12, 170, 50,
         [] { DrawTerminalEnd(2, 6, 0, QStringLiteral("konec")); },
         {{270, 458, B}, {270, 481, B}, {270, 482, W}, {290, 458, B}, {290, 423, B}, {290, 422, W},
          {290, 482, W}},
         {{259, 462, QStringLiteral("     konec")}}},
        {"end terminal with an empty text still writes the five blanks", 12, 170, 50,
         [] { DrawTerminalEnd(1, 1, 1, QString()); }, {{150, 45, Y}},
         {{139, 42, QStringLiteral("     ")}}},
    };
    for (const SymbolCase &symbol : cases)
        run(symbol);
}

// Both terminal functions share one signature, so the loop calls each through the same pointer
// type with identical arguments.
TEST_F(SymbolTest, TerminalsLeaveABlackPen)
{
    useTitleGrid();
    for (auto draw : {DrawTerminalStart, DrawTerminalEnd}) {
        // The pen is changed before each call so the check below shows the terminal itself
        // restores black, rather than inheriting it from the previous draw.
        canvas.setPenColor(0x000000FF);
        draw(1, 2, 1, QStringLiteral("x"));
        EXPECT_EQ(canvas.penColor(), clBlack);
        EXPECT_EQ(canvas.brushColor(), clWhite);
    }
}

// At u = 12 the connector circle spans 24 pixels (x 158..181 around 170), and its label always
// starts at centre x - 3, whatever the number's digit count or sign.
TEST_F(SymbolTest, Connectors)
{
    const std::vector<SymbolCase> cases = {
        {"in-connector: the flow arrives from above", 12, 170, 50, [] { DrawConnectorIn(1, 5, 0, 1); },
         {{158, 386, B}, {157, 386, W}, {181, 386, B}, {182, 386, W}, {170, 397, B}, {170, 398, W},
          {158, 374, W}, {170, 374, B}, {170, 339, B}, {170, 338, W}},
         {{167, 378, QStringLiteral("1")}}},
        {"out-connector: the flow continues below", 12, 170, 50, [] { DrawConnectorOut(2, 1, 0, 1); },
         {{278, 50, B}, {301, 50, B}, {302, 50, W}, {290, 38, B}, {290, 37, W}, {290, 62, B},
          {290, 97, B}, {290, 98, W}},
         {{287, 42, QStringLiteral("1")}}},
        {"a two-digit number starts at the same point", 12, 170, 50, [] { DrawConnectorIn(1, 1, 0, 12); },
         {}, {{167, 42, QStringLiteral("12")}}},
        {"a negative number carries its minus sign", 12, 170, 50, [] { DrawConnectorOut(1, 1, 0, -3); },
         {}, {{167, 42, QStringLiteral("-3")}}},
        {"step 7 at u = 2: the label's box hides the out-stub", 2, 250, 15,
         [] { DrawConnectorOut(1, 5, 1, 1); },
         {{248, 71, B}, {251, 71, B}, {252, 71, W}, {250, 73, Y}, {251, 73, Y}},
         {{247, 73, QStringLiteral("1")}}},
    };
    for (const SymbolCase &symbol : cases)
        run(symbol);
}

TEST_F(SymbolTest, Decisions)
{
    // The top and bottom text lines are shared by every case; only the middle line varies.
    const QString je = QStringLiteral("je"), q = QStringLiteral("?");
    // The branch leaves a side vertex, runs 5u outward (x 230 for centre 170), turns vertically
    // and stops 3u above the target row's centre: row 4 - 2 = row 2, so 134 - 36 = 98; its
    // arrowhead barbs sit 9 pixels behind the tip and 3 pixels above and below.
    const std::vector<SymbolCase> cases = {
        {"right branch climbing back to column 1, arrow pointing left", 12, 170, 50,
         [&] { DrawDecision(1, 4, 0, 0, 0, -2, 1, 1, je, QStringLiteral("  a > 1000"), q); },
         {{134, 302, B}, {170, 326, B}, {206, 302, B}, {170, 278, B}, {133, 302, W}, {170, 327, B},
          {207, 302, B}, {229, 302, B}, {230, 302, B}, {230, 200, B}, {230, 99, B}, {230, 98, B},
          {231, 98, W}, {171, 98, B}, {170, 98, B}, {169, 98, W},
          {179, 101, B}, {180, 101, W}, {179, 95, B}, {180, 95, W}, {172, 99, B}, {172, 97, B},
          {170, 255, B}, {170, 254, W}, {170, 349, B}, {170, 350, W}},
         {{167, 283, je}, {146, 295, QStringLiteral("  a > 1000")}, {167, 307, q},
          {176, 325, QStringLiteral("ne")}, {209, 288, QStringLiteral("ano")}}},
        {"right branch down to the next rows of its own column", 12, 170, 50,
         [&] { DrawDecision(2, 2, 0, 1, 0, 2, 2, 1, je, QStringLiteral("    a < 1"), q); },
         {{326, 134, B}, {349, 134, B}, {350, 134, B}, {350, 265, B}, {350, 266, B}, {291, 266, B},
          {290, 266, B}, {299, 269, B}, {300, 269, W}, {299, 263, B}, {300, 263, W}},
         {{296, 157, QStringLiteral("ano")}, {329, 120, QStringLiteral("ne")}}},
        {"left branch to a column on the left, arrow pointing left", 12, 170, 50,
         [&] { DrawDecision(2, 4, 0, 1, 1, -1, 1, 1, je, QString(), q); },
         {{254, 302, B}, {253, 302, B}, {231, 302, B}, {230, 302, B}, {230, 250, B}, {230, 183, B},
          {230, 182, B}, {171, 182, B}, {170, 182, B}, {179, 185, B}, {180, 185, W}, {179, 179, B},
          {180, 179, W}},
         {{296, 325, QStringLiteral("ano")}, {233, 289, QStringLiteral("ne")}}},
        {"left branch to its own column, arrow pointing right", 12, 170, 50,
         [&] { DrawDecision(2, 4, 0, 1, 1, -1, 2, 1, je, QString(), q); },
         {{230, 182, B}, {289, 182, B}, {290, 182, B}, {281, 185, B}, {280, 185, W}, {281, 179, B},
          {280, 179, W}, {291, 182, W}}},
        {"right branch with no rows: one unit above the top vertex", 12, 170, 50,
         [&] { DrawDecision(1, 2, 0, 1, 0, 0, 1, 1, je, QString(), q); },
         {{230, 134, B}, {230, 98, B}, {171, 98, B}, {170, 98, B}, {179, 101, B}, {180, 101, W}}},
        {"right branch to a column further right, arrow pointing right", 12, 170, 50,
         [&] { DrawDecision(1, 2, 0, 1, 0, 1, 3, 1, je, QString(), q); },
         {{230, 134, B}, {230, 182, B}, {409, 182, B}, {410, 182, B}, {401, 185, B}, {400, 185, W},
          {401, 179, B}, {411, 182, W}}},
        {"without the branch: no labels, no route", 12, 170, 50,
         [&] { DrawDecision(1, 4, 1, 1, 1, -2, 2, 0, je, QStringLiteral("x"), q); },
         {{170, 302, Y}, {207, 302, W}, {133, 302, W}, {170, 349, B}, {170, 350, W}},
         {{167, 283, je}}},
    };
    // Each case is drawn on a freshly wiped canvas by run(), with its own grid and probes.
    for (const SymbolCase &symbol : cases)
        run(symbol);

    // The labels are written after the brush was reset: white even on a
    // highlighted diamond.
    useTitleGrid();
    // The wipe is done by hand because run() is not used for this extra check.
    canvas.Rectangle(0, 0, 480, 542);
    DrawDecision(1, 4, 1, 1, 0, -2, 1, 1, QString(), QString(), QString());
    // (176, 325) lies inside the diamond at row 4, so white there shows the label box was filled
    // with the reset brush rather than the highlight.
    EXPECT_EQ(colourAt(canvas.image(), 176, 325), clWhite);  // "ano" box top-left, inside the diamond
}

// With the branch flag zero, no route and no "ano"/"ne" labels are drawn, and the two empty
// strings add no writes.
TEST_F(SymbolTest, DecisionWithoutBranchWritesOnlyItsLines)
{
    useTitleGrid();
    changes.clear();
    // No wipe precedes the draw, so the count covers only what DrawDecision reports.
    DrawDecision(1, 4, 0, 1, 0, 1, 1, 0, QStringLiteral("je"), QString(), QString());
    // Diamond, one text line, two stubs.
    EXPECT_EQ(changes.size(), 4u);
}

// At u = 13 a loop end at row 5 sits at y 379; with indent 0 the return run goes at x 313, climbs
// to row 3 (y 197) and enters the loop start's right vertex at 289, barbs 6 pixels back.
TEST_F(SymbolTest, LoopEnds)
{
    // The leading blanks are part of the expected strings, so the text boxes are measured
    // including them.
    const QString konec = QStringLiteral("     konec"), cyklu = QStringLiteral("       cyklu");
    const std::vector<SymbolCase> cases = {
        {"step 10: right side back to the loop start's right vertex", 13, 250, 15,
         [&] { DrawLoopEnd(1, 5, 1, 0, 3, -2, 1, konec, cyklu, QString()); },
         {{211, 379, B}, {289, 379, B}, {230, 390, Y}, {290, 379, B}, {312, 379, B}, {313, 379, B},
          {313, 300, B}, {313, 198, B}, {313, 197, B}, {290, 197, B}, {289, 197, B}, {288, 197, W},
          {295, 199, B}, {296, 199, W}, {295, 195, B}, {296, 195, W}, {314, 300, W}},
         {{222, 357, konec}, {216, 370, cyklu}}},
        {"indent 2 moves the run 10 pixels out, same vertex", 13, 250, 15,
         [&] { DrawLoopEnd(1, 5, 1, 2, 3, -2, 1, konec, cyklu, QString()); },
         {{322, 379, B}, {323, 379, B}, {323, 300, B}, {313, 300, W}, {290, 197, B}, {295, 199, B},
          {296, 199, W}}},
        {"tie on the right side takes the left vertex", 6, 250, 15,
         [&] { DrawLoopEnd(1, 5, 0, 0, 0, -2, 2, QString(), QString(), QString()); },
         {{292, 183, B}, {292, 100, B}, {292, 99, B}, {293, 99, W}, {286, 101, B}, {285, 101, W},
          {286, 97, B}, {285, 97, W}, {298, 101, W}}},
        {"left side to a loop start further right enters its left vertex", 12, 170, 50,
         [&] { DrawLoopEnd(2, 3, 0, 0, 1, -2, 2, QString(), QString(), QString()); },
         {{254, 218, B}, {231, 218, B}, {230, 218, B}, {230, 100, B}, {230, 50, B}, {253, 50, B},
          {254, 50, B}, {255, 50, W}, {248, 52, B}, {247, 52, W}, {248, 48, B}, {247, 48, W}}},
        {"left side to a loop start on its left enters its right vertex", 12, 170, 50,
         [&] { DrawLoopEnd(3, 3, 0, 0, 1, -2, 1, QString(), QString(), QString()); },
         {{350, 218, B}, {350, 50, B}, {207, 50, B}, {206, 50, B}, {205, 50, W}, {212, 52, B},
          {213, 52, W}}},
        {"no rows: the run stays at the loop end's own height", 12, 170, 50,
         [&] { DrawLoopEnd(1, 2, 0, 0, 0, 0, 1, QString(), QString(), QString()); },
         {{206, 134, B}, {230, 134, B}, {207, 134, B}, {213, 136, W}}},
    };
    // Each case runs through run(), which resets the grid from the case before drawing.
    for (const SymbolCase &symbol : cases)
        run(symbol);
}

// Four plain-grid processes in a 2 x 2 layout; each probe is an interior point of one of them,
// read after all four are drawn.
TEST_F(SymbolTest, HighlightFollowsTheFlagNotThePreviousSymbol)
{
    useTitleGrid();
    DrawProcess(1, 1, 0, QString(), QString(), QString());
    DrawProcess(2, 1, 1, QString(), QString(), QString());  // highlighted after a plain one
    DrawProcess(1, 3, 0, QString(), QString(), QString());  // plain after a highlighted one
    // A negative flag is checked separately to show that anything not above zero draws white.
    DrawProcess(2, 3, -1, QString(), QString(), QString());  // only > 0 highlights
    expectProbes(canvas.image(), {{150, 40, W}, {270, 40, Y}, {150, 208, W}, {270, 208, W}});
}

// With u = 2 and origin x 30, column 0 is centred at 30 - 10 * 2 = 10, so the formula runs left of
// the origin without clamping.
TEST_F(SymbolTest, ColumnZeroLiesLeftOfTheOrigin)
{
    GridScale = 2;
    GridOriginX = 30;
    GridOriginY = 20;
    // The connector's radius is 2 * 2 = 4 pixels at this scale, consistent with the outline at x 8
    // and 11 and blank pixels at 7 and 12.
    DrawConnectorIn(0, 1, 1, 5);  // centred at (10, 20)
    expectProbes(canvas.image(), {{8, 20, B}, {11, 20, B}, {12, 20, W}, {7, 20, W}});
}

}  // namespace
