// A presenter's keys in the lesson window: next, previous, first, last, a
// step by its number, the black and white screen, the key list; each move
// leaves the window as the button leaves it on reaching that step.

#include "app/presenter_keys.h"
#include "diagram/grid.h"
#include "platform/announcer.h"
#include "platform/image_panel.h"
#include "platform/text_panel.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <map>

namespace {

const QString startCaption = QStringLiteral("Spuštění výuky - vývojové diagramy");
const QString nextCaption = QStringLiteral("Pokračování výuky - vývojové diagramy");
// One past step 10, so the frames reached by the button are keyed 0 to 11 without a gap, with 0
// the start-up screen.
constexpr int endPlace = 11;  // the closing text after step 10

// What the window shows once every step timer has stopped.
struct Frame {
    int counter = 0;
    QImage picture;
    QStringList lines;
    int points = 0;
    QString caption;
    bool enabled = false;
};

// Builds on WindowTest and uses its restartWindow, runStep, runPresentation, tick and
// activeLessonTimers. It adds capturing a frame, running a step to its end and delivering keys as
// the window system would.
class PresenterTest : public WindowTest {
protected:
    Frame frame() const
    {
        // Six values make up a frame: the counter, a deep copy of the diagram image, the text
        // panel's lines and point size, and the button's caption and enabled state. Because of the
        // copy, later drawing on the canvas cannot change a frame already stored.
        return {LessonCounter, window->Image1->canvas().image().copy(), window->Memo1->lines(),
                window->Memo1->fontPointSize(), window->Button1->text(), window->Button1->isEnabled()};
    }

    // Runs whatever step is running until it stops.
    void settle()
    {
        // Always ticks the first active timer again. The guard of 40 ticks ends the loop if a
        // timer never stops, so the test does not hang.
        for (int guard = 0; !activeLessonTimers().empty() && guard < 40; ++guard)
            tick(activeLessonTimers()[0]);
    }

    // A key as the window system delivers it: to the widget with the focus.
    void press(Qt::Key key, bool autoRepeat = false, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Falls back to the window itself when no widget has the focus, so the key is always
        // delivered somewhere.
        QWidget *target = window->focusWidget() ? window->focusWidget() : window.get();
        // Only period, comma, digits and letters carry text, and other keys such as PageDown carry
        // none. Letters are lowered as an unshifted key types them: Key_N gives QChar 'N', sent as
        // "n".
        QString text;
        if (key == Qt::Key_Period)
            text = QStringLiteral(".");
        else if (key == Qt::Key_Comma)
            text = QStringLiteral(",");
        else if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
            text = QString(QChar(key)).toLower();
        // Press and release are sent as a pair with the same autoRepeat flag, so a held key is
        // modelled by further pairs flagged as repeats.
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text, autoRepeat);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text, autoRepeat);
        // sendEvent delivers synchronously, so the key's effect can be checked as soon as press
        // returns, before any timer ticks.
        QApplication::sendEvent(target, &down);
        QApplication::sendEvent(target, &up);
    }

    // The frames reached by the button: the start-up screen (0), steps 1
    // to 10 and the end (11).
    std::map<int, Frame> framesByButton()
    {
        std::map<int, Frame> frames;
        // Restarting first makes the frames independent of what the test did before. Restarting
        // again at the end hands the caller a fresh window.
        restartWindow();
        frames[0] = frame();
        for (int k = 1; k <= 10; ++k) {
            // Steps 1 to 10 are run in turn on the same window, with no restart between them.
            runStep(k);
            frames[k] = frame();
        }
        // One more click after step 10 leads to the closing text, which is settled before it is
        // stored under endPlace.
        window->Button1Click();
        settle();
        frames[endPlace] = frame();
        restartWindow();
        return frames;
    }

    // Fields are compared one by one so a failure names the field. The picture is compared with
    // ==, which prints no pixels, hence its own message.
    static void expectSameFrame(const Frame &shown, const Frame &expected)
    {
        EXPECT_EQ(shown.counter, expected.counter);
        EXPECT_EQ(shown.caption, expected.caption);
        EXPECT_EQ(shown.enabled, expected.enabled);
        EXPECT_EQ(shown.lines, expected.lines);
        EXPECT_EQ(shown.points, expected.points);
        EXPECT_TRUE(shown.picture == expected.picture) << "the picture differs";
    }
};

