#pragma once

#include <QString>

#include <array>

class Canvas;

// The grid on which symbols are placed. Callers set these before drawing;
// the symbol routines read them at the moment they draw.
extern int GridScale;    // u: pixels in one grid unit
extern int GridOriginX;  // x of the centre of column 1
extern int GridOriginY;  // y of the centre of row 1

// How far the predefined process's doubled sides stand inside its outline,
// in pixels: the lesson's 2 at every scale. A handout that prints the
// symbol small sets more while it draws, so that the lines print apart.
extern int PredefinedProcessInset;

// The canvas the symbol routines draw on: the image panel's, or a bare one
// in tests.
extern Canvas *DiagramCanvas;

struct CellCentre {
    int x;
    int y;
};

// A cell is 10 units wide and 7 units high; col and row count from 1.
CellCentre CellCentreOf(int col, int row);

// Drawing conventions every symbol shares.

// A highlighted symbol is filled yellow; otherwise the brush stays as it is.
void ApplyHighlight(int highlight);

// The three text lines of a symbol, u pixels apart: line k (0, 1, 2) at
// (left + dx[k], cy + (k - 2)u + dy). The offsets are plain pixels.
void WriteSymbolLines(int left, int cy, int dy, const std::array<int, 3> &dx,
                      const QString &line1, const QString &line2, const QString &line3);

// The flow stubs of a 4u-high symbol: from its top and bottom edge 2u out.
void DrawFlowStubs(const CellCentre &centre);

// Barbs of an arrowhead whose tip (x, y) the pen has just reached: they end
// `back` pixels along the line (negative: to the left) and `spread` pixels
// to either side of it.
void DrawArrowhead(int x, int y, int back, int spread);
