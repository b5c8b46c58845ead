// The presentation driven through the real window: clicks, step ticks, the
// zoom, each step's final picture and text, the end, and failing lessons.

#include "diagram/grid.h"
#include "lesson/lesson_file.h"
#include "platform/image_panel.h"
#include "platform/text_panel.h"
#include "probe.h"
#include "window_fixture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

// Input as the window system delivers it, the way Qt's test library feeds
// it in: to a window, spontaneous, blocked by a modal window, giving the
// focus on a press, with Qt's own double clicks.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow *w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString &text = QString(), bool autorep = false, ushort count = 1);
QT_END_NAMESPACE

namespace {

// Shorthands for the probe colours as the tests use them: B on outlines and on the picture's
// one-pixel frame, Y inside filled shapes, L on the background around them.
constexpr TColor B = clBlack, Y = clYellow, L = lavender;
// The button's caption before the first click; every click after that changes it to nextCaption,
// as EachClickStartsTheNextStepsTimer checks.
const QString startCaption = QStringLiteral("Spuštění výuky - vývojové diagramy");
const QString nextCaption = QStringLiteral("Pokračování výuky - vývojové diagramy");

// The reference follows whatever is drawn later, so a test that compares a frame with an earlier
// one takes .copy() of it first.
const QImage &picture(const TForm1 &window) { return window.Image1->canvas().image(); }

// Steps 1 to 10 and the end (11) each start on one click: the counter takes the click's number,
// and only that step's timer runs, at 100 ms, with the zoom reset to scale 1.
TEST_F(WindowTest, EachClickStartsTheNextStepsTimer)
{
    EXPECT_EQ(window->Button1->text(), startCaption);
    for (int k = 1; k <= 11; ++k) {
        SCOPED_TRACE(k);
        tick(k > 1 ? k - 1 : 1);  // the previous step may be anywhere in its zoom
        window->Button1Click();
        EXPECT_EQ(LessonCounter, k);
        // Exactly one lesson timer is active, so starting step k also stopped step k - 1's timer.
        EXPECT_EQ(activeLessonTimers(), std::vector<int>{k});
        EXPECT_EQ(lessonTimer(k)->interval(), 100);
        EXPECT_EQ(GridScale, 1);
        EXPECT_EQ(window->Button1->text(), nextCaption);
        EXPECT_TRUE(window->Button1->isEnabled());
    }
}

// Return acts on its press alone, while Space clicks only on its release, so the counter is
// checked after the Return press and again after the Space release.
TEST_F(WindowTest, TheButtonAnswersEnterAndSpace)
{
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(window->Button1, &enter);
    EXPECT_EQ(LessonCounter, 1);
    QKeyEvent spaceDown(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(window->Button1, &spaceDown);
    QApplication::sendEvent(window->Button1, &spaceUp);
    EXPECT_EQ(LessonCounter, 2);
    EXPECT_EQ(activeLessonTimers(), std::vector<int>{2});
}

// After ten full steps, the eleventh click starts timer 11, and its first tick shows the closing
// text. The text is 18 pt, which at 96 dpi is 18 * 96 / 72 = 24 pixels. No timer is left running,
// the button is disabled and the picture is left alone.
TEST_F(WindowTest, EleventhClickEndsThePresentation)
{
    runStep(10);
    const QImage lastStep = picture(*window).copy();
    window->Button1Click();
    tick(11);
    EXPECT_EQ(window->Memo1->lines(), QStringList{QStringLiteral(" KONEC  PREZENTACE")});
    EXPECT_EQ(window->Memo1->fontPointSize(), 18);
    EXPECT_EQ(window->Memo1->font().pixelSize(), 24);
    EXPECT_TRUE(activeLessonTimers().empty());
    EXPECT_FALSE(window->Button1->isEnabled());
    EXPECT_EQ(picture(*window), lastStep) << "the end leaves step 10's picture";
}

// Presses of the mouse on the button as the window system delivers a
// double (triple ...) click: the second and later presses come as double
// clicks, every one with its release.
void clickRapidly(QWidget *button, int clicks)
{
    // The middle of the button, so every press lands inside it and counts as a click.
    const QPointF inside(button->width() / 2.0, button->height() / 2.0);
    for (int n = 0; n < clicks; ++n) {
        // Even n sends a plain press and odd n a double click, so three clicks send press, double
        // click, press, and two clicks send press, double click.
        const QEvent::Type press = n % 2 == 1 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress;
        QMouseEvent down(press, inside, button->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent up(QEvent::MouseButtonRelease, inside, button->mapToGlobal(inside), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(button, &down);
        QApplication::sendEvent(button, &up);
    }
}

// A key held down: its first press (unless it was pressed before `widget`
// had the focus), the pairs of release and press the keyboard repeats while
// it is held, 40 ms apart after 600 ms, and the release when it is let go.
// The two of a pair have the same timestamp; Qt marks them as repeated
// only when they reach it together, which under load they often do not.
void holdKey(QWidget *widget, Qt::Key key, int repeats, bool firstPress = true, bool markedRepeated = true)
{
    // Each hold moves the clock on by 5000 ms, so the timestamps of separate holds never overlap.
    // A hold with r repeats ends at clock + 600 + 40r + 20, which stays below the next start for
    // up to 109 repeats. The tests use at most 40, which ends at 2220.
    static ulong clock = 1000000;  // milliseconds, on from one hold to the next
    clock += 5000;
    // Key_Enter and Key_Return both carry "\r"; only Space carries a blank.
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    const auto send = [&](QEvent::Type type, bool repeated, ulong time) {
        QKeyEvent event(type, key, Qt::NoModifier, text, repeated);
        event.setTimestamp(time);
        QApplication::sendEvent(widget, &event);
    };
    if (firstPress)
        send(QEvent::KeyPress, false, clock);
    for (int n = 0; n < repeats; ++n) {
        // Repeat n comes at 600 + 40n ms after the first press: the first at 600 and, for 15
        // repeats, the last at 1160.
        const ulong time = clock + 600 + 40 * ulong(n);
        send(QEvent::KeyRelease, markedRepeated, time);
        // The release and press of a pair share one timestamp and one repeated flag. With
        // markedRepeated false, they look like a real let-go followed by a new press.
        send(QEvent::KeyPress, markedRepeated, time);
    }
    // The final release comes 20 ms after the last repeat; with no repeats it comes at 620 ms.
    send(QEvent::KeyRelease, false, clock + 600 + 40 * ulong(repeats) + 20);
}

// A key to hold and how its repeats arrive; markedRepeated defaults to true, and false sends the
// repeats unflagged.
struct HeldKey {
    const char *name;
    Qt::Key key;
    bool markedRepeated = true;
};

// Holding a key, whether or not Qt flags its repeats, must count as one click. A fresh press after
// the release counts again. A key held across the eleventh click must not click a twelfth time.
TEST_F(WindowTest, AHeldKeyIsOnePress)
{
    const HeldKey keys[] = {{"Return", Qt::Key_Return},
                            {"Enter of the keypad", Qt::Key_Enter},
                            {"Space", Qt::Key_Space},
                            {"Return, repeats not marked", Qt::Key_Return, false},
                            {"Space, repeats not marked", Qt::Key_Space, false}};
    for (const HeldKey &held : keys) {
        SCOPED_TRACE(held.name);
        restartWindow();
        // About 1.2 s at 25 repeats a second after a 0.6 s delay.
        holdKey(window->Button1, held.key, 15, true, held.markedRepeated);
        // Fifteen release and press pairs still leave the counter at the single click from the
        // first press.
        EXPECT_EQ(LessonCounter, 1);
        EXPECT_EQ(activeLessonTimers(), std::vector<int>{1});
        // No repeats: a plain press and release, which counts as a new click.
        holdKey(window->Button1, held.key, 0);
        EXPECT_EQ(LessonCounter, 2) << "a press after the key was let go is a click";
        // Held through the end: one click, and the end follows it.
        runStep(10);
        holdKey(window->Button1, held.key, 40, true, held.markedRepeated);
        // runStep(10) left the counter at 10, so exactly one of the 41 presses counted.
        EXPECT_EQ(LessonCounter, 11);
        tick(11);
        EXPECT_EQ(window->Memo1->lines(), QStringList{QStringLiteral(" KONEC  PREZENTACE")});
        EXPECT_FALSE(window->Button1->isEnabled());
    }
}

// However the clicks come, once they stop after the eleventh the end is
// shown and the button disabled.
struct ClickRun {
    const char *name;
    int stepFinished;  // the step whose zoom ran to its end first; 0: the start-up screen
    int rapidClicks;   // then so many clicks, none of the steps they start ticking in between
};

// Rapid clicks, with no step timer firing between them, must still end with the closing text and
// the button disabled, however many clicks come and from whichever step they start.
TEST_F(WindowTest, TheEndIsReachedHoweverFastTheClicksCome)
{
    const ClickRun runs[] = {
        {"a double click as the eleventh", 10, 2},
        {"a triple click as the eleventh", 10, 3},
        {"a double click as the tenth and eleventh", 9, 2},
        {"eleven fast clicks from the start-up screen", 0, 11},
        {"50 fast clicks from the start-up screen", 0, 50},
    };
    for (const ClickRun &run : runs) {
        SCOPED_TRACE(run.name);
        restartWindow();
        if (run.stepFinished > 0)
            runStep(run.stepFinished);
        clickRapidly(window->Button1, run.rapidClicks);
        // The counter may reach 12, the end's number plus a click after it, but never more, even
        // with 50 clicks.
        EXPECT_LE(LessonCounter, 12);
        // Ticks whichever lesson timer still runs until none is left. A step's zoom ends after 13
        // ticks, so 20 is enough, and the bound keeps a timer that never stops from hanging the
        // test.
        for (int guard = 0; !activeLessonTimers().empty() && guard < 20; ++guard)
            tick(activeLessonTimers()[0]);
        EXPECT_EQ(window->Memo1->lines(), QStringList{QStringLiteral(" KONEC  PREZENTACE")});
        EXPECT_EQ(window->Memo1->fontPointSize(), 18);
        EXPECT_FALSE(window->Button1->isEnabled());
        EXPECT_TRUE(activeLessonTimers().empty());
    }
}

// A click while the end's timer is armed but has not yet fired shows the end at once and stops the
// timer. Later clicks leave the counter at 12.
TEST_F(WindowTest, ClickBeforeTheEndTicksEndsThePresentationAtOnce)
{
    runStep(10);
    const QImage lastStep = picture(*window).copy();
    window->Button1Click();
    ASSERT_EQ(activeLessonTimers(), std::vector<int>{11});
    window->Button1Click();  // before the end's first tick
    EXPECT_EQ(LessonCounter, 12);
    EXPECT_TRUE(activeLessonTimers().empty());
    EXPECT_EQ(window->Memo1->lines(), QStringList{QStringLiteral(" KONEC  PREZENTACE")});
    EXPECT_EQ(window->Memo1->fontPointSize(), 18);
    EXPECT_FALSE(window->Button1->isEnabled());
    EXPECT_EQ(picture(*window), lastStep) << "the end leaves step 10's picture";
    window->Button1Click();  // the counter stays at 12
    EXPECT_EQ(LessonCounter, 12);
    EXPECT_TRUE(activeLessonTimers().empty());
}

// After step 4 finishes, a double click gives two clicks: step 5 starts and is replaced by step 6
// before any tick, leaving only timer 6 running at scale 1.
TEST_F(WindowTest, DoubleClickMidLessonSkipsAStepThatNeverTicked)
{
    runStep(4);
    clickRapidly(window->Button1, 2);
    EXPECT_EQ(LessonCounter, 6);
    EXPECT_EQ(activeLessonTimers(), std::vector<int>{6});
    EXPECT_EQ(GridScale, 1);
    EXPECT_TRUE(window->Button1->isEnabled());
}

// Four clicks start step 4 at scale 1. Tick n then draws scale n + 1 with the origin fixed at
// (250, 15). Twelve ticks reach 13, and the thirteenth redraws 13, clears ZoomStep and stops the
// timer. A full step is therefore 13 ticks.
TEST_F(WindowTest, ZoomGrowsFromScale2To13AndStops)
{
    for (int k = 1; k <= 4; ++k)
        window->Button1Click();
    for (int n = 1; n <= 12; ++n) {
        tick(4);
        EXPECT_EQ(GridScale, n + 1);
        EXPECT_EQ(ZoomStep, 1);
        EXPECT_TRUE(window->Timer4->isActive());
        EXPECT_EQ(GridOriginX, 250);
        EXPECT_EQ(GridOriginY, 15);
    }
    tick(4);  // the thirteenth tick draws scale 13 again and stops
    EXPECT_EQ(GridScale, 13);
    EXPECT_EQ(ZoomStep, 0);
    EXPECT_FALSE(window->Timer4->isActive());
}

// Six ticks of step 4 reach scale 7. A click then stops timer 4, and step 5 starts at scale 1 but
// draws nothing until its own first tick.
TEST_F(WindowTest, ClickMidZoomRestartsAtScale1AndRepaintsThePanel)
{
    for (int k = 1; k <= 4; ++k)
        window->Button1Click();
    for (int n = 0; n < 6; ++n)
        tick(4);
    ASSERT_EQ(GridScale, 7);
    // A pixel of the half-grown parallelogram, clear of its texts: centre (250, 113) at u = 7.
    ASSERT_EQ(colourAt(picture(*window), 275, 101), Y);
    window->Button1Click();
    EXPECT_EQ(GridScale, 1);
    EXPECT_FALSE(window->Timer4->isActive());
    EXPECT_EQ(colourAt(picture(*window), 275, 101), Y) << "the stopped frame stays until the next tick";
    // Step 5's first tick draws scale 2. The old shape's pixel is background again, and the
    // frame's corners (0, 0) and (479, 541) with the lavender just inside them show the whole
    // panel was repainted.
    tick(5);
    EXPECT_EQ(GridScale, 2);
    expectProbes(picture(*window), {{275, 101, L}, {0, 0, B}, {479, 541, B}, {1, 1, L}, {478, 540, L}});
}

// A step and the pixels its picture must show once its zoom is done.
struct FinalFrame {
    int step;
    std::vector<Probe> probes;
};

// Runs each of the ten steps to scale 13 and checks its own probes. It also checks the common
// frame: black corners of the 480 by 542 picture and lavender inside.
TEST_F(WindowTest, EachStepsFinalFrame)
{
    const std::vector<FinalFrame> frames = {
        {1, {{218, 197, Y}, {211, 197, B}, {250, 184, B}, {250, 209, B}, {250, 248, B}, {250, 249, L}, {250, 183, L}}},
        {2, {{218, 197, Y}, {288, 197, B}, {250, 146, B}, {250, 145, L}, {250, 211, L}}},
        {3, {{211, 171, B}, {288, 222, B}, {212, 172, Y}, {289, 200, L}, {250, 248, B}}},
        {4, {{198, 223, B}, {276, 223, B}, {302, 171, B}, {224, 171, B}, {270, 215, Y}, {290, 215, L}, {303, 171, L}}},
        {5, {{211, 197, B}, {250, 223, B}, {289, 197, B}, {250, 171, B}, {230, 200, Y}, {313, 197, B},
             {313, 300, B}, {313, 340, B}, {251, 340, B}, {259, 343, B}, {260, 343, L}, {250, 330, L}}},
        {6, {{237, 197, B}, {262, 197, B}, {240, 197, Y}, {250, 146, B}, {250, 145, L}, {250, 211, L}}},
        {7, {{237, 197, B}, {237, 379, B}, {240, 379, Y}, {250, 430, B}, {250, 431, L}, {250, 365, L}}},
        {8, {{211, 197, B}, {212, 197, Y}, {213, 197, B}, {286, 197, B}, {287, 197, Y}, {288, 197, B}}},
        {9, {{211, 197, B}, {289, 197, B}, {224, 171, B}, {276, 223, B}, {230, 215, Y}, {290, 197, L}}},
        {10, {{211, 197, B}, {211, 379, B}, {230, 390, Y}, {313, 300, B}, {295, 199, B}, {296, 199, L},
              {314, 300, L}}},
    };
    for (const FinalFrame &frame : frames) {
        SCOPED_TRACE(frame.step);
        runStep(frame.step);
        EXPECT_EQ(GridScale, 13);
        expectProbes(picture(*window), frame.probes);
        expectProbes(picture(*window), {{0, 0, B}, {479, 0, B}, {0, 541, B}, {479, 541, B}, {1, 1, L},
                                        {100, 500, L}});
    }
}

// During a step the text is 11 pt, against 18 pt for the end. Steps with a file must show exactly
// the file decoded as UTF-8, in 5 to 12 lines.
TEST_F(WindowTest, EachStepShowsItsText)
{
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        runStep(k);
        const QStringList &shown = window->Memo1->lines();
        EXPECT_EQ(window->Memo1->fontPointSize(), 11);
        // A step without a file name has its text built in, and only its fixed lines are checked.
        if (const char *file = LessonStepAt(k).fileName) {
            QFile lesson(QString::fromLatin1(file));
            ASSERT_TRUE(lesson.open(QIODevice::ReadOnly));
            EXPECT_EQ(shown, DecodeLessonText(lesson.readAll(), "UTF-8"));
            EXPECT_GE(shown.size(), 5);
            EXPECT_LE(shown.size(), 12);
        } else {
            ASSERT_GE(shown.size(), 6);
            EXPECT_EQ(shown[0], QStringLiteral("           VÝVOJOVÉ DIAGRAMY"));
            EXPECT_EQ(shown[2], QString(28, QLatin1Char('*')));
            EXPECT_TRUE(shown[3].contains(QStringLiteral("nazývá \"mez\", a který ma jen jednu")));
        }
    }
}

// Steps 1 and 2 both have built-in text. They share the first five lines and differ in one word of
// the sixth, and step 2 adds a blank line and a seventh.
TEST_F(WindowTest, TerminalTextsDifferInJakoAndPro)
{
    runStep(1);
    const QStringList start = window->Memo1->lines();
    runStep(2);
    const QStringList end = window->Memo1->lines();
    ASSERT_EQ(start.size(), 6);
    ASSERT_EQ(end.size(), 8);
    EXPECT_EQ(start.mid(0, 5), end.mid(0, 5));
    EXPECT_TRUE(start[5].startsWith(QStringLiteral("Pokud je mez použita jako označení začátku")));
    EXPECT_TRUE(end[5].startsWith(QStringLiteral("Pokud je mez použita pro označení začátku")));
    EXPECT_EQ(end[6], QString());
    EXPECT_EQ(end[7], QStringLiteral("Pokud je mez použita pro označení konce algoritmu, je nutno do ní vepsat "
                                     "slovo \"konec\" a vstupní hrana pak směřuje směrem nahorů."));
}

// Step 3 reads its file on each tick. Its first tick shows the text, and the next twelve finish
// the zoom. An unchanged revision and caret show that rereading the same file replaced nothing.
TEST_F(WindowTest, RereadingAnUnchangedLessonLeavesTheCaretAlone)
{
    for (int k = 1; k <= 3; ++k)
        window->Button1Click();
    tick(3);
    QTextCursor cursor = window->Memo1->textCursor();
    cursor.setPosition(12);
    window->Memo1->setTextCursor(cursor);
    const int revision = window->Memo1->document()->revision();
    for (int n = 0; n < 12; ++n)
        tick(3);
    EXPECT_EQ(window->Memo1->textCursor().position(), 12);
    EXPECT_EQ(window->Memo1->document()->revision(), revision);
}

// Every 256 characters of a run without blanks get a zero-width space (U+200B) on display, while
// lines() gives the text back without them.
TEST_F(WindowTest, LongRunsWithoutBlanksGetInvisiblePlacesToWrap)
{
    // Without them, wrapping a megabyte without a blank takes minutes.
    const QString run(1000, QLatin1Char('a'));
    window->Memo1->setLines({QStringLiteral("krátký řádek"), run});
    EXPECT_EQ(window->Memo1->lines(), QStringList({QStringLiteral("krátký řádek"), run}));
    const QString shown = window->Memo1->toPlainText();
    EXPECT_EQ(shown.count(QChar(0x200B)), 3);  // after characters 256, 512 and 768
    // "krátký řádek" is 12 characters plus its newline, so the run starts at 13 and the first mark
    // follows its 256th character, at 269.
    EXPECT_EQ(shown.indexOf(QChar(0x200B)), 13 + 256);
    EXPECT_EQ(QString(shown).remove(QChar(0x200B)), QStringLiteral("krátký řádek\n") + run);
}

// A run of 100 combining U+0301 accents is cut to 32 on display, while short runs such as the two
// U+200E marks stay. lines() still returns the text exactly as it was set.
TEST_F(WindowTest, LongRunsOfWidthlessCharactersAreNotShown)
{
    // A line of them never wraps and takes seconds to lay out and repaint.
    const QString marks = QStringLiteral("a") + QString(100, QChar(0x0301)) + QStringLiteral(" b\u200E\u200Ec\td");
    window->Memo1->setLines({marks});
    EXPECT_EQ(window->Memo1->lines(), QStringList{marks});
    EXPECT_EQ(window->Memo1->toPlainText(),
              QStringLiteral("a") + QString(32, QChar(0x0301)) + QStringLiteral(" b\u200E\u200Ec\td"));
}

// Each test runs from a new empty directory, so the lesson files it does not write itself cannot
// be found. QTemporaryDir removes the directory when the test object goes away.
class FailingLessonTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(empty.isValid());
        // Lesson files are opened relative to the current directory, as the report's
        // "%1/t12_zprac.txt" path below shows.
        QDir::setCurrent(empty.path());
    }
    QTemporaryDir empty;
};

// Step 3's missing file is reported in one critical, application-modal box owned by the window.
// The failing tick leaves the text, the picture and the scale as they were. Later ticks go on
// without new boxes.
TEST_F(FailingLessonTest, MissingFileIsReportedOnceWhileTheStepGoesOn)
{
    for (int k = 1; k <= 3; ++k)
        window->Button1Click();
    const QStringList before = window->Memo1->lines();
    const QImage pictureBefore = picture(*window).copy();

    // The step's first tick finds no file, so there is one report and the scale stays 1.
    tick(3);
    std::vector<QMessageBox *> boxes = errorBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->text(), QStringLiteral("Cannot open file \"%1/t12_zprac.txt\". No such file or directory.")
                                    .arg(QDir::currentPath()));
    EXPECT_EQ(boxes[0]->windowTitle(), QStringLiteral("Vývojové diagramy"));
    EXPECT_EQ(boxes[0]->icon(), QMessageBox::Critical);
    EXPECT_EQ(boxes[0]->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(boxes[0]->parentWidget(), window.get()) << "the report closes with the window";
    EXPECT_EQ(window->Memo1->lines(), before);
    EXPECT_EQ(picture(*window), pictureBefore) << "the rest of the failing tick is skipped";
    EXPECT_EQ(GridScale, 1);

    // Later ticks retry silently and go on zooming; the marquee goes on.
    for (int n = 0; n < 5; ++n)
        tick(3);
    window->Timer12Timer();
    EXPECT_EQ(errorBoxes().size(), 1u);
    // The five later ticks raise the scale from 1 to 6, so only the failing first tick skipped its
    // zoom.
    EXPECT_EQ(GridScale, 6);
    EXPECT_EQ(window->Memo1->lines(), before);
    EXPECT_EQ(colourAt(picture(*window), 1, 1), L);

    // A file that appears meanwhile is shown.
    QFile lesson(QStringLiteral("t12_zprac.txt"));
    ASSERT_TRUE(lesson.open(QIODevice::WriteOnly));
    // A UTF-8 byte-order mark and a CR LF ending: the shown line must drop both.
    lesson.write("\xEF\xBB\xBFnow here\r\n");
    lesson.close();
    tick(3);
    EXPECT_EQ(window->Memo1->lines(), QStringList{QStringLiteral("now here")});
    // Ticks until the step's timer stops, bounded so the test cannot hang.
    for (int guard = 0; window->Timer3->isActive() && guard < 50; ++guard)
        tick(3);
    EXPECT_EQ(GridScale, 13);
    EXPECT_EQ(errorBoxes().size(), 1u);
}

// A report belongs to one run of a failing step. A second tick of step 3 adds no box. Once it is
// closed, step 4's missing t12_data.txt brings a new one.
TEST_F(FailingLessonTest, EachFailingStepRunReportsOnce)
{
    for (int k = 1; k <= 3; ++k)
        window->Button1Click();
    tick(3);
    tick(3);
    ASSERT_EQ(errorBoxes().size(), 1u);
    errorBoxes()[0]->close();
    // Lets the close take effect before the boxes are counted.
    QApplication::processEvents();
    ASSERT_EQ(errorBoxes().size(), 0u);
    window->Button1Click();
    tick(4);
    tick(4);
    ASSERT_EQ(errorBoxes().size(), 1u);
    EXPECT_TRUE(errorBoxes()[0]->text().contains(QStringLiteral("t12_data.txt")));
}

// The window shown and active with the keyboard focus on the lesson button,
// then the report of step 3's missing file, with its button over the text
// panel.
class ReportTest : public FailingLessonTest {
protected:
    // Processes events in slices of at most 10 ms until the condition holds or 3000 ms pass. It
    // returns the condition's final value, so a condition met on the last slice still counts.
    template <typename Condition>
    static bool waitFor(Condition done)
    {
        QDeadlineTimer deadline(3000);
        while (!done() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }

    // Opens the window with the focus on the lesson button, then starts step 3 so its missing file
    // raises the report. It moves the report so its OK button sits over the text panel.
    void openReport()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
        window->Button1->setFocus();
        ASSERT_TRUE(window->Button1->hasFocus());
        for (int k = 1; k <= 3; ++k)
            window->Button1Click();
        tick(3);
        ASSERT_EQ(errorBoxes().size(), 1u);
        box = errorBoxes()[0];
        ASSERT_TRUE(waitFor([&] { return box->isActiveWindow(); }));
        QWidget *ok = box->button(QMessageBox::Ok);
        const QPoint panelCentre = window->Memo1->mapToGlobal(window->Memo1->rect().center());
        // Shifts the box by the distance from OK's centre to the panel's centre, so a click that
        // falls through the report lands in the text panel.
        box->move(box->pos() + panelCentre - ok->mapToGlobal(ok->rect().center()));
        QApplication::processEvents();
        okCentre = ok->mapToGlobal(ok->rect().center());
        // Confirms that the point under OK really belongs to the text panel's viewport in the main
        // window.
        ASSERT_EQ(window->Memo1->childAt(window->Memo1->mapFromGlobal(okCentre)), window->Memo1->viewport());
    }

