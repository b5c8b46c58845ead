/*
 * Grades solutions from the command line without a display. RunGradeCommand looks for "--grade"
 * and passes everything after it to readRequest, which either fills a GradeRequest or returns a
 * usage exit status. grade then reads the task, grades each solution, prints a line for each and a
 * summary, and writes the CSV table if one was asked for. Messages about the command line go to
 * stderr, in Czech or English as MessagesAreCzech decides; grading results go to stdout.
 */
#include "app/grade_command.h"

#include "handout/handout.h"
#include "platform/messages_locale.h"
#include "tasks/grade_report.h"
#include "tasks/grading.h"
#include "tasks/task_file.h"

#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

// Exit statuses used beside EXIT_SUCCESS. A refused task (3) returns before any grading, and an
// unwritten table (4) returns before allPassed is looked at, so each outranks a failed solution
// (1).
constexpr int someFailed = 1;
constexpr int usageError = 2;
constexpr int taskRefused = 3;
constexpr int tableNotWritten = 4;

void print(std::FILE *stream, const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stream);
}

// Prints the message in the chosen language, then a hint to run --help, and returns usageError so
// that callers can hand it straight back as the exit status.
int usage(const QString &czech, const QString &english)
{
    print(stderr, QStringLiteral("vyvojove-diagramy: ") + (MessagesAreCzech() ? czech : english));
    print(stderr, MessagesAreCzech() ? QStringLiteral("Nápovědu vypíše „vyvojove-diagramy --help“.")
                                     : QStringLiteral("Try 'vyvojove-diagramy --help' for more information."));
    return usageError;
}

struct GradeRequest {
    QString task;
    QStringList solutions;
    QString table;  // --grade-csv
};

// The arguments after "--grade"; --grade-csv may stand anywhere among them.
std::optional<int> readRequest(const QStringList &rest, GradeRequest &request)
{
    const QString tableOption = QStringLiteral("--grade-csv");
    // The first argument that is not an option is the task and every later one is a solution;
    // "t.vdu --grade-csv=r.csv a.vdg b.vdg" gives task t.vdu, table r.csv and solutions a.vdg and
    // b.vdg.
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QString &argument = rest[i];
        if (argument == tableOption || argument.startsWith(tableOption + QLatin1Char('='))) {
            if (!request.table.isEmpty())
                return usage(QStringLiteral("--grade-csv je tu podruhé"), QStringLiteral("--grade-csv is given twice"));
            // A bare --grade-csv at the very end has no file to take; "--grade-csv=" passes this
            // check but leaves an empty name, which the next check refuses.
            if (argument == tableOption && i + 1 >= rest.size())
                return usage(QStringLiteral("za --grade-csv chybí soubor"), QStringLiteral("--grade-csv needs a file"));
            request.table = argument == tableOption ? rest[++i] : argument.mid(tableOption.size() + 1);
            if (request.table.isEmpty())
                return usage(QStringLiteral("za --grade-csv chybí soubor"), QStringLiteral("--grade-csv needs a file"));
        } else if (argument.startsWith(QLatin1Char('-'))) {
            // Any other argument starting with a dash is refused, so a mistyped option is never
            // graded as a solution file.
            return usage(QStringLiteral("--grade nepřijímá „%1“").arg(argument),
                         QStringLiteral("--grade does not take '%1'").arg(argument));
        } else if (request.task.isEmpty()) {
            request.task = argument;
        } else {
            request.solutions.append(argument);
        }
    }
    if (request.task.isEmpty() || request.solutions.isEmpty())
        return usage(QStringLiteral("--grade potřebuje soubor s úlohou (.vdu) a aspoň jedno řešení (.vdg)"),
                     QStringLiteral("--grade needs a task file (.vdu) and at least one solution (.vdg)"));
    // The table never takes the place of the task or of a pupil's work.
    const auto sameFile = [](const QString &a, const QString &b) {
        // Absolute paths match even for files that do not exist yet; canonical paths, which
        // resolve links, are compared only when the first file exists, because a missing file's
        // canonical path is empty.
        const QFileInfo first(a), second(b);
        return first.absoluteFilePath() == second.absoluteFilePath()
               || (first.exists() && first.canonicalFilePath() == second.canonicalFilePath());
    };
    if (!request.table.isEmpty()) {
        for (const QString &file : QStringList{request.task} + request.solutions) {
            if (sameFile(request.table, file))
                return usage(QStringLiteral("tabulka --grade-csv by přepsala soubor „%1“").arg(file),
                             QStringLiteral("the table of --grade-csv would overwrite '%1'").arg(file));
        }
    }
    return std::nullopt;
}

int grade(const GradeRequest &request)
{
    // A task with faults prints each one as TASK:LINE: message and grades nothing.
    const ParsedTask parsed = ReadTaskFile(request.task);
    if (!parsed.ok()) {
        for (const ExampleFault &fault : parsed.faults)
            print(stdout, QStringLiteral("%1:%2: %3").arg(request.task).arg(fault.line).arg(fault.message));
        return taskRefused;
    }
    std::vector<GradedFile> graded;
    bool allPassed = true;
    for (const QString &solution : request.solutions) {
        graded.push_back({solution, GradeSolutionFile(parsed.task, solution)});
        print(stdout, GradeLine(parsed.task, graded.back()));
        std::fflush(stdout);  // a teacher watching a large class sees it go
        // One failing solution makes the result false for good, but the loop still grades and
        // prints every remaining solution.
        allPassed = allPassed && graded.back().grade.allPassed();
    }
    print(stdout, GradeSummary(graded));
    if (!request.table.isEmpty()) {
        // The table is written only after the whole report is printed, so a failed write still
        // leaves the report on stdout.
        const HandoutFault fault = WriteFileSafely(request.table, GradeCsv(parsed.task, graded));
        if (fault.cause != HandoutFault::Cause::None) {
            const bool czech = MessagesAreCzech();
            print(stderr, (czech ? QStringLiteral("vyvojove-diagramy: tabulku „%1“ nelze zapsat: %2")
                                 : QStringLiteral("vyvojove-diagramy: the table '%1' cannot be written: %2"))
                              .arg(request.table, HandoutFaultText(fault, czech)));
            return tableNotWritten;
        }
    }
    return allPassed ? EXIT_SUCCESS : someFailed;
}

}  // namespace

std::optional<int> RunGradeCommand(const QStringList &arguments)
{
    // Index 0 is the program name. The first "--grade" claims every argument after it, and a
    // --grade-csv found before any --grade is refused. With neither present, nullopt tells the
    // caller that grading was not asked for.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--grade")) {
            GradeRequest request;
            if (const std::optional<int> refused = readRequest(arguments.mid(i + 1), request))
                return refused;
            return grade(request);
        }
        if (arguments[i] == QLatin1String("--grade-csv") || arguments[i].startsWith(QLatin1String("--grade-csv=")))
            return usage(QStringLiteral("--grade-csv patří za --grade"), QStringLiteral("--grade-csv goes after --grade"));
    }
    return std::nullopt;
}
