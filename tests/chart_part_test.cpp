// The part of a large chart the examples window draws (algorithm/chart_part.h)
// and the chart drawn in parts: whole columns within the bound of symbols
// and of pixels, the top rows of a first column too large, a chart just at
// the bound drawn whole; every pixel drawn in parts as drawn at once.

#include "diagram/grid.h"
#include "algorithm/chart_part.h"
#include "algorithm/diagram_drawing.h"
#include "algorithm/layout.h"
#include "algorithm/reader.h"
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

ExampleProgram programOf(const QString &source)
{
    const ParsedExample parsed = ReadExample(source.toUtf8(), QString());
    EXPECT_TRUE(parsed.ok()) << source.toStdString();
    return parsed.program;
}

// A loop and a decision in every block, so that the chart has side lines,
// back edges and their joins.
QString blocks(int count)
{
    QString source = QStringLiteral("s := 0\n");
    for (int k = 1; k <= count; ++k)
        source += QStringLiteral("pro i od 1 do %1\n    s := s + i\nkonec\nkdyž s > %1\n    vypiš s\nkonec\n").arg(k);
    return source;
}

qint64 pixelsOf(const ExampleLayout &layout)
{
    const QSize size = DiagramSizeOf(layout);
    return qint64(size.width()) * size.height();
}

int symbolsInColumns(const ExampleLayout &layout, int columns)
{
    int count = 0;
    for (const PlacedSymbol &s : layout.symbols)
        count += (s.col - 1) / 2 < columns ? 1 : 0;
    return count;
}

