// A change of the screen's density while the picture is shown: the display
// bitmap is drawn again at the new scale from the calls that made the
// picture, as if it had been drawn there from the start, and the 1x picture
// stays. Run on two offscreen screens (two_screens.json): "laptop" at device
// pixel ratio 1 and "projector" at 2.

#include "diagram/grid.h"
#include "lesson/lesson_steps.h"
#include "lesson/startup_screen.h"
#include "platform/fonts.h"
#include "platform/image_panel.h"
#include "window_fixture.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <functional>

namespace {

// What the image panel shows at start-up, then in one lesson step.
void titleDiagram()
{
    GridScale = 12;
    GridOriginX = 170;
    GridOriginY = 50;
    ShowTitleDiagram();
}

void lessonStepOverTitleDiagram(int step, int ticks)
{
    titleDiagram();
    GridScale = 1;
    for (int tick = 0; tick < ticks; ++tick)
        DrawLessonFrame(step);
}

// Text in two fonts and colours over shapes, the pen position carried
// from one line to the next.
void textInSeveralStates()
{
    Canvas &c = *DiagramCanvas;
    c.setBrushColor(clYellow);
    c.Ellipse(40, 10, 10, 40);
    c.TextOut(12, 20, QStringLiteral("začátek"));
    c.setFont(UiFont(PointsToPixels(12), true));
    c.setFontColor(0x000000C0);
    c.setBrushColor(clWhite);
    c.TextOut(50, 50, QStringLiteral("konec"));
    c.setPenColor(0x00FF0000);
    c.MoveTo(5, 90);
    c.LineTo(90, 60);
    c.LineTo(90, 95);
    c.Polygon({{60, 70}, {80, 75}, {70, 95}});
}

// Each drawing on a canvas at `scale` from the start.
Canvas drawnAt(QSize size, int scale, const std::function<void()> &draw)
{
    Canvas canvas(size, scale);
    DiagramCanvas = &canvas;
    draw();
    DiagramCanvas = nullptr;
    return canvas;
}

TEST(DensityChange, DisplayBitmapIsDrawnAgainAtEveryScale)
{
    struct Row {
        const char *name;
        QSize size;
        std::function<void()> draw;
    };
    const Row rows[] = {
        {"title diagram", QSize(480, 542), titleDiagram},
        {"lesson frames painted over the title diagram", QSize(480, 542),
         [] { lessonStepOverTitleDiagram(4, 5); }},
        {"finished decision step", QSize(480, 542), [] { lessonStepOverTitleDiagram(5, 13); }},
        {"text in several fonts and colours", QSize(100, 100), textInSeveralStates},
    };
    // From 1 to denser and back, and between two dense scales.
    const std::pair<int, int> changes[] = {{1, 2}, {2, 1}, {1, 3}, {3, 2}, {2, 2}};
    for (const Row &row : rows) {
        for (const auto &[from, to] : changes) {
            SCOPED_TRACE(testing::Message() << row.name << ", scale " << from << " to " << to);
            ZoomStep = 0;
            Canvas canvas = drawnAt(row.size, from, row.draw);
            const QImage picture = canvas.image();
            ZoomStep = 0;
            const Canvas expected = drawnAt(row.size, to, row.draw);
            canvas.setDisplayScale(to);
            EXPECT_EQ(canvas.displayScale(), to);
            EXPECT_EQ(canvas.image(), picture);
            EXPECT_EQ(canvas.displayImage().size(), row.size * to);
            EXPECT_TRUE(canvas.displayImage() == expected.displayImage());
        }
    }
}

TEST(DensityChange, DrawingGoesOnAtTheNewScale)
{
    Canvas canvas = drawnAt(QSize(480, 542), 1, titleDiagram);
    canvas.setDisplayScale(2);
    DiagramCanvas = &canvas;
    ZoomStep = 0;
    lessonStepOverTitleDiagram(3, 4);
    Canvas expected = drawnAt(QSize(480, 542), 2, [] {
        ZoomStep = 0;
        lessonStepOverTitleDiagram(3, 4);
    });
    EXPECT_TRUE(canvas.displayImage() == expected.displayImage());
    EXPECT_EQ(canvas.image(), expected.image());
}

// Drawn over without end, the canvas stops keeping its calls: each pixel of
// the picture is then shown as a block, until it is painted over whole.
TEST(DensityChange, EndlessDrawingFallsBackToBlocksUntilPaintedOver)
{
    Canvas canvas(QSize(40, 30));
    canvas.TextOut(2, 2, QStringLiteral("ano"));
    for (int i = 0; i < 30000; ++i) {
        canvas.MoveTo(i % 40, 20);
        canvas.LineTo(i % 40, 29);
    }
    canvas.setDisplayScale(2);
    EXPECT_EQ(canvas.image().size(), QSize(40, 30));
    EXPECT_TRUE(canvas.displayImage() == canvas.image().scaled(QSize(80, 60)));

    const auto draw = [] {
        Canvas &c = *DiagramCanvas;
        c.Rectangle(0, 0, 40, 30);
        c.TextOut(2, 2, QStringLiteral("ne"));
    };
    DiagramCanvas = &canvas;
    draw();
    DiagramCanvas = nullptr;
    canvas.setDisplayScale(3);
    const Canvas expected = drawnAt(QSize(40, 30), 3, draw);
    EXPECT_TRUE(canvas.displayImage() == expected.displayImage());
}

class WindowOnTwoScreens : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        const QList<QScreen *> screens = QGuiApplication::screens();
        ASSERT_EQ(screens.size(), 2) << "run with QT_QPA_PLATFORM=offscreen:configfile=two_screens.json";
        laptop = screens[0];
        projector = screens[1];
        ASSERT_EQ(laptop->devicePixelRatio(), 1.0);
        ASSERT_EQ(projector->devicePixelRatio(), 2.0);
        window->show();
        ASSERT_TRUE(moveTo(laptop));
    }

    // Moves the window to `screen` and lets it repaint there.
    bool moveTo(QScreen *screen)
    {
        window->windowHandle()->setScreen(screen);
        QDeadlineTimer deadline(5000);
        do {
            QApplication::processEvents();
            if (window->Image1->devicePixelRatioF() == screen->devicePixelRatio()
                && window->Image1->canvas().displayScale() == int(screen->devicePixelRatio()))
                return true;
        } while (!deadline.hasExpired());
        return false;
    }

    QScreen *laptop = nullptr;
    QScreen *projector = nullptr;
};