    // A press or release of the left button at a place of the screen, at
    // a time in milliseconds, in the top-level window `widget` belongs to.
    static void mouse(QWidget *widget, QEvent::Type type, QPoint place, int time)
    {
        // The event goes to the native window of widget's top-level window, at place mapped into
        // that window; the press reports the left button held, the release none.
        QWindow *target = widget->window()->windowHandle();
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        qt_handleMouseEvent(target, target->mapFromGlobal(place), place, held, Qt::LeftButton, type,
                            Qt::NoModifier, time);
        QApplication::processEvents();
    }

    // A key press or release, to the window that has the keyboard focus.
    static void key(QEvent::Type type, Qt::Key code)
    {
        // Each key carries the text a keyboard would give it; Return carries "\r".
        const QString text = code == Qt::Key_Space ? QStringLiteral(" ")
                             : code == Qt::Key_Escape ? QStringLiteral("\x1b")
                                                      : QStringLiteral("\r");
        // Keys go to whichever window has the focus, the report while it is open; with none there
        // is nothing to send to.
        ASSERT_NE(QGuiApplication::focusWindow(), nullptr);
        qt_handleKeyEvent(QGuiApplication::focusWindow(), type, code, Qt::NoModifier, text);
        QApplication::processEvents();
    }

    // After the report closes, the window must be active again, with the focus back on the lesson
    // button. No selection in the text panel shows that no press fell through to it.
    void expectFocusOnTheButtonAndNoReport()
    {
        EXPECT_TRUE(waitFor([] { return errorBoxes().empty(); }));
        EXPECT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
        EXPECT_EQ(QApplication::focusWidget(), window->Button1);
        EXPECT_FALSE(window->Memo1->textCursor().hasSelection());
    }

