// Showing the atlas and the examples window to a class: F11 and F5 toggle
// full screen and Esc leaves it; Ctrl+plus, Ctrl+minus and Ctrl+0 zoom every
// text of the window and the atlas's pictures, back to the exact sizes at
// zoom 1, and the zoom is there again at the next start.

#include "app/atlas_window.h"
#include "app/example_editor.h"
#include "app/examples_window.h"
#include "app/window_zoom.h"
#include "atlas/quiz.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The settings live where the test's environment puts them; each test
// starts from no zoom kept.
class WindowZoomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings(QStringLiteral("vyvojove-diagramy"), QCoreApplication::applicationName()).clear();
    }

    static void show(QWidget &window)
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    static void press(QWidget &window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    static int pixels(const QWidget *widget) { return widget->font().pixelSize(); }
};

QLabel *labelStarting(const QWidget &window, const char *start)
{
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (label->text().startsWith(QString::fromUtf8(start)))
            return label;
    }
    return nullptr;
}

TEST_F(WindowZoomTest, AtlasTextsAndPicturesZoomAndComeBackExactly)
{
    AtlasWindow window(2026);
    show(window);
    QLabel *heading = labelStarting(window, "Značky vývojových diagramů");
    ASSERT_NE(heading, nullptr);
    QListWidget *list = window.symbolList();
    ASSERT_EQ(pixels(&window), 14);
    ASSERT_EQ(pixels(heading), 18);
    const QSize icons = list->iconSize();
    const int groupHeading = list->item(0)->font().pixelSize();

    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        double factor;
        int window, heading, icon;  // pixel sizes; the icon's width
    };
    const Step steps[] = {
        {Qt::Key_Plus, Qt::ControlModifier, 1.25, 18, 23, 90},
        {Qt::Key_Equal, Qt::ControlModifier, 1.5, 21, 27, 110},
        {Qt::Key_Minus, Qt::ControlModifier, 1.25, 18, 23, 90},
        {Qt::Key_0, Qt::ControlModifier, 1.0, 14, 18, 70},
        {Qt::Key_Minus, Qt::ControlModifier, 0.9, 13, 16, 60},
        {Qt::Key_Minus, Qt::ControlModifier, 0.8, 11, 14, 60},
        {Qt::Key_Minus, Qt::ControlModifier, 0.8, 11, 14, 60},  // the smallest stays
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 0.9, 13, 16, 60},
        {Qt::Key_0, Qt::ControlModifier, 1.0, 14, 18, 70},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.factor);
        press(window, step.key, step.modifiers);
        EXPECT_DOUBLE_EQ(window.zoom()->factor(), step.factor);
        EXPECT_EQ(pixels(&window), step.window);
        EXPECT_EQ(pixels(heading), step.heading);
        EXPECT_EQ(pixels(list), step.window);  // inherits the window's
        EXPECT_EQ(list->iconSize().width(), step.icon);
    }
    // Zoom 1 again: every size as it was.
    EXPECT_EQ(list->iconSize(), icons);
    EXPECT_EQ(list->item(0)->font().pixelSize(), groupHeading);
}

TEST_F(WindowZoomTest, ATextTheWindowSetsLaterIsZoomedOnceAndTheZoomIsKept)
{
    {
        AtlasWindow window(2026);
        show(window);
        press(window, Qt::Key_Plus, Qt::ControlModifier);
        press(window, Qt::Key_Plus, Qt::ControlModifier);
        ASSERT_DOUBLE_EQ(window.zoom()->factor(), 1.5);
        // The quiz's question is given its font as it is shown.
        window.startQuiz();
        QApplication::processEvents();
        EXPECT_EQ(pixels(window.questionLabel()), 30);
        for (int question = 0; question < 3; ++question) {
            window.answer(0);
            window.nextQuestion();
        }
        EXPECT_EQ(pixels(window.questionLabel()), 30);
        EXPECT_EQ(pixels(window.optionButton(0)), 21);
    }
    AtlasWindow again(2026);
    EXPECT_DOUBLE_EQ(again.zoom()->factor(), 1.5);
    EXPECT_EQ(pixels(&again), 21);
    EXPECT_EQ(again.symbolList()->iconSize().width(), 110);
}

TEST_F(WindowZoomTest, FullScreenByF11AndF5AndEscLeavesIt)
{
    AtlasWindow window(2026);
    show(window);
    const struct {
        int key;
        bool fullScreen;
    } steps[] = {
        {Qt::Key_F11, true}, {Qt::Key_F11, false}, {Qt::Key_F5, true}, {Qt::Key_Escape, false},
        {Qt::Key_F5, true},  {Qt::Key_F5, false},
    };
    for (const auto &step : steps) {
        press(window, step.key);
        EXPECT_EQ(window.isFullScreen(), step.fullScreen) << step.key;
    }
    // In the quiz, Esc leaves full screen first, the quiz the next time.
    window.startQuiz();
    press(window, Qt::Key_F11);
    press(window, Qt::Key_Escape);
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_NE(window.quiz(), nullptr);
    press(window, Qt::Key_Escape);
    EXPECT_EQ(window.quiz(), nullptr);
}

TEST_F(WindowZoomTest, ExamplesWindowZoomsItsTextsAndKeepsItsOwnZoom)
{
    ExamplesWindow window({QStringLiteral(VD_DATA_DIR "/priklady")});
    show(window);
    auto *zoom = window.findChild<WindowZoom *>();
    ASSERT_NE(zoom, nullptr);
    const QFont code = window.code->font();
    const QFont list = window.list->font();
    press(window, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(zoom->factor(), 1.25);
    EXPECT_DOUBLE_EQ(window.code->font().pointSizeF(), code.pointSizeF() * 1.25);
    EXPECT_DOUBLE_EQ(window.list->font().pointSizeF(), list.pointSizeF() * 1.25);
    press(window, Qt::Key_F11);
    EXPECT_TRUE(window.isFullScreen());
    press(window, Qt::Key_Escape);
    EXPECT_FALSE(window.isFullScreen());
    press(window, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(window.code->font(), code);
    // At zoom 2 the line numbers' margin follows the editor's font: it holds
    // the widest number and leaves the first letter of the text uncovered.
    window.code->setPlainText(QStringLiteral("čti n\n").repeated(120));
    QApplication::processEvents();
    while (zoom->factor() < 2.0)
        zoom->zoomIn();
    ASSERT_DOUBLE_EQ(zoom->factor(), 2.0);
    QApplication::processEvents();
    const QFontMetrics zoomed(window.code->font());
    EXPECT_DOUBLE_EQ(window.code->font().pointSizeF(), code.pointSizeF() * 2);
    EXPECT_GE(window.code->marginWidth(), zoomed.horizontalAdvance(QString::number(window.code->blockCount())));
    EXPECT_GE(window.code->viewport()->geometry().left(), window.code->marginWidth());
    EXPECT_GE(window.code->viewport()->mapTo(window.code, window.code->cursorRect(QTextCursor(window.code->document())).topLeft()).x(),
              window.code->marginWidth());
    window.code->document()->setModified(false);
    press(window, Qt::Key_0, Qt::ControlModifier);
    press(window, Qt::Key_Plus, Qt::ControlModifier);
    // The atlas keeps its own.
    AtlasWindow atlas(2026);
    EXPECT_DOUBLE_EQ(atlas.zoom()->factor(), 1.0);
    ExamplesWindow again({QStringLiteral(VD_DATA_DIR "/priklady")});
    EXPECT_DOUBLE_EQ(again.findChild<WindowZoom *>()->factor(), 1.25);
}

}  // namespace