// The enumerators' order matches the columns of KeyCase::from, which is indexed by int(state).
enum class State { Start, MidStep5, Step10, End };

// Gives the name used in the trace. The final return is reached by no enumerator.
const char *nameOf(State state)
{
    switch (state) {
    case State::Start: return "start";
    case State::MidStep5: return "step 5 zooming";
    case State::Step10: return "step 10";
    case State::End: return "end";
    }
    return "";
}

// Each place is 0 for the start-up screen, 1 to 10 for a step or endPlace for the end. For
// example, PageUp from the end gives 10, while Left gives endPlace, because there the focus is in
// the text panel.
struct KeyCase {
    Qt::Key key;
    const char *name;
    int from[4];  // the place reached from start, step 5 zooming, step 10, end
};

// At the end the focus is on the text panel, where the keys that move in a
// text keep moving there; PageDown and PageUp act everywhere.
const KeyCase keyCases[] = {
    {Qt::Key_PageDown, "PageDown", {1, 6, endPlace, endPlace}},
    {Qt::Key_Right, "Right", {1, 6, endPlace, endPlace}},
    {Qt::Key_Down, "Down", {1, 6, endPlace, endPlace}},
    {Qt::Key_N, "N", {1, 6, endPlace, endPlace}},
    {Qt::Key_PageUp, "PageUp", {0, 4, 9, 10}},
    {Qt::Key_Left, "Left", {0, 4, 9, endPlace}},
    {Qt::Key_Up, "Up", {0, 4, 9, endPlace}},
    {Qt::Key_Backspace, "Backspace", {0, 4, 9, endPlace}},
    {Qt::Key_P, "P", {0, 4, 9, endPlace}},
    {Qt::Key_Home, "Home", {0, 0, 0, endPlace}},
    {Qt::Key_End, "End", {10, 10, 10, endPlace}},
    {Qt::Key_Escape, "Escape", {0, 5, 10, endPlace}},
    {Qt::Key_Q, "a key without a task", {0, 5, 10, endPlace}},
};

TEST_F(PresenterTest, EachKeyFromEachStateReachesTheFrameTheButtonReaches)
{
    // Taken once, before the loop, since every case restarts the window anyway.
    const std::map<int, Frame> byButton = framesByButton();
    for (const KeyCase &row : keyCases) {
        for (State state : {State::Start, State::MidStep5, State::Step10, State::End}) {
            SCOPED_TRACE(std::string(row.name) + " from " + nameOf(state));
            restartWindow();
            int before = 0;
            switch (state) {
            case State::Start:
                break;
            case State::MidStep5:
                // Step 5 is left half done: step 4 runs to its end, the click starts step 5, and
                // four ticks of timer 5 leave it zooming with the counter at 5.
                runStep(4);
                window->Button1Click();
                for (int n = 0; n < 4; ++n)
                    tick(5);
                before = 5;
                break;
            case State::Step10:
                runStep(10);
                before = 10;
                break;
            case State::End:
                runPresentation();
                before = endPlace;
                break;
            }
            // from is indexed by the enumerator's value: Start 0, MidStep5 1, Step10 2, End 3.
            const int expected = row.from[int(state)];
            press(row.key);
            // Only a move to a new step has a timer to check, since places 0 and endPlace have
            // none. For example, Right from the start expects 1, so timer 1 alone must run,
            // starting from scale 1 rather than the scale of the place it left.
            if (expected != before && expected >= 1 && expected <= 10) {
                EXPECT_EQ(activeLessonTimers(), std::vector<int>{expected});
                EXPECT_EQ(GridScale, 1) << "the step zooms from scale 1";
            }
            settle();
            // From mid step 5, a key that stays (Escape or a key without a task) is checked by the
            // counter only, never against the button's finished step 5 frame.
            if (state == State::MidStep5 && expected == before) {
                EXPECT_EQ(LessonCounter, 5);
                continue;  // still where the key found it, half zoomed
            }
            expectSameFrame(frame(), byButton.at(expected));
        }
    }
}

