// At device pixel ratio 2 (run with QT_SCALE_FACTOR=2): shapes are exact
// 2 x 2 blocks of the 1x picture, text is drawn at the full resolution, and
// the 1x picture is the same as at ratio 1.

#include "diagram/grid.h"
#include "diagram/symbols.h"
#include "lesson/startup_screen.h"
#include "platform/fonts.h"
#include "platform/image_panel.h"
#include "platform/window_canvas.h"
#include "probe.h"
#include "window_fixture.h"

namespace {

// Whether every pixel of `area` (1x) is shown as a uniform block of its own colour.
bool shownAsBlocks(const Canvas &canvas, const QRect &area)
{
    const int s = canvas.displayScale();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            for (int dy = 0; dy < s; ++dy)
                for (int dx = 0; dx < s; ++dx)
                    if (canvas.displayImage().pixel(x * s + dx, y * s + dy) != canvas.image().pixel(x, y))
                        return false;
    return true;
}

TEST(HiDpi, ShapesAreExactBlocks)
{
    Canvas canvas(QSize(480, 542), 2);
    ASSERT_EQ(canvas.displayImage().size(), QSize(960, 1084));
    DiagramCanvas = &canvas;
    GridScale = 12;
    GridOriginX = 170;
    GridOriginY = 50;
    DrawInputOutput(1, 2, 1, QString(), QString(), QString());
    DrawDecision(1, 4, 0, 0, 0, -2, 1, 0, QString(), QString(), QString());
    DrawTerminalStart(2, 1, 1, QString());
    DrawLoopEnd(2, 5, 1, 0, 1, -2, 2, QString(), QString(), QString());
    EXPECT_TRUE(shownAsBlocks(canvas, canvas.image().rect()));
    DiagramCanvas = nullptr;
}

TEST(HiDpi, TextIsRenderedAtTheDeviceResolution)
{
    Canvas canvas(QSize(100, 40), 2);
    canvas.setBrushColor(clYellow);
    canvas.TextOut(10, 10, QStringLiteral("konec"));
    const QRect box = textBox(canvas, 10, 10, QStringLiteral("konec"));
    // The box is filled exactly; the glyphs have detail finer than a block.
    EXPECT_EQ(canvas.displayImage().pixel(box.left() * 2, box.top() * 2), toQRgb(clYellow));
    EXPECT_EQ(canvas.displayImage().pixel(box.right() * 2 + 1, box.bottom() * 2 + 1), toQRgb(clYellow));
    EXPECT_EQ(canvas.displayImage().pixel(box.right() * 2 + 2, box.top() * 2), toQRgb(clWhite));
    EXPECT_FALSE(shownAsBlocks(canvas, box));
}

TEST_F(WindowTest, WindowUsesTheDoubleBitmapAndKeepsThe1xPicture)
{
    ASSERT_EQ(window->devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
    const Canvas &shown = window->Image1->canvas();
    EXPECT_EQ(shown.displayScale(), 2);

    // The 1x picture equals the title diagram drawn on a plain 1x canvas.
    Canvas plain(QSize(480, 542));
    DiagramCanvas = &plain;
    GridScale = 12;
    GridOriginX = 170;
    GridOriginY = 50;
    ShowTitleDiagram();
    DiagramCanvas = &window->Image1->canvas();
    EXPECT_EQ(shown.image(), plain.image());

    window->Timer12Timer();
    EXPECT_EQ(window->canvas().layer().devicePixelRatio(), 2.0);
    EXPECT_EQ(window->canvas().layer().width(), window->width() * 2);
    EXPECT_EQ(window->canvas().layer().height(), LineMetricsOf(window->canvas().font()).height() * 2)
        << "the layer holds the credit line's rows";
}

}  // namespace
