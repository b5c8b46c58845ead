#include "app/examples_command_line.h"

#include "examples/interpreter.h"
#include "examples/layout.h"
#include "examples/reader.h"
#include "examples/run_history.h"
#include "examples/trace_table.h"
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
    print(stderr, QStringLiteral("vyvojove-diagramy: ") + (MessagesAreCzech() ? czech : english));
    print(stderr, MessagesAreCzech() ? QStringLiteral("Nápovědu vypíše „vyvojove-diagramy --help“.")
                                : QStringLiteral("Try 'vyvojove-diagramy --help' for more information."));
    return usageError;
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
        if (parsed.ok())
            LayOutExample(parsed.program);  // what the window and the handouts draw
        printFaults(file, parsed);
        anyFault = anyFault || !parsed.ok();
        if (parsed.ok())
            print(stdout, QStringLiteral("%1: bez chyb").arg(file));
    }
    return anyFault ? EXIT_FAILURE : EXIT_SUCCESS;
}

int trace(const QStringList &rest)
{
    QString file, input, table;
    bool hasInput = false;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] == QLatin1String("--table")) {
            if (i + 1 >= rest.size() || rest[i + 1].isEmpty())
                return usage(QStringLiteral("za --table chybí soubor"), QStringLiteral("--table needs a file"));
            table = rest[++i];
        } else if (rest[i].startsWith(QLatin1String("--table="))) {
            table = rest[i].mid(8);
            if (table.isEmpty())
                return usage(QStringLiteral("za --table chybí soubor"), QStringLiteral("--table needs a file"));
        } else if (rest[i] == QLatin1String("--input")) {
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

    std::optional<std::vector<Number>> inputs;
    if (hasInput) {
        // As in "vstupy:": items apart by commas, decimals after a point;
        // an empty list prepares no values.
        inputs.emplace();
        if (!input.trimmed().isEmpty()) {
            const QString where = QStringLiteral("v --input");
            const QString problem = ReadValueList(input, where, where, *inputs);
            if (!problem.isEmpty())
                return usage(problem, QString());
        }
    }

    const ParsedExample parsed = ReadExampleFile(file);
    if (!parsed.ok()) {
        printFaults(file, parsed);
        return EXIT_FAILURE;
    }
    RunHistory history(parsed.program, std::move(inputs), false);
    for (;;) {
        const StepEvent event = history.forward();
        print(stdout, event.trace);
        if (event.kind == StepEvent::Kind::Finished || event.kind == StepEvent::Kind::Fault)
            break;
    }
    if (!table.isEmpty()) {
        const TraceTable trace(parsed.program, history);
        if (const std::optional<FileWriteFault> fault = WriteWholeFile(table, TraceTableCsv(trace))) {
            print(stderr, QStringLiteral("vyvojove-diagramy: ") + (MessagesAreCzech() ? fault->czech : fault->english));
            return EXIT_FAILURE;
        }
    }
    return history.failed() ? EXIT_FAILURE : EXIT_SUCCESS;
}

}  // namespace

std::optional<int> RunExampleCommand(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--check"))
            return check(arguments.mid(i + 1));
        if (arguments[i] == QLatin1String("--trace"))
            return trace(arguments.mid(i + 1));
    }
    return std::nullopt;
}

ExamplesWindowRequest TakeExamplesWindowRequest(QStringList &arguments)
{
    ExamplesWindowRequest request;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--examples")) {
            request.open = true;
            arguments.removeAt(i);
            if (i < arguments.size() && !arguments[i].startsWith(QLatin1Char('-')))
                request.file = arguments.takeAt(i);
            return request;
        }
    }
    if (arguments.size() == 2 && arguments[1].endsWith(QLatin1String(".vdg"), Qt::CaseInsensitive)) {
        request.open = true;
        request.file = arguments.takeAt(1);
    }
    return request;
}