TEST_F(PresenterTest, PreviousFromEachStepGivesThatStepsFrameByTheButton)
{
    const std::map<int, Frame> byButton = framesByButton();
    // From the end the expected frame is step 10's, and from any step it is the step before. For
    // example, k = 1 expects frame 0, the start-up screen.
    for (int k = 1; k <= endPlace; ++k) {
        SCOPED_TRACE("previous from " + std::to_string(k));
        restartWindow();
        if (k <= 10)
            runStep(k);
        else
            runPresentation();
        press(Qt::Key_PageUp);
        settle();
        expectSameFrame(frame(), byButton.at(k == endPlace ? 10 : k - 1));
        // After going back the button holds the focus, even from the end, where the text panel had
        // it.
        EXPECT_EQ(window->focusWidget(), window->Button1);
    }
}

TEST_F(PresenterTest, AfterGoingBackTheButtonGoesOnAsBefore)
{
    runPresentation();
    press(Qt::Key_PageUp);
    settle();
    ASSERT_EQ(LessonCounter, 10);
    EXPECT_EQ(window->focusWidget(), window->Button1) << "the end had given the focus to the text panel";
    // Space goes to the focused button. The counter is read before settle, so reaching 11 shows
    // the press and release already acted as a click.
    press(Qt::Key_Space);
    EXPECT_EQ(LessonCounter, 11);
    settle();
    EXPECT_EQ(window->Memo1->lines(), QStringList{QStringLiteral(" KONEC  PREZENTACE")});
    EXPECT_FALSE(window->Button1->isEnabled());

    restartWindow();
    runStep(3);
    // Home from step 3 goes straight to counter 0. The click afterwards must behave as the first
    // click after start-up and start timer 1 alone.
    press(Qt::Key_Home);
    ASSERT_EQ(LessonCounter, 0);
    window->Button1Click();
    EXPECT_EQ(LessonCounter, 1) << "the start-up screen is left by a click as at start";
    EXPECT_EQ(activeLessonTimers(), std::vector<int>{1});
}

// Each case lists the keys pressed from step 3, the place expected afterwards and the digits still
// waiting in typedStep.
struct TypedCase {
    const char *name;
    std::vector<Qt::Key> keys;
    int place;          // where the window is afterwards, from step 3
    QString stillTyped;  // the number shown afterwards
};

TEST_F(PresenterTest, AStepByItsNumber)
{
    // Traced cases: "1 0 Enter" gives 10, "1 1 Enter" stays at 3 because 11 is no step, "1 0 5
    // Enter" still gives 10 because the third digit is dropped, and "6 PageDown" drops the 6 and
    // moves from 3 to 4.
    const TypedCase cases[] = {
        {"5 Enter", {Qt::Key_5, Qt::Key_Return}, 5, {}},
        {"1 0 Enter", {Qt::Key_1, Qt::Key_0, Qt::Key_Return}, 10, {}},
        {"1 Enter", {Qt::Key_1, Qt::Key_Enter}, 1, {}},
        {"3 Enter restarts step 3", {Qt::Key_3, Qt::Key_Return}, 3, {}},
        {"7 shown until Enter", {Qt::Key_7}, 3, QStringLiteral("7")},
        {"1 0 shown until Enter", {Qt::Key_1, Qt::Key_0}, 3, QStringLiteral("10")},
        {"Escape cancels", {Qt::Key_8, Qt::Key_Escape}, 3, {}},
        {"0 is no step", {Qt::Key_0, Qt::Key_Return}, 3, {}},
        {"1 1 is no step", {Qt::Key_1, Qt::Key_1, Qt::Key_Return}, 3, {}},
        {"a third digit is not taken", {Qt::Key_1, Qt::Key_0, Qt::Key_5, Qt::Key_Return}, 10, {}},
        {"another key drops the number and acts", {Qt::Key_6, Qt::Key_PageDown}, 4, {}},
        {"a key without a task drops the number", {Qt::Key_6, Qt::Key_Q}, 3, {}},
    };
    for (const TypedCase &row : cases) {
        SCOPED_TRACE(row.name);
        restartWindow();
        runStep(3);
        for (Qt::Key key : row.keys)
            press(key);
        EXPECT_EQ(window->typedStep(), row.stillTyped);
        EXPECT_EQ(LessonCounter, row.place);
        // Settles where a step was started, and also where the keys end in Return while staying at
        // 3. Cases left pending or cancelled by Escape are not settled. Either way no timer may
        // remain afterwards.
        if (row.place != 3 || row.keys.back() == Qt::Key_Return) {
            settle();
            EXPECT_EQ(activeLessonTimers(), std::vector<int>{});
        }
    }
    // Digits typed in the text panel are text.
    restartWindow();
    // With the text panel focused, the digit and Return are typed into the panel, so neither the
    // counter nor typedStep changes.
    window->Memo1->setFocus();
    press(Qt::Key_5);
    press(Qt::Key_Return);
    EXPECT_EQ(LessonCounter, 0);
    EXPECT_TRUE(window->typedStep().isEmpty());
    EXPECT_TRUE(window->Memo1->toPlainText().contains(QLatin1Char('5')));
}

