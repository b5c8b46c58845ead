#pragma once
// What every reader's fuzzer checks of the program it read: faults on lines
// that exist, a text for every symbol, a symbol for every node in the chart
// it belongs to and inside the grid, and a run that stays on its nodes and
// ends, its calls never deeper than their limit. Runs are cut after a few
// thousand steps to keep the fuzzers fast; the step limit itself is tested
// in examples_test.

#include "algorithm/interpreter.h"
#include "algorithm/layout.h"
#include "algorithm/limits.h"
#include "algorithm/program_text.h"
#include "algorithm/reader.h"

#include <QByteArray>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

constexpr int stepsTried = 5000;

[[noreturn]] inline void fail(const char *what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// `typed` are the lines given in turn to each čti or input() that asks.
inline void CheckReadProgram(const QByteArray &bytes, const ParsedExample &parsed,
                             const std::array<QString, 3> &typed)
{
    // A lone carriage return ends a line too.
    const qsizetype lines = bytes.count('\n') + bytes.count('\r') + 1;
    for (const ExampleFault &fault : parsed.faults) {
        if (fault.line < 1 || fault.line > lines)
            fail("a fault on a line the file does not have");
        if (fault.message.isEmpty())
            fail("a fault without a message");
    }
    if (!parsed.ok())
        return;

    const ExampleProgram &program = parsed.program;
    for (size_t node = 0; node < program.nodes.size(); ++node) {
        if (program.nodes[node].statement >= 0 && NodeText(program, int(node)).isEmpty())
            fail("a symbol without its text");
    }
    // The main program's chart and each subprogram's: every node in the
    // chart it belongs to.
    for (int chart = -1; chart < int(program.subprograms.size()); ++chart) {
        const ExampleLayout layout = LayOutExample(program, DefaultRowsPerColumn, {}, chart);
        for (size_t node = 0; node < program.nodes.size(); ++node) {
            const int symbol = layout.symbolOfNode[node];
            if (program.nodes[node].chart != chart)
                continue;
            if (symbol < 0 || layout.symbols[size_t(symbol)].node != int(node))
                fail("a node without its symbol");
        }
        for (const PlacedSymbol &symbol : layout.symbols) {
            if (symbol.row < 1 || symbol.row > layout.rows || symbol.col < 1
                || symbol.col > GridColumnOf(layout.columns - 1))
                fail("a symbol outside the grid the layout reports");
        }
    }

    // Chance from a fixed seed, so a run found is a run repeated.
    ExampleRun run(program, std::nullopt, true, 1);
    for (int i = 0; i < stepsTried; ++i) {
        const StepEvent event = run.awaitingInput() ? run.provideInput(typed[i % 3])
                                                    : run.step();
        if (event.node < 0 || event.node >= int(program.nodes.size()))
            fail("a step outside the flow");
        if (event.kind == StepEvent::Kind::Finished || event.kind == StepEvent::Kind::Fault)
            break;
        if (run.steps() > ExampleLimits::MaxSteps)
            fail("more steps than the limit");
        if (run.depth() > ExampleLimits::MaxCallDepth)
            fail("more calls under way than the limit");
    }
}

}  // namespace fuzz
