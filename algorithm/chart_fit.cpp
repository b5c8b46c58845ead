#include "algorithm/chart_fit.h"

#include "algorithm/chart_part.h"
#include "algorithm/diagram_drawing.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

namespace {

// How close to the best scale the rows of the chart before an edit must
// show it to be kept.
constexpr double keptScale = 0.9;
constexpr double fewerColumns = 0.8;
constexpr int fewestRows = 3;  // the start, one statement, the end or a connector

// The canvas font's widths, each text measured once however many layouts
// are tried.
ChartTextWidth cachedWidth()
{
    auto cache = std::make_shared<QHash<QString, double>>();
    return [cache, width = ExampleChartTextWidth()](const QString &text) {
        const auto found = cache->constFind(text);
        if (found != cache->constEnd())
            return *found;
        const double w = width(text);
        cache->insert(text, w);
        return w;
    };
}

}  // namespace

double ChartScaleIn(QSize chart, const ChartPanel &panel)
{
    if (chart.isEmpty() || panel.size.isEmpty())
        return panel.zoom;
    return std::min({panel.zoom, double(panel.size.width()) / chart.width(),
                     double(panel.size.height()) / chart.height()});
}

int RowsFittingPanel(const ChartPanel &panel)
{
    // A chart of r rows is DiagramSizeOf's fixed part and 7u a row high.
    ExampleLayout one;
    const int fixed = DiagramSizeOf(one).height();
    const int step = 7 * ExampleGridScale;
    const double height = panel.size.height() / std::max(panel.zoom, 0.01);
    return std::max(fewestRows, 1 + int(std::floor((height - fixed) / step)));
}

ExampleLayout LayOutForPanel(const ExampleProgram &program, const ChartPanel &panel, int chart,
                             const ExampleLayout *previous)
{
    LayoutOptions options;
    options.textWidth = cachedWidth();
    options.chart = chart;
    options.widen = true;
    options.fitted = NewFittedTexts(previous ? previous->fitted.get() : nullptr);
    // Each number of rows is laid out once, however often the search asks.
    std::map<int, ExampleLayout> tried;
    const auto layOut = [&](int rows) -> const ExampleLayout & {
        auto found = tried.find(rows);
        if (found == tried.end()) {
            options.rowsPerColumn = rows;
            found = tried.emplace(rows, LayOutExample(program, options)).first;
        }
        return found->second;
    };
    if (panel.size.isEmpty() || program.startNode < 0) {
        ExampleLayout layout = layOut(DefaultRowsPerColumn);  // a copy: `tried` ends here
        layout.panel = {panel.size, panel.zoom};
        layout.fitted = options.fitted;
        return layout;
    }
    const auto scaleOf = [&](const ExampleLayout &layout) { return ChartScaleIn(DiagramSizeOf(layout), panel); };

    // The longest columns the panel's height shows at the zoom; if the chart
    // is then too wide for the panel, longer columns, shown smaller, until
    // the height rather than the width limits the scale: the best scale.
    int best = RowsFittingPanel(panel);
    if (int(layOut(best).symbols.size()) > ChartBound{}.symbols) {
        // A chart too large to be drawn whole is shown by its first columns
        // (algorithm/chart_part.h), as tall as the panel: the search for the
        // rows that would show it whole, some thirty layouts of thousands of
        // symbols, is left out.
        const bool samePanel = previous && previous->panel.size == panel.size && previous->panel.zoom == panel.zoom;
        options.rowsPerColumn = best;
        options.previous = samePanel ? previous : nullptr;
        ExampleLayout shown = samePanel ? LayOutExample(program, options) : layOut(best);
        shown.panel = {panel.size, panel.zoom};
        shown.fitted = options.fitted;
        return shown;
    }
    double bestScale = scaleOf(layOut(best));
    // Rows enough for a single column: as many as a column without end has.
    options.rowsPerColumn = std::numeric_limits<int>::max() / 2;
    const int oneColumn = std::max(best, LayOutExample(program, options).rows);
    const auto widthLimits = [&](int rows) {
        const QSize tried = DiagramSizeOf(layOut(rows));
        return double(panel.size.width()) / tried.width() < double(panel.size.height()) / tried.height();
    };
    if (oneColumn > best && widthLimits(best)) {
        int low = best, high = oneColumn;
        while (high - low > 1) {
            const int middle = (low + high) / 2;
            (widthLimits(middle) ? low : high) = middle;
        }
        for (const int rows : {low, high}) {
            const double scale = scaleOf(layOut(rows));
            if (scale > bestScale + 1e-9) {
                best = rows;
                bestScale = scale;
            }
        }
    }
    // A column fewer is worth a chart shown smaller, down to fewerColumns of
    // the best scale: longer columns while they stay that large, then the
    // shortest columns that make as few of them.
    if (oneColumn > best) {
        int low = best, high = oneColumn + 1;  // scale(low) large enough, scale(high) not or past one column
        if (scaleOf(layOut(oneColumn)) >= fewerColumns * bestScale)
            low = oneColumn;
        while (high - low > 1) {
            const int middle = (low + high) / 2;
            (scaleOf(layOut(middle)) >= fewerColumns * bestScale ? low : high) = middle;
        }
        const int columns = layOut(low).columns;
        int shortest = best, longest = low;  // columns(longest) == columns
        while (longest - shortest > 1) {
            const int middle = (shortest + longest) / 2;
            (layOut(middle).columns <= columns ? longest : shortest) = middle;
        }
        if (layOut(best).columns > columns)
            best = longest;
        bestScale = scaleOf(layOut(best));
    }
    options.previous = previous;
    if (previous && previous->panel.size == panel.size && previous->panel.zoom == panel.zoom
        && previous->rowsPerColumn != best && previous->rowsPerColumn >= fewestRows) {
        options.rowsPerColumn = previous->rowsPerColumn;
        ExampleLayout kept = LayOutExample(program, options);
        if (scaleOf(kept) >= keptScale * bestScale) {
            kept.panel = {panel.size, panel.zoom};
            kept.fitted = options.fitted;
            return kept;
        }
    }
    options.rowsPerColumn = best;
    ExampleLayout chosen = options.previous ? LayOutExample(program, options) : layOut(best);
    chosen.panel = {panel.size, panel.zoom};
    chosen.fitted = options.fitted;
    return chosen;
}
