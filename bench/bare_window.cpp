// The reference window of the benchmarks: what any Qt program with a window
// and a 100 ms timer costs. An 800 x 600 top-level whose timer repaints one
// 8 x 11 box per tick, moving along a line like the program's credit line.
//
//     vd_bare_window             the window alone, for idle_cost.sh
//     vd_bare_window --widgets   with the program's controls, bare: a white
//                                panel, a button and a text panel in their
//                                places, the button focused; for startup.sh

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(800, 600);

    if (argc > 1 && std::strcmp(argv[1], "--widgets") == 0) {
        auto *panel = new QWidget(&window);
        panel->setGeometry(8, 8, 480, 542);
        QPalette white = panel->palette();
        white.setColor(QPalette::Window, Qt::white);
        panel->setPalette(white);
        panel->setAutoFillBackground(true);
        auto *button = new QPushButton(QStringLiteral("Spuštění výuky - vývojové diagramy"), &window);
        button->setGeometry(496, 8, 289, 25);
        auto *text = new QPlainTextEdit(QStringLiteral("Memo1"), &window);
        text->setGeometry(496, 39, 289, 512);
        button->setFocus();
    }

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
