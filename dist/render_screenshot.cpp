// Renders the lesson window, as it looks after a number of clicks, to a PNG
// for the software centres' screenshots; offscreen, at build time:
//   render_screenshot <lesson folder> <out.png> <clicks>
// The credit line is left out: it is typed in changing colours and would
// make every build's picture differ.

#include "app/form1.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTimer>

#include <array>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s lesson-folder out.png clicks\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString out = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[2]));
    const int clicks = std::atoi(argv[3]);
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1])) || clicks < 0 || clicks > 10)
        return 1;

    TForm1 window;
    window.Timer12->stop();
    window.show();
    void (TForm1::*const steps[])() = {&TForm1::Timer1Timer, &TForm1::Timer2Timer, &TForm1::Timer3Timer,
                                       &TForm1::Timer4Timer, &TForm1::Timer5Timer, &TForm1::Timer6Timer,
                                       &TForm1::Timer7Timer, &TForm1::Timer8Timer, &TForm1::Timer9Timer,
                                       &TForm1::Timer10Timer};
    const std::array<QTimer *, 10> timers = {window.Timer1, window.Timer2, window.Timer3, window.Timer4,
                                             window.Timer5, window.Timer6, window.Timer7, window.Timer8,
                                             window.Timer9, window.Timer10};
    for (int k = 1; k <= clicks; ++k) {
        window.Button1Click();
        // The step's ticks, run at once: the symbol grows to its full size.
        for (int tick = 0; timers[size_t(k - 1)]->isActive() && tick < 20; ++tick)
            (window.*steps[k - 1])();
    }
    QApplication::processEvents();
    return window.grab().toImage().save(out, "PNG") ? 0 : 1;
}
