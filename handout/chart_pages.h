#pragma once

#include "algorithm/layout.h"
#include "platform/canvas.h"
#include "platform/fonts.h"

#include <QPointF>
#include <QRect>
#include <QSizeF>

#include <vector>

// A worked example's flowchart on as many pages as keep it legible: its
// columns as tall as a page holds at the scale given, as many side by side
// as fit, and the connector pair that joins two columns joining the pages.
// A column that a block makes taller than a page is cut between two rows,
// and every line the cut crosses ends above it in a numbered connector and
// starts again below it from the same number. The print handouts cut their
// charts with it; the tactile one, drawn for touch to measures of its own,
// cuts its chart the same way in handout/tactile_chart.cpp.

// A connector drawn where a cut crosses a line, in the page's canvas pixels.
struct CutConnector {
    QPoint centre;
    int number;
};

struct ChartPage {
    ExampleLayout layout;  // the columns (or the piece of one) it shows, numbered from its first
    // Where the page's drawing lies on its canvas (canvas pixels): all of
    // it, or a piece of a tall column between its cuts.
    QRect shown;
    std::vector<CutConnector> connectors;
};

// How many rows a column of the chart has, and how many columns stand side
// by side, in an area of `heightMm` or `widthMm` at `mmPerPixel` (mm a
// canvas pixel), lines `lineWidthMm` wide; at least one of each.
int ChartRowsIn(double heightMm, double mmPerPixel, double lineWidthMm);
int ChartColumnsIn(double widthMm, double mmPerPixel, double lineWidthMm, int maxIndent);

// The chart of `program` laid out for pages of `areaMm` at `mmPerPixel` and
// cut into them; `textWidth` and `chart` (the main program or a
// subprogram) as LayOutExample takes them.
std::vector<ChartPage> ChartPages(const ExampleProgram &program, QSizeF areaMm, double mmPerPixel,
                                  double lineWidthMm, const ChartTextWidth &textWidth = {}, int chart = -1);

// A page of the chart drawn once on a canvas of its own, its texts in a
// font of `textPixels`, and where its symbols' centres are, in pixels from
// the top-left corner of what the page shows.
struct DrawnDiagram {
    explicit DrawnDiagram(const ChartPage &page, int textPixels = PointsToPixels(8));
    QSize size() const { return shown.size(); }
    // Whether symbol `i`'s centre is on this page (a tall column's piece
    // draws the symbols around it too).
    bool shows(size_t i) const;

    ExampleLayout layout;
    Canvas canvas;
    QRect shown;
    std::vector<QPointF> centres;  // by symbol
};
