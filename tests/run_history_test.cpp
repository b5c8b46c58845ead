// The run's history: for programs of every construct, the state after each
// step going forward, going back and going forward again is the state of a
// fresh run stopped at that step; values typed at "čti" are kept, and one
// typed anew after going back continues the run from there.

#include "algorithm/limits.h"
#include "algorithm/reader.h"
#include "algorithm/run_history.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

ParsedExample parse(const char *source)
{
    return ReadExample(QByteArray(source), QStringLiteral("příklad"));
}

// What a run shows after some steps: everything back must restore.
struct State {
    QStringList variables;  // "name = value", in the run's order
    QStringList output;
    int node = -1;
    int line = 0;
    int nextNode = -1;
    int runSteps = 0;
    bool finished = false;
    bool failed = false;
    std::vector<int> counts{};  // how many times each symbol has run
    QStringList callStack{};

    bool operator==(const State &) const = default;
};

std::ostream &operator<<(std::ostream &os, const State &s)
{
    return os << "variables {" << s.variables.join(QStringLiteral(", ")).toStdString() << "} output {"
              << s.output.join(QStringLiteral(" | ")).toStdString() << "} node " << s.node << " line " << s.line
              << " next " << s.nextNode << " steps " << s.runSteps << (s.finished ? " finished" : "")
              << (s.failed ? " failed" : "") << " counts " << testing::PrintToString(s.counts) << " calls {"
              << s.callStack.join(QStringLiteral(", ")).toStdString() << "}";
}

QStringList variablesOf(const std::vector<ExampleRun::Variable> &variables)
{
    QStringList texts;
    for (const ExampleRun::Variable &v : variables) {
        // A number's exact fraction as well as its text, so 1/3 and 0,3333333333 differ.
        QString exact;
        if (v.value.isNumber()) {
            const Number &n = v.value.number();
            exact = QStringLiteral(" (%1/%2%3)").arg(n.numerator()).arg(n.denominator())
                        .arg(n.isApproximate() ? QStringLiteral("≈") : QString());
        }
        texts.append(QStringLiteral("%1 = %2%3").arg(v.name, v.value.toText(), exact));
    }
    return texts;
}

std::vector<int> countsOf(const RunHistory &history, const ExampleProgram &program)
{
    std::vector<int> counts;
    for (size_t node = 0; node < program.nodes.size(); ++node)
        counts.push_back(history.timesRun(int(node)));
    return counts;
}

State stateOf(const RunHistory &history, const ExampleProgram &program)
{
    return {variablesOf(history.variables()), history.output(),   history.node(),     history.line(),
            history.nextNode(),               history.runSteps(), history.finished(), history.failed(),
            countsOf(history, program),       history.callStack()};
}

// A fresh run given `calls` presses of Krok, the values typed when it asks.
State freshRun(const ExampleProgram &program, const QStringList &typed, int calls)
{
    ExampleRun run(program, std::nullopt, true);
    StepEvent event{StepEvent::Kind::Ran};
    qsizetype next = 0;
    std::vector<int> counts(program.nodes.size());
    for (int i = 0; i < calls; ++i) {
        event = run.step();
        while ((event.kind == StepEvent::Kind::AwaitingInput || event.kind == StepEvent::Kind::InvalidInput)
               && next < typed.size())
            event = run.provideInput(typed[next++]);
        if (event.kind != StepEvent::Kind::Finished && event.kind != StepEvent::Kind::Fault)
            ++counts[size_t(event.node)];  // a call's and a return's symbol as well
    }
    State s{variablesOf(run.variables()), run.output(), calls == 0 ? -1 : event.node, calls == 0 ? 0 : event.line,
            run.nextNode(), run.steps(), run.finished(), run.failed(), counts, run.callStack()};
    return s;
}

// Steps the history forward once, typing the values it asks for; false when
// the run had already ended.
bool forward(RunHistory &history, const QStringList &typed, qsizetype &next)
{
    if (history.atNewest() && (history.finished() || history.failed()))
        return false;
    StepEvent event = history.forward();
    while (event.kind == StepEvent::Kind::AwaitingInput || event.kind == StepEvent::Kind::InvalidInput) {
        if (next >= typed.size())
            return false;
        event = history.provideInput(typed[next++]);
    }
    return true;
}

struct Program {
    const char *name;
    const char *source;
    QStringList typed;  // values typed at "čti", in order
};

