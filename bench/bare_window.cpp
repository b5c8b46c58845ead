// The reference window for idle_cost.sh: what any Qt program with a window
// and a 100 ms timer costs. An 800 x 600 top-level whose timer repaints one
// 8 x 11 box per tick, moving along a line like the program's credit line.

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(800, 600);

    QTimer timer;
    timer.setInterval(100);
    int position = 0;
    QObject::connect(&timer, &QTimer::timeout, &window, [&] {
        position = position % 20 + 1;
        window.update(8 * position, 600 - 48, 8, 11);
    });
    timer.start();

    window.show();
    return application.exec();
}
