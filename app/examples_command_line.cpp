/*
 * Handles the command-line modes that work on example files without the window. --check reads each
 * file and lays out its charts. --trace runs one file step by step, prints every step and can
 * write a CSV table. RunExampleCommand returns the exit code of the first of these flags, or
 * nothing when neither is given. TakeExamplesWindowRequest removes from the arguments what asks
 * for the examples window and returns that request. Usage faults exit with 2, faults of a file or
 * a run with EXIT_FAILURE.
 */
#include "app/examples_command_line.h"

#include "app/seed_option.h"
#include "algorithm/interpreter.h"
#include "algorithm/layout.h"
#include "algorithm/reader.h"
#include "algorithm/run_history.h"
#include "algorithm/trace_table.h"
#include "platform/messages_locale.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int usageError = 2;

void print(std::FILE *stream, const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stream);
}

int usage(const QString &czech, const QString &english)
{
    if (english.isEmpty()) {  // a fault of the example's values, Czech as the example's faults are
        print(stderr, QStringLiteral("vyvojove-diagramy: ") + czech);
        print(stderr, QStringLiteral("Nápovědu vypíše „vyvojove-diagramy --help“."));
        return usageError;
    }
    // With both texts given, the message and the help hint follow the language of the messages.
    print(stderr, QStringLiteral("vyvojove-diagramy: ") + (MessagesAreCzech() ? czech : english));
    print(stderr, MessagesAreCzech() ? QStringLiteral("Nápovědu vypíše „vyvojove-diagramy --help“.")
                                : QStringLiteral("Try 'vyvojove-diagramy --help' for more information."));
    return usageError;
}

// "--seed=N" or "--seed N" at `i`; a value that is not a seed is a usage fault.
// Returns whether the argument was one.
bool takeSeed(const QStringList &arguments, qsizetype &i, std::optional<std::uint32_t> &seed, QString &bad)
{
    // A bare "--seed" as the last argument takes no value and returns false, so the caller treats
    // it as an ordinary argument.
    QString value;
    if (arguments[i] == QLatin1String("--seed") && i + 1 < arguments.size())
        value = arguments[++i];
    else if (arguments[i].startsWith(QLatin1String("--seed=")))
        value = arguments[i].mid(7);
    else
        return false;
    bool ok = false;
    const qulonglong number = value.toULongLong(&ok, 10);
    // Only a decimal number within 32 bits and without a leading plus is a seed. "4294967296" or
    // "+5" goes to bad, yet the argument still counts as taken, so the caller reports it instead
    // of reading it as a file.
    if (ok && number <= 0xFFFFFFFFull && !value.startsWith(QLatin1Char('+')))
        seed = std::uint32_t(number);
    else
        bad = value;
    return true;
}

int badSeed(const QString &value)
{
    // BadSeedText carries %1 for the value and is printed without usage's help hint.
    std::fputs(QString::fromUtf8(BadSeedText(MessagesAreCzech())).arg(value).toUtf8().constData(), stderr);
    return usageError;
}

// Whether the program draws chance anywhere: its trace then says the seed.
bool usesChance(const ExampleProgram &program)
{
    // Every expression of the program is scanned; only a built-in Random call counts.
    for (const Expr &expr : program.exprs) {
        if (expr.kind == ExprKind::Builtin && expr.op == Operator::Random)
            return true;
    }
    return false;
}

void printFaults(const QString &file, const ParsedExample &parsed)
{
    for (const ExampleFault &fault : parsed.faults)
        print(stdout, QStringLiteral("%1:%2: %3").arg(file).arg(fault.line).arg(fault.message));
}

int check(const QStringList &files)
{
    if (files.isEmpty())
        return usage(QStringLiteral("--check potřebuje aspoň jeden soubor"),
                     QStringLiteral("--check needs at least one file"));
    bool anyFault = false;
    for (const QString &file : files) {
        const ParsedExample parsed = ReadExampleFile(file);
        if (parsed.ok()) {  // what the window and the handouts draw: a chart each
            // Chart -1 is laid out, then each subprogram's index; the layouts themselves are not
            // kept.
            for (int chart = -1; chart < int(parsed.program.subprograms.size()); ++chart)
                LayOutExample(parsed.program, DefaultRowsPerColumn, {}, chart);
        }
        printFaults(file, parsed);
        // Every file is checked even after a fault, and the exit code fails if any file had one.
        anyFault = anyFault || !parsed.ok();
        if (parsed.ok())
            print(stdout, QStringLiteral("%1: bez chyb").arg(file));
    }
    return anyFault ? EXIT_FAILURE : EXIT_SUCCESS;
}

