// Benchmarks of the program's own work, each beside the floor it cannot go
// below, measured in the same run:
//   - one lesson tick of every step at its final scale, beside filling the
//     480 x 542 picture once with Canvas::Rectangle;
//   - one tick of step 10 on the full screen of a 1920 x 1080 projector
//     (zoom 1.8), drawn and shown, beside filling the picture and showing
//     it at that zoom;
//   - loading and decoding a lesson file of 1 KiB and 1 MiB in each
//     encoding, beside open() + read() + close() of the same file;
//   - the worked examples: one Krok in the examples window with its diagram
//     repainted, beside filling the diagram's picture once; --trace's work
//     for 100 000 steps, beside formatting its 100 000 lines alone; reading
//     and laying out a 200-line example, beside decoding its bytes. Each has
//     a limit in time as well: a 60-Hz frame, well under a second, and a
//     few milliseconds;
//   - the chart of the 200-line example: a selection move with its spoken
//     announcement, beside the symbols' texts alone; a template inserted on
//     it and the new text read and laid out, beside reading and laying out
//     the text as it was; each within a 60-Hz frame;
//   - the atlas's pictures of every symbol, plain and highlighted, beside
//     making and filling the canvases they are drawn on;
//   - writing the print and the tactile handout as PDF, beside writing the
//     catalogue's names and sentences alone on one PDF page.
//   - the run's history and its trace table (bench/history_bench.h): back
//     over 100 000 steps and a screenful of the table, each within a 60-Hz
//     frame, --trace --table of 100 000 steps within half a second, and the
//     history's memory per step beside what a step changes.
// Three pieces of building the window are measured alone, for reference;
// start-up as a whole is measured from exec to the first picture on the
// screen by startup.sh.
// Every benchmark runs in repetitions, interleaved at random so that a
// figure and its floor see the same machine; the summary compares medians
// of thread CPU time.

#include "app/app_icon.h"
#include "app/examples_window.h"
#include "bench/history_bench.h"
#include "algorithm/chart_edit.h"
#include "algorithm/chart_narrator.h"
#include "algorithm/diagram_drawing.h"
#include "algorithm/interpreter.h"
#include "algorithm/chart_fit.h"
#include "algorithm/layout.h"
#include "algorithm/program_text.h"
#include "algorithm/reader.h"
#include "atlas/catalogue.h"
#include "atlas/symbol_picture.h"
#include "app/form1.h"
#include "app/marquee.h"
#include "diagram/grid.h"
#include "handout/handout.h"
#include "lesson/lesson_file.h"
#include "lesson/lesson_steps.h"
#include "lesson/startup_screen.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/image_panel.h"
#include "platform/text_panel.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int pictureWidth = 480;
constexpr int pictureHeight = 542;
constexpr int repetitions = 15;
constexpr double secondsPerRepetition = 0.1;

void resetProgramState()
{
    LessonCounter = 0;
    ZoomStep = 0;
    MarqueePos = 0;
    GridScale = 12;
}

// Error reports a failed step leaves open.
void closeErrorReports()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox *>(widget))
            delete widget;
}

// Qt may post events (deferred deletions among them) while widgets are
// built and destroyed; without an event loop they are delivered here.
void deliverPostedEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---------------------------------------------------------------------------
// One lesson tick at the final scale.

using StepHandler = void (TForm1::*)();
constexpr StepHandler stepHandlers[LessonStepCount] = {
    &TForm1::Timer1Timer, &TForm1::Timer2Timer, &TForm1::Timer3Timer, &TForm1::Timer4Timer,
    &TForm1::Timer5Timer, &TForm1::Timer6Timer, &TForm1::Timer7Timer, &TForm1::Timer8Timer,
    &TForm1::Timer9Timer, &TForm1::Timer10Timer};

// The tick that takes scale 12 to the final 13: ZoomStep is 1 while a step
// zooms. The step's timer was never started; it has nothing to stop.
void finalScaleTick(TForm1 &form, int step)
{
    GridScale = 12;
    ZoomStep = 1;
    (form.*stepHandlers[step - 1])();
}

