// The annotation and the ellipsis: symbols that explain or leave out part
// of a chart rather than take part in its flow.

#include "diagram/grid.h"
#include "diagram/norm_symbols.h"
#include "diagram/shape_outline.h"
#include "platform/canvas.h"

#include <algorithm>

void DrawAnnotation(int col, int row, int highlight,
                    const QString &line1, const QString &line2, const QString &line3)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    Canvas &canvas = *DiagramCanvas;
    ApplyHighlight(highlight);
    DrawHighlightBand(c, highlight);
    // The bracket's rows are those of a 4u-high rectangle's outline.
    const int left = c.x - u, top = c.y - 2 * u, bottom = c.y + 2 * u - 1;
    canvas.MoveTo(c.x + 3 * u - 1, top);
    canvas.LineTo(left, top);
    canvas.LineTo(left, bottom);
    canvas.LineTo(c.x + 3 * u, bottom);
    DrawDashedRun(c.x - 3 * u, left, c.y);
    WriteSymbolLines(left, c.y, 4, {4, 4, 4}, line1, line2, line3);
    canvas.setBrushColor(clWhite);
}

void DrawEllipsis(int col, int row, int highlight)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    Canvas &canvas = *DiagramCanvas;
    DrawHighlightBand(c, highlight);
    // Three black dots one unit apart, half a unit across (at least 2 pixels).
    const int radius = std::max(1, u / 4);
    canvas.setBrushColor(clBlack);
    for (const int x : {c.x - u, c.x, c.x + u})
        canvas.Ellipse(x - radius, c.y - radius, x + radius, c.y + radius);
    canvas.setBrushColor(clWhite);
}
