// The line symbols: a flow line, control transfer, communication link and
// the dashed line, each run across its cell from cx - 3u to cx + 3u and
// pointing right where it has a direction.

#include "diagram/grid.h"
#include "diagram/norm_symbols.h"
#include "diagram/shape_outline.h"
#include "platform/canvas.h"

namespace {

// The barbs of the decision's side branch: 10 pixels back, 3 to each side.
constexpr int barbBack = 10;
constexpr int barbSpread = 3;

}  // namespace

void DrawFlowLine(int col, int row, int highlight)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    Canvas &canvas = *DiagramCanvas;
    DrawHighlightBand(c, highlight);
    canvas.MoveTo(c.x - 3 * u, c.y);
    canvas.LineTo(c.x + 3 * u, c.y);
    DrawArrowhead(c.x + 3 * u, c.y, -barbBack, barbSpread);
    canvas.setBrushColor(clWhite);
}

void DrawControlTransfer(int col, int row, int highlight)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    Canvas &canvas = *DiagramCanvas;
    DrawHighlightBand(c, highlight);
    canvas.MoveTo(c.x - 3 * u, c.y);
    canvas.LineTo(c.x + 3 * u, c.y);
    // An open triangle on the line, 2u long and 2u high, pointing right:
    // white inside whatever the band, so it reads as hollow.
    canvas.setBrushColor(clWhite);
    canvas.Polygon({{c.x - u, c.y - u}, {c.x + u, c.y}, {c.x - u, c.y + u}});
}

void DrawCommunicationLink(int col, int row, int highlight)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    DrawHighlightBand(c, highlight);
    // A flash: along cy - u, a slant down across the middle, on along cy + u.
    DrawPolyline({{c.x - 3 * u, c.y - u}, {c.x + u / 2, c.y - u}, {c.x - u / 2, c.y + u},
                  {c.x + 3 * u, c.y + u}});
    DrawArrowhead(c.x + 3 * u, c.y + u, -barbBack, barbSpread);
    DiagramCanvas->setBrushColor(clWhite);
}

void DrawDashedLine(int col, int row, int highlight)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    DrawHighlightBand(c, highlight);
    DrawDashedRun(c.x - 3 * u, c.x + 3 * u, c.y);
    DiagramCanvas->setBrushColor(clWhite);
}
