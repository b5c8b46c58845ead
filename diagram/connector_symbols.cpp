// Numbered connectors: the flow leaves one column into an "in" connector and
// resumes below the "out" connector with the same number.

#include "diagram/grid.h"
#include "diagram/symbols.h"
#include "platform/canvas.h"

namespace {

// stubDirection: -1 up (the flow arrives from above), +1 down.
void drawConnector(int col, int row, int highlight, int number, int stubDirection)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    Canvas &canvas = *DiagramCanvas;
    ApplyHighlight(highlight);
    canvas.Ellipse(c.x - u, c.y - u, c.x + u, c.y + u);
    canvas.MoveTo(c.x, c.y + stubDirection * u);
    canvas.LineTo(c.x, c.y + stubDirection * 4 * u);
    // Written before the brush is reset: the label's box takes the circle's fill.
    canvas.TextOut(c.x - 3, c.y - u + 4, QString::number(number));
    canvas.setBrushColor(clWhite);
}

}  // namespace

void DrawConnectorIn(int col, int row, int highlight, int number)
{
    drawConnector(col, row, highlight, number, -1);
}

void DrawConnectorOut(int col, int row, int highlight, int number)
{
    drawConnector(col, row, highlight, number, +1);
}
