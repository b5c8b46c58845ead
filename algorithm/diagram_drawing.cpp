#include "algorithm/diagram_drawing.h"

#include "diagram/flow_lines.h"
#include "diagram/grid.h"
#include "diagram/symbols.h"
#include "platform/canvas.h"

#include <QFontMetricsF>
#include <QScopeGuard>

#include <algorithm>
#include <cstddef>

namespace {

constexpr int marginX = 100;  // room left of column 1 for the lines around blocks
constexpr int marginY = 40;
// The side lines' geometry, as the symbol routines of diagram/ draw them.
constexpr int sidewaysRun = 24;
constexpr int indentStep = 5;
constexpr int barbBack = 10;
constexpr int barbSpread = 3;
constexpr int loopBarbBack = 7;
constexpr int loopBarbSpread = 2;

int columnWidenOf(const ExampleLayout &layout, const PlacedSymbol &s)
{
    const size_t column = size_t((s.col - 1) / 2);
    return column < layout.columnWiden.size() ? layout.columnWiden[column] : 0;
}

// A symbol wider than the lesson's: its outline, texts and stubs as its
// routine draws them, the outline moved out by `widen` units on either side.
void drawWidened(const PlacedSymbol &s, int highlight)
{
    const CellCentre c = CellCentreOf(s.col, s.row);
    const int u = GridScale;
    const int half = (3 + s.widen) * u;
    Canvas &canvas = *DiagramCanvas;
    ApplyHighlight(highlight);
    std::array<int, 3> textX = {4, 4, 4};
    int textY = 4;
    switch (s.shape) {
    case Shape::Process:
        canvas.Rectangle(c.x - half, c.y - 2 * u, c.x + half, c.y + 2 * u);
        break;
    case Shape::PredefinedProcess:
        canvas.Rectangle(c.x - half, c.y - 2 * u, c.x + half, c.y + 2 * u);
        canvas.Rectangle(c.x - half + PredefinedProcessInset, c.y - 2 * u, c.x + half - PredefinedProcessInset,
                         c.y + 2 * u);
        break;
    case Shape::InputOutput:
        canvas.Polygon({{c.x - half - u, c.y + 2 * u}, {c.x + half - u, c.y + 2 * u},
                        {c.x + half + u, c.y - 2 * u}, {c.x - half + u, c.y - 2 * u}});
        textX = {11, 5, -1};
        break;
    case Shape::LoopStart:
    case Shape::LoopEnd:
        canvas.Polygon({{c.x - half, c.y}, {c.x - half + u, c.y + 2 * u}, {c.x + half - u, c.y + 2 * u},
                        {c.x + half, c.y}, {c.x + half - u, c.y - 2 * u}, {c.x - half + u, c.y - 2 * u}});
        textX = {11, 5, 11};
        break;
    case Shape::Decision:
        canvas.Polygon({{c.x - half, c.y}, {c.x, c.y + 2 * u}, {c.x + half, c.y}, {c.x, c.y - 2 * u}});
        textX = {WidenedDiamondX(33, s.widen), WidenedDiamondX(12, s.widen), WidenedDiamondX(33, s.widen)};
        textY = 5;
        break;
    default:
        break;
    }
    WriteSymbolLines(c.x - half, c.y, textY, textX, s.lines[0], s.lines[1], s.lines[2]);
    canvas.setBrushColor(clWhite);
    DrawFlowStubs(c);
}

// DrawSideBranch's branch from the right vertex of a decision `widen` units
// wider, its run past a column `columnWiden` units wider.
void drawWideSideBranch(const PlacedSymbol &s, int columnWiden)
{
    const CellCentre c = CellCentreOf(s.col, s.row);
    const int u = GridScale;
    const int vertex = c.x + (3 + s.widen) * u;
    Canvas &canvas = *DiagramCanvas;
    // The bottom exit's label: beside the lesson's diamond's lower edge, but
    // a stretched diamond's edge runs through there, so below its vertex.
    const int labelY = s.widen > 0 ? c.y + 2 * u + 1 : c.y + u + 11;
    canvas.TextOut(c.x - 2 * u + 30, labelY, s.yesBelow == 1 ? QStringLiteral("ano") : QStringLiteral("ne"));
    canvas.TextOut(vertex - u + 15, c.y - 2 * u + 10, s.yesBelow == 1 ? QStringLiteral("ne") : QStringLiteral("ano"));
    const int runX = c.x + (3 + columnWiden) * u + sidewaysRun + indentStep * s.indent;
    const int jy = c.y + 7 * u * s.branchRows - 3 * u;
    canvas.MoveTo(vertex, c.y);
    canvas.LineTo(runX, c.y);
    canvas.LineTo(runX, jy);
    canvas.LineTo(c.x, jy);
    DrawArrowhead(c.x, jy, barbBack, barbSpread);
}

// DrawLoopEnd's back edge past a column `columnWiden` units wider, into the
// right vertex of its loop start, as wide as the loop end.
void drawWideBackEdge(const PlacedSymbol &s, int columnWiden)
{
    const CellCentre c = CellCentreOf(s.col, s.row);
    const int u = GridScale;
    const int vertex = c.x + (3 + s.widen) * u;
    const int runX = c.x + (3 + columnWiden) * u + 5 * s.indent + sidewaysRun;
    const int ty = c.y + 7 * u * s.edgeRows;
    Canvas &canvas = *DiagramCanvas;
    canvas.MoveTo(vertex, c.y);
    canvas.LineTo(runX, c.y);
    canvas.LineTo(runX, ty);
    canvas.LineTo(vertex, ty);
    DrawArrowhead(vertex, ty, loopBarbBack, loopBarbSpread);
}

// DrawFlowJoin's line past a column `columnWiden` units wider.
void drawWideFlowJoin(const PlacedSymbol &s, int columnWiden)
{
    const CellCentre c = CellCentreOf(s.col, s.row);
    const int u = GridScale;
    const int runX = c.x - (3 + columnWiden) * u - sidewaysRun - indentStep * s.indent;
    const int jy = c.y + 7 * u * s.edgeRows - 3 * u;
    Canvas &canvas = *DiagramCanvas;
    canvas.MoveTo(c.x, c.y - 3 * u);
    canvas.LineTo(c.x, c.y);
    canvas.LineTo(runX, c.y);
    canvas.LineTo(runX, jy);
    canvas.LineTo(c.x, jy);
    DrawArrowhead(c.x, jy, -barbBack, barbSpread);
}

// An "out" connector that joins a flow line going on through its row: the
// line straight down the cell, the circle left of it, and a short line from
// the circle into the flow with its arrowhead.
void drawJoiningConnector(const PlacedSymbol &s)
{
    const CellCentre c = CellCentreOf(s.col, s.row);
    const int u = GridScale;
    const int circleX = c.x - 3 * u;
    Canvas &canvas = *DiagramCanvas;
    canvas.MoveTo(c.x, c.y - 4 * u);
    canvas.LineTo(c.x, c.y + 4 * u);
    canvas.Ellipse(circleX - u, c.y - u, circleX + u, c.y + u);
    canvas.TextOut(circleX - 3, c.y - u + 4, QString::number(s.number));
    canvas.MoveTo(circleX + u, c.y);
    canvas.LineTo(c.x, c.y);
    DrawArrowhead(c.x, c.y, -barbBack, barbSpread);
}

int totalWiden(const ExampleLayout &layout)
{
    // Of the columns drawn: a chart too wide for its view keeps its first.
    int total = 0;
    for (size_t k = 0; k < layout.columnWiden.size() && k < size_t(layout.columns); ++k)
        total += 2 * layout.columnWiden[k];
    return total;
}

}  // namespace

