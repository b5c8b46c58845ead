// The chart of the largest example the reader takes (64 KiB) in the
// examples window: its first part drawn within the bound, what is left out
// said below it, the walk and the clicks kept on what is drawn, and the
// chart drawn in parts with the picture before it shown until it is whole.

#include "app/chart_keys.h"
#include "app/example_diagram_view.h"
#include "app/examples_window.h"
#include "algorithm/chart_part.h"
#include "algorithm/diagram_drawing.h"
#include "algorithm/limits.h"
#include "diagram/grid.h"
#include "platform/announcer.h"
#include "platform/canvas.h"
#include "tests/mixed_example.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// 4954 as Czech writes it: "4 954", the groups apart by a no-break space.
QString czech(qsizetype number)
{
    return number < 1000 ? QString::number(number)
                         : QStringLiteral("%1\u00a0%2").arg(number / 1000).arg(number % 1000, 3, 10, QLatin1Char('0'));
}

const QString refusal = QStringLiteral("Tato část diagramu není ukázána: diagram je příliš velký.");

class LargeChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
        const QString user = ExamplesWindow::UserFolder();
        ASSERT_TRUE(QDir().mkpath(user));
        const QString path = user + QStringLiteral("/velky.vdg");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(MixedExample::OfBytes(ExampleLimits::MaxFileBytes).toUtf8());
        file.close();
        window = std::make_unique<ExamplesWindow>(QStringList{user});
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->announcer->setMinimumGap(0);
        ASSERT_TRUE(window->openFile(path));
        view = window->diagram;
        ASSERT_NE(view->diagram(), nullptr);
    }
    void TearDown() override
    {
        window.reset();
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_STATE_HOME");
    }
    // The event loop turned until the view shows no drawing under way.
    void settle()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 300)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The drawn part as DrawExampleDiagram draws it at once.
    QImage drawnAtOnce(int highlight) const
    {
        const ExampleLayout &drawn = *view->drawnDiagram();
        Canvas canvas(DiagramSizeOf(drawn), view->picture()->displayScale());
        Canvas *previous = DiagramCanvas;
        DiagramCanvas = &canvas;
        DrawExampleDiagram(drawn, highlight, view->marks());
        DiagramCanvas = previous;
        return canvas.image();
    }

    QTemporaryDir home;
    std::unique_ptr<ExamplesWindow> window;
    ExampleDiagramView *view = nullptr;
};

TEST_F(LargeChartTest, ItsFirstPartIsDrawnWithinTheBoundAndTheRestSaidLeftOut)
{
    const ExampleLayout &whole = *view->diagram();
    const ExampleLayout &drawn = *view->drawnDiagram();
    const ChartBound bound;
    ASSERT_GT(int(whole.symbols.size()), bound.symbols);
    EXPECT_GT(view->hiddenSymbols(), 0);
    EXPECT_EQ(view->hiddenSymbols() + drawn.symbols.size(), whole.symbols.size());
    EXPECT_LE(int(drawn.symbols.size()), bound.symbols);
    const QSize size = view->canvas()->size();
    EXPECT_EQ(size, DiagramSizeOf(drawn));
    EXPECT_LE(qint64(size.width()) * size.height(), bound.pixels);
    // No wider than the panel shows at a quarter of its size, and the first
    // column at least.
    EXPECT_LE(size.width(), 4 * view->width());
    EXPECT_GE(drawn.columns, 1);
    // The chart's first symbols, each where the whole chart has it.
    for (size_t k = 0; k < drawn.symbols.size(); ++k) {
        EXPECT_EQ(drawn.symbols[k].col, whole.symbols[k].col);
        EXPECT_EQ(drawn.symbols[k].row, whole.symbols[k].row);
    }
    EXPECT_EQ(view->leftOutNote(), QStringLiteral("Diagram je příliš velký: ukázáno prvních %1 z %2 značek.")
                                       .arg(czech(qsizetype(drawn.symbols.size())), czech(qsizetype(whole.symbols.size()))));
    // The run's first symbol filled yellow, as the window shows it.
    EXPECT_EQ(view->canvas()->image(), drawnAtOnce(window->chartKeys->walk()->start().node));
}

TEST_F(LargeChartTest, TheWalkAndTheClicksStayOnWhatIsDrawn)
{
    // A panel wide enough for a part of many symbols to walk through.
    window->resize(4000, 1100);
    settle();
    const ExampleLayout &drawn = *view->drawnDiagram();
    const QRect canvas(QPoint(), view->canvas()->size());
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Home);
    const ChartPlace start = window->chartKeys->selection();
    ASSERT_TRUE(start.isSymbol());
    QTest::keyClick(view, Qt::Key_End);  // "konec" is left out
    EXPECT_EQ(window->status->text(), refusal);
    EXPECT_EQ(window->chartKeys->selection(), start);
    // Down along the flow, every place framed on the canvas, until the
    // walk would leave it: there it is refused and the selection stays.
    const int most = 2 * ChartBound{}.symbols;
    int moves = 0;
    ChartPlace last = start;
    for (; moves < most; ++moves) {
        window->status->clear();
        QTest::keyClick(view, Qt::Key_Down);
        if (window->status->text() == refusal)
            break;
        const ChartPlace place = window->chartKeys->selection();
        ASSERT_TRUE(place.isSymbol());
        EXPECT_GE(drawn.symbolOfNode[size_t(place.node)], 0);
        EXPECT_TRUE(canvas.contains(view->selectionBounds())) << moves;
        last = place;
    }
    EXPECT_EQ(window->status->text(), refusal);
    EXPECT_EQ(window->chartKeys->selection(), last);
    EXPECT_GT(moves, 50);
    const int node = last.node;
    const ExampleLayout &whole = *view->diagram();
    ASSERT_GE(whole.symbolOfNode[size_t(node)], 0);
    // The whole chart goes on past it, where the walk does not.
    EXPECT_LT(drawn.symbolOfNode[size_t(node)] + 1, int(whole.symbols.size()));
    // A click on the last symbol drawn selects it.
    QTest::keyClick(view, Qt::Key_Home);
    const QRect bounds = SymbolBoundsOf(drawn.symbols[size_t(drawn.symbolOfNode[size_t(node)])]);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->viewPointOf(bounds.center()));
    EXPECT_EQ(window->chartKeys->selection(), (ChartPlace{node, -1}));
}

TEST_F(LargeChartTest, ItIsDrawnWholeInPartsThePictureBeforeShownUntilItIsWhole)
{
    // A panel large enough for a part of more symbols than one turn draws.
    window->resize(4000, 1100);
    settle();
    const ExampleLayout &drawn = *view->drawnDiagram();
    ASSERT_GT(int(drawn.symbols.size()), ExampleDiagramView::SymbolsPerPart);
    settle();
    const QImage before = view->picture()->image();
    // A symbol of the last part filled yellow.
    int node = -1;
    for (const PlacedSymbol &s : drawn.symbols)
        node = s.node >= 0 ? s.node : node;
    ASSERT_GE(drawn.symbolOfNode[size_t(node)], ExampleDiagramView::SymbolsPerPart);
    view->setHighlight(node);
    view->redrawWhole();  // as on a new canvas, or at a new density
    view->repaint();  // the parts begin, on a second canvas
    EXPECT_EQ(view->picture()->image(), before);
    settle();
    EXPECT_NE(view->picture()->image(), before);
    EXPECT_EQ(view->picture()->image(), drawnAtOnce(node));
}

}  // namespace