TEST(ChartPart, ALargeChartIsDrawnAsItsFirstColumnsOrRows)
{
    const ExampleProgram program = programOf(blocks(40));
    LayoutOptions options;
    options.rowsPerColumn = 30;
    const ExampleLayout chart = LayOutExample(program, options);
    ASSERT_GE(chart.columns, 5);
    const int all = int(chart.symbols.size());
    const int threeColumns = symbolsInColumns(chart, 3);
    ExampleLayout three = chart;
    three.columns = 3;
    const qint64 threeColumnsPixels = pixelsOf(three);

    struct Row {
        const char *name;
        ChartBound bound;
        int columns;  // of the part drawn; 0: the chart drawn whole
        int rows;     // of the part drawn
    };
    const Row rows[] = {
        {"just at the bound of symbols: whole", {all, pixelsOf(chart)}, 0, chart.rows},
        {"a symbol fewer: its whole columns that keep within it", {all - 1, pixelsOf(chart)}, chart.columns - 1,
         chart.rows},
        {"three columns' symbols", {threeColumns, pixelsOf(chart)}, 3, chart.rows},
        {"three columns' pixels", {all, threeColumnsPixels}, 3, chart.rows},
        {"a pixel less than three columns", {all, threeColumnsPixels - 1}, 2, chart.rows},
        {"fewer symbols than the first column: its top rows", {10, pixelsOf(chart)}, 1, -1},
        {"fewer pixels than the first column: its top rows", {all, pixelsOf(chart) / 20}, 1, -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ExampleLayout part;
        part.columns = -7;  // untouched when the chart is drawn whole
        const int hidden = DrawnPartOf(chart, part, row.bound);
        if (row.columns == 0) {
            EXPECT_EQ(hidden, 0);
            EXPECT_EQ(part.columns, -7);
            continue;
        }
        EXPECT_EQ(part.columns, row.columns);
        if (row.rows > 0)
            EXPECT_EQ(part.rows, row.rows);
        else
            EXPECT_LT(part.rows, chart.rows);
        EXPECT_LE(int(part.symbols.size()), row.bound.symbols);
        EXPECT_LE(pixelsOf(part), row.bound.pixels);
        EXPECT_EQ(hidden + int(part.symbols.size()), all);
        // The symbols drawn are the chart's first, in its order, each where
        // its node finds it; the nodes left out find none.
        for (size_t k = 0; k < part.symbols.size(); ++k) {
            const PlacedSymbol &s = part.symbols[k];
            EXPECT_LT((s.col - 1) / 2, part.columns);
            EXPECT_LE(s.row, part.rows);
            if (s.node >= 0) {
                EXPECT_EQ(part.symbolOfNode[size_t(s.node)], int(k));
            }
        }
        int found = 0;
        for (const int symbol : part.symbolOfNode)
            found += symbol >= 0 ? 1 : 0;
        int nodes = 0;
        for (const PlacedSymbol &s : part.symbols)
            nodes += s.node >= 0 ? 1 : 0;
        EXPECT_EQ(found, nodes);
        // The next column's, or the next row's, first symbol is left out:
        // the part is as large as the bound lets it be.
        bool nextLeftOut = false;
        for (const PlacedSymbol &s : chart.symbols)
            nextLeftOut = nextLeftOut || (s.col - 1) / 2 == part.columns || ((s.col - 1) / 2 == 0 && s.row == part.rows + 1);
        EXPECT_TRUE(nextLeftOut);
    }
}

// The benches' 200-line example, every statement as pupils write them.
TEST(ChartPart, AChartOfTwoHundredLinesIsDrawnWhole)
{
    const QString block = QStringLiteral(
        "čti a, b\nmax := a\nkdyž b > max\n    max := b\njinak\n    vypiš \"menší\"\nkonec\n"
        "pro i od 1 do 3\n    s := s + i * 2\nkonec\n");
    QString source = QStringLiteral("vstupy: 1, 2\ns := 0\n");
    while (source.count(QLatin1Char('\n')) < 200)
        source += block;
    const ExampleProgram program = programOf(source);
    for (const int rows : {8, 38}) {  // the default columns; the examples window's at its first size
        SCOPED_TRACE(rows);
        LayoutOptions options;
        options.rowsPerColumn = rows;
        const ExampleLayout chart = LayOutExample(program, options);
        ExampleLayout part;
        EXPECT_EQ(DrawnPartOf(chart, part), 0);
    }
}

TEST(ChartPart, AChartDrawnInPartsHasThePixelsOfOneDrawnAtOnce)
{
    const ExampleProgram program = programOf(blocks(12));
    LayoutOptions options;
    options.rowsPerColumn = 20;
    const ExampleLayout chart = LayOutExample(program, options);
    DiagramMarks marks;
    marks.counts.assign(program.nodes.size(), 0);
    marks.counts[3] = 2;
    marks.stops.assign(program.nodes.size(), false);
    marks.stops[5] = true;
    std::vector<int> nodes;  // of the chart's symbols, in its order
    for (const PlacedSymbol &s : chart.symbols)
        if (s.node >= 0)
            nodes.push_back(s.node);
    ASSERT_GT(nodes.size(), 20u);
    const auto drawnAtOnce = [&](int highlight) {
        Canvas canvas(DiagramSizeOf(chart), 2);
        DiagramCanvas = &canvas;
        DrawExampleDiagram(chart, highlight, marks);
        DiagramCanvas = nullptr;
        return canvas.displayImage();
    };

    Canvas parts(DiagramSizeOf(chart), 2);
    ExampleChartPainter painter;
    DiagramCanvas = &parts;
    painter.beginWhole(chart, nodes[7], marks);
    int turns = 0;
    for (bool whole = false; !whole; ++turns) {
        // The lesson window may set the grid between two parts.
        GridScale = 5;
        GridOriginX = GridOriginY = 3;
        whole = painter.drawWholePart(chart, marks, 7);
    }
    EXPECT_GT(turns, 3);
    EXPECT_EQ(parts.displayImage(), drawnAtOnce(nodes[7]));
    // The painter knows what it drew: a step drawn where it changed.
    DiagramCanvas = &parts;
    const QRegion area = painter.draw(chart, nodes[20], marks, true);
    EXPECT_NE(area, QRegion(QRect(QPoint(), parts.size())));
    DiagramCanvas = nullptr;
    EXPECT_EQ(parts.displayImage(), drawnAtOnce(nodes[20]));
}

}  // namespace
