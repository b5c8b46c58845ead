#pragma once

// Flow lines that a laid-out program needs beyond the symbols' own: they
// draw on DiagramCanvas at cells of the grid (diagram/grid.h) with the pen
// and the arrowheads of the decision's side branch (barbs 10 pixels back
// and 3 to either side).

// The side branch of a decision drawn by DrawDecision(..., withBranch 0):
// its two labels and the route from its left (branchLeft = 1) or right
// vertex to the flow line of joinCol, 3u above the row branchRows rows
// away. Its vertical run lies 24 + 5 * edgeIndent pixels beyond the vertex,
// so that the branches of nested decisions run side by side; with
// edgeIndent 0 it draws what DrawDecision's own branch does.
void DrawSideBranch(int col, int row, int yesBelow, int branchLeft, int branchRows, int joinCol,
                    int edgeIndent);

// A flow line through an empty cell: down from the symbol above to the
// cell's centre, out to the left, and on to the column's flow line 3u above
// the centre of the row joinRows rows away (negative: above), which it
// enters with an arrowhead pointing right. It carries the flow around a
// block: past an "else" branch, or back to a loop's condition. Its vertical
// run lies 3u + 24 + 5 * edgeIndent pixels left of the column's line.
void DrawFlowJoin(int col, int row, int joinRows, int edgeIndent);