const Program programs[] = {
    {"read prepared values, assign, write", "vstupy: 3, 7.5\nčti a, b\nc := a + b\nvypiš \"součet \", c\n", {}},
    {"read typed values, one not a number first", "čti a, b\nčti a\nvypiš a * b, \" \", a / b\n",
     {"2", "x", "0,5", "4"}},
    {"a read of one name twice", "vstupy: 1, 2\nčti a, a\nvypiš a\n", {}},
    {"if and else both ways",
     "vstupy: 3, 7, 5\nčti a, b, c\nmax := a\nkdyž b > max\n  max := b\nkonec\n"
     "když c > max\n  max := c\njinak\n  vypiš \"ne\"\nkonec\nvypiš max\n",
     {}},
    {"while", "n := 3\ndokud n > 0\n  n := n - 1\n  vypiš n\nkonec\n", {}},
    {"repeat", "n := 0\nopakuj\n  n := n + 1\ndokud n < 3\n", {}},
    {"for up, down and with a decimal step, nested",
     "pro i od 1 do 3\n  pro j od 2 do 0 krok -1\n    s := i * j\n  konec\nkonec\n"
     "pro x od 0 do 1 krok 0.5\nkonec\n",
     {}},
    {"a for loop that runs no pass", "pro i od 3 do 1\n  vypiš i\nkonec\nvypiš \"hotovo\"\n", {}},
    {"a for loop past the range of numbers", "pro i od 9223372036854775806 do 9223372036854775807\nkonec\n", {}},
    {"exact fractions and an approximate root", "a := 1 / 3\nb := a * 3\nc := odmocnina(2)\nc := c * c\n", {}},
    {"a fault after changes", "a := 2\nvypiš a\na := a - 2\nvypiš 1 / a\n", {}},
    {"an array changed in place through a name that shares it, and grown",
     "a := [5, 3, 8]\nb := a\nb[2] := 7\npřidej 4 do a\npro každé x z b\n  s := x\nkonec\nvypiš a, b\n", {}},
    {"texts", "t := \"ab\"\nu := t + \"c\"\nčti text jméno\nvypiš u, jméno\n", {"Eva"}},
    {"a subprogram that changes its caller's array and returns a value",
     "a := [1, 2]\nx := dvakrat(a) + 1\nvypiš x, a\npodprogram dvakrat(p)\n  p[1] := p[1] * 2\n  vrať p[1]\nkonec\n",
     {}},
    {"recursion", "vypiš f(3)\npodprogram f(n)\n  když n = 0\n    vrať 1\n  konec\n  vrať n * f(n - 1)\nkonec\n", {}},
    {"a fault at the first step", "když b > 1\nkonec\n", {}},
    {"an empty program", "název: nic\n", {}},
};

TEST(RunHistory, EveryStepForwardBackAndForwardAgainIsTheFreshRunsState)
{
    for (const Program &row : programs) {
        SCOPED_TRACE(row.name);
        const ParsedExample parsed = parse(row.source);
        ASSERT_TRUE(parsed.ok()) << parsed.faults.front().message.toStdString();
        RunHistory history(parsed.program, std::nullopt, true);
        qsizetype typed = 0;
        EXPECT_EQ(stateOf(history, parsed.program), freshRun(parsed.program, row.typed, 0));
        while (forward(history, row.typed, typed)) {
            SCOPED_TRACE(history.position());
            EXPECT_EQ(stateOf(history, parsed.program), freshRun(parsed.program, row.typed, history.position()));
        }
        const int steps = history.size();
        EXPECT_TRUE(history.finished() || history.failed());
        EXPECT_EQ(typed, row.typed.size());
        while (history.back()) {
            SCOPED_TRACE(history.position());
            EXPECT_EQ(stateOf(history, parsed.program), freshRun(parsed.program, row.typed, history.position()));
        }
        EXPECT_EQ(history.position(), 0);
        // Forward again over the recorded steps: nothing is asked or typed.
        for (int i = 1; i <= steps; ++i) {
            const StepEvent event = history.forward();
            EXPECT_NE(event.kind, StepEvent::Kind::AwaitingInput);
            EXPECT_EQ(stateOf(history, parsed.program), freshRun(parsed.program, row.typed, i));
        }
        // At the end a step forward stays there.
        history.forward();
        EXPECT_EQ(history.position(), steps);
        EXPECT_EQ(history.size(), steps);
        // Jumps, as the slider makes them.
        for (const int to : {0, steps, steps / 2, 1, steps - 1, steps / 3}) {
            history.goTo(to);
            EXPECT_EQ(stateOf(history, parsed.program), freshRun(parsed.program, row.typed, history.position()));
        }
    }
}

