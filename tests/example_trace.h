#pragma once

// What the pseudo-code's tests share: failures that show Czech texts as
// text, a program read from its text, and its --trace.

#include "algorithm/interpreter.h"
#include "algorithm/reader.h"

#include <QStringList>

#include <cstdint>
#include <optional>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

inline ParsedExample ParseText(const QString &source)
{
    return ReadExample(source.toUtf8(), QStringLiteral("příklad"));
}

// The --trace of a program with its prepared values only, one line a step,
// until it ends or stops with a fault (or after `maxSteps` steps).
inline QStringList TraceOf(const ParsedExample &parsed, std::optional<std::uint32_t> seed = std::nullopt,
                           int maxSteps = 5000)
{
    QStringList lines;
    ExampleRun run(parsed.program, std::nullopt, false, seed);
    for (int guard = 0; guard < maxSteps; ++guard) {
        const StepEvent event = run.step();
        lines.append(event.trace);
        if (event.kind == StepEvent::Kind::Finished || event.kind == StepEvent::Kind::Fault)
            break;
    }
    return lines;
}
