// The examples' editor, keystroke by keystroke, beside its floor: the same
// keystroke in a bare QPlainTextEdit holding the same text and repainted.
//   - a keystroke in a 200-line example: the key handled, the text read,
//     laid out and the flowchart drawn and painted, with the editor;
//   - the same in the largest example the reader takes (64 KiB);
//   - the reading, the layout and the drawing of each alone;
//   - opening the 64 KiB example, to its first painted flowchart.
// Median, 99th percentile and the longest of wall-clock times; the target
// of a keystroke is one 60-Hz frame (16.7 ms) at the 99th percentile.
//
//     editor_bench [keystrokes]     (offscreen QPA unless told otherwise)

#include "app/example_editor.h"
#include "app/examples_window.h"
#include "algorithm/diagram_drawing.h"
#include "algorithm/layout.h"
#include "algorithm/limits.h"
#include "algorithm/reader.h"
#include "platform/canvas.h"
#include "diagram/grid.h"
#include "tests/mixed_example.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct Figures {
    double median, p99, longest;
};

Figures measure(int count, const std::function<void()> &once)
{
    std::vector<double> times;
    times.reserve(size_t(count));
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        once();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) { return times[std::min(times.size() - 1, size_t(q * double(times.size())))]; };
    return {at(0.5), at(0.99), times.back()};
}

void print(const char *name, const Figures &f)
{
    std::printf("%-52s median %8.3f ms   p99 %8.3f ms   longest %8.3f ms\n", name, f.median, f.p99, f.longest);
}

// A key typed into a widget, as the keyboard sends it; even keys type
// "x", odd ones take it back with Backspace, so the text stays the same.
void typeInto(QWidget *target, int i)
{
    const bool back = i % 2;
    QKeyEvent press(QEvent::KeyPress, back ? Qt::Key_Backspace : Qt::Key_X, Qt::NoModifier,
                    back ? QString() : QStringLiteral("x"));
    QApplication::sendEvent(target, &press);
}

// The cursor at the end of a line in the middle of a statement's name.
void placeCursor(QPlainTextEdit *editor)
{
    QTextCursor cursor(editor->document()->findBlockByNumber(3));  // max := a
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor->setTextCursor(cursor);
}

