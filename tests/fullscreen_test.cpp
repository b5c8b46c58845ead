// Full screen on a 1920 x 1080 projector (projector_screen.json): the client
// area zoomed by min(1920 / 800, 1080 / 600) = 1.8 and centred, the picture
// drawn sharp at that size, the text in fonts 1.8 times as large; leaving
// gives back the window as it was, to the pixel.

#include "platform/image_panel.h"
#include "platform/text_panel.h"
#include "window_fixture.h"

#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QPushButton>

#include <cmath>

namespace {

constexpr qreal zoom = 1.8;

bool isDark(QRgb pixel) { return qGray(pixel) < 64; }
bool isLight(QRgb pixel) { return qGray(pixel) > 192; }

// The outermost dark pixels of row y within `reach` of x: the edges of the
// symbol centred there, and the grey pixels beyond them before the light
// outside, on the wider side.
struct Outline {
    int left = -1, right = -1;
    int greyOutside = 0;
};

Outline outlineAround(const QImage &image, int x, int y, int reach)
{
    Outline found;
    for (int at = x - reach; at <= x + reach; ++at) {
        if (!isDark(image.pixel(at, y)))
            continue;
        if (found.left < 0)
            found.left = at;
        found.right = at;
    }
    if (found.left < 0)
        return found;
    int left = 0, right = 0;
    for (int at = found.left - 1; at >= 0 && !isLight(image.pixel(at, y)); --at)
        ++left;
    for (int at = found.right + 1; at < image.width() && !isLight(image.pixel(at, y)); ++at)
        ++right;
    found.greyOutside = std::max(left, right);
    return found;
}

class FullScreenTest : public WindowTest {
protected:
    void press(Qt::Key key)
    {
        QWidget *target = window->focusWidget() ? window->focusWidget() : window.get();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &down);
        QApplication::sendEvent(target, &up);
    }

    bool waitForSize(QSize size)
    {
        QDeadlineTimer deadline(5000);
        while (window->size() != size && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::processEvents();
        return window->size() == size;
    }
};

TEST_F(FullScreenTest, TheClientAreaFillsTheScreenZoomedAndComesBackAsItWas)
{
    window->Timer12->stop();  // the credit line would differ from one picture to the next
    window->show();
    QApplication::processEvents();
    const QSize windowSize = window->size();
    const QImage inWindow = window->grab().toImage();
    const QFont buttonFont = window->Button1->font();
    const int panelPixels = window->Memo1->font().pixelSize();
    // The terminal "začátek" of the title diagram is centred at (170, 50)
    // of the picture, which lies at (8, 8).
    const Outline small = outlineAround(inWindow, 8 + 170, 8 + 50, 50);
    ASSERT_GT(small.right - small.left, 60);
    ASSERT_EQ(small.greyOutside, 0);

    press(Qt::Key_F5);
    ASSERT_TRUE(window->isFullScreen());
    ASSERT_TRUE(waitForSize(QSize(1920, 1080)));
    const QPoint offset((1920 - qRound(windowSize.width() * zoom)) / 2,
                        (1080 - qRound(windowSize.height() * zoom)) / 2);
    EXPECT_EQ(window->Image1->geometry(), QRect(offset + QPoint(qRound(8 * zoom), qRound(8 * zoom)),
                                                QSize(qRound(488 * zoom) - qRound(8 * zoom),
                                                      qRound(550 * zoom) - qRound(8 * zoom))));
    EXPECT_EQ(window->Button1->font().pixelSize(), qRound(buttonFont.pixelSize() * zoom));
    EXPECT_EQ(window->Memo1->font().pixelSize(), qRound(panelPixels * zoom));
    EXPECT_EQ(window->Memo1->fontPointSize(), 11) << "the lesson's size stays";

    const QImage full = window->grab().toImage();
    EXPECT_EQ(full.pixel(offset.x() / 2, 540), inWindow.pixel(2, 300)) << "the margins in the window's colour";
    const Outline large = outlineAround(full, offset.x() + qRound((8 + 170) * zoom),
                                        offset.y() + qRound((8 + 50) * zoom), 90);
    const int smallWidth = small.right - small.left + 1, largeWidth = large.right - large.left + 1;
    EXPECT_NEAR(largeWidth, smallWidth * zoom, 2.0) << smallWidth << " pixels in the window";
    EXPECT_LE(large.greyOutside, 1) << "the edges as sharp as in the window";

    // A step drawn while on the full screen zooms on the large picture.
    window->Button1Click();
    for (int n = 0; n < 13; ++n)
        tick(1);
    EXPECT_EQ(window->Memo1->font().pixelSize(), qRound(panelPixels * zoom));

    press(Qt::Key_Escape);
    ASSERT_FALSE(window->isFullScreen());
    ASSERT_TRUE(waitForSize(windowSize));
    press(Qt::Key_Home);
    EXPECT_TRUE(window->grab().toImage() == inWindow) << "the window as it was";

    press(Qt::Key_F11);
    ASSERT_TRUE(waitForSize(QSize(1920, 1080)));
    press(Qt::Key_F11);
    ASSERT_TRUE(waitForSize(windowSize));
    EXPECT_TRUE(window->grab().toImage() == inWindow);
}

}  // namespace
