#pragma once

#include "algorithm/layout.h"

#include <QSize>

// The examples window's chart laid out for the panel it is shown in: its
// columns follow the panel's shape (a tall panel gets one long column, a
// wide one several), so that connectors stand only where the chart must
// turn a corner, and every text is measured with the canvas's font and
// kept inside its symbol, the symbol widened where it must be.

struct ChartPanel {
    QSize size;         // the panel, in the window's pixels; empty: not shown yet
    double zoom = 1.0;  // the window's zoom: canvas pixels shown per window pixel at most
    bool operator==(const ChartPanel &) const = default;
};

// The scale a chart of `chart` canvas pixels is shown at in `panel`: the
// zoom, or less when the chart would not fit the panel.
double ChartScaleIn(QSize chart, const ChartPanel &panel);

// The rows of a column that fit the panel's height at the zoom.
int RowsFittingPanel(const ChartPanel &panel);

// Lays out `chart` (-1 the main program) for `panel`: the rows per column
// that show the chart largest, up to the zoom, or fewer columns (fewer
// connectors) while they show it no smaller than 0.8 of that. With `previous`, the chart before an edit
// shown in the same panel, its rows per column stay while they show the
// chart no smaller than 0.9 of the best, and its column breaks are kept as
// LayOutExample keeps them: a symbol does not change columns at every
// keystroke. An empty panel gets DefaultRowsPerColumn. A chart of more
// symbols than the window draws (ChartBound) gets columns the panel's
// height at the zoom, without the search.
ExampleLayout LayOutForPanel(const ExampleProgram &program, const ChartPanel &panel, int chart = -1,
                             const ExampleLayout *previous = nullptr);