void benchSize(const char *label, const QString &text, int keystrokes, QTemporaryDir &folder)
{
    std::printf("\n%s: %lld bytes, %lld lines\n", label, qint64(text.toUtf8().size()), qint64(text.count(QLatin1Char('\n'))));
    const QByteArray bytes = text.toUtf8();
    ParsedExample parsed;
    print("  read (scan, parse, flow)", measure(20, [&] { parsed = ReadExample(bytes, QStringLiteral("x")); }));
    if (!parsed.ok()) {
        std::printf("  the example has faults: %s\n", qPrintable(parsed.faults.front().message));
        return;
    }
    ExampleLayout layout;
    print("  lay out", measure(20, [&] { layout = LayOutExample(parsed.program); }));
    const QSize size = DiagramSizeOf(layout);
    std::printf("  the flowchart: %d symbols, %d x %d pixels\n", int(layout.symbols.size()), size.width(), size.height());
    print("  the whole chart drawn on a new canvas", measure(10, [&] {
              Canvas canvas(size);
              Canvas *previous = DiagramCanvas;
              DiagramCanvas = &canvas;
              DrawExampleDiagram(layout, -1);
              DiagramCanvas = previous;
          }));

    QPlainTextEdit bare;
    bare.setPlainText(text);
    bare.resize(400, 300);
    bare.show();
    placeCursor(&bare);
    QApplication::processEvents();
    int i = 0;
    const Figures floor = measure(keystrokes, [&] {
        typeInto(&bare, i++);
        bare.viewport()->repaint();
    });
    print("  floor: a keystroke in a bare QPlainTextEdit", floor);

    const QString path = folder.filePath(QStringLiteral("%1.vdg").arg(label));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    ExamplesWindow window(QStringList{folder.path()});
    window.ask = [](QMessageBox::Icon, const QString &, QMessageBox::StandardButtons) { return QMessageBox::Discard; };
    window.show();
    window.openFile(path);
    placeCursor(window.code);
    QApplication::processEvents();
    {
        const ExampleLayout &chart = *window.diagram->diagram();
        const QSize drawn = window.diagram->canvas()->size();
        std::printf("  in the window's %d x %d panel: %d symbols laid out in %d columns, %d drawn on %d x %d pixels\n",
                    window.diagram->width(), window.diagram->height(), int(chart.symbols.size()), chart.columns,
                    int(window.diagram->drawnDiagram()->symbols.size()), drawn.width(), drawn.height());
    }
    i = 0;
    const Figures typed = measure(keystrokes, [&] {
        typeInto(window.code, i++);
        window.code->viewport()->repaint();
    });
    print("  a keystroke in the editor, before the reading", typed);
    print("  the flowchart painted alone (scaled to fit)", measure(keystrokes, [&] { window.diagram->repaint(); }));
    print("  the flowchart drawn again and painted", measure(keystrokes, [&] {
              window.diagram->redraw();
              window.diagram->canvas();  // drawn whole, if in parts
              window.diagram->repaint();
          }));
    i = 0;
    const Figures whole = measure(keystrokes, [&] {
        typeInto(window.code, i++);
        window.readTextNow();
        window.code->viewport()->repaint();
        window.diagram->canvas();
        window.diagram->repaint();
    });
    print("  a keystroke read at once, laid out, drawn, painted", whole);
    // As the window does it by itself: the reading after the key is
    // handled (in a worker thread for a long text), the chart drawn when
    // the reading ends. The GUI thread's share is the key and the drawing.
    i = 0;
    double longestBusy = 0;  // the longest the GUI thread was busy at once
    QElapsedTimer busy;
    const Figures byItself = measure(keystrokes, [&] {
        busy.start();
        typeInto(window.code, i++);
        window.code->viewport()->repaint();
        longestBusy = std::max(longestBusy, double(busy.nsecsElapsed()) / 1e6);
        // Polled, not waited for, so each turn of the loop is work only;
        // on to the chart drawn whole, when it is drawn in parts.
        for (bool waiting = true; waiting;) {
            waiting = window.isReading();
            busy.start();
            QApplication::processEvents();  // the result shown, if it came
            window.diagram->repaint();
            longestBusy = std::max(longestBusy, double(busy.nsecsElapsed()) / 1e6);
            waiting = waiting || window.diagram->isDrawing();
        }
    });
    print("  the same, read as typing reads it (key to chart)", byItself);
    std::printf("  the longest the GUI thread was busy at once meanwhile: %.3f ms\n", longestBusy);
    std::printf("  to the floor (median): %.1f times; within a 60-Hz frame (16.7 ms): key to chart at p99 %s,"
                " the GUI thread's longest stretch %s\n",
                byItself.median / floor.median, byItself.p99 <= 16.7 ? "yes" : "no", longestBusy <= 16.7 ? "yes" : "no");
    window.code->document()->setModified(false);
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    const int keystrokes = argc > 1 ? std::max(10, std::atoi(argv[1])) : 400;
    QTemporaryDir folder;
    qputenv("XDG_STATE_HOME", folder.filePath(QStringLiteral("stav")).toUtf8());

    QString lines200;
    {
        const QString all = MixedExample::OfBytes(ExampleLimits::MaxFileBytes);
        lines200 = all.section(QLatin1Char('\n'), 0, 199) + QLatin1Char('\n');
        // Whole blocks only: cut after the last "konec" of a loop.
        lines200 = lines200.left(lines200.lastIndexOf(QStringLiteral("konec\n")) + 6);
    }
    benchSize("200 lines", lines200, keystrokes, folder);
    benchSize("64 KiB", MixedExample::OfBytes(ExampleLimits::MaxFileBytes), std::max(10, keystrokes / 10), folder);

    // Opening the largest example, to its first painted flowchart.
    const QString big = folder.filePath(QStringLiteral("velky.vdg"));
    {
        QFile file(big);
        file.open(QIODevice::WriteOnly);
        file.write(MixedExample::OfBytes(ExampleLimits::MaxFileBytes).toUtf8());
    }
    std::printf("\n");
    // To the first drawn flowchart: each window is closed after the clock
    // stopped, and each bare editor too.
    std::vector<std::unique_ptr<QWidget>> opened;
    const Figures opening = measure(10, [&] {
        auto window = std::make_unique<ExamplesWindow>(QStringList{folder.filePath(QStringLiteral("none"))});
        window->show();
        window->openFile(big);
        window->diagram->canvas();  // drawn whole, if in parts
        window->diagram->repaint();
        opened.push_back(std::move(window));
    });
    opened.clear();
    print("opening the 64 KiB example (window made, file read)", opening);
    const Figures windowAlone = measure(10, [&] {
        auto window = std::make_unique<ExamplesWindow>(QStringList{folder.filePath(QStringLiteral("none"))});
        window->show();
        window->diagram->repaint();
        opened.push_back(std::move(window));
    });
    opened.clear();
    print("floor: the empty window made and painted", windowAlone);
    const QString bigText = MixedExample::OfBytes(ExampleLimits::MaxFileBytes);
    const Figures bareText = measure(10, [&] {
        auto bare = std::make_unique<QPlainTextEdit>();
        bare->resize(400, 300);
        bare->show();
        bare->setPlainText(bigText);
        bare->viewport()->repaint();
        opened.push_back(std::move(bare));
    });
    opened.clear();
    print("floor: its text shown in a bare QPlainTextEdit", bareText);
    std::printf("opening, beyond the empty window: %.1f ms (target 50 ms)\n", opening.median - windowAlone.median);
    return 0;
}
