#include "diagram/grid.h"

#include "platform/canvas.h"

int GridScale = 0;
int PredefinedProcessInset = 2;
int GridOriginX = 0;
int GridOriginY = 0;
Canvas *DiagramCanvas = nullptr;

CellCentre CellCentreOf(int col, int row)
{
    return {GridOriginX + 10 * GridScale * (col - 1), GridOriginY + 7 * GridScale * (row - 1)};
}

void ApplyHighlight(int highlight)
{
    if (highlight > 0)
        DiagramCanvas->setBrushColor(clYellow);
}

void WriteSymbolLines(int left, int cy, int dy, const std::array<int, 3> &dx,
                      const QString &line1, const QString &line2, const QString &line3)
{
    const int u = GridScale;
    DiagramCanvas->TextOut(left + dx[0], cy - 2 * u + dy, line1);
    DiagramCanvas->TextOut(left + dx[1], cy - u + dy, line2);
    DiagramCanvas->TextOut(left + dx[2], cy + dy, line3);
}

void DrawFlowStubs(const CellCentre &centre)
{
    const int u = GridScale;
    Canvas &canvas = *DiagramCanvas;
    canvas.MoveTo(centre.x, centre.y - 2 * u);
    canvas.LineTo(centre.x, centre.y - 4 * u);
    canvas.MoveTo(centre.x, centre.y + 2 * u);
    canvas.LineTo(centre.x, centre.y + 4 * u);
}

void DrawArrowhead(int x, int y, int back, int spread)
{
    Canvas &canvas = *DiagramCanvas;
    canvas.LineTo(x + back, y + spread);
    canvas.MoveTo(x, y);
    canvas.LineTo(x + back, y - spread);
}
