#pragma once

#include <QString>

// The flowchart symbols. Each draws on DiagramCanvas at a cell of the grid
// (diagram/grid.h): highlight > 0 fills it yellow; every routine leaves the
// brush white; the terminals leave the pen black.

// Box symbols
void DrawProcess(int col, int row, int highlight,
                 const QString &line1, const QString &line2, const QString &line3);
void DrawPredefinedProcess(int col, int row, int highlight,
                           const QString &line1, const QString &line2, const QString &line3);
void DrawInputOutput(int col, int row, int highlight,
                     const QString &line1, const QString &line2, const QString &line3);
// The four edge parameters are those of DrawLoopEnd; the loop start has no
// back edge and ignores them.
void DrawLoopStart(int col, int row, int highlight, int edgeIndent, int edgeLeft, int edgeRows,
                   int targetCol, const QString &line1, const QString &line2, const QString &line3);

// Terminals: the start has its stub below, the end above. The end terminal
// puts five blanks in front of its text.
void DrawTerminalStart(int col, int row, int highlight, const QString &text);
void DrawTerminalEnd(int col, int row, int highlight, const QString &text);

// Connectors: the flow enters an "in" connector from above and leaves an
// "out" connector below.
void DrawConnectorIn(int col, int row, int highlight, int number);
void DrawConnectorOut(int col, int row, int highlight, int number);

// Decision: a diamond whose bottom exit continues the column; with
// withBranch = 1 a side branch from the left (branchLeft = 1) or right vertex
// rejoins the flow line of column joinCol just above the row branchRows rows
// away. yesBelow = 1 labels the bottom exit "ano", otherwise "ne".
void DrawDecision(int col, int row, int highlight, int yesBelow, int branchLeft, int branchRows,
                  int joinCol, int withBranch,
                  const QString &line1, const QString &line2, const QString &line3);

// Loop end: the loop-start hexagon plus a back edge from its left
// (edgeLeft = 1) or right vertex to the loop start edgeRows rows away in
// column targetCol, its vertical run pushed out by 5 * edgeIndent pixels.
void DrawLoopEnd(int col, int row, int highlight, int edgeIndent, int edgeLeft, int edgeRows,
                 int targetCol, const QString &line1, const QString &line2, const QString &line3);
