#pragma once

#include "algorithm/layout.h"

#include <QPoint>
#include <QRect>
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
// The same drawing in parts, the same calls in the same order:
// StartExampleDiagram paints the canvas white; DrawExampleDiagramPart draws
// symbols first .. first + count - 1 of the layout, and after the last the
// marks, and returns the symbol the next part begins with (the layout's
// size when the chart is whole). Between parts nothing else may draw on
// the canvas; the grid is set by each.
void StartExampleDiagram();
int DrawExampleDiagramPart(const ExampleLayout &layout, int highlightNode, const DiagramMarks &marks, int first,
                           int count);
