#pragma once

#include <benchmark/benchmark.h>

#include <QString>

// The run's history and its trace table, for an example in `folder`
// ("bez_konce.vdg", a loop the step limit stops after 100 000 steps):
//   - back from the last of its steps to the start, as the slider jumps,
//     beside reading each of its changes once;
//   - a screenful of the trace table (40 rows of every column) at a place
//     picked at random, as a scroll shows it, beside formatting as many
//     numbers;
//   - --trace --table's work: the run, its lines and the CSV written,
//     beside --trace alone (examples/trace_100000).
void HistoryBackOverWhole(benchmark::State &state, const QString &folder);
void HistoryReadChanges(benchmark::State &state, const QString &folder);
void TraceTableScreenful(benchmark::State &state, const QString &folder);
void FormatScreenful(benchmark::State &state);
void TraceWithTable100000(benchmark::State &state, const QString &folder);

// The window's trace table (app/trace_table_panel.h) of that run, a page
// scrolled and painted, beside the same view over a model of bare numbers.
void TraceTableViewScroll(benchmark::State &state, const QString &folder);
void NumbersViewScroll(benchmark::State &state);

// Prints the history's memory per step, counted by the history and by the
// allocator, beside what a step changes; false when over its target.
bool PrintHistoryMemory(const QString &folder);