QRect SymbolBoundsOf(const PlacedSymbol &symbol);

namespace {

// A symbol's marks; the canvas's font is the marks' small one.
void drawMarksOf(const PlacedSymbol &s, const DiagramMarks &marks)
{
    if (s.node < 0)
        return;
    Canvas &canvas = *DiagramCanvas;
    const QRect bounds = SymbolBoundsOf(s);
    if (size_t(s.node) < marks.stops.size() && marks.stops[size_t(s.node)]) {
        canvas.setPenColor(clBlack);
        canvas.setBrushColor(clBlack);
        canvas.Ellipse(bounds.left() - 12, bounds.top() - 4, bounds.left() - 2, bounds.top() + 6);
    }
    if (size_t(s.node) < marks.counts.size() && marks.counts[size_t(s.node)] > 0) {
        canvas.setBrushColor(clWhite);
        canvas.TextOut(bounds.right() + 3, bounds.top() - 6, QString::number(marks.counts[size_t(s.node)]));
    }
}

// Marks drawn over the symbols, in their small font, for the symbols
// `drawn` says yes to.
template <typename Which>
void drawMarks(const ExampleLayout &layout, const DiagramMarks &marks, Which drawn)
{
    Canvas &canvas = *DiagramCanvas;
    const QFont symbolFont = canvas.font();
    QFont small = symbolFont;
    small.setPixelSize(11);
    canvas.setFont(small);
    for (size_t k = 0; k < layout.symbols.size(); ++k)
        if (drawn(k))
            drawMarksOf(layout.symbols[k], marks);
    canvas.setFont(symbolFont);
    canvas.setBrushColor(clWhite);
}

// While it lives, the area each painting call on the canvas changes is
// added to the bounds `into` points at (to none while it is null).
class BoundsGathering {
public:
    explicit BoundsGathering(Canvas &canvas) : canvas_(canvas), previous_(canvas.changeHandler())
    {
        canvas.setChangeHandler([this](const QRect &area) {
            if (into)
                *into |= area;
        });
    }
    ~BoundsGathering() { canvas_.setChangeHandler(previous_); }
    BoundsGathering(const BoundsGathering &) = delete;
    BoundsGathering &operator=(const BoundsGathering &) = delete;

