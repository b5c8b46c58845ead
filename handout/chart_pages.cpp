#include "handout/chart_pages.h"

#include "diagram/grid.h"
#include "diagram/grid_override.h"
#include "algorithm/diagram_drawing.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {

constexpr int u = ExampleGridScale;

// DiagramSizeOf(layout) in pixels is a fixed part plus a step a row (or a
// column); these are its parts.
int fixedHeight()
{
    return DiagramSizeOf(ExampleLayout()).height();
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

// The rows a placed symbol's lines reach, from its own row.
std::pair<int, int> rowSpan(const PlacedSymbol &s)
{
    int reach = 0;
    if (s.shape == Shape::Decision)
        reach = s.branchRows;
    else if (s.shape == Shape::LoopEnd || s.shape == Shape::FlowJoin)
        reach = s.edgeRows;
    return {std::min(s.row, s.row + reach), std::max(s.row, s.row + reach)};
}

// The height of the cut below row `row`: in the gap between two rows,
// above where branches join.
int cutY(int row)
{
    return ExampleCellCentre(1, row).y() + 7 * u / 2;
}
// A connector's circle and half its outline around a cut.
constexpr int cutReach = u + 1;

// The columns [first, first + count) of `layout`, renumbered from the first.
ExampleLayout columnsOf(const ExampleLayout &layout, int first, int count)
{
    ExampleLayout part;
    part.symbolOfNode.assign(layout.symbolOfNode.size(), -1);
    part.columns = 0;
    part.maxIndent = layout.maxIndent;
    part.textsFit = layout.textsFit;
    part.wordsWhole = layout.wordsWhole;
    for (const PlacedSymbol &symbol : layout.symbols) {
        const int column = (symbol.col - 1) / 2;
        if (column < first || column >= first + count)
            continue;
        PlacedSymbol moved = symbol;
        moved.col = GridColumnOf(column - first);
        part.symbols.push_back(moved);
        if (symbol.node >= 0)
            part.symbolOfNode[size_t(symbol.node)] = int(part.symbols.size() - 1);
        part.rows = std::max(part.rows, symbol.row);
        part.columns = std::max(part.columns, column - first + 1);
    }
    return part;
}

// A piece from `firstRow` on is moved up by this many rows: to row 2, row 1
// left for the cut above it.
int pieceShift(int firstRow)
{
    return firstRow > 1 ? firstRow - 2 : 0;
}

// What a piece of rows [firstRow, lastRow] shows on its canvas: from the cut
// above it (or the top) to the cut below it (or the bottom).
QRect pieceShown(const ExampleLayout &column, int firstRow, int lastRow)
{
    const int shift = pieceShift(firstRow);
    ExampleLayout sized;
    sized.maxIndent = column.maxIndent;
    sized.rows = lastRow - shift + 1;
    const QSize size = DiagramSizeOf(sized);
    const int top = firstRow > 1 ? cutY(firstRow - 1 - shift) - cutReach : 0;
    const int bottom = lastRow < column.rows ? cutY(lastRow - shift) + cutReach : size.height();
    return QRect(0, top, size.width(), bottom - top);
}

// The rows [firstRow, lastRow] of a one-column layout, with every symbol
// whose lines reach into them, moved up so that firstRow is row 2 (row 1
// leaves room for the cut above).
ChartPage pieceOf(const ExampleLayout &column, int firstRow, int lastRow)
{
    ChartPage page;
    page.layout.symbolOfNode.assign(column.symbolOfNode.size(), -1);
    page.layout.maxIndent = column.maxIndent;
    page.layout.textsFit = column.textsFit;
    page.layout.wordsWhole = column.wordsWhole;
    const int shift = pieceShift(firstRow);
    for (const PlacedSymbol &symbol : column.symbols) {
        const auto [from, to] = rowSpan(symbol);
        if (to < firstRow - 1 || from > lastRow + 1)
            continue;
        PlacedSymbol moved = symbol;
        moved.row -= shift;
        page.layout.symbols.push_back(moved);
        if (symbol.node >= 0 && symbol.row >= firstRow && symbol.row <= lastRow)
            page.layout.symbolOfNode[size_t(symbol.node)] = int(page.layout.symbols.size() - 1);
    }
    page.layout.rows = lastRow - shift + 1;
    page.shown = pieceShown(column, firstRow, lastRow);
    return page;
}

// Draws the page on DiagramCanvas, the grid set by DrawExampleDiagram.
void drawPage(const ChartPage &page)
{
    Canvas &canvas = *DiagramCanvas;
    DrawExampleDiagram(page.layout, -1);
    const QFontMetrics metrics(canvas.font());
    for (const CutConnector &c : page.connectors) {
        canvas.setBrushColor(clWhite);
        canvas.Ellipse(c.centre.x() - u, c.centre.y() - u, c.centre.x() + u, c.centre.y() + u);
        const QString number = QString::number(c.number);
        canvas.TextOut(c.centre.x() - metrics.horizontalAdvance(number) / 2, c.centre.y() - metrics.height() / 2,
                       number);
    }
}

// Where the lines cross the cut below `row` of a one-column layout, and
// whether the cut is clean there: nothing but lines running across it, far
// enough apart for a connector each.
struct Crossing {
    std::vector<int> xs;
    bool clean = true;
};

Crossing crossingBelow(const ExampleLayout &column, int row)
{
    const ChartPage around = pieceOf(column, row, row + 1);
    Canvas canvas(DiagramSizeOf(around.layout));
    {
        const GridOverride grid(canvas, GridScale, GridOriginX, GridOriginY);
        drawPage(around);
    }
    const QImage &image = canvas.image();
    const int y = cutY(2);  // the piece starts at row 2
    auto dark = [&](int x, int atY) { return qGray(image.pixel(x, atY)) < 128; };
    Crossing crossing;
    for (int x = 0; x < image.width(); ++x) {
        if (!dark(x, y))
            continue;
        int end = x;
        while (end + 1 < image.width() && dark(end + 1, y))
            ++end;
        crossing.xs.push_back((x + end) / 2);
        x = end;
    }
    for (size_t i = 1; i < crossing.xs.size(); ++i)
        if (crossing.xs[i] - crossing.xs[i - 1] < 2 * cutReach + 1)
            crossing.clean = false;
    // Anything else in the connectors' band (a join, an arrowhead, a text)
    // is a run of more than a line's width.
    for (int atY = y - cutReach; atY <= y + cutReach && crossing.clean; ++atY)
        for (int x = 0, run = 0; x < image.width(); ++x) {
            run = dark(x, atY) ? run + 1 : 0;
            if (run > 2) {
                crossing.clean = false;
                break;
            }
        }
    return crossing;
}

// A column taller than `heightPixels` cut into pieces that fit, at clean
// cuts where it has them; the connectors numbered from `number` on.
std::vector<ChartPage> cutColumn(const ExampleLayout &column, int heightPixels, int &number)
{
    std::vector<ChartPage> pieces;
    std::vector<CutConnector> above;  // the cut over the next piece, in the column's rows
    int first = 1;
    while (first <= column.rows) {
        // The longest run of rows that fits, ended at a clean cut if any.
        int last = first;
        while (last < column.rows && pieceShown(column, first, last + 1).height() <= heightPixels)
            ++last;
        ChartPage piece;
        std::vector<CutConnector> below;
        if (last < column.rows) {
            Crossing crossing = crossingBelow(column, last);
            for (int cut = last - 1; !crossing.clean && cut >= first; --cut) {
                Crossing earlier = crossingBelow(column, cut);
                if (earlier.clean) {
                    crossing = std::move(earlier);
                    last = cut;
                }
            }
            for (const int x : crossing.xs)
                below.push_back({QPoint(x, last), number++});
        }
        piece = pieceOf(column, first, last);
        const int shift = pieceShift(first);
        for (const CutConnector &c : above)
            piece.connectors.push_back({QPoint(c.centre.x(), cutY(c.centre.y() - shift)), c.number});
        for (const CutConnector &c : below)
            piece.connectors.push_back({QPoint(c.centre.x(), cutY(c.centre.y() - shift)), c.number});
        pieces.push_back(std::move(piece));
        above = below;
        first = last + 1;
    }
    return pieces;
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

std::vector<ChartPage> ChartPages(const ExampleProgram &program, QSizeF areaMm, double mmPerPixel,
                                  double lineWidthMm, const ChartTextWidth &textWidth, int chart)
{
    // A column needs its symbol, the connector below it and one more row.
    const int rows = std::max(3, ChartRowsIn(areaMm.height(), mmPerPixel, lineWidthMm));
    const ExampleLayout layout = LayOutExample(program, rows, textWidth, chart);
    const int perPage = ChartColumnsIn(areaMm.width(), mmPerPixel, lineWidthMm, layout.maxIndent);
    const int heightPixels = int((areaMm.height() - lineWidthMm) / mmPerPixel);

    std::vector<int> columnRows(size_t(layout.columns), 1);
    int number = 0;
    for (const PlacedSymbol &symbol : layout.symbols) {
        int &r = columnRows[size_t((symbol.col - 1) / 2)];
        r = std::max(r, symbol.row);
        if (symbol.shape == Shape::ConnectorIn)
            number = std::max(number, symbol.number);
    }
    ++number;

    std::vector<ChartPage> pages;
    int first = 0;  // the first column not yet on a page
    auto flush = [&](int end) {
        for (; first < end; first += perPage) {
            ChartPage page;
            page.layout = columnsOf(layout, first, std::min(perPage, end - first));
            page.shown = QRect(QPoint(0, 0), DiagramSizeOf(page.layout));
            pages.push_back(std::move(page));
        }
        first = end;
    };
    for (int column = 0; column < layout.columns; ++column) {
        if (columnRows[size_t(column)] <= rows)
            continue;
        flush(column);
        ExampleLayout tall = columnsOf(layout, column, 1);
        tall.rows = columnRows[size_t(column)];
        for (ChartPage &piece : cutColumn(tall, heightPixels, number))
            pages.push_back(std::move(piece));
        first = column + 1;
    }
    flush(layout.columns);
    if (pages.empty())
        pages.push_back({layout, QRect(QPoint(0, 0), DiagramSizeOf(layout)), {}});
    return pages;
}

DrawnDiagram::DrawnDiagram(const ChartPage &page, int textPixels)
    : layout(page.layout), canvas(DiagramSizeOf(page.layout)), shown(page.shown)
{
    {
        const GridOverride grid(canvas, GridScale, GridOriginX, GridOriginY);
        canvas.setFont(UiFont(textPixels));
        drawPage(page);
    }
    for (const PlacedSymbol &symbol : layout.symbols)
        centres.push_back(QPointF(ExampleCellCentre(symbol.col, symbol.row) - shown.topLeft()));
}

bool DrawnDiagram::shows(size_t i) const
{
    const QPointF c = centres[i];
    return c.y() >= 0 && c.y() < shown.height() && layout.symbols[i].node >= 0
        && layout.symbolOfNode[size_t(layout.symbols[i].node)] == int(i);
}
