#include "handout/chart_pages.h"

#include "examples/diagram_drawing.h"

#include <algorithm>
#include <cmath>

namespace {

// DiagramSizeOf(layout) in pixels is a fixed part plus a step a row (or a
// column); these are its parts.
int fixedHeight()
{
    ExampleLayout one;
    return DiagramSizeOf(one).height();
}
int rowStep()
{
    ExampleLayout two;
    two.rows = 2;
    return DiagramSizeOf(two).height() - fixedHeight();
}
int fixedWidth(int maxIndent)
{
    ExampleLayout one;
    one.maxIndent = maxIndent;
    return DiagramSizeOf(one).width();
}
int columnStep()
{
    ExampleLayout two;
    two.columns = 2;
    return DiagramSizeOf(two).width() - fixedWidth(0);
}

}  // namespace

int ChartRowsIn(double heightMm, double mmPerPixel, double lineWidthMm)
{
    const double pixels = (heightMm - lineWidthMm) / mmPerPixel;
    return std::max(1, 1 + int(std::floor((pixels - fixedHeight()) / rowStep())));
}

int ChartColumnsIn(double widthMm, double mmPerPixel, double lineWidthMm, int maxIndent)
{
    const double pixels = (widthMm - lineWidthMm) / mmPerPixel;
    return std::max(1, 1 + int(std::floor((pixels - fixedWidth(maxIndent)) / columnStep())));
}

std::vector<ExampleLayout> ChartPages(const ExampleProgram &program, QSizeF areaMm, double mmPerPixel,
                                      double lineWidthMm, const ChartTextWidth &textWidth)
{
    // A column needs its symbol, the connector below it and one more row.
    const int rows = std::max(3, ChartRowsIn(areaMm.height(), mmPerPixel, lineWidthMm));
    const ExampleLayout layout = LayOutExample(program, rows, textWidth);
    return SplitIntoPages(layout, ChartColumnsIn(areaMm.width(), mmPerPixel, lineWidthMm, layout.maxIndent));
}
