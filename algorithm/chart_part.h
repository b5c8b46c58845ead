#pragma once

#include "algorithm/layout.h"

#include <QtGlobal>

// The part of a chart the examples window draws. The chart of a 64 KiB
// example has some 5 000 symbols on a canvas of a hundred megapixels:
// drawn whole it takes longer than a pupil waits for a keystroke and
// hundreds of MB. Drawn are its first symbols, down each column and on to
// the next: whole columns while they keep within both numbers below, or,
// when even the first column does not, that column's top rows.
struct ChartBound {
    // A chart of a few hundred lines is drawn whole: the 200-line example's
    // has 190 to 260 symbols on 3.7 to 5.8 megapixels, for the window's
    // panel or in columns of 8 rows.
    int symbols = 400;
    qint64 pixels = 8'000'000;  // canvas pixels: 32 MB at 4 bytes a pixel
};

// The part of `chart` drawn within `bound`, into `part`: its symbols and
// columns, its rows when the first column is cut. Returns how many symbols
// are left out; 0 when the chart is drawn whole, `part` then untouched.
int DrawnPartOf(const ExampleLayout &chart, ExampleLayout &part, const ChartBound &bound = {});