    QMessageBox *box = nullptr;
    QPoint okCentre;
};

// Return, Space and Escape each close the report. The key's release, now reaching the window, must
// not click the lesson button, so the counter stays at 3.
TEST_F(ReportTest, KeysCloseTheReportAndTheFocusReturnsToTheButton)
{
    const HeldKey keys[] = {{"Return", Qt::Key_Return}, {"Space", Qt::Key_Space}, {"Escape", Qt::Key_Escape}};
    for (const HeldKey &closing : keys) {
        SCOPED_TRACE(closing.name);
        restartWindow();
        openReport();
        if (HasFatalFailure())
            return;
        key(QEvent::KeyPress, closing.key);
        key(QEvent::KeyRelease, closing.key);
        expectFocusOnTheButtonAndNoReport();
        EXPECT_EQ(LessonCounter, 3) << "the key that closed the report clicked nothing";
    }
}

// A key already down when the report opened (firstPress false) may repeat into it without closing
// it, with or without the repeated flag. A new Return press then closes it.
TEST_F(ReportTest, AKeyHeldSinceBeforeTheReportDoesNotCloseIt)
{
    openReport();
    ASSERT_FALSE(HasFatalFailure());
    for (const HeldKey &held : {HeldKey{"Return", Qt::Key_Return}, HeldKey{"Space", Qt::Key_Space},
                                HeldKey{"Return, repeats not marked", Qt::Key_Return, false}}) {
        SCOPED_TRACE(held.name);
        holdKey(QApplication::focusWidget(), held.key, 10, false, held.markedRepeated);
        EXPECT_EQ(errorBoxes().size(), 1u);
    }
    key(QEvent::KeyPress, Qt::Key_Return);
    expectFocusOnTheButtonAndNoReport();
}

// The first click on OK closes the report. The later presses of the same multiple click reach the
// main window at the same place and must not focus or select in the text panel.
TEST_F(ReportTest, TheRestOfAMultipleClickOnTheReportsButtonDoesNotFallThrough)
{
    const struct {
        const char *name;
        int clicks;
        int apart;  // milliseconds between presses
    } runs[] = {{"a double click", 2, 120}, {"a triple click", 3, 120}, {"six fast clicks", 6, 60}};
    for (const auto &run : runs) {
        SCOPED_TRACE(run.name);
        restartWindow();
        openReport();
        if (HasFatalFailure())
            return;
        const int start = 100000;
        for (int n = 0; n < run.clicks; ++n) {
            // Only the first press reaches the report; by the second, the report is gone and the
            // main window lies under the same point.
            QWidget *under = n == 0 ? static_cast<QWidget *>(box) : window.get();
            mouse(under, QEvent::MouseButtonPress, okCentre, start + n * run.apart);
            mouse(under, QEvent::MouseButtonRelease, okCentre, start + n * run.apart + 30);
        }
        expectFocusOnTheButtonAndNoReport();

        // A click of its own, later, is the text panel's.
        const int later = start + run.clicks * run.apart + 2000;
        mouse(window.get(), QEvent::MouseButtonPress, okCentre, later);
        mouse(window.get(), QEvent::MouseButtonRelease, okCentre, later + 30);
        EXPECT_EQ(QApplication::focusWidget(), window->Memo1);
    }
}

// Step 3's file is decoded once over the step's 13 ticks. Step 4's file, a symbolic link to the
// same file, is not decoded again either.
TEST_F(FailingLessonTest, AStepDecodesAnUnchangedLargeLessonOnce)
{
    // 100 000 empty lines, decoded and compared anew on every tick unless
    // the file is recognised unchanged. The next step's file is the same
    // file under its own name.
    QFile lesson(QStringLiteral("t12_zprac.txt"));
    ASSERT_TRUE(lesson.open(QIODevice::WriteOnly));
    ASSERT_EQ(lesson.write(QByteArray(100000, '\n')), 100000);
    lesson.close();
    // t12_data.txt is made a link to the same file, so step 4 finds the same content under its own
    // name.
    ASSERT_TRUE(QFile::link(QStringLiteral("t12_zprac.txt"), QStringLiteral("t12_data.txt")));

    const long decodesBefore = LessonStepFiles().decodes();
    runStep(3);
    EXPECT_EQ(window->Memo1->lines().size(), 100000);
    EXPECT_EQ(GridScale, 13) << "all the step's ticks ran";
    EXPECT_EQ(LessonStepFiles().decodes() - decodesBefore, 1);
    runStep(4);
    EXPECT_EQ(LessonStepFiles().decodes() - decodesBefore, 1);
    EXPECT_TRUE(errorBoxes().empty());
}

// The lesson is rewritten in place with the same six bytes of length, so the change must be
// noticed without any change in size. Removing the file afterwards raises one report and keeps the
// last text shown.
TEST_F(FailingLessonTest, ALessonChangedWhileItsStepRunsIsShownNew)
{
    QFile lesson(QStringLiteral("t12_zprac.txt"));
    ASSERT_TRUE(lesson.open(QIODevice::WriteOnly));
    lesson.write("first\n");
    lesson.close();
    for (int k = 1; k <= 3; ++k)
        window->Button1Click();
    tick(3);
    tick(3);
    ASSERT_EQ(window->Memo1->lines(), QStringList{QStringLiteral("first")});
    ASSERT_TRUE(lesson.open(QIODevice::ReadWrite));  // the same size, in place
    lesson.write("other\n");
    lesson.close();
    tick(3);
    EXPECT_EQ(window->Memo1->lines(), QStringList{QStringLiteral("other")});
    ASSERT_TRUE(lesson.remove());
    tick(3);
    EXPECT_EQ(errorBoxes().size(), 1u) << "a file gone meanwhile is reported";
    EXPECT_EQ(window->Memo1->lines(), QStringList{QStringLiteral("other")});
}

// Steps 1 and 2 have built-in texts, so they run to scale 13 in the empty directory with no
// report.
TEST_F(FailingLessonTest, BuiltInStepsNeedNoFiles)
{
    runStep(1);
    runStep(2);
    EXPECT_TRUE(errorBoxes().empty());
    EXPECT_EQ(GridScale, 13);
}

}  // namespace