void LessonTick(benchmark::State &state, int step)
{
    resetProgramState();
    TForm1 form;
    // The first tick replaces the introduction by the lesson text; the
    // timed ones find the file in the page cache and the text shown.
    finalScaleTick(form, step);
    if (GridScale != 13) {
        closeErrorReports();
        state.SkipWithError("the step did not draw: its lesson file was not read");
        return;
    }
    if (const char *name = LessonStepAt(step).fileName) {
        const LessonText text = LoadLessonFile(QString::fromLatin1(name));
        if (!text.ok() || form.Memo1->lines() != text.lines) {
            state.SkipWithError("the text panel does not show the lesson file");
            return;
        }
    }
    for (auto _ : state) {
        finalScaleTick(form, step);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(form.Image1->canvas().image().constBits());
}

// ---------------------------------------------------------------------------
// The handouts written as PDF files.

void WriteHandout(benchmark::State &state, HandoutKind kind, const QString &path)
{
    for (auto _ : state) {
        if (!WriteHandoutPdf(path, kind, SymbolCatalogue())) {
            state.SkipWithError("the handout was not written");
            return;
        }
    }
}

// The floor: the same file's texts alone, one line each, in the handout's
// font: no layout, no symbols, no braille.
void WriteCatalogueText(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setResolution(1200);
        QPainter painter(&writer);
        painter.setFont(QFont(UiFontFamily(), 8));
        int y = 0;
        for (const CatalogueEntry &entry : SymbolCatalogue()) {
            painter.drawText(0, y += 200, QString::fromUtf8(entry.name));
            painter.drawText(0, y += 200, QString::fromUtf8(entry.sentence));
        }
    }
}

int pictureDisplayScale()
{
    // As the image panel chooses it: the device pixel ratio rounded up.
    return std::max(1, int(std::ceil(qApp->devicePixelRatio() - 1e-6)));
}