struct PanelCase {
    Qt::Key key;
    const char *name;
    int place;  // from step 5, the text panel having the focus
};

TEST_F(PresenterTest, InTheTextPanelOnlyPageKeysMove)
{
    const PanelCase cases[] = {
        {Qt::Key_Right, "Right", 5},   {Qt::Key_Down, "Down", 5},       {Qt::Key_Left, "Left", 5},
        {Qt::Key_Up, "Up", 5},         {Qt::Key_Home, "Home", 5},       {Qt::Key_End, "End", 5},
        {Qt::Key_Backspace, "Backspace", 5}, {Qt::Key_N, "N", 5},       {Qt::Key_B, "B", 5},
        {Qt::Key_PageDown, "PageDown", 6},   {Qt::Key_PageUp, "PageUp", 4},
    };
    for (const PanelCase &row : cases) {
        SCOPED_TRACE(row.name);
        restartWindow();
        runStep(5);
        window->Memo1->setFocus();
        // The caret is put at the start so Right has a character to pass over, and its position is
        // kept to check the move of one.
        window->Memo1->moveCursor(QTextCursor::Start);
        const int caret = window->Memo1->textCursor().position();
        press(row.key);
        EXPECT_EQ(LessonCounter, row.place);
        // No key here blanks the window, B included, because in the panel B is typed as a letter.
        EXPECT_FALSE(window->isBlankedOut());
        if (row.place == 5 && row.key == Qt::Key_Right) {
            EXPECT_EQ(window->Memo1->textCursor().position(), caret + 1) << "the caret moves on";
        }
    }
}

TEST_F(PresenterTest, AHeldKeyMovesOnce)
{
    runStep(4);
    press(Qt::Key_PageDown);
    // The five presses flagged as repeats are ignored, so PageDown moves only from 4 to 5, and
    // PageUp likewise only back to 4.
    for (int n = 0; n < 5; ++n)
        press(Qt::Key_PageDown, true);
    EXPECT_EQ(LessonCounter, 5);
    press(Qt::Key_PageUp);
    for (int n = 0; n < 5; ++n)
        press(Qt::Key_PageUp, true);
    EXPECT_EQ(LessonCounter, 4);
    // The same key with Ctrl held is not taken as next.
    press(Qt::Key_PageDown, false, Qt::ControlModifier);
    EXPECT_EQ(LessonCounter, 4) << "Ctrl+PageDown is no presenter's key";
}

// Each case holds a cover key, the colour the whole window must show and the text the announcer
// must give.
struct CoverCase {
    Qt::Key key;
    const char *name;
    QRgb colour;
    const char *said;
};

