#include "app/python_command_line.h"

#include "algorithm/interpreter.h"
#include "algorithm/python_writer.h"
#include "algorithm/reader.h"
#include "app/seed_option.h"
#include "platform/messages_locale.h"

#include <QSaveFile>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int usageError = 2;

void print(std::FILE *stream, const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stream);
}

int usage(const QString &czech, const QString &english)
{
    const bool cs = MessagesAreCzech();
    print(stderr, QStringLiteral("vyvojove-diagramy: ") + (cs ? czech : english));
    print(stderr, cs ? QStringLiteral("Nápovědu vypíše „vyvojove-diagramy --help“.")
                     : QStringLiteral("Try 'vyvojove-diagramy --help' for more information."));
    return usageError;
}

// "--seed=N": chance drawn from N, as "náhoda: N" in the file would. Returns
// whether the argument was one; `bad` is set when N is not a seed.
bool takeSeed(const QString &argument, std::optional<std::uint32_t> &seed, bool &bad)
{
    if (!argument.startsWith(QLatin1String("--seed=")))
        return false;
    bool ok = false;
    const qulonglong number = argument.mid(7).toULongLong(&ok, 10);
    bad = !ok || number > 0xFFFFFFFFull || argument.mid(7).startsWith(QLatin1Char('+'));
    if (!bad)
        seed = std::uint32_t(number);
    return true;
}

int badSeed(const QString &argument)
{
    std::fputs(QString::fromUtf8(BadSeedText(MessagesAreCzech())).arg(argument.mid(7)).toUtf8().constData(), stderr);
    return usageError;
}

// The example's faults, to standard error as FILE:LINE: zpráva.
std::optional<ParsedExample> readOrSay(const QString &file)
{
    ParsedExample parsed = ReadExampleFile(file);
    if (parsed.ok())
        return parsed;
    for (const ExampleFault &fault : parsed.faults)
        print(stderr, QStringLiteral("%1:%2: %3").arg(file).arg(fault.line).arg(fault.message));
    return std::nullopt;
}

// One line of standard input without its line end; nullopt at its end.
std::optional<QString> readLine()
{
    std::string line;
    int c = 0;
    while ((c = std::getchar()) != EOF && c != '\n')
        line.push_back(char(c));
    if (c == EOF && line.empty())
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

int run(const QStringList &rest)
{
    QString file;
    std::optional<std::uint32_t> seed;
    for (const QString &argument : rest) {
        bool bad = false;
        if (takeSeed(argument, seed, bad)) {
            if (bad)
                return badSeed(argument);
        } else if (file.isEmpty() && !argument.startsWith(QLatin1Char('-'))) {
            file = argument;
        } else {
            return usage(QStringLiteral("--run nepřijímá „%1“").arg(argument),
                         QStringLiteral("--run does not take '%1'").arg(argument));
        }
    }
    if (file.isEmpty())
        return usage(QStringLiteral("--run potřebuje soubor"), QStringLiteral("--run needs a file"));
    const std::optional<ParsedExample> parsed = readOrSay(file);
    if (!parsed)
        return EXIT_FAILURE;
    // The values come from standard input, never from "vstupy:".
    ExampleRun run(parsed->program, std::vector<Value>{}, true, seed);
    // Python's print() gives its own line end (or none), and input() its prompt.
    const bool python = parsed->program.dialect == Dialect::Python;
    const auto write = [](const QString &text) {
        const QByteArray bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    };
    run.setWords(StepWords::None);  // its outputs and faults are all it says
    StepEvent event = run.step();
    std::optional<QString> line;
    for (;;) {
        switch (event.kind) {
        case StepEvent::Kind::Output:
            if (python) {
                write(event.output);
            } else {
                print(stdout, event.output);
                std::fflush(stdout);
            }
            break;
        case StepEvent::Kind::AwaitingInput: {
            if (python && !event.output.isEmpty())
                write(event.output);
            line = readLine();
            if (!line) {
                print(stderr, QStringLiteral("%1:%2: pro „%3“ nezbyla žádná vstupní hodnota").arg(file).arg(event.line).arg(event.prompt));
                return EXIT_FAILURE;
            }
            event = run.provideInput(*line);
            continue;
        }
        case StepEvent::Kind::InvalidInput:
            print(stderr, QStringLiteral("%1:%2: vstupní hodnota „%3“ pro „%4“ není číslo")
                              .arg(file).arg(event.line).arg(line.value_or(QString()).trimmed(), event.prompt));
            return EXIT_FAILURE;
        case StepEvent::Kind::Fault:
            print(stderr, QStringLiteral("%1:%2: %3").arg(file).arg(event.line).arg(event.fault));
            return EXIT_FAILURE;
        case StepEvent::Kind::Finished:
            return EXIT_SUCCESS;
        default:
            break;
        }
        event = run.step();
    }
}

int python(const QStringList &rest)
{
    QString file, output;
    std::optional<std::uint32_t> seed;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        bool bad = false;
        if (takeSeed(rest[i], seed, bad)) {
            if (bad)
                return badSeed(rest[i]);
        } else if (rest[i] == QLatin1String("-o") && i + 1 < rest.size())
            output = rest[++i];
        else if (rest[i].startsWith(QLatin1String("--output=")))
            output = rest[i].mid(9);
        else if (file.isEmpty() && !rest[i].startsWith(QLatin1Char('-')))
            file = rest[i];
        else
            return usage(QStringLiteral("--python nepřijímá „%1“").arg(rest[i]),
                         QStringLiteral("--python does not take '%1'").arg(rest[i]));
    }
    if (file.isEmpty())
        return usage(QStringLiteral("--python potřebuje soubor"), QStringLiteral("--python needs a file"));
    std::optional<ParsedExample> parsed = readOrSay(file);
    if (!parsed)
        return EXIT_FAILURE;
    if (parsed->program.dialect == Dialect::Python) {
        print(stderr, QStringLiteral("vyvojove-diagramy: %1: %2")
                          .arg(file, MessagesAreCzech() ? QStringLiteral("program už je v Pythonu")
                                                        : QStringLiteral("the program is Python already")));
        return EXIT_FAILURE;
    }
    if (seed)
        parsed->program.seed = seed;
    const QByteArray text = WritePython(parsed->program).toUtf8();
    if (output.isEmpty()) {
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    QSaveFile saved(output);
    if (!saved.open(QIODevice::WriteOnly) || saved.write(text) != text.size() || !saved.commit()) {
        print(stderr, QStringLiteral("vyvojove-diagramy: %1: %2")
                          .arg(output, MessagesAreCzech() ? QStringLiteral("soubor nelze zapsat") : saved.errorString()));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

}  // namespace

std::optional<int> RunPythonCommand(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--python"))
            return python(arguments.mid(i + 1));
        if (arguments[i] == QLatin1String("--run"))
            return run(arguments.mid(i + 1));
    }
    return std::nullopt;
}