// The floor: the lavender background over the whole picture, as every tick
// paints it, on a canvas of the picture's size.
void FillPicture(benchmark::State &state)
{
    Canvas canvas(QSize(pictureWidth, pictureHeight), pictureDisplayScale());
    canvas.setBrushColor(LessonBackground);
    for (auto _ : state) {
        canvas.Rectangle(0, 0, pictureWidth, pictureHeight);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(canvas.image().constBits());
}

// For comparison only: QImage::fill of a bitmap of the same size and format.
void QImageFill(benchmark::State &state)
{
    QImage image(QSize(pictureWidth, pictureHeight) * pictureDisplayScale(), QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(toQRgb(LessonBackground));
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(image.constBits());
}

// ---------------------------------------------------------------------------
// A tick on the full screen of a 1920 x 1080 projector: the picture is
// drawn at display scale 2 and shown at zoom 1.8, scaled down smoothly.

constexpr qreal projectorZoom = 1.8;

QImage zoomedPanelImage()
{
    QImage target(QSize(qRound(pictureWidth * projectorZoom), qRound(pictureHeight * projectorZoom)),
                  QImage::Format_RGB32);
    target.fill(Qt::white);
    return target;
}

void ZoomedTick(benchmark::State &state)
{
    resetProgramState();
    TForm1 form;
    form.Image1->setZoom(projectorZoom);
    form.Image1->resize(zoomedPanelImage().size());
    QImage shown = zoomedPanelImage();
    form.Image1->render(&shown);  // the display bitmap takes the zoomed scale
    constexpr int step = 10;
    finalScaleTick(form, step);
    if (GridScale != 13 || form.Image1->canvas().displayScale() != 2) {
        closeErrorReports();
        state.SkipWithError("the step was not drawn at display scale 2");
        return;
    }
    for (auto _ : state) {
        finalScaleTick(form, step);
        form.Image1->render(&shown);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(shown.constBits());
}

// The floor: the lavender background over the picture at display scale 2,
// and that bitmap shown at zoom 1.8.
void ZoomedFill(benchmark::State &state)
{
    Canvas canvas(QSize(pictureWidth, pictureHeight), 2);
    canvas.setBrushColor(LessonBackground);
    QImage shown = zoomedPanelImage();
    for (auto _ : state) {
        canvas.Rectangle(0, 0, pictureWidth, pictureHeight);
        QPainter painter(&shown);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, pictureWidth * projectorZoom, pictureHeight * projectorZoom),
                          canvas.displayImage());
        painter.end();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(shown.constBits());
}

// ---------------------------------------------------------------------------
// The atlas draws every symbol twice, plain and highlighted, when it opens.

constexpr int atlasUnit = 7;

void AtlasPictures(benchmark::State &state)
{
    const int scale = pictureDisplayScale();
    for (auto _ : state) {
        for (const CatalogueEntry &entry : SymbolCatalogue())
            for (const int highlight : {0, 1}) {
                QImage picture = SymbolPicture(entry, highlight, atlasUnit, scale);
                benchmark::DoNotOptimize(picture.constBits());
            }
    }
}

// The floor: the same canvases made, given the same font and filled once.
void AtlasCanvases(benchmark::State &state)
{
    const int scale = pictureDisplayScale();
    const QSize size(10 * atlasUnit * scale, 8 * atlasUnit * scale);
    for (auto _ : state) {
        for (size_t i = 0; i < 2 * SymbolCatalogue().size(); ++i) {
            Canvas canvas(size);
            canvas.setFont(UiFont(PointsToPixels(8) * scale));
            canvas.Rectangle(0, 0, size.width(), size.height());
            QImage picture = canvas.image();
            benchmark::DoNotOptimize(picture.constBits());
        }
    }
}

// ---------------------------------------------------------------------------
// Pieces of building the window, measured alone for reference.

void WindowIcon(benchmark::State &state)
{
    for (auto _ : state) {
        QIcon icon = AppIcon();
        benchmark::DoNotOptimize(icon);
    }
}

// The title diagram on a fresh canvas of the picture's size, as at start-up.
void TitleDiagram(benchmark::State &state)
{
    Canvas *previous = DiagramCanvas;
    for (auto _ : state) {
        state.PauseTiming();
        auto canvas = std::make_unique<Canvas>(QSize(pictureWidth, pictureHeight), pictureDisplayScale());
        DiagramCanvas = canvas.get();
        GridScale = 12;
        GridOriginX = 170;
        GridOriginY = 50;
        state.ResumeTiming();
        ShowTitleDiagram();
        benchmark::DoNotOptimize(canvas->image().constBits());
        state.PauseTiming();
        canvas.reset();
        state.ResumeTiming();
    }
    DiagramCanvas = previous;
}

// The introduction into a fresh text panel sized and styled as the window's.
void IntroText(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto panel = std::make_unique<TextPanel>();
        panel->setGeometry(496, 39, 289, 512);
        panel->setFont(UiFont(13, true));
        state.ResumeTiming();
        ShowIntroText(*panel);
        state.PauseTiming();
        panel.reset();
        deliverPostedEvents();
        state.ResumeTiming();
    }
}

// ---------------------------------------------------------------------------
// Loading lesson files.

struct LessonFile {
    std::string label;  // e.g. "utf8-bom/1KiB"
    std::string path;
    qsizetype size = 0;
    qsizetype lineCount = 0;
};

// Bytes of UTF-8 text in the character set `codeset`; what it cannot
// represent is transliterated.
QByteArray encodeInCodeset(const QByteArray &utf8, const char *codeset)
{
    const std::string target = std::string(codeset) + "//TRANSLIT";
    iconv_t converter = iconv_open(target.c_str(), "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return utf8;
    QByteArray out(utf8.size() * 4 + 16, '\0');
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char *next = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0 && iconv(converter, &in, &inLeft, &next, &outLeft) == size_t(-1)) {
        if (errno != EILSEQ && errno != EINVAL)
            break;
        *next++ = '?';  // not representable, not even approximately
        --outLeft;
        ++in;
        --inLeft;
    }
    iconv_close(converter);
    out.truncate(next - out.data());
    return out;
}

enum class Mark { Utf8, Utf16Le, Utf16Be, None };

QByteArray encodeLine(const QString &line, Mark mark)
{
    switch (mark) {
    case Mark::Utf8:
        return line.toUtf8();
    case Mark::Utf16Le:
    case Mark::Utf16Be: {
        QByteArray bytes;
        for (QChar c : line) {
            const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
            if (mark == Mark::Utf16Le)
                bytes.append(low).append(high);
            else
                bytes.append(high).append(low);
        }
        return bytes;
    }
    case Mark::None:
        return encodeInCodeset(line.toUtf8(), LocaleCodeset());
    }
    return {};
}

// A lesson file of exactly `size` bytes: the mark, Czech lesson lines ended
// by CR LF, and blanks to make up the size.
LessonFile writeLessonFile(const QString &folder, Mark mark, qsizetype size, const std::string &label)
{
    static const QStringList lines = {
        QStringLiteral("            PŘÍKAZ"),
        QString(),
        QStringLiteral("Symbol \"příkaz\" (zpracování) má tvar obdélníku. Označuje operaci, při které se "
                       "zpracovávají data."),
        QStringLiteral("Do symbolu vstupuje shora jedna orientovaná čára a dole z něj jedna vystupuje."),
        QStringLiteral("Dovnitř zapisujeme, co se má provést, například přiřazení \"a := a + 1\"."),
        QStringLiteral("Žluťoučký kůň úpěl ďábelské ódy."),
    };
    QByteArray bytes;
    switch (mark) {
    case Mark::Utf8: bytes = "\xEF\xBB\xBF"; break;
    case Mark::Utf16Le: bytes = "\xFF\xFE"; break;
    case Mark::Utf16Be: bytes = "\xFE\xFF"; break;
    case Mark::None: break;
    }
    LessonFile file;
    file.label = label;
    for (int i = 0;; ++i) {
        const QByteArray line = encodeLine(lines[i % lines.size()] + QStringLiteral("\r\n"), mark);
        if (bytes.size() + line.size() > size)
            break;
        bytes += line;
        ++file.lineCount;
    }
    const QByteArray blank = encodeLine(QStringLiteral(" "), mark);
    while (bytes.size() + blank.size() <= size)
        bytes += blank;
    if (bytes.size() != size) {
        std::fprintf(stderr, "cannot make a lesson file of %lld bytes\n", (long long)size);
        std::exit(2);
    }
    if (bytes.endsWith(blank))
        ++file.lineCount;  // the blanks form a last line without a line end

    QString name = QString::fromStdString(label);
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString path = QDir(folder).filePath(name + QStringLiteral(".txt"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(2);
    }
    file.path = QFile::encodeName(path).toStdString();
    file.size = bytes.size();
    return file;
}

void LoadLesson(benchmark::State &state, const LessonFile &file)
{
    const LessonText check = LoadLessonFile(QFile::decodeName(file.path.c_str()));
    if (!check.ok() || check.lines.size() != file.lineCount) {
        state.SkipWithError("the file did not load into the lines it holds");
        return;
    }
    for (auto _ : state) {
        LessonText text = LoadLessonFile(QFile::decodeName(file.path.c_str()));
        benchmark::DoNotOptimize(text);
    }
}

// The floor: the file's bytes into a buffer with plain open, read, close.
void ReadBytes(benchmark::State &state, const LessonFile &file)
{
    std::vector<char> buffer(size_t(file.size) + 1);
    for (auto _ : state) {
        const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
        size_t total = 0;
        ssize_t count;
        while ((count = ::read(fd, buffer.data() + total, buffer.size() - total)) > 0)
            total += size_t(count);
        ::close(fd);
        if (qsizetype(total) != file.size) {
            state.SkipWithError("short read");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
}

// ---------------------------------------------------------------------------
// Worked examples.

// Runs until its step limit stops it: every Krok redraws the whole diagram.
const char *const endlessExample =
    "název: Bez konce\nx := 0\ndokud x ≥ 0\n  když x mod 2 = 0\n    x := x + 1\n  jinak\n"
    "    x := x + 3\n  konec\nkonec\nvypiš x\n";

// Every Krok changes one item of an array of 1 000 numbers, shown in the
// variables' table as one row with its items.
const char *const arrayExample =
    "název: Pole\na := pole(1000)\ndokud 1 = 1\n  pro i od 1 do 1000\n    a[i] := a[i] + 1\n  konec\nkonec\n";

// One Krok in the window: the step, the panes, and the diagram painted.
void ExamplesWindowStep(benchmark::State &state, const QString &folder)
{
    ExamplesWindow window({folder});
    window.resize(1100, 720);
    window.show();
    deliverPostedEvents();
    for (auto _ : state) {
        if (!window.stepButton->isEnabled()) {
            state.PauseTiming();
            window.restart();
            state.ResumeTiming();
        }
        window.step();
        const QPixmap shown = window.diagram->grab();
        benchmark::DoNotOptimize(shown.cacheKey());
    }
}

// The floor: the diagram's picture filled once, as each redraw begins.
void FillDiagram(benchmark::State &state, const QString &folder)
{
    const ParsedExample parsed = ReadExampleFile(folder + QStringLiteral("/bez_konce.vdg"));
    Canvas canvas(DiagramSizeOf(LayOutExample(parsed.program)), pictureDisplayScale());
    for (auto _ : state) {
        canvas.Rectangle(0, 0, canvas.size().width(), canvas.size().height());
        benchmark::ClobberMemory();
    }
}

// --trace's work for 100 000 steps: the run and its lines.
void Trace100000(benchmark::State &state, const QString &folder)
{
    const ParsedExample parsed = ReadExampleFile(folder + QStringLiteral("/bez_konce.vdg"));
    for (auto _ : state) {
        ExampleRun run(parsed.program, std::nullopt, false);
        run.setWords(StepWords::Trace);  // as --trace
        qsizetype characters = 0;
        for (;;) {
            const StepEvent event = run.step();
            characters += event.trace.toUtf8().size();
            if (event.kind == StepEvent::Kind::Fault || event.kind == StepEvent::Kind::Finished)
                break;
        }
        benchmark::DoNotOptimize(characters);
    }
}

// --trace's work for 100 000 steps of bubble sort on an array of 300
// numbers, in a subprogram: items read and set, conditions filled with them.
void TraceBubbleSort(benchmark::State &state)
{
    QByteArray source = "a := pole(300)\npro i od 1 do 300\n  a[i] := (i * 7919) mod 300\nkonec\nseřaď(a)\n"
                        "podprogram seřaď(p)\n  pro k od 1 do délka(p) - 1\n    pro j od 1 do délka(p) - k\n"
                        "      když p[j] > p[j + 1]\n        t := p[j]\n        p[j] := p[j + 1]\n"
                        "        p[j + 1] := t\n      konec\n    konec\n  konec\nkonec\n";
    const ParsedExample parsed = ReadExample(source, QStringLiteral("bublinky"));
    for (auto _ : state) {
        ExampleRun run(parsed.program, std::nullopt, false);
        run.setWords(StepWords::Trace);  // as --trace
        qsizetype characters = 0;
        for (;;) {
            const StepEvent event = run.step();
            characters += event.trace.toUtf8().size();
            if (event.kind == StepEvent::Kind::Fault || event.kind == StepEvent::Kind::Finished)
                break;
        }
        benchmark::DoNotOptimize(characters);
    }
}

// The floor: 100 000 trace lines formatted and encoded, without running anything.
void Format100000(benchmark::State &state)
{
    for (auto _ : state) {
        qsizetype characters = 0;
        for (int i = 0; i < 100000; ++i)
            characters += QStringLiteral("%1: x := x + 1 → x = %2").arg(5).arg(i).toUtf8().size();
        benchmark::DoNotOptimize(characters);
    }
}

QByteArray longExample()
{
    QByteArray text = "název: Dvě stě řádků\nvstupy: 4\nčti n\ns := 0\n";
    while (text.count('\n') < 196) {
        text += "pro i od 1 do n\n  když i mod 3 = 0 a s < 100\n    s := s + i * 2\n  jinak\n"
                "    s := (s - 1) / 2\n  konec\nkonec\n";
    }
    while (text.count('\n') < 200)
        text += "vypiš \"s je \", s\n";
    return text;
}

// 200 lines: a main program that calls ten subprograms, each a chart.
QByteArray subprogramsExample()
{
    QByteArray text = "název: Deset podprogramů\na := [5, 3, 8, 1]\n";
    for (int k = 0; k < 10; ++k)
        text += "vypiš p" + QByteArray::number(k) + "(a, " + QByteArray::number(k) + ")\n";
    for (int k = 0; k < 10; ++k) {
        text += "podprogram p" + QByteArray::number(k) + "(pole, n)\n  s := 0\n  pro každé x z pole\n"
                "    když x > n a x mod 2 = 0\n      s := s + x\n    jinak\n      s := s - 1\n    konec\n  konec\n"
                "  pro i od 1 do délka(pole)\n    pole[i] := pole[i] + n\n  konec\n  přidej s do pole\n"
                "  text := \"součet \" + text(s)\n  vypiš text\n  vrať s\n  # konec podprogramu\nkonec\n";
    }
    return text;
}

void ReadAndLayOutSubprograms(benchmark::State &state)
{
    const QByteArray bytes = subprogramsExample();
    for (auto _ : state) {
        const ParsedExample parsed = ReadExample(bytes, QString());
        for (int chart = -1; chart < int(parsed.program.subprograms.size()); ++chart) {
            const ExampleLayout layout = LayOutExample(parsed.program, DefaultRowsPerColumn, {}, chart);
            benchmark::DoNotOptimize(layout.symbols.data());
        }
    }
}

void ReadAndLayOut(benchmark::State &state)
{
    const QByteArray bytes = longExample();
    for (auto _ : state) {
        const ParsedExample parsed = ReadExample(bytes, QString());
        const ExampleLayout layout = LayOutExample(parsed.program);
        benchmark::DoNotOptimize(layout.symbols.data());
    }
}

// The 200-line example laid out for a 1200 x 900 chart panel: the rows per
// column chosen among those the panel allows, every text measured with the
// canvas's font and its symbol widened where it must be. The window does
// this on its thread when the panel's size or the zoom changes; while the
// pupil types, the chart before the edit comes along.
void LayOutForAPanel(benchmark::State &state, bool typing)
{
    const ParsedExample parsed = ReadExample(longExample(), QString());
    const ChartPanel panel{{1200, 900}, 1.0};
    const ExampleLayout before = LayOutForPanel(parsed.program, panel);
    for (auto _ : state) {
        const ExampleLayout layout = LayOutForPanel(parsed.program, panel, -1, typing ? &before : nullptr);
        benchmark::DoNotOptimize(layout.symbols.data());
    }
}

// The examples window with the 200-line example going from 1000 x 700 to
// the 1920 x 1080 of a projector's full screen at zoom 1.5: the chart laid
// out for the new panel, drawn and shown. (The offscreen screen has no full
// screen of that size, so the window is given the size itself.)
void ChartForFullScreen(benchmark::State &state)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("dlouhy.vdg")));
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(longExample()) < 0) {
        state.SkipWithError("cannot write the example");
        return;
    }
    file.close();
    ExamplesWindow window({folder.path()});
    window.resize(1000, 700);
    window.show();
    window.diagram->setZoom(1.5);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.resize(1920, 1080);
        QCoreApplication::processEvents();  // the panel's change, laid out
        while (window.diagram->isDrawing())  // a chart drawn in parts, to its last
            QCoreApplication::processEvents();
        const QPixmap shown = window.diagram->grab();
        benchmark::DoNotOptimize(shown.cacheKey());
        state.PauseTiming();
        window.resize(1000, 700);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The floor: the same chart laid out once in fixed columns, texts counted
// in letters.
void LayOutFixedColumns(benchmark::State &state)
{
    const ParsedExample parsed = ReadExample(longExample(), QString());
    for (auto _ : state) {
        const ExampleLayout layout = LayOutExample(parsed.program);
        benchmark::DoNotOptimize(layout.symbols.data());
    }
}

// The floor: the same bytes decoded and split into lines.
void DecodeExample(benchmark::State &state)
{
    const QByteArray bytes = longExample();
    for (auto _ : state) {
        const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
        benchmark::DoNotOptimize(lines.constData());
    }
}

// One selection move on the chart, Down along the flow and from konec back
// to the start, with its spoken announcement.
void ChartMove(benchmark::State &state)
{
    const ParsedExample parsed = ReadExample(longExample(), QString());
    const ExampleLayout layout = LayOutExample(parsed.program);
    const ChartWalk walk(parsed.program);
    ChartPlace at = walk.start();
    for (auto _ : state) {
        ChartPlace to = walk.move(at, ChartKey::Down);
        if (to == at)
            to = walk.move(at, ChartKey::Home);
        const QString said = ChartMoveText(walk, layout, at, to, ChartWords::Spoken);
        benchmark::DoNotOptimize(said.constData());
        at = to;
    }
}

// The floor: the text of the symbol reached, as the chart shows it.
void ChartNodeText(benchmark::State &state)
{
    const ParsedExample parsed = ReadExample(longExample(), QString());
    int node = 0;
    for (auto _ : state) {
        const QString text = NodeText(parsed.program, node);
        benchmark::DoNotOptimize(text.constData());
        node = (node + 1) % int(parsed.program.nodes.size());
    }
}

// A "když" inserted on the chart in the middle of the example: the edit
// (which reads its text once to check it), the new text read and laid out.
void ChartInsert(benchmark::State &state)
{
    const ParsedExample parsed = ReadExample(longExample(), QString());
    const ChartWalk walk(parsed.program);
    const int line = int(walk.lines().size() / 2);
    const QString text = ProgramText(parsed.program);
    for (auto _ : state) {
        const std::optional<ChartEdit> edit = InsertTemplate(walk, line, ChartTemplate::IfElse);
        const ParsedExample after = ReadExample(EditedText(text, *edit).toUtf8(), QString());
        const ExampleLayout layout = LayOutExample(after.program);
        benchmark::DoNotOptimize(layout.symbols.data());
    }
}

// ---------------------------------------------------------------------------
// Collecting the medians and the summary.

struct Median {
    double cpu = 0;   // microseconds
    double real = 0;  // microseconds
};

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                errors[run.run_name.function_name] = run.error_message;
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
        }
    }

    std::map<std::string, Median> medians;
    std::map<std::string, std::string> errors;
};

