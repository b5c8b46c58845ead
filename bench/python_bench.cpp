// The Python reader and writer beside their floors: reading a 500-line
// Python file (and laying out its chart) beside decoding its bytes into
// lines; --trace's work for 100 000 steps of a Python loop, which must stay
// under a second, beside formatting 100 000 trace lines; and writing the
// largest bundled example out to Python beside reading it. Medians of
// several runs, in milliseconds; exit status 1 when a limit is missed.

#include "algorithm/interpreter.h"
#include "algorithm/layout.h"
#include "algorithm/python_writer.h"
#include "algorithm/reader.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int repetitions = 7;

double medianMilliseconds(const std::function<void()> &work)
{
    std::vector<double> times;
    for (int k = 0; k < repetitions; ++k) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// 500 lines a pupil might write: functions, loops, f-strings, lists.
QByteArray fiveHundredLines()
{
    QByteArray text = "import math\n";
    int k = 0;
    while (text.count('\n') < 500) {
        const QByteArray n = QByteArray::number(k++);
        text += "def f" + n + "(a, b):\n    s = 0\n    for i in range(a, b):\n        if i % 3 == 0 and s < 100:\n"
                "            s += i * 2\n        elif i > 5:\n            s = (s - 1) // 2\n        else:\n"
                "            continue\n    return s\n\nx" + n + " = f" + n + "(1, 10) + math.sqrt(4)\n"
                "seznam" + n + " = [1, 2, 3]\nseznam" + n + ".append(x" + n + ")\n"
                "print(f\"výsledek {x" + n + ":.2f} a {len(seznam" + n + ")}\", end=\"\\n\")\n";
    }
    return text;
}

// The Python loop --trace runs: 100 000 steps and its lines.
const char *const loop = "s = 0\nfor i in range(49999):\n    s += i\nprint(s)\n";

}  // namespace

int main()
{
    bool met = true;
    const auto report = [&met](const char *figure, double ms, const char *floor, double floorMs, double limit) {
        const bool ok = ms <= limit;
        met = met && ok;
        std::printf("%-28s %10.2f ms  %-26s %10.2f ms  %6.1fx  limit %.0f ms  %s\n", figure, ms, floor, floorMs,
                    ms / std::max(floorMs, 1e-6), limit, ok ? "PASS" : "FAIL");
    };

    const QByteArray source = fiveHundredLines();
    const double read = medianMilliseconds([&] {
        const ParsedExample parsed = ReadPython(source, QStringLiteral("dlouhý"));
        if (!parsed.ok())
            std::printf("the 500 lines do not read: %s\n", qPrintable(parsed.faults.front().message));
        for (int chart = -1; chart < int(parsed.program.subprograms.size()); ++chart)
            LayOutExample(parsed.program, DefaultRowsPerColumn, {}, chart);
    });
    qsizetype lineCount = 0;
    const double decode = medianMilliseconds([&] { lineCount = QString::fromUtf8(source).split(QLatin1Char('\n')).size(); });
    std::printf("(%lld lines)\n", static_cast<long long>(lineCount));
    report("python/read_500_lines", read, "floor/decode_500_lines", decode, 50);

    const ParsedExample looped = ReadPython(loop, QStringLiteral("cyklus"));
    int steps = 0;
    const double trace = medianMilliseconds([&] {
        ExampleRun run(looped.program, std::nullopt, false);
        qsizetype characters = 0;
        for (;;) {
            const StepEvent event = run.step();
            characters += event.trace.toUtf8().size();
            if (event.kind == StepEvent::Kind::Fault || event.kind == StepEvent::Kind::Finished)
                break;
        }
        steps = run.steps();
    });
    const double format = medianMilliseconds([] {
        qsizetype characters = 0;
        for (int i = 0; i < 100000; ++i)
            characters += QStringLiteral("%1: s += i → s = %2").arg(3).arg(i).toUtf8().size();
    });
    std::printf("(the loop ran %d steps)\n", steps);
    report("python/trace_100000", trace, "floor/format_100000", format, 1000);

    const QDir folder(QStringLiteral(VD_DATA_DIR "/priklady"));
    const QFileInfoList files = folder.entryInfoList({QStringLiteral("*.vdg")}, QDir::Files, QDir::Size);
    const ParsedExample largest = ReadExampleFile(files.front().absoluteFilePath());
    const double write = medianMilliseconds([&] { WritePython(largest.program); });
    const double readIt = medianMilliseconds([&] { ReadExampleFile(files.front().absoluteFilePath()); });
    std::printf("(the largest example: %s)\n", qPrintable(files.front().fileName()));
    report("python/write_largest", write, "floor/read_largest", readIt, 20);
    return met ? 0 : 1;
}
