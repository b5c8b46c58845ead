// The chart walked and written on by keys in a 200-line example, beside
// its floors:
//   - a move of the selection (Down, or Up to come back): the walk, the
//     sentence said, the frame and the chart painted; its floor the same
//     chart painted with nothing changed;
//   - an insertion on a flow line (Insert, a "vypiš" chosen), then its
//     deletion (Delete): the text changed through the editor's undo, read,
//     laid out, the chart drawn and painted; its floor a keystroke in a
//     bare QPlainTextEdit holding the same text, repainted.
//   - a run's step: the yellow symbol moved to the next node, the chart
//     drawn again where it changed and painted.
// Median, 99th percentile and the longest of wall-clock times; the target
// of each is one 60-Hz frame (16.7 ms) at the 99th percentile.
//
//     chart_bench [moves]     (offscreen QPA unless told otherwise)

#include "app/chart_keys.h"
#include "app/example_diagram_view.h"
#include "app/example_editor.h"
#include "app/examples_window.h"
#include "platform/announcer.h"
#include "tests/mixed_example.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Figures {
    double median, p99, longest;
};

Figures measure(int count, const std::function<void(int)> &once)
{
    std::vector<double> times;
    times.reserve(size_t(count));
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        once(i);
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

void press(QWidget *target, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void verdict(const char *what, const Figures &figures, const Figures &floor)
{
    std::printf("  %s: %.1f times the floor (median); within a 60-Hz frame (16.7 ms) at p99: %s\n", what,
                figures.median / floor.median, figures.p99 <= 16.7 ? "yes" : "no");
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    const int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 400;
    QTemporaryDir folder;
    qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_STATE_HOME", folder.filePath(QStringLiteral("state")).toUtf8());
    const QString text = MixedExample::OfLines(200);
    std::printf("a 200-line example: %lld bytes, %lld lines\n", qint64(text.toUtf8().size()),
                qint64(text.count(QLatin1Char('\n'))));
    const QString path = folder.filePath(QStringLiteral("mereni.vdg"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
    file.close();

    ExamplesWindow window(QStringList{folder.path()});
    window.ask = [](QMessageBox::Icon, const QString &, QMessageBox::StandardButtons) { return QMessageBox::Discard; };
    window.show();
    window.openFile(path);
    window.announcer->setMinimumGap(0);
    ChartKeys *keys = window.chartKeys;
    keys->chooseTemplate = [](QPoint) { return 1; };  // Výstup
    keys->askBody = [](const QString &) { return ChartKeys::BodyChoice::WithBody; };
    ExampleDiagramView *chart = window.diagram;
    chart->setFocus();
    // The chart laid out for its panel and drawn, as it stands once its
    // parts are in.
    QApplication::processEvents();
    while (chart->isDrawing())
        QApplication::processEvents();

    const Figures painted = measure(count, [&](int) { chart->repaint(); });
    print("floor: the chart painted, nothing changed", painted);
    press(chart, Qt::Key_Home);
    const Figures moved = measure(count, [&](int i) {
        press(chart, i % 2 ? Qt::Key_Up : Qt::Key_Down);
        chart->repaint();
    });
    print("a move of the selection said and painted", moved);

    QPlainTextEdit bare;
    bare.setPlainText(text);
    bare.resize(400, 300);
    bare.show();
    QApplication::processEvents();
    const Figures typed = measure(count, [&](int i) {
        QKeyEvent key(QEvent::KeyPress, i % 2 ? Qt::Key_Backspace : Qt::Key_X, Qt::NoModifier,
                      i % 2 ? QString() : QStringLiteral("x"));
        QApplication::sendEvent(&bare, &key);
        bare.viewport()->repaint();
    });
    print("floor: a keystroke in a bare QPlainTextEdit", typed);

    // On the line below "s := 0"; each insertion selects the new "vypiš x",
    // which the next turn deletes.
    press(chart, Qt::Key_Home);
    for (int i = 0; i < 2; ++i)
        press(chart, Qt::Key_Down);
    const int line = keys->walk()->lineBelow(keys->selection().node);
    const int edits = std::max(10, count / 4);
    Figures inserted{}, deleted{};
    std::vector<double> insertTimes, deleteTimes, keyTimes;
    QElapsedTimer clock;
    for (int i = 0; i < edits; ++i) {
        keys->select({-1, line});
        clock.start();
        press(chart, Qt::Key_Insert);
        keyTimes.push_back(double(clock.nsecsElapsed()) / 1e6);
        window.code->viewport()->repaint();
        chart->canvas();  // drawn whole, when it is drawn in parts
        chart->repaint();
        insertTimes.push_back(double(clock.nsecsElapsed()) / 1e6);
        clock.start();
        press(chart, Qt::Key_Delete);
        window.code->viewport()->repaint();
        chart->canvas();
        chart->repaint();
        deleteTimes.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    const auto figures = [](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        const auto at = [&](double q) { return times[std::min(times.size() - 1, size_t(q * double(times.size())))]; };
        return Figures{at(0.5), at(0.99), times.back()};
    };
    inserted = figures(insertTimes);
    deleted = figures(deleteTimes);
    print("an insertion: text, reading, layout, chart painted", inserted);
    print("  of which: the key (text edited, read, laid out)", figures(keyTimes));
    print("its deletion, the same way", deleted);
    // The share of an edit that is the drawing of the whole chart anew.
    print("  of which: the chart drawn whole and painted", measure(edits, [&](int) {
              chart->redrawWhole();
              chart->canvas();
              chart->repaint();
          }));
    // A run's step: the yellow symbol moves on, drawn again where it was and is.
    const int nodes = std::max(1, int(chart->diagram()->symbolOfNode.size()));
    print("a step: the yellow symbol moved on and painted", measure(count, [&](int i) {
              chart->setHighlight(i % nodes);
              chart->repaint();
          }));
    if (window.code->toPlainText() != text)
        std::printf("  the text did not come back to the example's: the figures are not of the edits\n");
    verdict("a move", moved, painted);
    verdict("an insertion", inserted, typed);
    verdict("a deletion", deleted, typed);
    window.code->document()->setModified(false);
    return 0;
}
