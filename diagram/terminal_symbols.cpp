// Start and end terminal: a bar with rounded ends, assembled from two
// circles, a covering rectangle drawn with a white pen and two black edges.

#include "diagram/grid.h"
#include "diagram/symbols.h"
#include "platform/canvas.h"

namespace {

void drawTerminalBar(const CellCentre &c, int highlight)
{
    Canvas &canvas = *DiagramCanvas;
    const int u = GridScale;
    ApplyHighlight(highlight);
    canvas.Ellipse(c.x - 3 * u, c.y - u, c.x - u, c.y + u);
    canvas.Ellipse(c.x + 3 * u, c.y - u, c.x + u, c.y + u);  // box given right to left
    // The white outline hides the circles' inner halves; on a yellow fill it
    // stays visible as two thin seams.
    canvas.setPenColor(clWhite);
    canvas.Rectangle(c.x - 2 * u, c.y - u, c.x + 2 * u, c.y + u);
    canvas.setPenColor(clBlack);
    canvas.MoveTo(c.x - 2 * u, c.y - u);
    canvas.LineTo(c.x + 2 * u, c.y - u);
    // On the last row the rectangle covered, one above cy + u.
    canvas.MoveTo(c.x - 2 * u, c.y + u - 1);
    canvas.LineTo(c.x + 2 * u, c.y + u - 1);
}

}  // namespace

void DrawTerminalStart(int col, int row, int highlight, const QString &text)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    Canvas &canvas = *DiagramCanvas;
    drawTerminalBar(c, highlight);
    canvas.TextOut(c.x - 3 * u + 5, c.y - u + 4, text);
    canvas.setBrushColor(clWhite);
    canvas.MoveTo(c.x, c.y + u);
    canvas.LineTo(c.x, c.y + 4 * u);
}

void DrawTerminalEnd(int col, int row, int highlight, const QString &text)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    Canvas &canvas = *DiagramCanvas;
    drawTerminalBar(c, highlight);
    canvas.TextOut(c.x - 3 * u + 5, c.y - u + 4, QStringLiteral("     ") + text);
    canvas.setBrushColor(clWhite);
    canvas.MoveTo(c.x, c.y - u);
    canvas.LineTo(c.x, c.y - 4 * u);
}
