#include "examples/diagram_drawing.h"

#include "diagram/flow_lines.h"
#include "diagram/grid.h"
#include "diagram/symbols.h"
#include "platform/canvas.h"

namespace {

constexpr int marginX = 100;  // room left of column 1 for the lines around blocks
constexpr int marginY = 40;

}  // namespace

QRect SymbolBoundsOf(const PlacedSymbol &symbol);

namespace {

void drawMarks(const ExampleLayout &layout, const DiagramMarks &marks)
{
    Canvas &canvas = *DiagramCanvas;
    const QFont symbolFont = canvas.font();
    QFont small = symbolFont;
    small.setPixelSize(11);
    canvas.setFont(small);
    for (const PlacedSymbol &s : layout.symbols) {
        if (s.node < 0)
            continue;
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
    canvas.setFont(symbolFont);
    canvas.setBrushColor(clWhite);
}

}  // namespace

QSize DiagramSizeOf(const ExampleLayout &layout)
{
    const int u = ExampleGridScale;
    const int right = 3 * u + 24 + 5 * layout.maxIndent + 40;  // the side branches and their labels
    return {marginX + 20 * u * (layout.columns - 1) + right, marginY + 7 * u * (layout.rows - 1) + 4 * u + 10};
}

QPoint ExampleCellCentre(int col, int row)
{
    return {marginX + 10 * ExampleGridScale * (col - 1), marginY + 7 * ExampleGridScale * (row - 1)};
}

QRect SymbolBoundsOf(const PlacedSymbol &symbol)
{
    // Every symbol of a flowchart is 6u wide and 4u high around its cell's centre.
    const int u = ExampleGridScale;
    const QPoint centre = ExampleCellCentre(symbol.col, symbol.row);
    return QRect(centre.x() - 3 * u, centre.y() - 2 * u, 6 * u + 1, 4 * u + 1);
}

int NodeAt(const ExampleLayout &layout, QPoint point)
{
    for (const PlacedSymbol &symbol : layout.symbols)
        if (symbol.node >= 0 && SymbolBoundsOf(symbol).contains(point))
            return symbol.node;
    return -1;
}

void DrawExampleDiagram(const ExampleLayout &layout, int highlightNode)
{
    DrawExampleDiagram(layout, highlightNode, {});
}

void DrawExampleDiagram(const ExampleLayout &layout, int highlightNode, const DiagramMarks &marks)
{
    GridScale = ExampleGridScale;
    GridOriginX = marginX;
    GridOriginY = marginY;
    Canvas &canvas = *DiagramCanvas;
    canvas.setPenColor(clWhite);
    canvas.setBrushColor(clWhite);
    canvas.Rectangle(0, 0, canvas.size().width(), canvas.size().height());
    canvas.setPenColor(clBlack);
    for (const PlacedSymbol &s : layout.symbols) {
        const int h = s.node >= 0 && s.node == highlightNode ? 1 : 0;
        const QString &l1 = s.lines[0], &l2 = s.lines[1], &l3 = s.lines[2];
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
            DrawSideBranch(s.col, s.row, s.yesBelow, 0, s.branchRows, s.col, s.indent);
            break;
        case Shape::LoopStart:
            DrawLoopStart(s.col, s.row, h, 0, 0, 0, 0, l1, l2, l3);
            break;
        case Shape::LoopEnd:
            DrawLoopEnd(s.col, s.row, h, s.indent, 0, s.edgeRows, s.col, l1, l2, l3);
            break;
        case Shape::ConnectorIn:
            DrawConnectorIn(s.col, s.row, 0, s.number);
            break;
        case Shape::ConnectorOut:
            DrawConnectorOut(s.col, s.row, 0, s.number);
            break;
        case Shape::FlowJoin:
            DrawFlowJoin(s.col, s.row, s.edgeRows, s.indent);
            break;
        }
    }
    drawMarks(layout, marks);
}
