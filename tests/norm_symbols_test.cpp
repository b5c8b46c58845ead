// The norm's symbols beyond the lesson's: each drawn at two scales, with and
// without its highlight, on a bare canvas. Probes are placed in half grid
// units from the cell centre plus a pixel offset, so one table serves both
// scales: outline pixels, the pixel just outside, the fill, stub ends.

#include "diagram/grid.h"
#include "diagram/norm_symbols.h"
#include "probe.h"

#include <algorithm>
#include <functional>

namespace {

constexpr TColor B = clBlack, W = clWhite, Y = clYellow;

// At (cx + hx * u / 2 + px, cy + hy * u / 2 + py).
struct UnitProbe {
    int hx, hy, px, py;
    TColor expected;  // Y: yellow when highlighted, white when not
};

struct NormCase {
    const char *name;
    std::function<void(int col, int row, int highlight)> draw;
    std::vector<UnitProbe> probes;
};

struct Grid {
    int scale, originX, originY, col, row;
};

// Two scales: the atlas's and half of it; at both, every half unit is a
// whole number of pixels.
constexpr Grid grids[] = {{12, 170, 50, 2, 2}, {6, 60, 40, 2, 3}};

const QString none;

template <void (*Draw)(int, int, int, const QString &, const QString &, const QString &)>
void bare(int col, int row, int highlight)
{
    Draw(col, row, highlight, none, none, none);
}

// Outline corners, the pixel beyond, the fill; stubs for the closed shapes.
const std::vector<UnitProbe> boxStubs = {
    {0, -4, 0, -1, B}, {0, -8, 0, 1, B}, {0, -8, 0, 0, W},
    {0, 4, 0, 1, B}, {0, 8, 0, -1, B}, {0, 8, 0, 0, W},
};

std::vector<UnitProbe> with(std::vector<UnitProbe> probes, const std::vector<UnitProbe> &more)
{
    probes.insert(probes.end(), more.begin(), more.end());
    return probes;
}

const std::vector<NormCase> cases = {
    {"stored data: left side bowed out, right side bowed in", bare<DrawStoredData>,
     with({{-6, 0, 0, 0, B}, {-6, 0, -1, 0, W}, {-6, 0, 2, 0, Y}, {4, 0, 0, 0, B}, {4, 0, 2, 0, W},
           {4, 0, -2, 0, Y}, {-4, -4, 0, 0, B}, {6, -4, 0, 0, B}, {6, -4, 1, 0, W}, {6, 4, 0, 0, B},
           {-4, 4, 0, 0, B}, {-6, -4, 1, 1, W}},
          boxStubs)},
    {"internal storage: a rectangle with a line one unit in from the left and the top",
     bare<DrawInternalStorage>,
     with({{-6, 0, 0, 0, B}, {-6, 0, -1, 0, W}, {-4, 0, 0, 0, B}, {-6, 0, 2, 0, Y}, {-4, 0, 2, 0, Y},
           {0, -2, 0, 0, B}, {0, -2, 0, -2, Y}, {0, -2, 0, 2, Y}, {6, 0, -1, 0, B}, {6, 0, 0, 0, W},
           {6, -2, -1, 0, B}, {6, -2, 0, 0, W}, {-4, 4, 0, -1, B}},
          boxStubs)},
    {"sequential storage: a circle with the tape along its bottom", bare<DrawSequentialStorage>,
     with({{-4, 0, 0, 0, B}, {-4, 0, -1, 0, W}, {0, 0, 0, 0, Y}, {4, 0, -1, 0, B}, {4, 0, 0, 0, W},
           {-4, -4, 1, 1, W}, {4, 4, -2, -2, W}, {6, 4, -1, -1, B}, {6, 4, 0, -1, W}, {3, 4, 0, -1, B},
           {3, 4, 0, -2, W}},
          boxStubs)},
    {"direct storage: a lying cylinder with its right face's edge", bare<DrawDirectStorage>,
     with({{-6, 0, 0, 0, B}, {-6, 0, -1, 0, W}, {6, 0, 0, 0, B}, {6, 0, 1, 0, W}, {2, 0, 0, 0, B},
           {2, 0, -2, 0, Y}, {2, 0, 2, 0, Y}, {-4, -4, 0, 0, B}, {4, -4, 0, 0, B}, {6, -4, 0, 0, W},
           {-6, -4, 0, 0, W}},
          boxStubs)},
    {"document: the lower edge a wave, lowest on the left, highest on the right", bare<DrawDocument>,
     {{-6, -4, 0, 0, B}, {6, -4, 0, 0, B}, {6, -4, 1, 0, W}, {-6, 3, 0, 0, B}, {-6, 3, 0, 2, W},
      {-3, 4, 0, 0, B}, {-3, 4, 0, 1, W}, {-3, 4, 0, -2, Y}, {3, 2, 0, 0, B}, {3, 2, 0, 2, W},
      {3, 2, 0, -2, Y}, {6, 3, 0, 0, B}, {6, 4, 0, 0, W},
      {0, -4, 0, -1, B}, {0, -8, 0, 0, W}, {0, 3, 0, 1, B}, {0, 8, 0, -1, B}, {0, 8, 0, 0, W}}},
    {"manual input: the top rises from the left", bare<DrawManualInput>,
     {{-6, -2, 0, 0, B}, {-6, -2, 0, -1, W}, {6, -4, 0, 0, B}, {6, -4, 0, -1, W}, {-6, -4, 1, 1, W},
      {6, -4, -2, 2, Y}, {-6, 4, 0, 0, B}, {6, 4, 0, 0, B}, {-6, 4, 1, -1, Y},
      {0, -3, 0, -1, B}, {0, -8, 0, 1, B}, {0, -8, 0, 0, W}, {0, 8, 0, -1, B}, {0, 8, 0, 0, W}}},
    {"card: the upper left corner cut off", bare<DrawCard>,
     with({{-6, -2, 0, 0, B}, {-4, -4, 0, 0, B}, {-6, -4, 0, 0, W}, {-6, -4, 1, 1, W}, {-6, 4, 1, -2, Y},
           {6, 4, 0, 0, B}, {6, 0, 1, 0, W}, {6, -4, 0, 0, B}},
          boxStubs)},
    {"punched tape: upper and lower edge the same wave", bare<DrawPunchedTape>,
     {{-3, -2, 0, 0, B}, {-3, -2, 0, -2, W}, {-3, -2, 0, 2, Y}, {3, -4, 0, 0, B}, {3, -4, 0, -1, W},
      {-3, 4, 0, 0, B}, {-3, 4, 0, 1, W}, {3, 2, 0, 0, B}, {3, 2, 0, 2, W}, {-6, 0, 0, 0, B},
      {-6, 0, -1, 0, W}, {6, 0, 0, 0, B}, {6, 0, 1, 0, W},
      {0, -3, 0, -1, B}, {0, -8, 0, 0, W}, {0, 3, 0, 1, B}, {0, 8, 0, 0, W}}},
    {"display: pointed on the left, bowed out on the right", bare<DrawDisplay>,
     with({{-6, 0, 0, 0, B}, {-6, 0, -1, 0, W}, {-6, 0, 2, 0, Y}, {-6, -4, 1, 1, W}, {-6, 4, 1, -1, W},
           {6, 0, 0, 0, B}, {6, 0, 1, 0, W}, {6, -4, -1, 1, W}, {4, -4, 0, 0, B}, {-4, 4, 0, 0, B}},
          boxStubs)},
    {"manual operation: wide on top", bare<DrawManualOperation>,
     with({{-6, -4, 0, 0, B}, {6, -4, 0, 0, B}, {4, 4, 0, 0, B}, {-4, 4, 0, 0, B}, {-6, 4, 1, -1, W},
           {6, 4, -1, -1, W}, {-6, -4, 2, 1, Y}, {0, 0, 0, 0, Y}},
          boxStubs)},
    {"preparation: the flat hexagon", bare<DrawPreparation>,
     with({{-6, 0, 0, 0, B}, {-6, 0, -1, 0, W}, {-4, 4, 0, 0, B}, {4, 4, 0, 0, B}, {6, 0, 0, 0, B},
           {6, 0, 1, 0, W}, {-6, -4, 1, 1, W}, {6, 4, -1, -1, W}, {0, 0, 0, 0, Y}},
          boxStubs)},
    {"loop limit start: upper corners cut", bare<DrawLoopLimitStart>,
     with({{-6, -2, 0, 0, B}, {-4, -4, 0, 0, B}, {-6, -4, 0, 0, W}, {6, -4, 0, 0, W}, {6, -2, 0, 0, B},
           {-6, 4, 0, 0, B}, {6, 4, 0, 0, B}, {-6, 4, 1, -1, Y}, {6, 4, -1, -1, Y}},
          boxStubs)},
    {"loop limit end: lower corners cut", bare<DrawLoopLimitEnd>,
     with({{-6, -4, 0, 0, B}, {6, -4, 0, 0, B}, {-6, -4, 1, 1, Y}, {-6, 4, 0, 0, W}, {6, 4, 0, 0, W},
           {-4, 4, 0, 0, B}, {-6, 2, 0, 0, B}, {6, 2, 0, 0, B}},
          boxStubs)},
    {"parallel mode: two bars, one flow in, two out", DrawParallelMode,
     {{-6, -1, 0, 0, B}, {6, -1, -1, 0, B}, {6, -1, 0, 0, W}, {-6, 1, 0, 0, B}, {6, 1, -1, 0, B},
      {-2, 0, 0, 0, Y}, {-6, -4, 0, 0, Y}, {6, 4, -1, -1, Y}, {6, 4, 0, 0, W},
      {0, -1, 0, -1, B}, {0, -8, 0, 1, B}, {0, -8, 0, 0, W},
      {-4, 1, 0, 1, B}, {-4, 8, 0, -1, B}, {-4, 8, 0, 0, W}, {4, 1, 0, 1, B}, {4, 8, 0, -1, B},
      {4, 8, 0, 0, W}, {0, 1, 0, 1, Y}}},
    {"flow line: across the cell, arrow at the right", DrawFlowLine,
     {{-6, 0, 0, 0, B}, {-6, 0, -1, 0, W}, {0, 0, 0, 0, B}, {6, 0, 0, 0, B}, {6, 0, 1, 0, W},
      {6, 0, -9, 3, B}, {6, 0, -10, 3, Y}, {6, 0, -9, -3, B}, {6, 0, -10, -3, Y}, {0, -2, 0, 0, Y},
      {-6, -4, 0, 0, Y}}},
    {"control transfer: a line through a hollow triangle", DrawControlTransfer,
     {{-6, 0, 0, 0, B}, {-2, 0, -2, 0, B}, {6, 0, -1, 0, B}, {6, 0, 0, 0, W}, {-2, -2, 0, 0, B},
      {2, 0, 0, 0, B}, {-2, 2, 0, 0, B}, {0, 0, 0, 0, W}, {-2, 0, 1, 0, W}, {0, -2, 0, -2, Y},
      {-2, -2, 0, -1, Y}}},
    {"communication link: a flash with an arrow", DrawCommunicationLink,
     {{-6, -2, 0, 0, B}, {1, -2, 0, 0, B}, {0, 0, 0, 0, B}, {-1, 2, 0, 0, B}, {6, 2, -1, 0, B},
      {6, 2, 0, 0, B}, {6, 2, -9, 3, B}, {6, 2, -10, 3, Y}, {-6, 0, 0, 0, Y}, {-6, 2, 0, 0, Y},
      {6, -2, -1, 0, Y}}},
    {"annotation: a bracket open to the right, a dashed lead on the left",
     bare<DrawAnnotation>,
     {{-2, -4, 0, 0, B}, {6, -4, -1, 0, B}, {6, -4, 0, 0, W}, {-2, 4, 0, -1, B}, {6, 4, -1, -1, B},
      {6, 4, 0, -1, W}, {-2, 0, 0, 0, B}, {6, 0, -1, 0, Y}, {2, 0, 0, 0, Y}, {-6, 0, 0, 0, B},
      {-6, -2, 0, 0, Y}}},
    {"ellipsis: three dots", DrawEllipsis,
     {{-2, 0, 0, 0, B}, {0, 0, 0, 0, B}, {2, 0, 0, 0, B}, {-1, 0, 0, 0, Y}, {1, 0, 0, 0, Y},
      {-6, 0, 0, 0, Y}, {0, -2, 0, 0, Y}}},
};

class NormSymbolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DiagramCanvas = &canvas;
        canvas.setChangeHandler([this](const QRect &area) { changes.push_back(area); });
    }
    void TearDown() override { DiagramCanvas = nullptr; }

    // A fresh white surface with the given grid.
    void freshCanvas(const Grid &grid)
    {
        canvas.Rectangle(0, 0, 480, 542);
        canvas.setBrushColor(clWhite);
        canvas.setPenColor(clBlack);
        changes.clear();
        GridScale = grid.scale;
        GridOriginX = grid.originX;
        GridOriginY = grid.originY;
    }

    Canvas canvas{QSize(480, 542)};
    std::vector<QRect> changes;
};