    QRect *into = nullptr;

private:
    Canvas &canvas_;
    std::function<void(const QRect &)> previous_;
};

// The grid and a white canvas, as every drawing of a chart starts.
void startDrawing()
{
    GridScale = ExampleGridScale;
    GridOriginX = marginX;
    GridOriginY = marginY;
    Canvas &canvas = *DiagramCanvas;
    canvas.setPenColor(clWhite);
    canvas.setBrushColor(clWhite);
    canvas.Rectangle(0, 0, canvas.size().width(), canvas.size().height());
    canvas.setPenColor(clBlack);
}

// One symbol as DrawExampleDiagram draws it, `h` 1 for the yellow one.
void drawSymbol(const ExampleLayout &layout, const PlacedSymbol &s, int h)
{
    const QString &l1 = s.lines[0], &l2 = s.lines[1], &l3 = s.lines[2];
    // A column past wider ones stands further right; the symbol routines
    // draw it there from a moved origin.
    GridOriginX = marginX + s.shiftX;
    const int columnWiden = columnWidenOf(layout, s);
    if (s.widen > 0) {
        drawWidened(s, h);
        if (s.shape == Shape::Decision)
            drawWideSideBranch(s, columnWiden);
        else if (s.shape == Shape::LoopEnd)
            drawWideBackEdge(s, columnWiden);
        return;
    }
    switch (s.shape) {
    case Shape::TerminalStart:
        DrawTerminalStart(s.col, s.row, h, l1);
        break;
    case Shape::TerminalEnd:
        DrawTerminalEnd(s.col, s.row, h, l1);
        break;
    case Shape::Process:
        DrawProcess(s.col, s.row, h, l1, l2, l3);
        break;
    case Shape::PredefinedProcess:
        DrawPredefinedProcess(s.col, s.row, h, l1, l2, l3);
        break;
    case Shape::InputOutput:
        DrawInputOutput(s.col, s.row, h, l1, l2, l3);
        break;
    case Shape::Decision:
        DrawDecision(s.col, s.row, h, 0, 0, 0, 0, 0, l1, l2, l3);
        if (columnWiden > 0)
            drawWideSideBranch(s, columnWiden);
        else
            DrawSideBranch(s.col, s.row, s.yesBelow, 0, s.branchRows, s.col, s.indent);
        break;
    case Shape::LoopStart:
        DrawLoopStart(s.col, s.row, h, 0, 0, 0, 0, l1, l2, l3);
        break;
    case Shape::LoopEnd:
        if (columnWiden > 0) {
            DrawLoopStart(s.col, s.row, h, 0, 0, 0, 0, l1, l2, l3);
            drawWideBackEdge(s, columnWiden);
        } else {
            DrawLoopEnd(s.col, s.row, h, s.indent, 0, s.edgeRows, s.col, l1, l2, l3);
        }
        break;
    case Shape::ConnectorIn:
        DrawConnectorIn(s.col, s.row, 0, s.number);
        break;
    case Shape::ConnectorOut:
        if (s.joins)
            drawJoiningConnector(s);
        else
            DrawConnectorOut(s.col, s.row, 0, s.number);
        break;
    case Shape::FlowJoin:
        if (columnWiden > 0)
            drawWideFlowJoin(s, columnWiden);
        else
            DrawFlowJoin(s.col, s.row, s.edgeRows, s.indent);
        break;
    }
}

}  // namespace

QSize DiagramSizeOf(const ExampleLayout &layout)
{
    const int u = ExampleGridScale;
    const int right = 3 * u + 24 + 5 * layout.maxIndent + 40;  // the side branches and their labels
    return {marginX + 20 * u * (layout.columns - 1) + right + totalWiden(layout) * u,
            marginY + 7 * u * (layout.rows - 1) + 4 * u + 10};
}

