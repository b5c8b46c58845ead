// Flow lines of laid-out programs: a decision's side branch with an indent
// and the line that carries the flow around a block.

#include "diagram/flow_lines.h"

#include "diagram/grid.h"
#include "platform/canvas.h"

#include <QString>

namespace {

constexpr int sidewaysRun = 24;  // pixels beyond the vertex, at every scale
constexpr int indentStep = 5;
constexpr int barbBack = 10;
constexpr int barbSpread = 3;

}  // namespace

void DrawSideBranch(int col, int row, int yesBelow, int branchLeft, int branchRows, int joinCol,
                    int edgeIndent)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    Canvas &canvas = *DiagramCanvas;
    const QString yes = QStringLiteral("ano"), no = QStringLiteral("ne");
    canvas.TextOut(c.x - 2 * u + 30, c.y + u + 11, yesBelow == 1 ? yes : no);
    const QString &sideLabel = yesBelow == 1 ? no : yes;

    const int jx = GridOriginX + 10 * u * (joinCol - 1);
    const int jy = c.y + 7 * u * branchRows - 3 * u;
    const int out = sidewaysRun + indentStep * edgeIndent;
    int runX = 0;
    if (branchLeft == 1) {
        canvas.TextOut(c.x - 6 * u + 15, c.y - 2 * u + 11, sideLabel);
        canvas.MoveTo(c.x - 3 * u, c.y);
        runX = c.x - 3 * u - out;
    } else {
        canvas.TextOut(c.x + 2 * u + 15, c.y - 2 * u + 10, sideLabel);
        canvas.MoveTo(c.x + 3 * u, c.y);
        runX = c.x + 3 * u + out;
    }
    canvas.LineTo(runX, c.y);
    canvas.LineTo(runX, jy);
    canvas.LineTo(jx, jy);
    const bool pointsLeft = branchLeft == 1 ? jx <= runX : !(runX <= jx);
    DrawArrowhead(jx, jy, pointsLeft ? barbBack : -barbBack, barbSpread);
}

void DrawFlowJoin(int col, int row, int joinRows, int edgeIndent)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    Canvas &canvas = *DiagramCanvas;
    const int runX = c.x - 3 * u - sidewaysRun - indentStep * edgeIndent;
    const int jy = c.y + 7 * u * joinRows - 3 * u;
    canvas.MoveTo(c.x, c.y - 3 * u);  // where the lower stub of the symbol above ends
    canvas.LineTo(c.x, c.y);
    canvas.LineTo(runX, c.y);
    canvas.LineTo(runX, jy);
    canvas.LineTo(c.x, jy);
    DrawArrowhead(c.x, jy, -barbBack, barbSpread);  // points right, into the line
}
