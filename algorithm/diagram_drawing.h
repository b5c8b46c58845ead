#pragma once

#include "algorithm/layout.h"

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <vector>

// Draws a laid-out example with the symbol routines of diagram/ on
// DiagramCanvas, the node `highlightNode` (-1: none) filled yellow. It sets
// the grid itself; the canvas must be at least DiagramSizeOf(layout).


QSize DiagramSizeOf(const ExampleLayout &layout);
// Where DrawExampleDiagram puts the centre of the grid cell (col, row).
QPoint ExampleCellCentre(int col, int row);
// Where a symbol stands on that canvas: its outline's bounding box.
QRect SymbolBoundsOf(const PlacedSymbol &symbol);
// The flow node whose symbol holds a point of the canvas, -1 for none.
int NodeAt(const ExampleLayout &layout, QPoint point);
// How wide a symbol's line is in the font DrawExampleDiagram writes it
// with, for LayOutExample to wrap and widen by.
ChartTextWidth ExampleChartTextWidth();
void DrawExampleDiagram(const ExampleLayout &layout, int highlightNode);

// What a run marks beside the symbols, by flow node: how many times each
// has run (a small number at its top right; empty: no numbers) and the
// stops (a black disc at its top left, a shape that needs no colour).
struct DiagramMarks {
    std::vector<int> counts;
    std::vector<bool> stops;
    bool operator==(const DiagramMarks &) const = default;
};
void DrawExampleDiagram(const ExampleLayout &layout, int highlightNode, const DiagramMarks &marks);

// Draws an example's chart on DiagramCanvas and, after a change, again only
// where it changed: a symbol that stands and looks as it did keeps its
// pixels, and the area of the symbols that changed (as they were and as
// they are) is painted white and drawn again with every symbol that
// reaches into it, clipped to it. The canvas ends as DrawExampleDiagram
// would leave it.
class ExampleChartPainter {
public:
    // Draws `layout`: whole, or only what changed when `sameCanvas` says
    // the canvas still holds what this painter drew last. The area drawn.
    // The canvas may have been resized since (Canvas::resize): what it
    // gained is drawn too.
    QRegion draw(const ExampleLayout &layout, int highlightNode, const DiagramMarks &marks, bool sameCanvas);
    // How many symbols draw() would draw again as they are now, not
    // counting those that reach into the area it paints again: all of them
    // when it has drawn nothing yet.
    size_t changedSymbols(const ExampleLayout &layout, int highlightNode, const DiagramMarks &marks) const;
    // The same drawing whole in parts, the same calls in the same order,
    // for a chart too large to draw in one turn of the event loop: begun
    // (the canvas made white), then `count` symbols a part until it says
    // the chart is whole, with the same layout and marks; nothing else may
    // draw on the canvas between. The painter then knows the canvas as draw()
    // would leave it.
    void beginWhole(const ExampleLayout &layout, int highlightNode, const DiagramMarks &marks);
    bool drawWholePart(const ExampleLayout &layout, const DiagramMarks &marks, int count);

private:
    // A symbol as drawn, with the canvas pixels its drawing and its marks' took.
    struct Drawn {
        PlacedSymbol symbol;
        int columnWiden = 0;
        bool highlighted = false;
        bool stop = false;
        int count = 0;
        QRect bounds, markBounds;
        bool looksLike(const Drawn &other) const;
    };
    std::vector<Drawn> described(const ExampleLayout &layout, int highlightNode, const DiagramMarks &marks) const;
    // Which symbols of `now` stand and look as one drawn before (its index,
    // -1 for none), and which of those drawn are found so.
    struct Kept {
        std::vector<int> now;
        std::vector<bool> before;
    };
    Kept keptOf(const std::vector<Drawn> &now) const;

    std::vector<Drawn> drawn_;
    QSize size_;
    std::vector<Drawn> pending_;  // of a drawing whole in parts
    size_t next_ = 0;
};
