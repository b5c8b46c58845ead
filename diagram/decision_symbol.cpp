// Decision: a diamond, its yes/no labels and the side branch that rejoins a
// column's flow line with an arrowhead.

#include "diagram/grid.h"
#include "diagram/symbols.h"
#include "platform/canvas.h"

namespace {

constexpr std::array<int, 3> diamondTextX = {33, 12, 33};
constexpr int diamondTextY = 5;
constexpr int sidewaysRun = 24;  // pixels beyond the vertex, at every scale
constexpr int barbBack = 10;
constexpr int barbSpread = 3;

}  // namespace

void DrawDecision(int col, int row, int highlight, int yesBelow, int branchLeft, int branchRows,
                  int joinCol, int withBranch,
                  const QString &line1, const QString &line2, const QString &line3)
{
    const CellCentre c = CellCentreOf(col, row);
    const int u = GridScale;
    Canvas &canvas = *DiagramCanvas;
    ApplyHighlight(highlight);
    canvas.Polygon({{c.x - 3 * u, c.y}, {c.x, c.y + 2 * u}, {c.x + 3 * u, c.y}, {c.x, c.y - 2 * u}});
    WriteSymbolLines(c.x - 3 * u, c.y, diamondTextY, diamondTextX, line1, line2, line3);
    canvas.setBrushColor(clWhite);
    DrawFlowStubs(c);
    if (withBranch != 1)
        return;

    const QString yes = QStringLiteral("ano"), no = QStringLiteral("ne");
    canvas.TextOut(c.x - 2 * u + 30, c.y + u + 11, yesBelow == 1 ? yes : no);
    const QString &sideLabel = yesBelow == 1 ? no : yes;

    // The join point: on the flow line of the join column, 3u above the
    // centre of the row the branch rejoins.
    const int jx = GridOriginX + 10 * u * (joinCol - 1);
    const int jy = c.y + 7 * u * branchRows - 3 * u;
    int runX = 0;
    if (branchLeft == 1) {
        canvas.TextOut(c.x - 6 * u + 15, c.y - 2 * u + 11, sideLabel);
        canvas.MoveTo(c.x - 3 * u, c.y);
        runX = c.x - 3 * u - sidewaysRun;
    } else {
        canvas.TextOut(c.x + 2 * u + 15, c.y - 2 * u + 10, sideLabel);
        canvas.MoveTo(c.x + 3 * u, c.y);
        runX = c.x + 3 * u + sidewaysRun;
    }
    canvas.LineTo(runX, c.y);
    canvas.LineTo(runX, jy);
    canvas.LineTo(jx, jy);
    // The arrow points left when the join lies at or left of the run, seen
    // from the side the branch left; a tie points left on the left side and
    // right on the right side.
    const bool pointsLeft = branchLeft == 1 ? jx <= runX : !(runX <= jx);
    DrawArrowhead(jx, jy, pointsLeft ? barbBack : -barbBack, barbSpread);
}
