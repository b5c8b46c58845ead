#pragma once

// A worked example's flowchart drawn for touch: from its layout, in mm,
// with measures of its own (the lesson's symbol routines draw for the eye).
// Every symbol carries a braille code inside, 3.2 mm clear of its outline;
// each decision names its exits "ano" and "ne" in the same places; arrows
// are open and stop short of what they point at; no line ends in the open.
// Columns stand side by side as many as a page is wide, and a column taller
// than a page is cut between rows, every line the cut crosses ending and
// starting again in a numbered connector.

#include "algorithm/layout.h"
#include "handout/braille.h"
#include "handout/page_geometry.h"
#include "handout/tactile_symbols.h"

#include <QPointF>
#include <QPolygonF>
#include <QSizeF>

#include <optional>
#include <set>
#include <utility>
#include <vector>

class QPainter;
struct PageUnits;

namespace tactile_chart {

// How far the lines around blocks run from the column's flow line, in mm:
// on the right a decision's side branch and a loop's back edge, on the left
// the line that carries the flow past a block.
inline constexpr double RightRunMm = 45;
inline constexpr double LeftRunMm = 30;

// What a chart's codes and connector numbers ask of it: symbols wider by
// `widen` on each side, connectors of `connectorRadius`, so that the
// widest code or number keeps the tactile gap to its outline.
struct Measures {
    double widen = 0;
    double connectorRadius = 10;
    // Nested lines apart by a connector's width and the gap, so a cut
    // can end each in a connector.
    double indentStep() const { return 2 * connectorRadius + TactileDetailGap + TactileLineWidth; }
    double rightRun() const { return RightRunMm + widen; }
    double leftRun() const { return LeftRunMm + widen; }
};

// The flowchart laid out for touch: lines and braille, in mm, every flowchart
// column k with its flow line at x = k * pitch and row r's centre at
// y = (r - 1) times the row pitch, 39 mm.
struct Chart {
    // `row` ties a symbol's outline and code to its row; flow lines have
    // none (0) and are cut where the page is.
    struct Line {
        QPolygonF points;
        int column;
        int row = 0;
    };
    struct Label {
        std::vector<BrailleCell> cells;
        QPointF at;  // top-left corner
        int column;
        int row = 0;
    };
    std::vector<Line> lines;
    std::vector<Label> labels;
    Measures measures;
    double pitch = 0;   // from one column's flow line to the next
    double left = 0;    // how far the lines reach left of a flow line
    double right = 0;   // and right of it
    double top = 0;     // above the first row's centre
    double bottom = 0;  // below the last row's centre
    int columns = 1;
    std::set<std::pair<int, int>> joined;  // (column, row) a line from the side joins above
    int lastConnector = 0;                 // the highest connector number
};


// Where a page cuts a tall column: the line at `x` ends in (or starts
// from) a connector numbered `number`.
struct Cut {
    double x;
    int number;
};

// What one page of the chart shows: columns [first, first + count) whole,
// or rows [fromRow, toRow] of column `first`, cut above or below with a
// connector on every line the cut crosses. Lengths in the chart's mm.
struct ChartPage {
    int first = 0;
    int count = 1;
    int fromRow = 1, toRow = 1 << 20;
    std::vector<Cut> cutsAbove, cutsBelow;
    double top = 0;  // the chart's y at the top of the page
    double scale = 1;
};

// How many rows a column holds in `height` mm.
int RowsIn(double height);

// The chart of `layout`, `codes[i]` inside symbol i (none when empty), and
// its pages of `area` mm; nothing when a number cannot be put into braille.
struct PagedChart {
    Chart chart;
    std::vector<ChartPage> pages;
};
std::optional<PagedChart> LayOutTactileChart(const ExampleLayout &layout,
                                             const std::vector<std::vector<BrailleCell>> &codes, QSizeF area);

// Paints `page` of `chart` with its top `pageTop` mm below the top margin;
// false when a connector's number cannot be put into braille.
bool PaintChartPage(QPainter &painter, const PageUnits &units, const Chart &chart, const ChartPage &page,
                    double pageTop);

}  // namespace tactile_chart
