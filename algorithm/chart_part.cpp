/*
 * Picks the part of a chart to draw within a symbol count and a canvas-pixel bound. The whole
 * chart is kept if it fits both; otherwise whole columns are taken from the left while both still
 * hold; if not even the first fits, that column's top rows are taken. The kept symbols are then
 * copied into `part` with `symbolOfNode` renumbered.
 */
#include "algorithm/chart_part.h"

#include "algorithm/diagram_drawing.h"

#include <algorithm>
#include <vector>

namespace {

int columnOf(const PlacedSymbol &symbol)
{
    // Two grid columns make one chart column: col 1 and 2 give 0, col 3 and 4 give 1.
    return (symbol.col - 1) / 2;
}

}  // namespace

int DrawnPartOf(const ExampleLayout &chart, ExampleLayout &part, const ChartBound &bound)
{
    // The canvas of the first `columns` columns, `rows` rows high.
    ExampleLayout frame;
    frame.maxIndent = chart.maxIndent;
    frame.columnWiden = chart.columnWiden;
    const auto pixels = [&](int columns, int rows) {
        frame.columns = columns;
        frame.rows = rows;
        const QSize size = DiagramSizeOf(frame);
        // Multiplied as qint64 so a large canvas's area cannot overflow int.
        return qint64(size.width()) * size.height();
    };
    if (int(chart.symbols.size()) <= bound.symbols && pixels(chart.columns, chart.rows) <= bound.pixels)
        return 0;

    std::vector<int> perColumn(size_t(std::max(chart.columns, 1)), 0);
    for (const PlacedSymbol &symbol : chart.symbols)
        ++perColumn[size_t(std::clamp(columnOf(symbol), 0, int(perColumn.size()) - 1))];
    int columns = 0;
    int symbols = 0;
    // Stops at the first column that breaks a bound; later, smaller columns are not tried.
    while (columns < chart.columns && symbols + perColumn[size_t(columns)] <= bound.symbols
           && pixels(columns + 1, chart.rows) <= bound.pixels)
        symbols += perColumn[size_t(columns++)];
    int rows = chart.rows;
    if (columns == 0) {
        // The first column alone is too large: its top rows, as many as keep
        // within the bound (the start's row at least).
        std::vector<int> perRow(size_t(chart.rows) + 1, 0);
        for (const PlacedSymbol &symbol : chart.symbols)
            if (columnOf(symbol) == 0)
                ++perRow[size_t(std::clamp(symbol.row, 0, chart.rows))];
        columns = 1;
        rows = 1;
        // Row 1 is kept even when it alone exceeds the bound; row 0 holds any clamped lower rows.
        symbols = perRow[0] + perRow[1];
        while (rows < chart.rows && symbols + perRow[size_t(rows) + 1] <= bound.symbols
               && pixels(1, rows + 1) <= bound.pixels)
            symbols += perRow[size_t(++rows)];
    }

    part = chart;
    part.symbols.clear();
    part.symbols.reserve(size_t(symbols));
    // Indices now point into `part.symbols`; nodes left out stay -1.
    part.symbolOfNode.assign(chart.symbolOfNode.size(), -1);
    for (const PlacedSymbol &symbol : chart.symbols) {
        if (columnOf(symbol) >= columns || symbol.row > rows)
            continue;
        if (symbol.node >= 0)
            part.symbolOfNode[size_t(symbol.node)] = int(part.symbols.size());
        part.symbols.push_back(symbol);
    }
    part.columns = columns;
    part.rows = rows;
    return int(chart.symbols.size() - part.symbols.size());
}
