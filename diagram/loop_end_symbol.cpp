// Loop end: the loop-start hexagon plus the back edge to the loop start.

#include "diagram/grid.h"
#include "diagram/symbols.h"
#include "platform/canvas.h"

namespace {

constexpr int sidewaysRun = 24;
constexpr int barbBack = 7;
constexpr int barbSpread = 2;

}  // namespace

void DrawLoopEnd(int col, int row, int highlight, int edgeIndent, int edgeLeft, int edgeRows,
                 int targetCol, const QString &line1, const QString &line2, const QString &line3)
{
    DrawLoopStart(col, row, highlight, 0, 0, 0, 0, line1, line2, line3);

    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    Canvas &canvas = *DiagramCanvas;
    const int d = 5 * edgeIndent;
    const int ty = c.y + 7 * u * edgeRows;                // the loop start's centre height
    const int tx = GridOriginX + 10 * u * (targetCol - 1);  // and its centre line
    // Which vertex of the loop start the edge enters is decided by comparing
    // the loop start's left vertex with the run's x without the indent, on
    // both sides alike.
    bool intoLeftVertex = false;
    if (edgeLeft == 1) {
        canvas.MoveTo(c.x - 3 * u, c.y);
        canvas.LineTo(c.x - 3 * u - d - sidewaysRun, c.y);
        canvas.LineTo(c.x - 3 * u - d - sidewaysRun, ty);
        intoLeftVertex = !(tx - 3 * u <= c.x - 3 * u - sidewaysRun);
    } else {
        canvas.MoveTo(c.x + 3 * u, c.y);
        canvas.LineTo(c.x + 3 * u + d + sidewaysRun, c.y);
        canvas.LineTo(c.x + 3 * u + d + sidewaysRun, ty);
        intoLeftVertex = c.x + 3 * u + sidewaysRun <= tx - 3 * u;
    }
    if (intoLeftVertex) {
        canvas.LineTo(tx - 3 * u, ty);
        DrawArrowhead(tx - 3 * u, ty, -barbBack, barbSpread);  // points right
    } else {
        canvas.LineTo(tx + 3 * u, ty);
        DrawArrowhead(tx + 3 * u, ty, barbBack, barbSpread);  // points left
    }
}
