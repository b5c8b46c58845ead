#pragma once

#include <QString>

// Clicks on the lesson button so far, or the step a move went to; never
// more than 12.
extern int LessonCounter;

inline const QString StartCaption = QStringLiteral("Spuštění výuky - vývojové diagramy");
inline const QString ContinueCaption = QStringLiteral("Pokračování výuky - vývojové diagramy");

// What the lesson sequence drives in the window: the lesson button, the
// step timers, the panels and the screen reader.
class LessonStage {
public:
    virtual ~LessonStage() = default;

    // Timer1 ... Timer11; a step still zooming stops, its last frame stays.
    virtual void stopStepTimers() = 0;
    // Timer k (1 ... 11); a lesson step announces itself on its first tick.
    virtual void startStepTimer(int timer) = 0;
    virtual void setCaption(const QString &caption) = 0;
    virtual bool isButtonEnabled() const = 0;
    virtual void setButtonEnabled(bool enabled) = 0;
    // The text panel's font as the lesson steps inherit it, 11 points.
    virtual void restoreStepFont() = 0;
    // Timer11Timer: the closing text; the button is disabled.
    virtual void showEnd() = 0;
    // The title diagram on a white picture and the introduction.
    virtual void showStartupScreen() = 0;
    virtual void announce(const QString &text) = 0;
};

// The presentation's order of steps: the start-up screen (counter 0), steps
// 1 to 10, the end (11, or 12 after a click that came before the end's
// tick). A click goes one step on; the moves of a presenter go anywhere,
// each leaving the window as if that step had been reached by clicks.
class LessonSequence {
public:
    explicit LessonSequence(LessonStage &stage) : stage_(stage) {}

    // Button1Click.
    void click();

    // Step k (1 ... 10) starts again as if it had just been reached: its
    // text, its zoom from scale 1, the button enabled.
    void goToStep(int step);
    // The start-up screen exactly as at start.
    void goToStart();
    // One step back: from step 1 to the start-up screen, from the end to
    // step 10; nothing on the start-up screen.
    void previous();

private:
    LessonStage &stage_;
};