TEST_F(NormSymbolTest, OutlinesAtTwoScalesWithAndWithoutHighlight)
{
    for (const NormCase &symbol : cases) {
        for (const Grid &grid : grids) {
            for (const int highlight : {1, 0}) {
                SCOPED_TRACE(testing::Message() << symbol.name << ", u = " << grid.scale
                                                << (highlight ? ", highlighted" : ", plain"));
                freshCanvas(grid);
                symbol.draw(grid.col, grid.row, highlight);
                const CellCentre c = CellCentreOf(grid.col, grid.row);
                std::vector<Probe> probes;
                for (const UnitProbe &p : symbol.probes) {
                    const TColor expected = p.expected == Y && !highlight ? W : p.expected;
                    probes.push_back({c.x + p.hx * grid.scale / 2 + p.px, c.y + p.hy * grid.scale / 2 + p.py,
                                      expected});
                }
                expectProbes(canvas.image(), probes);
                EXPECT_EQ(canvas.brushColor(), clWhite) << "every symbol leaves the brush white";
                EXPECT_EQ(canvas.penColor(), clBlack);
            }
        }
    }
}

// Dashes and gaps follow the unit, never shorter than 3 and 2 pixels.
TEST_F(NormSymbolTest, DashedLineBreaksIntoDashes)
{
    struct Row {
        const char *name;
        Grid grid;
        std::vector<Probe> probes;
    };
    // u = 12: 6-pixel dashes, 3-pixel gaps, from x = 254 to 325 at y = 134;
    // the last dash ends at 322. u = 6: 3-pixel dashes, 2-pixel gaps, from
    // x = 102 to 137 at y = 124; the last dash is cut to one pixel.
    const std::vector<Row> rows = {
        {"u = 12", grids[0],
         {{254, 134, B}, {259, 134, B}, {260, 134, W}, {262, 134, W}, {263, 134, B}, {317, 134, B},
          {322, 134, B}, {323, 134, W}, {325, 134, W}, {253, 134, W}}},
        {"u = 6", grids[1],
         {{102, 124, B}, {104, 124, B}, {105, 124, W}, {106, 124, W}, {107, 124, B}, {135, 124, W},
          {136, 124, W}, {137, 124, B}, {138, 124, W}, {101, 124, W}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        freshCanvas(row.grid);
        DrawDashedLine(row.grid.col, row.grid.row, 0);
        expectProbes(canvas.image(), row.probes);
    }
}

// Closed symbols write their three lines u apart, as the box symbols do;
// those with a line or a cut on the left start theirs one unit further in.
TEST_F(NormSymbolTest, TextLines)
{
    struct Row {
        const char *name;
        std::function<void(const QString &, const QString &, const QString &)> draw;
        int left;  // x of the lines, from cx
    };
    const int u = grids[0].scale;
    const std::vector<Row> rows = {
        {"document", [](auto &a, auto &b, auto &c) { DrawDocument(2, 2, 1, a, b, c); }, -3 * u + 4},
        {"card", [](auto &a, auto &b, auto &c) { DrawCard(2, 2, 0, a, b, c); }, -2 * u + 4},
        {"internal storage", [](auto &a, auto &b, auto &c) { DrawInternalStorage(2, 2, 0, a, b, c); },
         -2 * u + 4},
        {"annotation: inside the bracket", [](auto &a, auto &b, auto &c) { DrawAnnotation(2, 2, 1, a, b, c); },
         -u + 4},
    };
    const QString lines[] = {QStringLiteral("čti"), QStringLiteral("soubor"), QStringLiteral("dat")};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        freshCanvas(grids[0]);
        row.draw(lines[0], lines[1], lines[2]);
        const CellCentre c = CellCentreOf(grids[0].col, grids[0].row);
        for (int k = 0; k < 3; ++k) {
            const QRect box = textBox(canvas, c.x + row.left, c.y + (k - 2) * u + 4, lines[k]);
            EXPECT_NE(std::find(changes.begin(), changes.end(), box), changes.end()) << "line " << k + 1;
        }
    }
    // The highlighted document's text boxes are yellow, written before the
    // brush turns white.
    freshCanvas(grids[0]);
    DrawDocument(2, 2, 1, QStringLiteral("MMMM"), none, none);
    const CellCentre c = CellCentreOf(2, 2);
    EXPECT_EQ(colourAt(canvas.image(), c.x - 3 * u + 5, c.y - 2 * u + 5), clYellow);
}

// An empty line draws nothing, as in the box symbols.
TEST_F(NormSymbolTest, EmptyLinesWriteNothing)
{
    freshCanvas(grids[0]);
    DrawDocument(2, 2, 1, none, none, none);
    EXPECT_EQ(changes.size(), 3u);  // the outline and the two stubs
}

}  // namespace
