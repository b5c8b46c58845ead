// The grading: each test a run of the solution with the test's values.

#include "tasks/grading.h"

#include "algorithm/interpreter.h"
#include "algorithm/limits.h"
#include "algorithm/reader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace {

QString canonical(const QString &line)
{
    QString text = line.trimmed();
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('.') && text[i - 1].isDigit() && text[i + 1].isDigit())
            text[i] = QLatin1Char(',');
    }
    return text;
}

// What a reason quotes of a line: its start, so a long line stays readable.
QString quoted(const QString &text)
{
    constexpr int shown = 60;
    const QString trimmed = text.trimmed();
    return QStringLiteral("„%1“").arg(trimmed.size() <= shown ? trimmed : trimmed.left(shown) + QChar(0x2026));
}

// 100 000 with a no-break space, as Czech writes long numbers.
QString grouped(int number)
{
    QString digits = QString::number(number);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QChar(0x00A0));
    return digits;
}

// Why the lines written are not the lines expected; empty when they are.
QString outputDifference(const QStringList &written, const QStringList &expected)
{
    const qsizetype lines = std::max(written.size(), expected.size());
    for (qsizetype i = 0; i < lines; ++i) {
        if (i < written.size() && i < expected.size() && OutputLineMatches(written[i], expected[i]))
            continue;
        const QString where = expected.size() > 1 || i > 0 ? QStringLiteral("řádek %1: ").arg(i + 1) : QString();
        if (i >= expected.size())
            return where + QStringLiteral("navíc vypsáno %1").arg(quoted(written[i]));
        if (i >= written.size())
            return where + QStringLiteral("očekáváno %1, nevypsáno nic").arg(quoted(expected[i]));
        return where + QStringLiteral("očekáváno %1, vypsáno %2").arg(quoted(expected[i]), quoted(written[i]));
    }
    return {};
}

QString missingInputReason(size_t given)
{
    if (given == 0)
        return QStringLiteral("čte vstupní hodnotu, ale test žádnou nedává");
    return QStringLiteral("čte víc vstupních hodnot, než test dává (%1)").arg(given);
}

SolutionGrade unreadable(const QString &why)
{
    SolutionGrade grade;
    grade.status = SolutionGrade::Status::Unreadable;
    grade.faults.push_back({0, why});
    return grade;
}

}  // namespace

bool OutputLineMatches(const QString &written, const QString &expected)
{
    return canonical(written) == canonical(expected);
}

TestVerdict RunTest(const Task &task, const TaskTest &test, const ExampleProgram &solution)
{
    TestVerdict verdict;
    // Chance is drawn from the solution's "náhoda:", else from 0: a class
    // graded twice gets the same report.
    ExampleRun run(solution, test.inputs, false, solution.seed.value_or(0));
    run.setWords(StepWords::None);  // a fault's words are made still: they are its reason
    for (;;) {
        // The limit is the task's; the end terminal is not a step.
        if (!run.finished() && run.steps() >= task.maxSteps
            && solution.nodes[size_t(run.nextNode())].kind != NodeKind::End) {
            verdict.kind = TestVerdict::Kind::TooManySteps;
            verdict.reason = QStringLiteral("víc než %1 kroků, řešení se nejspíš zacyklilo").arg(grouped(task.maxSteps));
            break;
        }
        const StepEvent event = run.step();
        if (event.kind == StepEvent::Kind::Finished) {
            verdict.reason = outputDifference(run.output(), test.expected);
            if (!verdict.reason.isEmpty())
                verdict.kind = TestVerdict::Kind::WrongOutput;
            break;
        }
        if (event.kind == StepEvent::Kind::Fault || event.kind == StepEvent::Kind::AwaitingInput) {
            // A "čti" stops for want of a value, or for one of the wrong kind.
            const bool missing = event.node >= 0 && solution.nodes[size_t(event.node)].kind == NodeKind::Input
                                 && event.fault.contains(QStringLiteral("nezbyla žádná vstupní hodnota"));
            verdict.kind = missing ? TestVerdict::Kind::MissingInput : TestVerdict::Kind::RunFault;
            verdict.reason = missing ? missingInputReason(test.inputs.size()) : event.trace;
            break;
        }
    }
    verdict.steps = run.steps();
    verdict.output = run.output();
    return verdict;
}

int SolutionGrade::passed() const
{
    int count = 0;
    for (const TestVerdict &test : tests)
        count += test.passed() ? 1 : 0;
    return count;
}

int SolutionGrade::steps() const
{
    int count = 0;
    for (const TestVerdict &test : tests)
        count += test.steps;
    return count;
}

int SolutionGrade::firstFailed() const
{
    for (size_t i = 0; i < tests.size(); ++i) {
        if (!tests[i].passed())
            return int(i);
    }
    return -1;
}

SolutionGrade GradeSolution(const Task &task, const ExampleProgram &solution)
{
    SolutionGrade grade;
    for (const Statement &statement : solution.statements) {
        for (const ForbiddenStatement &forbidden : task.forbidden) {
            if (statement.kind == forbidden.kind)
                grade.faults.push_back(
                    {statement.line, QStringLiteral("úloha nedovoluje příkaz „%1“").arg(forbidden.word)});
        }
    }
    if (!grade.faults.empty()) {
        std::stable_sort(grade.faults.begin(), grade.faults.end(),
                         [](const ExampleFault &a, const ExampleFault &b) { return a.line < b.line; });
        grade.status = SolutionGrade::Status::Faults;
        return grade;
    }
    for (const TaskTest &test : task.tests)
        grade.tests.push_back(RunTest(task, test, solution));
    return grade;
}

SolutionGrade GradeSolutionBytes(const Task &task, const QByteArray &bytes)
{
    if (bytes.size() > ExampleLimits::MaxFileBytes)
        return unreadable(QStringLiteral("soubor je větší než %1 KiB").arg(ExampleLimits::MaxFileBytes / 1024));
    if (bytes.contains('\0'))
        return unreadable(QStringLiteral("soubor není text (obsahuje nulové bajty)"));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return unreadable(QStringLiteral("soubor není v kódování UTF-8"));
    const ParsedExample parsed = ReadExample(bytes, QString());
    if (!parsed.ok()) {
        SolutionGrade grade;
        grade.status = SolutionGrade::Status::Faults;
        grade.faults = parsed.faults;
        return grade;
    }
    return GradeSolution(task, parsed.program);
}

SolutionGrade GradeSolutionFile(const Task &task, const QString &path)
{
    if (QFileInfo(path).isDir())
        return unreadable(QStringLiteral("je to složka, ne soubor"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(file.exists() ? QStringLiteral("soubor nelze otevřít") : QStringLiteral("soubor neexistuje"));
    const QByteArray bytes = file.read(ExampleLimits::MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return unreadable(QStringLiteral("soubor nelze přečíst"));
    return GradeSolutionBytes(task, bytes);
}