TEST_F(WindowOnTwoScreens, PictureFollowsTheScreenItIsOn)
{
    const Canvas &shown = window->Image1->canvas();
    const QImage picture = shown.image();
    const Canvas sharp = drawnAt(QSize(480, 542), 2, titleDiagram);
    DiagramCanvas = &window->Image1->canvas();

    ASSERT_TRUE(moveTo(projector));
    EXPECT_TRUE(shown.displayImage() == sharp.displayImage());
    EXPECT_EQ(shown.image(), picture);

    ASSERT_TRUE(moveTo(laptop));
    EXPECT_EQ(shown.displayImage(), picture);
    EXPECT_EQ(shown.image(), picture);
}

TEST_F(WindowOnTwoScreens, LessonStepMovedMidZoomStaysSharp)
{
    window->Button1Click();
    window->Button1Click();
    window->Button1Click();
    // Only the ticks below advance the zoom, however long the move takes
    // (a slow build would let the step's own timer tick in between).
    window->Timer3->stop();
    for (int t = 0; t < 3; ++t)
        tick(3);
    ASSERT_TRUE(moveTo(projector));
    for (int t = 0; t < 3; ++t)
        tick(3);

    const Canvas &shown = window->Image1->canvas();
    ZoomStep = 0;
    const Canvas sharp = drawnAt(QSize(480, 542), 2, [] { lessonStepOverTitleDiagram(3, 6); });
    DiagramCanvas = &window->Image1->canvas();
    EXPECT_TRUE(shown.displayImage() == sharp.displayImage());
    EXPECT_EQ(shown.image(), sharp.image());
}

}  // namespace
