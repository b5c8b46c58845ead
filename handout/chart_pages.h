#pragma once

#include "examples/layout.h"

#include <QSizeF>

#include <vector>

// A worked example's flowchart on as many pages as keep it legible: its
// columns as tall as a page holds at the scale given, as many side by side
// as fit, and the connector pair that joins two columns joining the pages.
// Both the print and the tactile handout cut their charts with it.

// How many rows a column of the chart has, and how many columns stand side
// by side, in an area of `areaMm` at `mmPerPixel` (mm a canvas pixel),
// lines `lineWidthMm` wide; at least one of each.
int ChartRowsIn(double heightMm, double mmPerPixel, double lineWidthMm);
int ChartColumnsIn(double widthMm, double mmPerPixel, double lineWidthMm, int maxIndent);

// The chart of `program` laid out for pages of `areaMm` at `mmPerPixel` and
// cut into them; `textWidth` as LayOutExample takes it.
std::vector<ExampleLayout> ChartPages(const ExampleProgram &program, QSizeF areaMm, double mmPerPixel,
                                      double lineWidthMm, const ChartTextWidth &textWidth = {});