TEST_F(PresenterTest, TheWindowBlackOrWhiteUntilTheNextKeyOrClick)
{
    const CoverCase cases[] = {{Qt::Key_B, "B", qRgb(0, 0, 0), "Obrazovka je černá."},
                               {Qt::Key_Period, ".", qRgb(0, 0, 0), "Obrazovka je černá."},
                               {Qt::Key_W, "W", qRgb(255, 255, 255), "Obrazovka je bílá."},
                               {Qt::Key_Comma, ",", qRgb(255, 255, 255), "Obrazovka je bílá."}};
    for (const CoverCase &row : cases) {
        SCOPED_TRACE(row.name);
        restartWindow();
        window->Timer12->stop();
        window->show();
        runStep(5);
        // Grabbed before the key, so that lifting the cover can be checked to restore the exact
        // picture.
        const QImage before = window->grab().toImage();
        press(row.key);
        ASSERT_TRUE(window->isBlankedOut());
        EXPECT_EQ(window->announcer().text(), QString::fromUtf8(row.said));
        // Converted to RGB32 so pixel() gives packed RGB. Alpha is masked off with 0xFFFFFF, and
        // the five points sample both corners and three spots in between.
        const QImage covered = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const QPoint &p : {QPoint(0, 0), QPoint(250, 197), QPoint(600, 20), QPoint(600, 300),
                                QPoint(covered.width() - 1, covered.height() - 1)})
            EXPECT_EQ(covered.pixel(p) & 0xFFFFFF, row.colour & 0xFFFFFF) << p.x() << ", " << p.y();
        // A presenter's key while covered only lifts the cover; it does not move on from step 5.
        press(Qt::Key_PageDown);
        EXPECT_FALSE(window->isBlankedOut());
        EXPECT_EQ(LessonCounter, 5) << "the key only lifts the cover";
        EXPECT_EQ(window->announcer().text(), QString::fromUtf8("Výklad je znovu vidět."));
        EXPECT_TRUE(window->grab().toImage() == before);
    }
    // A click lifts it, and only lifts it.
    press(Qt::Key_B);
    ASSERT_TRUE(window->isBlankedOut());
    const QPoint onButton = window->Button1->geometry().center();
    // childAt at the button's centre must find the cover, not the button. The press is then sent
    // to that widget in its own coordinates through mapFrom.
    QWidget *under = window->childAt(onButton);
    ASSERT_NE(under, window->Button1) << "the cover lies over the button";
    QMouseEvent down(QEvent::MouseButtonPress, under->mapFrom(window.get(), onButton), window->mapToGlobal(onButton),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(under, &down);
    EXPECT_FALSE(window->isBlankedOut());
    EXPECT_EQ(LessonCounter, 5);
    EXPECT_EQ(window->announcer().text(), QString::fromUtf8("Výklad je znovu vidět."));
}

TEST_F(PresenterTest, MovesAreAnnouncedAsTheButtonsSteps)
{
    runStep(5);
    press(Qt::Key_PageUp);
    tick(4);
    EXPECT_EQ(window->announcer().text(), LessonStepAnnouncement(4));
    // A typed digit is announced at once, before Enter.
    press(Qt::Key_4);
    EXPECT_EQ(window->announcer().text(), QStringLiteral("Krok: 4"));
    press(Qt::Key_Return);
    tick(4);
    EXPECT_EQ(window->announcer().text(), LessonStepAnnouncement(4)) << "the step started again is told again";
    // Home announces the start and sets the image's accessible description.
    press(Qt::Key_Home);
    EXPECT_EQ(window->announcer().text(), QStringLiteral("Úvod"));
    EXPECT_EQ(window->Image1->accessibleDescription(), QStringLiteral("Příklad vývojového diagramu ve dvou sloupcích"));
    press(Qt::Key_End);
    tick(10);
    EXPECT_EQ(window->announcer().text(), LessonStepAnnouncement(10));
}

TEST_F(PresenterTest, F1ShowsTheKeysInADialog)
{
    window->show();
    press(Qt::Key_F1);
    // keyList gives the dialog opened by F1, or null when none is open.
    QMessageBox *list = window->keyList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->text(), PresenterKeyList());
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::AlertMessage) << "a reader speaks an alert's text when it opens";
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Klávesy"));
    // A second F1 while the list is open opens no new dialog; the same one is kept.
    press(Qt::Key_F1);
    EXPECT_EQ(window->keyList(), list) << "one list at a time";
    EXPECT_EQ(LessonCounter, 0);
    list->close();
    // close() only schedules deletion. Processing events and the posted DeferredDelete events
    // destroys the dialog, after which keyList must be null.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->keyList(), nullptr);
}

}  // namespace
