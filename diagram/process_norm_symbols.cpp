// The norm's process symbols beside the lesson's process, predefined process
// and decision: manual operation, preparation, parallel mode and the two
// loop limits.

#include "diagram/grid.h"
#include "diagram/norm_symbols.h"
#include "diagram/shape_outline.h"
#include "platform/canvas.h"

void DrawManualOperation(int col, int row, int highlight,
                         const QString &line1, const QString &line2, const QString &line3)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    ApplyHighlight(highlight);
    // Wide side on top, narrowing by one unit each side towards the bottom.
    DiagramCanvas->Polygon({{c.x - 3 * u, c.y - 2 * u}, {c.x + 3 * u, c.y - 2 * u},
                            {c.x + 2 * u, c.y + 2 * u}, {c.x - 2 * u, c.y + 2 * u}});
    FinishClosedSymbol(c, c.y - 2 * u, c.y + 2 * u, 0, line1, line2, line3);
}

void DrawPreparation(int col, int row, int highlight,
                     const QString &line1, const QString &line2, const QString &line3)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    ApplyHighlight(highlight);
    DiagramCanvas->Polygon({{c.x - 3 * u, c.y}, {c.x - 2 * u, c.y + 2 * u}, {c.x + 2 * u, c.y + 2 * u},
                            {c.x + 3 * u, c.y}, {c.x + 2 * u, c.y - 2 * u}, {c.x - 2 * u, c.y - 2 * u}});
    FinishClosedSymbol(c, c.y - 2 * u, c.y + 2 * u, u, line1, line2, line3);
}

void DrawParallelMode(int col, int row, int highlight)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    Canvas &canvas = *DiagramCanvas;
    DrawHighlightBand(c, highlight);
    // Two bars one unit apart across the envelope.
    for (const int y : {c.y - u / 2, c.y + u / 2}) {
        canvas.MoveTo(c.x - 3 * u, y);
        canvas.LineTo(c.x + 3 * u, y);
    }
    canvas.MoveTo(c.x, c.y - u / 2);
    canvas.LineTo(c.x, c.y - 4 * u);
    for (const int x : {c.x - 2 * u, c.x + 2 * u}) {
        canvas.MoveTo(x, c.y + u / 2);
        canvas.LineTo(x, c.y + 4 * u);
    }
    canvas.setBrushColor(clWhite);
}

void DrawLoopLimitStart(int col, int row, int highlight,
                        const QString &line1, const QString &line2, const QString &line3)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    ApplyHighlight(highlight);
    DiagramCanvas->Polygon({{c.x - 3 * u, c.y - u}, {c.x - 2 * u, c.y - 2 * u},
                            {c.x + 2 * u, c.y - 2 * u}, {c.x + 3 * u, c.y - u},
                            {c.x + 3 * u, c.y + 2 * u}, {c.x - 3 * u, c.y + 2 * u}});
    FinishClosedSymbol(c, c.y - 2 * u, c.y + 2 * u, 0, line1, line2, line3);
}

void DrawLoopLimitEnd(int col, int row, int highlight,
                      const QString &line1, const QString &line2, const QString &line3)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    ApplyHighlight(highlight);
    DiagramCanvas->Polygon({{c.x - 3 * u, c.y - 2 * u}, {c.x + 3 * u, c.y - 2 * u},
                            {c.x + 3 * u, c.y + u}, {c.x + 2 * u, c.y + 2 * u},
                            {c.x - 2 * u, c.y + 2 * u}, {c.x - 3 * u, c.y + u}});
    FinishClosedSymbol(c, c.y - 2 * u, c.y + 2 * u, 0, line1, line2, line3);
}
