#pragma once

#include "app/presenter_keys.h"
#include "lesson/lesson_sequence.h"
#include "platform/zoomed_layout.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <array>

class Announcer;
class Overlay;
class ImagePanel;
class QPushButton;
class QTimer;
class TextPanel;
class WindowCanvas;

// The program's one window: the image panel on the left, the lesson button
// and the text panel on the right, twelve 100 ms timers. Beside the button,
// a presenter's keys move through the lesson, black or white out the
// window and show it on the full screen.
class TForm1 : public QWidget, private LessonStage {
    Q_OBJECT
public:
    // Stores itself in Form1 first, builds the controls as designed, then
    // runs FormCreate; the window is not shown yet.
    TForm1();
    ~TForm1() override;

    ImagePanel *Image1 = nullptr;
    QPushButton *Button1 = nullptr;
    TextPanel *Memo1 = nullptr;
    QTimer *Timer1 = nullptr, *Timer2 = nullptr, *Timer3 = nullptr, *Timer4 = nullptr,
           *Timer5 = nullptr, *Timer6 = nullptr, *Timer7 = nullptr, *Timer8 = nullptr,
           *Timer9 = nullptr, *Timer10 = nullptr, *Timer11 = nullptr, *Timer12 = nullptr;

    // The window's own canvas, where the credit line is typed.
    WindowCanvas &canvas() { return *canvas_; }
    // What tells a screen reader of each step without moving the focus.
    Announcer &announcer() { return *announcer_; }

    // Full screen on the window's screen, the controls zoomed to fill it;
    // off again, the window as it was.
    void toggleFullScreen();
    bool isBlankedOut() const;
    // The step's number typed so far; empty when none is.
    QString typedStep() const { return keyboard_.typed(); }
    // The list of keys, while it is open.
    QMessageBox *keyList() const { return keyList_; }

    void FormCreate();
    void Button1Click();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();
    void Timer5Timer();
    void Timer6Timer();
    void Timer7Timer();
    void Timer8Timer();
    void Timer9Timer();
    void Timer10Timer();
    void Timer11Timer();
    void Timer12Timer();

    void setVisible(bool visible) override;

signals:
    // F2: the worked examples; F3: the overview of all the norm's symbols.
    // The windows are made by the program around the lesson.
    void examplesRequested();
    void atlasRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // LessonStage
    void stopStepTimers() override;
    void startStepTimer(int timer) override;
    void setCaption(const QString &caption) override;
    bool isButtonEnabled() const override;
    void setButtonEnabled(bool enabled) override;
    void restoreStepFont() override;
    void showEnd() override;
    void showStartupScreen() override;
    void announce(const QString &text) override;

    // A presenter's key; true when it was taken here.
    bool presenterKey(const QKeyEvent &key);
    void blankOut(const QColor &color);
    void liftBlank();
    void showTypedStep();
    void showKeyList();
    void fitToScreen();

    void buildControls();
    // Timer1 ... Timer11: the timers of lesson steps 1 to 10 and of the end.
    std::array<QTimer *, 11> lessonTimers() const;
    void runLessonStep(int step);
    void applyOuterSize();

    WindowCanvas *canvas_ = nullptr;
    Announcer *announcer_ = nullptr;
    int announcedStep_ = 0;  // the last step a screen reader was told of
    bool fileErrorReported_ = false;  // in the step running now
    bool outerSizeApplied_ = false;

    LessonSequence sequence_{*this};
    ZoomedLayout zoomedLayout_;
    Overlay *blank_ = nullptr;
    Overlay *stepEntry_ = nullptr;  // shows the step's number being typed
    PresenterKeyboard keyboard_;
    QPointer<QMessageBox> keyList_;
    // The window before full screen: its client area, zoomed to fill the
    // screen, and its outer height, by which the credit line is placed.
    QSize designClient_;
    int windowOuterHeight_ = 0;
};

extern TForm1 *Form1;