QPoint ExampleCellCentre(int col, int row)
{
    return {marginX + 10 * ExampleGridScale * (col - 1), marginY + 7 * ExampleGridScale * (row - 1)};
}

QRect SymbolBoundsOf(const PlacedSymbol &symbol)
{
    // Every symbol of a flowchart is 6u wide, and a widened one 2 widen u
    // more, and 4u high around its cell's centre.
    const int u = ExampleGridScale;
    const int half = (3 + symbol.widen) * u;
    const QPoint centre = ExampleCellCentre(symbol.col, symbol.row) + QPoint(symbol.shiftX, 0);
    return QRect(centre.x() - half, centre.y() - 2 * u, 2 * half + 1, 4 * u + 1);
}

int NodeAt(const ExampleLayout &layout, QPoint point)
{
    for (const PlacedSymbol &symbol : layout.symbols)
        if (symbol.node >= 0 && SymbolBoundsOf(symbol).contains(point))
            return symbol.node;
    return -1;
}

ChartTextWidth ExampleChartTextWidth()
{
    // The canvas's own font: what TextOut writes the symbols' lines with.
    const Canvas canvas(QSize(1, 1));
    return [metrics = QFontMetricsF(canvas.font())](const QString &text) { return metrics.horizontalAdvance(text); };
}

void DrawExampleDiagram(const ExampleLayout &layout, int highlightNode)
{
    DrawExampleDiagram(layout, highlightNode, {});
}

void DrawExampleDiagram(const ExampleLayout &layout, int highlightNode, const DiagramMarks &marks)
{
    startDrawing();
    for (const PlacedSymbol &s : layout.symbols)
        drawSymbol(layout, s, s.node >= 0 && s.node == highlightNode ? 1 : 0);
    GridOriginX = marginX;
    drawMarks(layout, marks, [](size_t) { return true; });
}

bool ExampleChartPainter::Drawn::looksLike(const Drawn &o) const
{
    const PlacedSymbol &a = symbol, &b = o.symbol;
    return a.shape == b.shape && a.col == b.col && a.row == b.row && a.lines == b.lines && a.number == b.number
           && a.joins == b.joins && a.yesBelow == b.yesBelow && a.branchRows == b.branchRows && a.indent == b.indent
           && a.edgeRows == b.edgeRows && a.widen == b.widen && a.shiftX == b.shiftX && columnWiden == o.columnWiden
           && highlighted == o.highlighted && stop == o.stop && count == o.count;
}

std::vector<ExampleChartPainter::Drawn> ExampleChartPainter::described(const ExampleLayout &layout,
                                                                      int highlightNode,
                                                                      const DiagramMarks &marks) const
{
    std::vector<Drawn> now(layout.symbols.size());
    for (size_t k = 0; k < now.size(); ++k) {
        const PlacedSymbol &s = layout.symbols[k];
        Drawn &d = now[k];
        d.symbol = s;
        d.columnWiden = columnWidenOf(layout, s);
        d.highlighted = s.node >= 0 && s.node == highlightNode;
        const size_t node = size_t(s.node);
        d.stop = s.node >= 0 && node < marks.stops.size() && marks.stops[node];
        d.count = s.node >= 0 && node < marks.counts.size() ? marks.counts[node] : 0;
    }
    return now;
}

void ExampleChartPainter::beginWhole(const ExampleLayout &layout, int highlightNode, const DiagramMarks &marks)
{
    pending_ = described(layout, highlightNode, marks);
    next_ = 0;
    startDrawing();
}

bool ExampleChartPainter::drawWholePart(const ExampleLayout &layout, const DiagramMarks &marks, int count)
{
    // Each symbol's bounds and its marks' taken as it is drawn.
    Canvas &canvas = *DiagramCanvas;
    BoundsGathering gathering(canvas);
    const auto restore = qScopeGuard([] { GridOriginX = marginX; });
    GridScale = ExampleGridScale;
    GridOriginY = marginY;
    const size_t end = std::min(pending_.size(), next_ + size_t(std::max(count, 0)));
    for (; next_ < end; ++next_) {
        gathering.into = &pending_[next_].bounds;
        drawSymbol(layout, layout.symbols[next_], pending_[next_].highlighted ? 1 : 0);
    }
    if (next_ < pending_.size())
        return false;
    GridOriginX = marginX;
    drawMarks(layout, marks, [&](size_t k) {
        gathering.into = &pending_[k].markBounds;
        return true;
    });
    gathering.into = nullptr;
    drawn_ = std::move(pending_);
    pending_.clear();
    size_ = canvas.size();
    return true;
}

