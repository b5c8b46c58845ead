#pragma once

#include <QWidget>

#include <array>

class Announcer;
class ImagePanel;
class QPushButton;
class QTimer;
class TextPanel;
class WindowCanvas;

// Clicks on the lesson button so far; never more than 12.
extern int LessonCounter;

// The program's one window: the image panel on the left, the lesson button
// and the text panel on the right, twelve 100 ms timers.
class TForm1 : public QWidget {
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
    // F3: the pupil asks for the overview of all the norm's symbols.
    void atlasRequested();

protected:
    void moveEvent(QMoveEvent *event) override;

private:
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
};

extern TForm1 *Form1;
