/*
 * Benchmarks of the run history and its trace table over the looping example in a given folder,
 * each beside a cheaper floor, plus a memory report. Most benchmarks read the example and drive a
 * RunHistory to its end before the timed loop, so the run itself stays out of their figure.
 * TraceWithTable100000 instead times the run, its trace lines, the table and the CSV together.
 * PrintHistoryMemory measures allocator growth across one whole run of the loop and of a bubble
 * sort, and checks it per step against a target.
 */
#include "bench/history_bench.h"

#include "algorithm/reader.h"
#include "algorithm/run_history.h"
#include "algorithm/trace_table.h"

#include <malloc.h>

#include <cstdio>
#include <memory>
#include <random>

namespace {

ParsedExample endless(const QString &folder)
{
    return ReadExampleFile(folder + QStringLiteral("/bez_konce.vdg"));
}

void runWhole(RunHistory &history)
{
    // Ends only when the history stands at its newest step and the run there has finished or
    // failed.
    while (!(history.atNewest() && (history.finished() || history.failed())))
        history.forward();
}

}  // namespace

void HistoryBackOverWhole(benchmark::State &state, const QString &folder)
{
    const ParsedExample parsed = endless(folder);
    RunHistory history(parsed.program, std::nullopt, false);
    runWhole(history);
    // The figure is named for 100 000 steps, so a shorter run is reported as an error instead of
    // being timed.
    if (history.size() <= 100000) {
        state.SkipWithError("the run is shorter than 100 000 steps");
        return;
    }
    for (auto _ : state) {
        // Only the jump back to step 0 is timed. The untimed return to the newest step gives every
        // iteration the same full distance back.
        state.PauseTiming();
        history.goTo(history.size());
        state.ResumeTiming();
        history.goTo(0);
        benchmark::DoNotOptimize(history.variables().data());
    }
}

// The floor: every change of the same run read once, newest first.
void HistoryReadChanges(benchmark::State &state, const QString &folder)
{
    const ParsedExample parsed = endless(folder);
    RunHistory history(parsed.program, std::nullopt, false);
    runWhole(history);
    // A reference into the history, which stays alive through the loop; it is walked newest first,
    // the same direction as the jump back.
    const std::vector<RunHistory::Change> &changes = history.changes();
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (auto c = changes.rbegin(); c != changes.rend(); ++c)
            sum += c->value.isNumber() ? c->value.number().numerator() : 0;
        benchmark::DoNotOptimize(sum);
    }
}

void TraceTableScreenful(benchmark::State &state, const QString &folder)
{
    const ParsedExample parsed = endless(folder);
    RunHistory history(parsed.program, std::nullopt, false);
    runWhole(history);
    const TraceTable table(parsed.program, history);
    // A fixed seed gives every run the same sequence of screenful positions, so figures compare
    // across runs.
    std::mt19937 random(5807);
    // Tops from 0 to rowCount − 40 keep all 40 rows inside the table: with 1 000 rows, tops run 0
    // to 960 and the last row read is 999.
    std::uniform_int_distribution<int> top(0, table.rowCount() - 40);
    for (auto _ : state) {
        const int first = top(random);
        qsizetype characters = 0;
        for (int row = first; row < first + 40; ++row) {
            for (int column = 0; column < table.columnCount(); ++column) {
                characters += table.data(table.index(row, column)).toString().size();
                // The changed flag adds 0 or 1, so its lookup is used and counted beside the
                // text's length.
                characters += table.data(table.index(row, column), TraceTable::ChangedRole).toBool();
            }
        }
        benchmark::DoNotOptimize(characters);
    }
}

// The floor: as many cells' numbers formatted.
void FormatScreenful(benchmark::State &state)
{
    int start = 0;
    for (auto _ : state) {
        qsizetype characters = 0;
        for (int cell = 0; cell < 40 * 5; ++cell)
            characters += QString::number(start + cell).size();
        benchmark::DoNotOptimize(characters);
        // Moving the start by 7 formats different numbers each iteration: 0 to 199, then 7 to 206.
        start += 7;
    }
}

void TraceWithTable100000(benchmark::State &state, const QString &folder)
{
    const ParsedExample parsed = endless(folder);
    const QString path = folder + QStringLiteral("/tabulka.csv");
    for (auto _ : state) {
        // A fresh history each iteration, so the whole run and its trace lines are inside the
        // timing.
        RunHistory history(parsed.program, std::nullopt, false);
        qsizetype characters = 0;
        for (;;) {
            const StepEvent event = history.forward();
            characters += event.trace.toUtf8().size();
            if (event.kind == StepEvent::Kind::Fault || event.kind == StepEvent::Kind::Finished)
                break;
        }
        const TraceTable table(parsed.program, history);
        if (WriteWholeFile(path, TraceTableCsv(table))) {
            state.SkipWithError("the table was not written");
            return;
        }
        benchmark::DoNotOptimize(characters);
    }
}

namespace {

// Bubble sort of 300 numbers in a subprogram, stopped by the step limit.
const char *const bubbleSort =
    "a := pole(300)\npro i od 1 do 300\n  a[i] := (i * 7919) mod 300\nkonec\nseřaď(a)\n"
    "podprogram seřaď(p)\n  pro k od 1 do délka(p) - 1\n    pro j od 1 do délka(p) - k\n"
    "      když p[j] > p[j + 1]\n        t := p[j]\n        p[j] := p[j + 1]\n"
    "        p[j + 1] := t\n      konec\n    konec\n  konec\nkonec\n";

bool printMemory(const ParsedExample &parsed, const char *name, double target)
{
    // uordblks is glibc's count of bytes in allocated chunks. The difference across making and
    // running the history is what it holds, because the unique_ptr keeps it alive to the end of
    // the function.
    const std::size_t before = mallinfo2().uordblks;
    auto history = std::make_unique<RunHistory>(parsed.program, std::nullopt, false);
    runWhole(*history);
    const std::size_t allocated = mallinfo2().uordblks - before;
    const double steps = history->size();
    const double changes = double(history->changes().size());
    const double counted = double(history->memoryBytes());
    // What a step changes: the values it sets (a Number each) and the line
    // of output it writes (none in this loop).
    const double changedBytes = changes / steps * double(sizeof(RunHistory::Value));
    const double perStep = double(allocated) / steps;
    std::printf("\nHistory of %.0f steps (%s): %.2f values or items set a step, %zu bytes a value\n", steps,
                name, changes / steps, sizeof(RunHistory::Value));
    std::printf("%-40s %10.1f bytes\n", "what a step changes", changedBytes);
    std::printf("%-40s %10.1f bytes\n", "history a step, as it counts itself", counted / steps);
    std::printf("%-40s %10.1f bytes  target %.0f  %s\n", "history a step, as the allocator counts", perStep,
                target, perStep <= target ? "PASS" : "FAIL");
    std::printf("%-40s %10zu + %zu bytes a value set\n", "record of a step + of a value set", sizeof(RunHistory::Step),
                sizeof(RunHistory::Change) + sizeof(std::int32_t));
    return perStep <= target;
}

}  // namespace

bool PrintHistoryMemory(const QString &folder)
{
    // At most 128 bytes a step: a step, the value or item it set, before and after.
    const bool loop = printMemory(endless(folder), "bez_konce.vdg", 128);
    // Both reports are computed before they are combined, so the sort is printed even when the
    // loop misses its target.
    const bool sort = printMemory(ReadExample(QByteArray(bubbleSort), QStringLiteral("bublinky")), "bubble sort of 300", 128);
    return loop && sort;
}
