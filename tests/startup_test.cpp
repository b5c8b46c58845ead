// The window right after start-up: its geometry, its timers, the title
// diagram on the image panel and the introduction in the text panel.

#include "app/form1.h"
#include "diagram/grid.h"
#include "platform/image_panel.h"
#include "platform/text_panel.h"
#include "probe.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

constexpr TColor B = clBlack, W = clWhite;

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { window = std::make_unique<TForm1>(); }
    std::unique_ptr<TForm1> window;
};

TEST_F(StartupTest, WindowAndPanelsHaveTheirStartUpSizes)
{
    EXPECT_EQ(Form1, window.get());
    EXPECT_EQ(window->size(), QSize(800, 600));  // no window manager: the client area
    EXPECT_EQ(window->Image1->geometry(), QRect(8, 8, 480, 542));
    EXPECT_EQ(window->Memo1->geometry(), QRect(496, 39, 289, 512));
    EXPECT_EQ(window->Button1->geometry(), QRect(496, 8, 289, 25));
    EXPECT_EQ(window->Image1->canvas().size(), QSize(480, 542));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("VÝVOJOVÉ DIAGRAMY"));
    EXPECT_EQ(window->Button1->text(), QStringLiteral("Spuštění výuky - vývojové diagramy"));
    EXPECT_TRUE(window->Button1->isEnabled());
    EXPECT_FALSE(window->windowIcon().isNull());
    // An image of its own in every size the icon theme installs.
    const QList<QSize> iconSizes = {{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    EXPECT_EQ(window->windowIcon().availableSizes(), iconSizes);
    EXPECT_TRUE(window->Memo1->font().bold());
    EXPECT_EQ(window->Memo1->font().pixelSize(), 15);  // 11 points at 96 ppi
    EXPECT_EQ(window->Button1->font().pixelSize(), 11);
    EXPECT_TRUE(window->Button1->font().bold());
    EXPECT_EQ(window->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(window->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(window->Memo1->isReadOnly());
}

TEST_F(StartupTest, NoLessonTimerRunsOnlyTheMarqueeTimer)
{
    const QTimer *lessonTimers[] = {window->Timer1, window->Timer2, window->Timer3, window->Timer4,
                                    window->Timer5, window->Timer6, window->Timer7, window->Timer8,
                                    window->Timer9, window->Timer10, window->Timer11};
    for (const QTimer *timer : lessonTimers) {
        EXPECT_FALSE(timer->isActive());
        EXPECT_EQ(timer->interval(), 100);
    }
    EXPECT_TRUE(window->Timer12->isActive());
    EXPECT_EQ(window->Timer12->interval(), 100);
    EXPECT_EQ(LessonCounter, 0);
    EXPECT_EQ(GridScale, 12);
    EXPECT_EQ(GridOriginX, 170);
    EXPECT_EQ(GridOriginY, 50);
}

TEST_F(StartupTest, TheButtonHasTheFocusWhenTheWindowIsShown)
{
    window->show();
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), window->Button1);
    EXPECT_EQ(window->Button1->nextInFocusChain(), window->Memo1);
}

TEST_F(StartupTest, IntroductionReplacesTheDesignedLine)
{
    const QStringList &lines = window->Memo1->lines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("           VÝVOJOVÉ DIAGRAMY"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Vývojový diagram je grafickým vyjádřením")));
    EXPECT_TRUE(lines[3].contains(QStringLiteral("prostřed- kem")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("programátory. ")));
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("programovacího jazyka.")));
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral("ČSN ISO 5807. ")));
    EXPECT_EQ(window->Memo1->toPlainText(), lines.join(QLatin1Char('\n')));
    EXPECT_EQ(window->Memo1->fontPointSize(), 11);
}

TEST_F(StartupTest, TitleDiagramShowsAllElevenSymbolsAndThreeBranches)
{
    const QImage &image = window->Image1->canvas().image();
    expectProbes(image, {
        // 1 start terminal: edges, left cap, stub into the read symbol
        {150, 38, B}, {150, 61, B}, {134, 50, B}, {133, 50, W}, {170, 97, B},
        // 2 read a, b, c: parallelogram corners
        {122, 158, B}, {218, 110, B}, {200, 150, W}, {196, 150, W},
        // 3 compute: rectangle corners and the flow line above it
        {134, 194, B}, {205, 241, B}, {206, 241, W}, {170, 185, B},
        // 4 decision a > 1000 and its "ano" branch back above row 2
        {134, 302, B}, {206, 302, B}, {230, 200, B}, {231, 200, W}, {200, 98, B}, {179, 101, B}, {180, 101, W},
        // 5 connector 1 at the foot of column 1
        {158, 386, B}, {181, 386, B}, {170, 360, B}, {170, 398, W},
        // 6 connector 1 at the head of column 2
        {301, 50, B}, {278, 50, B}, {290, 100, B},
        // 7 decision a < 1 and its "ne" branch rejoining above row 4
        {254, 134, B}, {350, 200, B}, {351, 200, W}, {320, 266, B}, {299, 269, B},
        // 8 predefined process with doubled sides
        {254, 218, B}, {255, 218, W}, {256, 218, B}, {325, 218, B}, {324, 218, W}, {323, 218, B},
        // 9 decision "to nesmysl" and its "ne" branch rejoining above row 5
        {326, 302, B}, {350, 330, B}, {320, 350, B}, {299, 353, B}, {300, 353, W},
        // 10 print: parallelogram corners
        {242, 410, B}, {338, 362, B},
        // 11 end terminal
        {280, 458, B}, {280, 481, B}, {290, 430, B}, {290, 482, W},
    });
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_NE(colourAt(image, x, y), clYellow) << "nothing is highlighted at start-up";
}

}  // namespace
