// The text panel as it must look at the end of the presentation, for the
// end-to-end test to compare the real program's screen with.
//
//     e2e_reference <lesson folder> <text panel.png> <button.png>
//
// Builds the real window in the lesson folder, shows it on the display the
// test runs, clicks through all eleven steps, runs the end tick and saves the
// pixels of the text panel and of the lesson button. Exits non-zero if the
// window is not at the end: the end text in 18 points, the button disabled.

#include "app/form1.h"
#include "platform/text_panel.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDir>
#include <QPushButton>
#include <QWindow>

#include <cstdio>
#include <utility>

namespace {

// Runs the event loop until `done` holds or the time is up.
template <typename Condition>
bool processEventsUntil(Condition done, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void settle(int milliseconds)
{
    processEventsUntil([] { return false; }, milliseconds);
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: e2e_reference <lesson folder> <text panel.png> <button.png>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir::setCurrent(folder)) {
        std::fprintf(stderr, "e2e_reference: cannot enter %s\n", argv[1]);
        return 2;
    }

    TForm1 window;
    window.show();
    if (!processEventsUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 10000)) {
        std::fprintf(stderr, "e2e_reference: the window was never exposed\n");
        return 1;
    }
    // The real program is clicked with the pointer over its window, which
    // gives it the keyboard focus; the same here.
    QCursor::setPos(window.mapToGlobal(window.Button1->geometry().center()));
    window.activateWindow();
    processEventsUntil([&] { return window.isActiveWindow(); }, 3000);

    for (int click = 0; click < 11; ++click)
        window.Button1Click();
    window.Timer11Timer();
    settle(300);

    const QStringList expected{QStringLiteral(" KONEC  PREZENTACE")};
    if (window.Memo1->lines() != expected || window.Memo1->fontPointSize() != 18 || window.Button1->isEnabled()) {
        std::fprintf(stderr, "e2e_reference: the window is not at the end of the presentation\n");
        return 1;
    }
    const std::pair<QWidget *, const char *> shots[] = {{window.Memo1, argv[2]}, {window.Button1, argv[3]}};
    for (const auto &[widget, file] : shots) {
        if (!widget->grab().save(QString::fromLocal8Bit(file), "PNG")) {
            std::fprintf(stderr, "e2e_reference: cannot write %s\n", file);
            return 1;
        }
    }
    return 0;
}
