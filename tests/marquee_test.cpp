// The credit line typed along the bottom of the window.

#include "platform/fonts.h"
#include "platform/window_canvas.h"
#include "probe.h"
#include "window_fixture.h"

#include <QPaintEvent>

namespace {

// Packs the layer's pixel into a TColor with red in the low byte, green next and blue above it. On
// that layout, 0x000000FF is pure red.
TColor colourAtLayer(const WindowCanvas &canvas, int x, int y)
{
    const QRgb rgb = canvas.pixelAt(x, y);
    return TColor(qRed(rgb)) | TColor(qGreen(rgb)) << 8 | TColor(qBlue(rgb)) << 16;
}

// The layer is opaque only where something was typed; every other pixel lets the window show
// through.
bool typedAt(const WindowCanvas &canvas, int x, int y)
{
    return qAlpha(canvas.pixelAt(x, y)) == 255;
}

// After one tick, all CreditLength characters of the line are non-zero.
TEST_F(WindowTest, CreditLineHasTwentyCharacters)
{
    window->Timer12Timer();
    for (int i = 0; i < CreditLength; ++i)
        EXPECT_NE(CreditText[i], u'\0') << i;
    EXPECT_EQ(QString(QChar(CreditText[CreditLength - 1])).size(), 1);
}

// In a window 600 pixels high, character k goes at x = 8k on row 552. The third goes at (24, 552).
// The typed cell's corner is opaque in the window colour, and its text uses the window text colour
// in the 11-pixel monospaced font.
TEST_F(WindowTest, CharacterKIsTypedAt8KAboveTheBottom)
{
    WindowCanvas &canvas = window->canvas();
    const TColor windowColour = fromQColor(window->palette().color(QPalette::Window));
    EXPECT_EQ(window->frameGeometry().height(), 600);
    window->Timer12Timer();
    EXPECT_EQ(MarqueePos, 1);
    EXPECT_TRUE(typedAt(canvas, 8, 552));
    EXPECT_FALSE(typedAt(canvas, 7, 552));
    EXPECT_FALSE(typedAt(canvas, 8, 551));
    EXPECT_EQ(colourAtLayer(canvas, 8, 552), windowColour);
    EXPECT_EQ(canvas.fontColor(), fromQColor(window->palette().color(QPalette::WindowText)));
    EXPECT_EQ(canvas.font().family(), MonoFontFamily());
    EXPECT_EQ(canvas.font().pixelSize(), 11);
    for (int k = 2; k <= 20; ++k) {
        window->Timer12Timer();
        EXPECT_EQ(MarqueePos, k);
        EXPECT_TRUE(typedAt(canvas, 8 * k, 552)) << k;
    }
    // Nothing is typed at 8 * 21 + 2 = 170, past the twentieth character at 160.
    EXPECT_FALSE(typedAt(canvas, 8 * 21 + 2, 552)) << "the line is 20 characters long";
}

// With the marquee's generator seeded at 7, a replica seeded alike predicts each colour. The first
// pass keeps the initial text colour, and every wrap draws one value from 0 to 255 as a shade of
// red for the whole pass.
TEST_F(WindowTest, EveryPassAfterTheFirstHasARandomShadeOfRed)
{
    WindowCanvas &canvas = window->canvas();
    MarqueeRandom().seed(7);
    std::mt19937 expected(7);
    const TColor firstPass = canvas.fontColor();
    for (int k = 1; k <= 20; ++k)
        window->Timer12Timer();
    EXPECT_EQ(canvas.fontColor(), firstPass);
    for (int pass = 0; pass < 300; ++pass) {
        window->Timer12Timer();  // wraps: a new colour before the first character
        EXPECT_EQ(MarqueePos, 1);
        const TColor colour = canvas.fontColor();
        EXPECT_LE(colour, 255u) << "only red, never green or blue";
        EXPECT_EQ(colour, TColor(std::uniform_int_distribution<int>(0, 255)(expected)));
        for (int k = 2; k <= 20; ++k)
            window->Timer12Timer();
        EXPECT_EQ(canvas.fontColor(), colour) << "one colour per pass";
    }
}

// At a height of 700, the line moves to row 652, 48 pixels above the bottom as 552 is for 600.
TEST_F(WindowTest, TheLineFollowsTheWindowHeight)
{
    window->resize(800, 700);
    window->Timer12Timer();
    EXPECT_TRUE(typedAt(window->canvas(), 8, 652));
    EXPECT_FALSE(typedAt(window->canvas(), 8, 552));
}

// Text written on rows other than the line's stays on the layer and appears in the grabbed window.
// A red pixel is searched for in the 8 by 13 area below each write.
TEST_F(WindowTest, WritesOnOtherRowsKeepWhatWasWrittenAndAreShown)
{
    window->show();
    QApplication::processEvents();
    WindowCanvas &canvas = window->canvas();
    canvas.setFontColor(0x000000FF);  // pure red, easy to find
    const QPoint writes[] = {{8, 552}, {16, 100}, {24, 300}, {32, 560}};
    for (const QPoint &at : writes)
        canvas.TextOut(at.x(), at.y(), QStringLiteral("W"));
    QApplication::processEvents();
    const QImage shown = window->grab().toImage();
    for (const QPoint &at : writes) {
        SCOPED_TRACE(QString("(%1, %2)").arg(at.x()).arg(at.y()).toStdString());
        EXPECT_TRUE(typedAt(canvas, at.x(), at.y()));
        bool red = false;
        for (int y = at.y(); y < at.y() + 13; ++y)
            for (int x = at.x(); x < at.x() + 8; ++x)
                red |= qRed(shown.pixel(x, y)) > 200 && qGreen(shown.pixel(x, y)) < 60;
        EXPECT_TRUE(red) << "not shown";
    }
    EXPECT_FALSE(typedAt(canvas, 8, 100));
    EXPECT_FALSE(typedAt(canvas, 8, 200)) << "between the rows written";
}

// Counts the areas the layer paints.
class PaintRecorder : public QObject {
public:
    std::vector<QRect> areas;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            areas.push_back(static_cast<QPaintEvent *>(event)->rect());
        return false;
    }
};

// One marquee tick causes a single repaint, of the new character's cell at (8, 552) and no larger
// than 8 by 16.
TEST_F(WindowTest, ATickRepaintsOnlyTheCharacterCell)
{
    window->show();
    QApplication::processEvents();
    PaintRecorder recorder;
    window->canvas().installEventFilter(&recorder);
    window->Timer12Timer();
    QApplication::processEvents();
    ASSERT_EQ(recorder.areas.size(), 1u);
    const QRect cell = recorder.areas[0];
    EXPECT_EQ(cell.topLeft(), QPoint(8, 552));
    EXPECT_LE(cell.width(), 8);
    EXPECT_LE(cell.height(), 16);
}

}  // namespace
