// Process, predefined process, input/output and loop start: an outline,
// three text lines and the two flow stubs.

#include "diagram/grid.h"
#include "diagram/symbols.h"
#include "platform/canvas.h"

namespace {

// Text offsets from the symbol's left edge cx - 3u, per line.
constexpr std::array<int, 3> boxTextX = {4, 4, 4};
constexpr std::array<int, 3> slantedTextX = {11, 5, -1};  // follow the parallelogram's sides
constexpr std::array<int, 3> hexagonTextX = {11, 5, 11};
constexpr int boxTextY = 4;

// How every box symbol ends once its outline is drawn: the three texts, the
// white brush, the two flow stubs.
void finishBoxSymbol(const CellCentre &c, const std::array<int, 3> &textX,
                     const QString &line1, const QString &line2, const QString &line3)
{
    WriteSymbolLines(c.x - 3 * GridScale, c.y, boxTextY, textX, line1, line2, line3);
    DiagramCanvas->setBrushColor(clWhite);
    DrawFlowStubs(c);
}

}  // namespace

void DrawProcess(int col, int row, int highlight,
                 const QString &line1, const QString &line2, const QString &line3)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    ApplyHighlight(highlight);
    DiagramCanvas->Rectangle(c.x - 3 * u, c.y - 2 * u, c.x + 3 * u, c.y + 2 * u);
    finishBoxSymbol(c, boxTextX, line1, line2, line3);
}

void DrawPredefinedProcess(int col, int row, int highlight,
                           const QString &line1, const QString &line2, const QString &line3)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    ApplyHighlight(highlight);
    DiagramCanvas->Rectangle(c.x - 3 * u, c.y - 2 * u, c.x + 3 * u, c.y + 2 * u);
    // Inset left and right only (2 pixels in the lesson): the doubled
    // vertical sides.
    const int inset = PredefinedProcessInset;
    DiagramCanvas->Rectangle(c.x - 3 * u + inset, c.y - 2 * u, c.x + 3 * u - inset, c.y + 2 * u);
    finishBoxSymbol(c, boxTextX, line1, line2, line3);
}

void DrawInputOutput(int col, int row, int highlight,
                     const QString &line1, const QString &line2, const QString &line3)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    ApplyHighlight(highlight);
    // Bottom edge cx - 4u .. cx + 2u, top edge cx - 2u .. cx + 4u: the sides lean right.
    DiagramCanvas->Polygon({{c.x - 4 * u, c.y + 2 * u}, {c.x + 2 * u, c.y + 2 * u},
                            {c.x + 4 * u, c.y - 2 * u}, {c.x - 2 * u, c.y - 2 * u}});
    finishBoxSymbol(c, slantedTextX, line1, line2, line3);
}

void DrawLoopStart(int col, int row, int highlight, int /*edgeIndent*/, int /*edgeLeft*/,
                   int /*edgeRows*/, int /*targetCol*/,
                   const QString &line1, const QString &line2, const QString &line3)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    ApplyHighlight(highlight);
    // A flat hexagon with pointed left and right ends.
    DiagramCanvas->Polygon({{c.x - 3 * u, c.y}, {c.x - 2 * u, c.y + 2 * u}, {c.x + 2 * u, c.y + 2 * u},
                            {c.x + 3 * u, c.y}, {c.x + 2 * u, c.y - 2 * u}, {c.x - 2 * u, c.y - 2 * u}});
    finishBoxSymbol(c, hexagonTextX, line1, line2, line3);
}