int trace(const QStringList &rest)
{
    QString file, input, table, bad;
    bool hasInput = false;
    std::optional<std::uint32_t> seed;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (takeSeed(rest, i, seed, bad)) {
            if (!bad.isEmpty())
                return badSeed(bad);
        } else if (rest[i] == QLatin1String("--table")) {
            // An empty next argument counts as missing, just as an empty "--table=" does.
            if (i + 1 >= rest.size() || rest[i + 1].isEmpty())
                return usage(QStringLiteral("za --table chybí soubor"), QStringLiteral("--table needs a file"));
            table = rest[++i];
        } else if (rest[i].startsWith(QLatin1String("--table="))) {
            table = rest[i].mid(8);
            if (table.isEmpty())
                return usage(QStringLiteral("za --table chybí soubor"), QStringLiteral("--table needs a file"));
        } else if (rest[i] == QLatin1String("--input")) {
            // Unlike --table, an empty next value is accepted here and stands for an empty list.
            if (i + 1 >= rest.size())
                return usage(QStringLiteral("za --input chybí hodnoty"), QString());
            input = rest[++i];
            hasInput = true;
        } else if (rest[i].startsWith(QLatin1String("--input="))) {
            input = rest[i].mid(8);
            hasInput = true;
        } else if (file.isEmpty() && !rest[i].startsWith(QLatin1Char('-'))) {
            file = rest[i];
        } else {
            return usage(QStringLiteral("--trace nepřijímá „%1“").arg(rest[i]),
                         QStringLiteral("--trace does not take '%1'").arg(rest[i]));
        }
    }
    if (file.isEmpty())
        return usage(QStringLiteral("--trace potřebuje soubor"), QStringLiteral("--trace needs a file"));

    // Stays unset without --input, so an empty list given on the command line differs from none.
    std::optional<std::vector<Value>> inputs;
    if (hasInput) {
        // As in "vstupy:": items apart by commas, decimals after a point;
        // an empty list prepares no values.
        inputs.emplace();
        if (!input.trimmed().isEmpty()) {
            const QString where = QStringLiteral("v --input");
            // A problem in the list is reported as a usage fault in Czech only.
            const QString problem = ReadInputList(input, where, where, *inputs);
            if (!problem.isEmpty())
                return usage(problem, QString());
        }
    }

    const ParsedExample parsed = ReadExampleFile(file);
    if (!parsed.ok()) {
        printFaults(file, parsed);
        return EXIT_FAILURE;
    }
    RunHistory history(parsed.program, std::move(inputs), false, seed);
    history.setWords(StepWords::Trace);
    // The seed that repeats this run: given, from "náhoda:", or drawn.
    if (usesChance(parsed.program))
        print(stdout, QStringLiteral("náhoda: %1").arg(history.seed()));
    // forward is called until the run finishes or faults, and the trace line of each event is
    // printed, the last one included.
    for (;;) {
        const StepEvent event = history.forward();
        print(stdout, event.trace);
        if (event.kind == StepEvent::Kind::Finished || event.kind == StepEvent::Kind::Fault)
            break;
    }
    if (!table.isEmpty()) {
        const TraceTable trace(parsed.program, history);
        // The table comes from the history of the whole run. Failing to write it exits with
        // failure even when the run succeeded.
        if (const std::optional<FileWriteFault> fault = WriteWholeFile(table, TraceTableCsv(trace))) {
            print(stderr, QStringLiteral("vyvojove-diagramy: ") + (MessagesAreCzech() ? fault->czech : fault->english));
            return EXIT_FAILURE;
        }
    }
    // A run that ended in a fault exits with failure after its trace has been printed in full.
    return history.failed() ? EXIT_FAILURE : EXIT_SUCCESS;
}

}  // namespace

std::optional<int> RunExampleCommand(const QStringList &arguments)
{
    // Index 0 is the program's name. The first --check or --trace wins, and every argument after
    // it belongs to that mode.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--check"))
            return check(arguments.mid(i + 1));
        if (arguments[i] == QLatin1String("--trace")) {
            // "--seed=N --trace FILE" as well as "--trace FILE --seed=N".
            QStringList seed;
            // A seed given before --trace is carried into trace's arguments, the last one winning.
            // "--seed 7 --trace a.vdg" hands trace "--seed", "7", "a.vdg".
            for (qsizetype k = 1; k < i; ++k) {
                if (arguments[k].startsWith(QLatin1String("--seed=")))
                    seed = {arguments[k]};
                else if (arguments[k] == QLatin1String("--seed") && k + 1 < i)
                    seed = {arguments[k], arguments[k + 1]};
            }
            return trace(seed + arguments.mid(i + 1));
        }
    }
    return std::nullopt;
}

ExamplesWindowRequest TakeExamplesWindowRequest(QStringList &arguments)
{
    ExamplesWindowRequest request;
    // With --examples, --seed makes the window's runs repeat instead of
    // opening the atlas.
    if (arguments.contains(QLatin1String("--examples"))) {
        // Each seed argument is removed, and i goes back so the loop resumes at the argument that
        // took its place. In "prog --seed 7 --examples", first is 1, i becomes 2, two arguments
        // go, and the next pass reads "--examples" at 1.
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            const qsizetype first = i;
            if (takeSeed(arguments, i, request.seed, request.badSeed)) {
                arguments.remove(first, i - first + 1);
                i = first - 1;
            }
        }
    }
    // Only the first --examples or --edit counts; a following argument not starting with "-" is
    // the file to open.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--examples") || arguments[i] == QLatin1String("--edit")) {
            request.open = true;
            request.edit = arguments[i] == QLatin1String("--edit");
            arguments.removeAt(i);
            if (i < arguments.size() && !arguments[i].startsWith(QLatin1Char('-')))
                request.file = arguments.takeAt(i);
            return request;
        }
    }
    const qsizetype taskAt = arguments.indexOf(QLatin1String("--task"));
    // --task is never the program's name and needs a following argument; otherwise it is left in
    // place.
    if (taskAt > 0 && taskAt + 1 < arguments.size()) {
        request.open = true;
        request.task = arguments[taskAt + 1];
        arguments.remove(taskAt, 2);
        return request;
    }
    // A single argument after the program's name opens the window directly: a .vdu file as a task,
    // a .vdg or Python file as an example, with any case of extension.
    if (arguments.size() == 2 && arguments[1].endsWith(QLatin1String(".vdu"), Qt::CaseInsensitive)) {
        request.open = true;
        request.task = arguments.takeAt(1);
        return request;
    }
    if (arguments.size() == 2
        && (arguments[1].endsWith(QLatin1String(".vdg"), Qt::CaseInsensitive) || IsPythonFile(arguments[1]))) {
        request.open = true;
        request.file = arguments.takeAt(1);
    }
    // With none of these, open stays false and the arguments are unchanged.
    return request;
}
