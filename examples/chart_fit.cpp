#include "examples/chart_fit.h"

#include "examples/diagram_drawing.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// How close to the best scale the rows of the chart before an edit must
// show it to be kept.
constexpr double keptScale = 0.9;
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
    const auto layOut = [&](int rows) {
        options.rowsPerColumn = rows;
        return LayOutExample(program, options);
    };
    if (panel.size.isEmpty() || program.startNode < 0) {
        ExampleLayout layout = layOut(DefaultRowsPerColumn);
        layout.panel = {panel.size, panel.zoom};
        return layout;
    }
    const auto scaleOf = [&](const ExampleLayout &layout) { return ChartScaleIn(DiagramSizeOf(layout), panel); };

    // The longest columns the panel's height shows at the zoom; if the chart
    // is then too wide for the panel, longer columns, shown smaller, until
    // the height rather than the width limits the scale.
    int best = RowsFittingPanel(panel);
    ExampleLayout layout = layOut(best);
    double bestScale = scaleOf(layout);
    const QSize size = DiagramSizeOf(layout);
    if (double(panel.size.width()) / size.width() < bestScale + 1e-9 && layout.columns > 1) {
        // The width limits: search the rows where the height takes over.
        int low = best, high = best;
        while (layOut(high).columns > 1)
            high *= 2;
        while (high - low > 1) {
            const int middle = (low + high) / 2;
            const QSize tried = DiagramSizeOf(layOut(middle));
            if (double(panel.size.width()) / tried.width() < double(panel.size.height()) / tried.height())
                low = middle;
            else
                high = middle;
        }
        for (const int rows : {low, high}) {
            const double scale = scaleOf(layOut(rows));
            if (scale > bestScale + 1e-9) {
                best = rows;
                bestScale = scale;
            }
        }
    }
    options.previous = previous;
    if (previous && previous->panel.size == panel.size && previous->panel.zoom == panel.zoom
        && previous->rowsPerColumn != best && previous->rowsPerColumn >= fewestRows) {
        ExampleLayout kept = layOut(previous->rowsPerColumn);
        if (scaleOf(kept) >= keptScale * bestScale) {
            kept.panel = {panel.size, panel.zoom};
            return kept;
        }
    }
    ExampleLayout chosen = layOut(best);
    chosen.panel = {panel.size, panel.zoom};
    return chosen;
}