struct Comparison {
    std::string figure;
    std::string floor;
    double target;  // largest ratio allowed; 0: no target
    double limit = 0;  // largest median allowed in microseconds; 0: none
};

std::string format(const char *pattern, double a, double b = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// Prints one line per comparison; returns false when a target is missed.
bool printSummary(const SummaryReporter &reporter, const std::vector<Comparison> &comparisons)
{
    std::printf("\nSummary (medians of %d repetitions, thread CPU time in microseconds)\n", repetitions);
    std::printf("%-28s %12s  %-26s %12s %8s %8s  %s\n", "figure", "median", "floor", "median", "ratio",
                "target", "result");
    bool allMet = true;
    for (const Comparison &c : comparisons) {
        const auto figure = reporter.medians.find(c.figure);
        const auto floor = reporter.medians.find(c.floor);
        const bool figureRan = figure != reporter.medians.end() || reporter.errors.count(c.figure);
        if (!figureRan)
            continue;  // filtered out
        const std::string target = c.target > 0 ? format("%.1fx", c.target) : "-";
        std::string result;
        std::string figureTime = "-", floorTime = "-", ratio = "-";
        if (figure != reporter.medians.end())
            figureTime = format("%.2f", figure->second.cpu);
        if (floor != reporter.medians.end())
            floorTime = format("%.2f", floor->second.cpu);
        if (reporter.errors.count(c.figure) || reporter.errors.count(c.floor)) {
            result = "FAIL (error)";
            allMet = false;
        } else if (figure == reporter.medians.end() || floor == reporter.medians.end()) {
            result = "incomplete (filtered)";
        } else {
            const double r = figure->second.cpu / floor->second.cpu;
            ratio = format("%.2fx", r);
            if (c.limit > 0) {
                const bool met = figure->second.cpu <= c.limit;
                result = format(met ? "PASS (limit %.0f us)" : "FAIL (limit %.0f us)", c.limit);
                allMet = allMet && met;
            } else if (c.target <= 0) {
                result = "info";
            } else if (r <= c.target) {
                result = "PASS";
            } else {
                result = "FAIL";
                allMet = false;
            }
        }
        std::printf("%-28s %12s  %-26s %12s %8s %8s  %s\n", c.figure.c_str(), figureTime.c_str(),
                    c.floor.c_str(), floorTime.c_str(), ratio.c_str(), target.c_str(), result.c_str());
    }
    return allMet;
}

template <class Function>
benchmark::internal::Benchmark *add(const std::string &name, Function function)
{
    return benchmark::RegisterBenchmark(name.c_str(), function)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(secondsPerRepetition)
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(true);
}

// A figure of about a tenth of a second: one iteration a repetition.
template <class Function>
benchmark::internal::Benchmark *addLong(const std::string &name, Function function)
{
    return benchmark::RegisterBenchmark(name.c_str(), function)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(1)
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(true);
}

// Steps 3 to 10 open their files by bare name in the working directory.
bool lessonFilesHere()
{
    for (int step = 1; step <= LessonStepCount; ++step)
        if (const char *name = LessonStepAt(step).fileName; name && !QFileInfo(QString::fromLatin1(name)).isFile())
            return false;
    return true;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Repetitions interleaved at random unless asked otherwise.
    std::vector<char *> arguments(argv, argv + argc);
    bool interleavingChosen = false;
    for (int i = 1; i < argc; ++i)
        interleavingChosen |= std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!interleavingChosen)
        arguments.insert(arguments.begin() + 1, interleave);
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    QApplication application(count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;

    if (!lessonFilesHere()) {
        std::fprintf(stderr, "No lesson files in %s; using %s\n", qPrintable(QDir::currentPath()), VD_DATA_DIR);
        QDir::setCurrent(QStringLiteral(VD_DATA_DIR));
    }

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 2;
    }
    const struct {
        Mark mark;
        const char *label;
    } marks[] = {{Mark::Utf8, "utf8-bom"}, {Mark::Utf16Le, "utf16le-bom"}, {Mark::Utf16Be, "utf16be-bom"},
                 {Mark::None, "no-bom"}};
    const struct {
        qsizetype size;
        const char *label;
    } sizes[] = {{1024, "1KiB"}, {1024 * 1024, "1MiB"}};
    std::vector<LessonFile> files;
    for (const auto &size : sizes)
        for (const auto &mark : marks)
            files.push_back(writeLessonFile(folder.path(), mark.mark, size.size,
                                            std::string(mark.label) + "/" + size.label));

    std::vector<Comparison> comparisons;
    add("floor/fill_480x542", FillPicture);
    add("info/qimage_fill_480x542", QImageFill);
    for (int step = 1; step <= LessonStepCount; ++step) {
        const std::string name = "tick/step" + std::to_string(step);
        add(name, [step](benchmark::State &state) { LessonTick(state, step); });
        comparisons.push_back({name, "floor/fill_480x542", 3.0});
    }
    add("zoom/step10_tick_1.8x", ZoomedTick);
    add("floor/zoomed_fill_1.8x", ZoomedFill);
    comparisons.push_back({"zoom/step10_tick_1.8x", "floor/zoomed_fill_1.8x", 3.0});
    add("atlas/pictures", AtlasPictures);
    add("floor/atlas_canvases", AtlasCanvases);
    comparisons.push_back({"atlas/pictures", "floor/atlas_canvases", 3.0});
    add("info/window/app_icon", WindowIcon);
    add("info/window/title_diagram", TitleDiagram);
    add("info/window/intro_text", IntroText);
    for (const LessonFile &file : files) {
        add("load/" + file.label, [&file](benchmark::State &state) { LoadLesson(state, file); });
        add("floor/read/" + file.label, [&file](benchmark::State &state) { ReadBytes(state, file); });
        comparisons.push_back({"load/" + file.label, "floor/read/" + file.label, 0});
    }

    {
        QFile example(folder.filePath(QStringLiteral("bez_konce.vdg")));
        if (!example.open(QIODevice::WriteOnly) || example.write(endlessExample) < 0) {
            std::fprintf(stderr, "cannot write the example\n");
            return 2;
        }
    }
    const QString arrays = folder.filePath(QStringLiteral("pole"));
    {
        QDir().mkpath(arrays);
        QFile example(arrays + QStringLiteral("/pole.vdg"));
        if (!example.open(QIODevice::WriteOnly) || example.write(arrayExample) < 0) {
            std::fprintf(stderr, "cannot write the example\n");
            return 2;
        }
    }
    const QString examples = folder.path();
    add("examples/window_step", [&examples](benchmark::State &state) { ExamplesWindowStep(state, examples); });
    add("examples/window_step_array_1000", [&arrays](benchmark::State &state) { ExamplesWindowStep(state, arrays); });
    comparisons.push_back({"examples/window_step_array_1000", "examples/window_step", 0, 1e6 / 60});
    add("floor/examples/fill_diagram", [&examples](benchmark::State &state) { FillDiagram(state, examples); });
    comparisons.push_back({"examples/window_step", "floor/examples/fill_diagram", 0, 1e6 / 60});
    addLong("examples/trace_100000", [&examples](benchmark::State &state) { Trace100000(state, examples); });
    addLong("floor/examples/format_100000", Format100000);
    comparisons.push_back({"examples/trace_100000", "floor/examples/format_100000", 2, 250000});
    add("history/back_over_100000", [&examples](benchmark::State &state) { HistoryBackOverWhole(state, examples); });
    add("floor/history/read_changes", [&examples](benchmark::State &state) { HistoryReadChanges(state, examples); });
    comparisons.push_back({"history/back_over_100000", "floor/history/read_changes", 0, 1e6 / 60});
    add("history/table_screenful", [&examples](benchmark::State &state) { TraceTableScreenful(state, examples); });
    add("floor/history/format_screenful", FormatScreenful);
    comparisons.push_back({"history/table_screenful", "floor/history/format_screenful", 0, 1e6 / 60});
    add("history/table_view_scroll", [&examples](benchmark::State &state) { TraceTableViewScroll(state, examples); });
    add("floor/history/numbers_view_scroll", NumbersViewScroll);
    comparisons.push_back({"history/table_view_scroll", "floor/history/numbers_view_scroll", 0, 1e6 / 60});
    addLong("history/trace_table_100000", [&examples](benchmark::State &state) { TraceWithTable100000(state, examples); });
    comparisons.push_back({"history/trace_table_100000", "examples/trace_100000", 0, 500000});
    addLong("examples/trace_bubble_sort_100000", TraceBubbleSort);
    comparisons.push_back({"examples/trace_bubble_sort_100000", "floor/examples/format_100000", 2, 250000});
    add("examples/read_layout_200", ReadAndLayOut);
    add("floor/examples/decode_200", DecodeExample);
    comparisons.push_back({"examples/read_layout_200", "floor/examples/decode_200", 0, 5000});
    add("chart/panel_layout_200", [](benchmark::State &state) { LayOutForAPanel(state, false); });
    add("chart/panel_layout_typing_200", [](benchmark::State &state) { LayOutForAPanel(state, true); });
    add("floor/chart/fixed_layout_200", LayOutFixedColumns);
    comparisons.push_back({"chart/panel_layout_200", "floor/chart/fixed_layout_200", 0, 1e6 / 60});
    comparisons.push_back({"chart/panel_layout_typing_200", "floor/chart/fixed_layout_200", 0, 1e6 / 60});
    add("chart/full_screen_200", ChartForFullScreen);
    comparisons.push_back({"chart/full_screen_200", "floor/examples/fill_diagram", 0, 100000});
    add("chart/move_announce_200", ChartMove);
    add("floor/chart/node_text_200", ChartNodeText);
    comparisons.push_back({"chart/move_announce_200", "floor/chart/node_text_200", 0, 1e6 / 60});
    add("chart/insert_200", ChartInsert);
    comparisons.push_back({"chart/insert_200", "examples/read_layout_200", 0, 1e6 / 60});
    add("examples/read_layout_200_subprograms", ReadAndLayOutSubprograms);
    comparisons.push_back({"examples/read_layout_200_subprograms", "floor/examples/decode_200", 0, 5000});
    const QString handoutFile = folder.filePath(QStringLiteral("handout.pdf"));
    add("floor/pdf/catalogue_text", [&](benchmark::State &state) { WriteCatalogueText(state, handoutFile); });
    add("handout/print", [&](benchmark::State &state) { WriteHandout(state, HandoutKind::Print, handoutFile); });
    add("handout/tactile", [&](benchmark::State &state) { WriteHandout(state, HandoutKind::Tactile, handoutFile); });
    comparisons.push_back({"handout/print", "floor/pdf/catalogue_text", 0});
    comparisons.push_back({"handout/tactile", "floor/pdf/catalogue_text", 0});

    // First-time work (fonts, the icon, the style) stays out of the figures.
    resetProgramState();
    delete new TForm1;
    deliverPostedEvents();

    std::printf("Qt %s, platform %s, locale character set %s, picture display scale %d\n", qVersion(),
                qPrintable(QGuiApplication::platformName()), LocaleCodeset(), pictureDisplayScale());
    std::fflush(stdout);

    SummaryReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                   : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    bool met = printSummary(reporter, comparisons);
    met = PrintHistoryMemory(examples) && met;
    benchmark::Shutdown();
    return met ? 0 : 1;
}