QRegion ExampleChartPainter::draw(const ExampleLayout &layout, int highlightNode, const DiagramMarks &marks,
                                  bool sameCanvas)
{
    Canvas &canvas = *DiagramCanvas;
    if (!sameCanvas || drawn_.empty()) {
        beginWhole(layout, highlightNode, marks);
        drawWholePart(layout, marks, int(layout.symbols.size()));
        return QRegion(QRect(QPoint(0, 0), size_));
    }
    std::vector<Drawn> now = described(layout, highlightNode, marks);
    BoundsGathering gathering(canvas);  // into the bounds of what is being measured
    const auto restore = qScopeGuard([&canvas] {
        canvas.setMeasuring(false);
        GridOriginX = marginX;
    });

    // The symbols that stand and look as drawn keep their pixels.
    const Kept kept = keptOf(now);
    QRegion changed;
    for (size_t k = 0; k < drawn_.size(); ++k)
        if (!kept.before[k])
            changed += drawn_[k].bounds | drawn_[k].markBounds;
    for (size_t k = 0; k < now.size(); ++k) {
        if (kept.now[k] >= 0) {
            now[k].bounds = drawn_[size_t(kept.now[k])].bounds;
            now[k].markBounds = drawn_[size_t(kept.now[k])].markBounds;
        }
    }
    // Where the changed symbols go: measured, not painted.
    canvas.setMeasuring(true);
    GridScale = ExampleGridScale;
    GridOriginY = marginY;
    for (size_t k = 0; k < now.size(); ++k) {
        if (kept.now[k] >= 0)
            continue;
        gathering.into = &now[k].bounds;
        drawSymbol(layout, layout.symbols[k], now[k].highlighted ? 1 : 0);
    }
    GridOriginX = marginX;
    drawMarks(layout, marks, [&](size_t k) {
        if (kept.now[k] >= 0)
            return false;
        gathering.into = &now[k].markBounds;
        return true;
    });
    gathering.into = nullptr;
    canvas.setMeasuring(false);
    for (size_t k = 0; k < now.size(); ++k)
        if (kept.now[k] < 0)
            changed += now[k].bounds | now[k].markBounds;

    // Each piece of the area painted white and drawn again, clipped to it.
    // A region of many pieces is drawn as the box around them. A canvas
    // grown (Canvas::resize) is drawn where it grew too, for the symbols
    // that reach there.
    const QRegion area = (changed.rectCount() > 8 ? QRegion(changed.boundingRect()) : changed)
                         + (QRegion(canvas.image().rect()) - QRegion(QRect(QPoint(0, 0), size_)));
    for (const QRect &piece : area) {
        canvas.setClip(piece);
        startDrawing();
        for (size_t k = 0; k < now.size(); ++k)
            if (now[k].bounds.intersects(piece))
                drawSymbol(layout, layout.symbols[k], now[k].highlighted ? 1 : 0);
        GridOriginX = marginX;
        drawMarks(layout, marks, [&](size_t k) { return now[k].markBounds.intersects(piece); });
        canvas.setClip({});
    }
    drawn_ = std::move(now);
    size_ = canvas.size();
    return area;
}

ExampleChartPainter::Kept ExampleChartPainter::keptOf(const std::vector<Drawn> &now) const
{
    // A symbol is found again at its index counted from the start (the
    // symbols before an edit) or from the end (those after it), where
    // it stands and looks as it did.
    Kept kept;
    kept.now.assign(now.size(), -1);
    kept.before.assign(drawn_.size(), false);
    const std::ptrdiff_t shift = std::ptrdiff_t(now.size()) - std::ptrdiff_t(drawn_.size());
    for (size_t k = 0; k < now.size(); ++k) {
        for (const std::ptrdiff_t j : {std::ptrdiff_t(k), std::ptrdiff_t(k) - shift}) {
            if (j >= 0 && j < std::ptrdiff_t(drawn_.size()) && now[k].looksLike(drawn_[size_t(j)])) {
                kept.now[k] = int(j);
                kept.before[size_t(j)] = true;
                break;
            }
        }
    }
    return kept;
}

size_t ExampleChartPainter::changedSymbols(const ExampleLayout &layout, int highlightNode,
                                           const DiagramMarks &marks) const
{
    if (drawn_.empty())
        return layout.symbols.size();
    const std::vector<Drawn> now = described(layout, highlightNode, marks);
    const Kept kept = keptOf(now);
    return size_t(std::count(kept.now.begin(), kept.now.end(), -1));
}
