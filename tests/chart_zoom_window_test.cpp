// The examples window shown to a class on a 1920 x 1080 projector: F11, then
// Ctrl+plus twice. The chart follows the zoom and the full screen's panel,
// and the display bitmap the window shows keeps every text inside its
// symbol, checked pixel by pixel.

#include "app/example_diagram_view.h"
#include "app/examples_window.h"
#include "chart_ink.h"
#include "algorithm/chart_fit.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

const char *const factorial =
    "název: Faktoriál\n"
    "vstupy: 5\n"
    "čti n\n"
    "f := 1\n"
    "pro i od 1 do n\n"
    "  f := f * i\n"
    "  když f > 1000 a i < n\n"
    "    vypiš \"mezivýsledek je už větší než tisíc: \", f\n"
    "  konec\n"
    "konec\n"
    "vypiš \"faktoriál je \", f\n";

TEST(ChartZoomWindow, FullScreenAndZoomKeepTextsInsideTheirSymbols)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    qputenv("XDG_STATE_HOME", folder.filePath(QStringLiteral(".state")).toUtf8());
    QSettings(QStringLiteral("vyvojove-diagramy"), QCoreApplication::applicationName()).clear();
    QFile file(folder.filePath(QStringLiteral("faktorial.vdg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(factorial);
    file.close();

    ExamplesWindow window(QStringList{folder.path()});
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(focus, key, modifiers);
        QApplication::processEvents();
    };
    const QSize windowed = window.diagram->size();
    press(Qt::Key_F11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isFullScreen() && window.size() == QSize(1920, 1080); }));
    press(Qt::Key_Plus, Qt::ControlModifier);
    press(Qt::Key_Plus, Qt::ControlModifier);
    QTest::qWait(50);  // the panel's change is laid out once the keys are handled

    ExampleDiagramView *view = window.diagram;
    EXPECT_EQ(view->panel().zoom, 1.5);
    EXPECT_NE(view->size(), windowed);
    const ExampleLayout *layout = view->diagram();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->panel.size, view->size());
    EXPECT_EQ(layout->panel.zoom, 1.5);
    EXPECT_TRUE(layout->textsFit);
    // Shown at the zoom, or smaller only as much as the panel needs.
    const Canvas *canvas = view->canvas();
    ASSERT_NE(canvas, nullptr);
    const double scale = double(view->pictureRect().width()) / canvas->size().width();
    EXPECT_NEAR(scale, ChartScaleIn(canvas->size(), view->panel()), 0.01);
    EXPECT_GT(scale, 1.0);
    // Drawn at twice its size for the scale of 1.5, then shown smaller.
    ASSERT_EQ(canvas->displayScale(), 2);
    const Ink ink(*layout, canvas->displayScale(), &canvas->displayImage());
    EXPECT_FALSE(ink.leaked());
    EXPECT_EQ(ink.strayInk(), 0);
    EXPECT_EQ(ink.wipedLines(), 0);

    press(Qt::Key_0, Qt::ControlModifier);
    QTest::qWait(50);
    EXPECT_EQ(view->diagram()->panel.zoom, 1.0);
}

}  // namespace