TEST(RunHistory, AValueTypedAnewAfterGoingBackContinuesTheRunFromThere)
{
    const ParsedExample parsed = parse("a := 1\nčti b, c\nvypiš a + b + c\nčti d\nvypiš d\n");
    ASSERT_TRUE(parsed.ok());
    RunHistory history(parsed.program, std::nullopt, true);
    qsizetype typed = 0;
    const QStringList first{"2", "3", "4"};
    while (forward(history, first, typed)) {
    }
    ASSERT_TRUE(history.finished());
    EXPECT_EQ(history.output(), (QStringList{"6", "4"}));

    // Back before the first "čti"; its values are typed anew.
    history.goTo(1);
    history.discardAhead();
    EXPECT_EQ(history.size(), 1);
    EXPECT_EQ(history.forward().kind, StepEvent::Kind::AwaitingInput);
    EXPECT_EQ(history.provideInput(QStringLiteral("10")).kind, StepEvent::Kind::AwaitingInput);
    // Half read, the values typed for it are forgotten too: it asks for b anew.
    history.discardAhead();
    history.forward();
    EXPECT_TRUE(history.awaitingInput());
    EXPECT_EQ(history.provideInput(QStringLiteral("20")).prompt, QStringLiteral("c"));
    history.provideInput(QStringLiteral("30"));
    const QStringList second{"20", "30", "40"};
    qsizetype secondTyped = 2;
    while (forward(history, second, secondTyped)) {
    }
    ASSERT_TRUE(history.finished());
    EXPECT_EQ(history.output(), (QStringList{"51", "40"}));
    for (int i = history.size(); i >= 0; --i) {
        history.goTo(i);
        EXPECT_EQ(stateOf(history, parsed.program), freshRun(parsed.program, second, i));
    }

    // Waiting at the second "čti", back and forward needs no retyping of the first.
    history.goTo(3);
    history.discardAhead();
    EXPECT_EQ(history.forward().kind, StepEvent::Kind::AwaitingInput);
    history.goTo(0);
    history.goTo(3);
    EXPECT_EQ(stateOf(history, parsed.program), freshRun(parsed.program, second, 3));
    EXPECT_EQ(history.forward().prompt, QStringLiteral("d"));
    history.provideInput(QStringLiteral("7"));
    history.forward();
    history.forward();
    EXPECT_TRUE(history.finished());
    EXPECT_EQ(history.output(), (QStringList{"51", "7"}));
}

TEST(RunHistory, ARunOfTheWholeStepLimitIsSteppedBackOverWhole)
{
    const ParsedExample parsed = parse("x := 0\ndokud 1 = 1\n  x := x + 1\n  vypiš x\nkonec\n");
    ASSERT_TRUE(parsed.ok());
    // One fresh run, its state kept after each step.
    ExampleRun run(parsed.program, std::nullopt, false);
    std::vector<State> fresh{State{{}, {}, -1, 0, run.nextNode(), 0, false, false}};
    std::vector<qsizetype> freshLines{0};
    for (;;) {
        const StepEvent event = run.step();
        const std::vector<ExampleRun::Variable> &values = run.variables();
        fresh.push_back({variablesOf(values), {}, event.node, event.line, run.nextNode(), run.steps(), run.finished(),
                         run.failed()});
        freshLines.push_back(run.output().size());
        if (event.kind == StepEvent::Kind::Fault)
            break;
    }
    const QStringList output = run.output();

    RunHistory history(parsed.program, std::nullopt, false);
    while (!history.failed())
        history.forward();
    ASSERT_EQ(history.size(), ExampleLimits::MaxSteps + 1);  // and the step that stops at the limit
    EXPECT_EQ(history.runSteps(), ExampleLimits::MaxSteps);
    EXPECT_EQ(history.output(), output);
    do {
        // The output by its count: copying it whole at every step would take minutes.
        const State s{variablesOf(history.variables()), {}, history.node(), history.line(), history.nextNode(),
                      history.runSteps(), history.finished(), history.failed()};
        ASSERT_EQ(s, fresh[size_t(history.position())]) << "at " << history.position();
        ASSERT_EQ(history.outputLines(), freshLines[size_t(history.position())]);
        if (history.position() % 25000 == 0) {
            EXPECT_EQ(history.output(), output.mid(0, history.outputLines()));
        }
    } while (history.back());
    EXPECT_EQ(history.position(), 0);
    history.goTo(history.size());
    EXPECT_EQ(stateOf(history, parsed.program).variables, fresh.back().variables);
}

}  // namespace
