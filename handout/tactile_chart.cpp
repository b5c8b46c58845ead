#include "handout/tactile_chart.h"

#include "handout/page_units.h"
#include "handout/tactile_handout.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace tactile_chart {

namespace {

// The flowchart's measures, in mm. Every symbol is large enough for a
// two-cell code at its centre with at least the tactile gap of paper to
// its outline (a longer code widens every symbol, see Measures); rows are
// far enough apart for a decision's "ano"/"ne" below it with that gap all
// round.
constexpr double rowPitch = 39;
constexpr double boxHalfW = 15, boxHalfH = 8;
constexpr double ioHalfW = 17, ioSlant = 6;
constexpr double decisionHalfW = 20, decisionHalfH = 12;
constexpr double hexHalfW = 17, hexPoint = 5;
constexpr double terminalHalfW = 16, terminalHalfH = 8;
// From a line's centre to the edge of braille beside it, and from an
// arrow's tip to the centre of the line it points at: the tactile gap of
// paper and the lines' halves.
constexpr double labelClear = TactileDetailGap + TactileLineWidth / 2;
constexpr double arrowGap = TactileDetailGap + TactileLineWidth;
// Paper between one flowchart column's lines and the next column's.
constexpr double columnGap = 6.35;

constexpr size_t codeCellsFitting = 2;  // the symbols' own measures hold codes of two cells

Measures measuresFor(size_t codeCells, size_t numberCells)
{
    Measures m;
    m.widen = std::max(0.0, (BrailleWidth(codeCells) - BrailleWidth(codeCellsFitting)) / 2);
    // The number's corners inside the circle, the gap and half the line.
    const double halfWidth = BrailleWidth(numberCells) / 2, halfHeight = BrailleCellHeight / 2;
    m.connectorRadius = std::max(10.0, std::hypot(halfWidth, halfHeight) + TactileDetailGap + TactileLineWidth / 2);
    return m;
}

struct Extent {
    double halfWidth;
    double halfHeight;
};

Extent extentOf(Shape shape, const Measures &m)
{
    const double w = m.widen;
    switch (shape) {
    case Shape::TerminalStart:
    case Shape::TerminalEnd:
        return {terminalHalfW + w, terminalHalfH};
    case Shape::Process:
    case Shape::PredefinedProcess:
        return {boxHalfW + w, boxHalfH};
    case Shape::InputOutput:
        return {ioHalfW + w, boxHalfH};
    case Shape::Decision:
        return {decisionHalfW + w, decisionHalfH};
    case Shape::LoopStart:
    case Shape::LoopEnd:
        return {hexHalfW + w, boxHalfH};
    case Shape::ConnectorIn:
    case Shape::ConnectorOut:
        return {m.connectorRadius, m.connectorRadius};
    case Shape::FlowJoin:
        break;
    }
    return {0, 0};
}

QPolygonF circleAt(QPointF centre, double radius)
{
    QPolygonF points;
    for (int i = 0; i <= 36; ++i) {
        const double t = i * 10 * std::numbers::pi / 180;
        points << centre + QPointF(radius * std::cos(t), radius * std::sin(t));
    }
    return points;
}

QPolygonF outlineOf(Shape shape, QPointF c, const Measures &m)
{
    if (shape == Shape::ConnectorIn || shape == Shape::ConnectorOut)
        return circleAt(c, m.connectorRadius);
    QPolygonF points;
    switch (shape) {
    case Shape::TerminalStart:
    case Shape::TerminalEnd: {
        const double r = terminalHalfH, x = terminalHalfW - r;
        for (int i = 0; i <= 12; ++i) {
            const double t = (90 + 180.0 * i / 12) * std::numbers::pi / 180;
            points << c + QPointF(-x + r * std::cos(t), r * std::sin(t));
        }
        for (int i = 0; i <= 12; ++i) {
            const double t = (-90 + 180.0 * i / 12) * std::numbers::pi / 180;
            points << c + QPointF(x + r * std::cos(t), r * std::sin(t));
        }
        break;
    }
    case Shape::Process:
    case Shape::PredefinedProcess:  // its box; the call's code tells it apart
        points << c + QPointF(-boxHalfW, -boxHalfH) << c + QPointF(boxHalfW, -boxHalfH)
               << c + QPointF(boxHalfW, boxHalfH) << c + QPointF(-boxHalfW, boxHalfH);
        break;
    case Shape::InputOutput:
        points << c + QPointF(-ioHalfW, boxHalfH) << c + QPointF(ioHalfW - ioSlant, boxHalfH)
               << c + QPointF(ioHalfW, -boxHalfH) << c + QPointF(-ioHalfW + ioSlant, -boxHalfH);
        break;
    case Shape::Decision:
        points << c + QPointF(-decisionHalfW, 0) << c + QPointF(0, -decisionHalfH) << c + QPointF(decisionHalfW, 0)
               << c + QPointF(0, decisionHalfH);
        break;
    case Shape::LoopStart:
    case Shape::LoopEnd:
        points << c + QPointF(-hexHalfW, 0) << c + QPointF(-hexHalfW + hexPoint, -boxHalfH)
               << c + QPointF(hexHalfW - hexPoint, -boxHalfH) << c + QPointF(hexHalfW, 0)
               << c + QPointF(hexHalfW - hexPoint, boxHalfH) << c + QPointF(-hexHalfW + hexPoint, boxHalfH);
        break;
    case Shape::ConnectorIn:
    case Shape::ConnectorOut:
    case Shape::FlowJoin:
        return {};
    }
    points << points.front();
    // Wider for longer codes: each side moved out, the middle kept.
    for (QPointF &p : points)
        if (std::abs(p.x() - c.x()) > 1e-9)
            p.rx() += p.x() < c.x() ? -m.widen : m.widen;
    return points;
}

// A braille word centred at `centre`.
Chart::Label centredLabel(const std::vector<BrailleCell> &cells, QPointF centre, int column, int row = 0)
{
    return {cells, centre - QPointF(BrailleWidth(cells.size()) / 2, BrailleCellHeight / 2), column, row};
}

// `codes[i]` goes inside symbol i (nothing for none).
std::optional<Chart> layOutChart(const ExampleLayout &layout, const std::vector<std::vector<BrailleCell>> &codes,
                                 const Measures &m)
{
    const std::optional<std::vector<BrailleCell>> yes = BrailleCells(QStringLiteral("ano"));
    const std::optional<std::vector<BrailleCell>> no = BrailleCells(QStringLiteral("ne"));
    if (!yes || !no)
        return std::nullopt;

    Chart chart;
    chart.measures = m;
    chart.left = m.leftRun() + m.indentStep() * layout.maxIndent + TactileLineWidth / 2;
    chart.right = m.rightRun() + m.indentStep() * layout.maxIndent + TactileLineWidth / 2;
    chart.pitch = chart.left + chart.right + columnGap;
    chart.columns = layout.columns;
    // A decision's label below it reaches furthest down.
    chart.top = std::max(decisionHalfH, m.connectorRadius) + TactileLineWidth / 2;
    chart.bottom = std::max(decisionHalfH + labelClear + BrailleCellHeight, m.connectorRadius) + TactileLineWidth / 2;

    std::map<std::pair<int, int>, size_t> at;  // (grid column, row) -> symbol
    for (size_t i = 0; i < layout.symbols.size(); ++i)
        at[{layout.symbols[i].col, layout.symbols[i].row}] = i;
    auto columnOf = [](int gridColumn) { return (gridColumn - 1) / 2; };
    auto centreOf = [&](const PlacedSymbol &s) {
        return QPointF(columnOf(s.col) * chart.pitch, (s.row - 1) * rowPitch);
    };
    auto symbolAt = [&](int col, int row) -> const PlacedSymbol * {
        const auto found = at.find({col, row});
        return found == at.end() ? nullptr : &layout.symbols[found->second];
    };
    // The flow continues straight down from `s` to the symbol below it.
    auto flowsDown = [&](const PlacedSymbol &s) {
        if (s.shape == Shape::TerminalEnd || s.shape == Shape::ConnectorIn || s.shape == Shape::FlowJoin)
            return false;
        const PlacedSymbol *below = symbolAt(s.col, s.row + 1);
        return below && below->shape != Shape::TerminalStart && below->shape != Shape::ConnectorOut;
    };
    auto topOf = [&](const PlacedSymbol &s) { return centreOf(s).y() - extentOf(s.shape, m).halfHeight; };
    auto bottomOf = [&](const PlacedSymbol &s) { return centreOf(s).y() + extentOf(s.shape, m).halfHeight; };

    // A line that ends at row `row` of `col`, coming from the side `fromX`:
    // it joins the flow line midway between that row's symbol and the one
    // above, its arrowhead short of the flow line; where no flow line runs
    // there (nothing flows down into the row), it turns down and points at
    // the symbol's top, short of it.
    auto join = [&](QPolygonF points, int col, int row) {
        const PlacedSymbol *target = symbolAt(col, row);
        if (!target)
            return;
        const int column = columnOf(col);
        chart.joined.insert({column, row});
        const double x = column * chart.pitch;
        const PlacedSymbol *above = symbolAt(col, row - 1);
        const double upper = above ? bottomOf(*above) : topOf(*target) - rowPitch / 2;
        const double y = (upper + topOf(*target)) / 2;
        const QPointF turn(points.back().x(), y);
        points << turn;
        if (above && flowsDown(*above)) {
            const double side = turn.x() < x ? -1 : 1;
            const QPointF tip(x + side * arrowGap, y);
            points << tip;
            chart.lines.push_back({points, column});
            chart.lines.push_back({TactileArrowhead(tip, QPointF(-side, 0)), column});
        } else {
            const QPointF tip(x, topOf(*target) - arrowGap);
            points << QPointF(x, y) << tip;
            chart.lines.push_back({points, column});
            chart.lines.push_back({TactileArrowhead(tip, QPointF(0, 1)), column});
        }
    };

    for (size_t i = 0; i < layout.symbols.size(); ++i) {
        const PlacedSymbol &s = layout.symbols[i];
        const int column = columnOf(s.col);
        const QPointF c = centreOf(s);
        const Extent e = extentOf(s.shape, m);
        if (s.shape != Shape::FlowJoin)
            chart.lines.push_back({outlineOf(s.shape, c, m), column, s.row});
        if (!codes[i].empty())
            chart.labels.push_back(centredLabel(codes[i], c, column, s.row));
        if (s.shape == Shape::ConnectorIn || s.shape == Shape::ConnectorOut)
            chart.lastConnector = std::max(chart.lastConnector, s.number);
        if (flowsDown(s)) {
            const PlacedSymbol &below = *symbolAt(s.col, s.row + 1);
            const double to = below.shape == Shape::FlowJoin ? centreOf(below).y() : topOf(below);
            chart.lines.push_back({QPolygonF({QPointF(c.x(), bottomOf(s)), QPointF(c.x(), to)}), column});
        }
        switch (s.shape) {
        case Shape::Decision: {
            // "ano" and "ne" at every decision in the same places: the
            // exit below is named left of its line, under the diamond; the
            // side exit above its line, right of the vertex.
            const std::vector<BrailleCell> &below = s.yesBelow == 1 ? *yes : *no;
            const std::vector<BrailleCell> &side = s.yesBelow == 1 ? *no : *yes;
            chart.labels.push_back({below,
                                    QPointF(c.x() - labelClear - BrailleWidth(below.size()),
                                            c.y() + decisionHalfH + labelClear),
                                    column, s.row});
            chart.labels.push_back({side,
                                    QPointF(c.x() + e.halfWidth + labelClear, c.y() - labelClear - BrailleCellHeight),
                                    column, s.row});
            const double runX = c.x() + m.rightRun() + m.indentStep() * s.indent;
            join(QPolygonF({QPointF(c.x() + e.halfWidth, c.y()), QPointF(runX, c.y())}), s.col, s.row + s.branchRows);
            break;
        }
        case Shape::LoopEnd: {
            // Back to the loop start's right vertex, the arrow short of it.
            const double runX = c.x() + m.rightRun() + m.indentStep() * s.indent;
            const double y = c.y() + s.edgeRows * rowPitch;
            const QPointF tip(c.x() + e.halfWidth + arrowGap, y);
            chart.lines.push_back({QPolygonF({QPointF(c.x() + e.halfWidth, c.y()), QPointF(runX, c.y()),
                                              QPointF(runX, y), tip}),
                                   column});
            chart.lines.push_back({TactileArrowhead(tip, QPointF(-1, 0)), column});
            break;
        }
        case Shape::FlowJoin: {
            const double runX = c.x() - m.leftRun() - m.indentStep() * s.indent;
            join(QPolygonF({c, QPointF(runX, c.y())}), s.col, s.row + s.edgeRows);
            break;
        }
        default:
            break;
        }
    }
    return chart;
}

double rowY(int row)
{
    return double(row - 1) * rowPitch;
}

// Where the flow lines of `column` cross the height `y`.
std::vector<double> crossings(const Chart &chart, int column, double y)
{
    std::vector<double> xs;
    for (const Chart::Line &line : chart.lines) {
        if (line.column != column || line.row != 0)
            continue;
        for (int i = 0; i + 1 < line.points.size(); ++i) {
            const QPointF a = line.points[i], b = line.points[i + 1];
            if ((a.y() - y) * (b.y() - y) < 0) {
                const double x = a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y());
                if (std::none_of(xs.begin(), xs.end(), [&](double known) { return std::abs(known - x) < 0.01; }))
                    xs.push_back(x);
            }
        }
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

std::vector<ChartPage> pagesOfChart(const Chart &chart, double width, double height)
{
    std::vector<int> rowsOf(size_t(chart.columns), 0);
    for (const Chart::Line &line : chart.lines)
        rowsOf[size_t(line.column)] = std::max(rowsOf[size_t(line.column)], line.row);
    const double connectorRoom = chart.measures.connectorRadius + TactileLineWidth / 2;
    // The height rows [from, to] take with what stands above and below them.
    auto heightOf = [&](int from, int to, bool cutAbove, bool cutBelow) {
        return (cutAbove ? rowPitch + connectorRoom : chart.top) + rowY(to) - rowY(from) +
               (cutBelow ? rowPitch + connectorRoom : chart.bottom);
    };
    const int perPage =
        std::max(1, 1 + int(std::floor((width - chart.left - chart.right) / chart.pitch + 1e-9)));

    std::vector<ChartPage> pages;
    int nextNumber = chart.lastConnector + 1;
    for (int column = 0; column < chart.columns;) {
        const int rows = rowsOf[size_t(column)];
        if (heightOf(1, rows, false, false) <= height + 1e-9) {
            // Whole columns side by side, as long as each fits the page.
            ChartPage page;
            page.first = column;
            page.count = 0;
            page.top = -chart.top;
            while (column < chart.columns && page.count < perPage &&
                   heightOf(1, rowsOf[size_t(column)], false, false) <= height + 1e-9) {
                ++page.count;
                ++column;
            }
            pages.push_back(page);
            continue;
        }
        // A column taller than the page: cut between two rows where no line
        // from the side joins, so only straight lines cross the cut.
        int from = 1;
        std::vector<Cut> above;
        while (true) {
            ChartPage page;
            page.first = column;
            page.fromRow = from;
            page.cutsAbove = above;
            page.top = above.empty() ? -chart.top : rowY(from - 1) - connectorRoom;
            if (heightOf(from, rows, !above.empty(), false) <= height + 1e-9) {
                pages.push_back(page);
                break;
            }
            int to = from;
            for (int r = rows - 1; r >= from; --r) {
                if (heightOf(from, r, !above.empty(), true) <= height + 1e-9 && !chart.joined.count({column, r + 1})) {
                    to = r;
                    break;
                }
            }
            if (heightOf(from, to, !above.empty(), true) > height + 1e-9 || chart.joined.count({column, to + 1})) {
                // Nowhere to cut: the rest of the column made smaller.
                page.scale = height / heightOf(from, rows, !above.empty(), false);
                pages.push_back(page);
                break;
            }
            page.toRow = to;
            for (const double x : crossings(chart, column, (rowY(to) + rowY(to + 1)) / 2))
                page.cutsBelow.push_back({x, nextNumber++});
            above = page.cutsBelow;
            pages.push_back(page);
            from = to + 1;
        }
        ++column;
    }
    return pages;
}

// The part of `line` between the heights `low` and `high`, in pieces.
std::vector<QPolygonF> clipped(const QPolygonF &line, double low, double high)
{
    std::vector<QPolygonF> pieces;
    QPolygonF piece;
    auto at = [](QPointF a, QPointF b, double y) { return a + (b - a) * ((y - a.y()) / (b.y() - a.y())); };
    for (int i = 0; i + 1 < line.size(); ++i) {
        QPointF a = line[i], b = line[i + 1];
        const bool aIn = a.y() >= low && a.y() <= high, bIn = b.y() >= low && b.y() <= high;
        if (!aIn && !bIn && ((a.y() < low && b.y() < low) || (a.y() > high && b.y() > high))) {
            if (piece.size() > 1)
                pieces.push_back(piece);
            piece.clear();
            continue;
        }
        if (a.y() < low)
            a = at(a, b, low);
        else if (a.y() > high)
            a = at(a, b, high);
        if (b.y() < low)
            b = at(a, b, low);
        else if (b.y() > high)
            b = at(a, b, high);
        if (piece.isEmpty() || piece.back() != a) {
            if (piece.size() > 1)
                pieces.push_back(piece);
            piece = QPolygonF({a});
        }
        piece << b;
        if (!bIn) {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    if (piece.size() > 1)
        pieces.push_back(piece);
    return pieces;
}

}  // namespace

bool PaintChartPage(QPainter &painter, const PageUnits &units, const Chart &chart, const ChartPage &page, double pageTop)
{
    const double s = page.scale;
    const QPointF origin(chart.left - page.first * chart.pitch, pageTop - page.top * s);
    auto onPage = [&](QPointF p) { return units.mm(origin.x() + p.x() * s, origin.y() + p.y() * s); };
    const bool cutAbove = !page.cutsAbove.empty(), cutBelow = !page.cutsBelow.empty();
    const double radius = chart.measures.connectorRadius;
    const double low = cutAbove ? rowY(page.fromRow - 1) + radius : -1e9;
    const double high = cutBelow ? rowY(page.toRow + 1) - radius : 1e9;
    auto shown = [&](int column, int row) {
        return column >= page.first && column < page.first + page.count &&
               (row == 0 || (row >= page.fromRow && row <= page.toRow));
    };

    std::vector<QPolygonF> lines;
    for (const Chart::Line &line : chart.lines) {
        if (!shown(line.column, line.row))
            continue;
        if (line.row != 0 || (!cutAbove && !cutBelow)) {
            lines.push_back(line.points);
            continue;
        }
        for (const QPolygonF &piece : clipped(line.points, low, high))
            lines.push_back(piece);
    }
    std::vector<Chart::Label> labels;
    for (const Chart::Label &label : chart.labels)
        if (shown(label.column, label.row))
            labels.push_back(label);
    // The connectors of the cuts, a row beyond the page's first or last.
    auto connectors = [&](const std::vector<Cut> &cuts, double y) {
        for (const Cut &cut : cuts) {
            const QPointF centre(cut.x, y);
            lines.push_back(circleAt(centre, chart.measures.connectorRadius));
            const std::optional<std::vector<BrailleCell>> cells = BrailleCells(QString::number(cut.number));
            if (!cells)
                return false;
            labels.push_back(centredLabel(*cells, centre, page.first));
        }
        return true;
    };
    if (!connectors(page.cutsAbove, rowY(page.fromRow - 1)) || !connectors(page.cutsBelow, rowY(page.toRow + 1)))
        return false;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, units.mm(TactileLineWidth), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    for (const QPolygonF &line : lines) {
        QPolygonF points;
        for (const QPointF &p : line)
            points << onPage(p);
        painter.drawPolyline(points);
    }
    painter.restore();
    for (const Chart::Label &label : labels)
        PaintBraille(painter, units, origin + label.at * s, label.cells);
    return true;
}

int RowsIn(double height)
{
    return std::max(3, 1 + int(std::floor((height - 2 * decisionHalfH - labelClear - BrailleCellHeight - 2) / rowPitch)));
}

std::optional<PagedChart> LayOutTactileChart(const ExampleLayout &layout,
                                             const std::vector<std::vector<BrailleCell>> &codes, QSizeF area)
{
    // The connectors' size follows their highest number, which the cuts add to.
    size_t codeCells = 0;
    int highest = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (layout.symbols[i].node >= 0)
            codeCells = std::max(codeCells, codes[i].size());
        highest = std::max(highest, layout.symbols[i].number);
    }
    std::optional<PagedChart> paged;
    for (int pass = 0; pass < 3; ++pass) {
        const std::optional<std::vector<BrailleCell>> number = BrailleCells(QString::number(highest));
        if (!number)
            return std::nullopt;
        const std::optional<Chart> chart = layOutChart(layout, codes, measuresFor(codeCells, number->size()));
        if (!chart)
            return std::nullopt;
        paged = PagedChart{*chart, pagesOfChart(*chart, area.width(), area.height())};
        int cutHighest = highest;
        for (const ChartPage &page : paged->pages)
            for (const Cut &cut : page.cutsBelow)
                cutHighest = std::max(cutHighest, cut.number);
        if (QString::number(cutHighest).size() == QString::number(highest).size())
            break;
        highest = cutHighest;
    }
    return paged;
}

}  // namespace tactile_chart
