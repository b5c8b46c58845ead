// The words and the table of a class's grading.

#include "tasks/grade_report.h"

#include <QStringList>

namespace {

// Czech counts: 1 krok, 2 kroky, 5 kroků, 100 000 kroků (long numbers
// grouped by a no-break space).
QString counted(int count, const char *one, const char *few, const char *many)
{
    const char *word = count == 1 ? one : (count >= 2 && count <= 4 ? few : many);
    QString digits = QString::number(count);
    if (digits.size() > 4) {
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, QChar(0x00A0));
    }
    return QStringLiteral("%1 %2").arg(digits, QString::fromUtf8(word));
}

QString faultsText(const std::vector<ExampleFault> &faults)
{
    QStringList each;
    for (const ExampleFault &fault : faults)
        each.append(QStringLiteral("řádek %1: %2").arg(fault.line).arg(fault.message));
    return QStringLiteral("řešení má %1: %2").arg(counted(int(faults.size()), "chybu", "chyby", "chyb"),
                                                  each.join(QStringLiteral("; ")));
}

QString testsText(int passed, int tests)
{
    return QStringLiteral("prošlo %1 z %2").arg(passed).arg(counted(tests, "testu", "testů", "testů"));
}

// What the line says after the file's name and the count of tests.
QString outcome(const SolutionGrade &grade)
{
    switch (grade.status) {
    case SolutionGrade::Status::Unreadable:
        return QStringLiteral("nelze přečíst: ") + grade.faults.front().message;
    case SolutionGrade::Status::Faults:
        return faultsText(grade.faults);
    case SolutionGrade::Status::Graded:
        break;
    }
    const int failed = grade.firstFailed();
    if (failed < 0)
        return QString();
    return QStringLiteral("neprošel test %1: %2").arg(failed + 1).arg(grade.tests[size_t(failed)].reason);
}

// "prošlo 4 z 5 testů" as a sentence of its own.
QString sentence(const QString &text)
{
    return text.left(1).toUpper() + text.mid(1) + QLatin1Char('.');
}

QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString escaped = text;
    escaped.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

}  // namespace

QString GradeLine(const Task &task, const GradedFile &graded)
{
    const SolutionGrade &grade = graded.grade;
    const QString line = graded.file + QStringLiteral(": ");
    switch (grade.status) {
    case SolutionGrade::Status::Unreadable:
        return line + outcome(grade);
    case SolutionGrade::Status::Faults:
        return line + testsText(0, int(task.tests.size())) + QStringLiteral(", ") + outcome(grade);
    case SolutionGrade::Status::Graded:
        break;
    }
    const QString counts = testsText(grade.passed(), int(grade.tests.size())) + QStringLiteral(", ")
                           + counted(grade.steps(), "krok", "kroky", "kroků");
    const QString rest = outcome(grade);
    return rest.isEmpty() ? line + counts : line + counts + QStringLiteral(", ") + rest;
}

QString GradeSummary(const std::vector<GradedFile> &class_)
{
    int passed = 0, failed = 0, faulty = 0, unreadableCount = 0;
    for (const GradedFile &graded : class_) {
        switch (graded.grade.status) {
        case SolutionGrade::Status::Graded:
            (graded.grade.allPassed() ? passed : failed) += 1;
            break;
        case SolutionGrade::Status::Faults:
            ++faulty;
            break;
        case SolutionGrade::Status::Unreadable:
            ++unreadableCount;
            break;
        }
    }
    return QStringLiteral("celkem %1 řešení: všemi testy prošlo %2, některým neprošlo %3, s chybami %4, nelze přečíst %5")
        .arg(class_.size())
        .arg(passed)
        .arg(failed)
        .arg(faulty)
        .arg(unreadableCount);
}

QStringList PupilResult(const Task &task, const SolutionGrade &grade)
{
    if (grade.status != SolutionGrade::Status::Graded)
        return {sentence(outcome(grade))};
    QStringList lines{sentence(testsText(grade.passed(), int(grade.tests.size())))};
    int hidden = 0, hiddenPassed = 0;
    for (size_t i = 0; i < task.tests.size(); ++i) {
        const TaskTest &test = task.tests[i];
        const TestVerdict &verdict = grade.tests[i];
        if (test.hidden) {
            ++hidden;
            hiddenPassed += verdict.passed() ? 1 : 0;
            continue;
        }
        bool whole = true;
        QStringList values;
        for (const Value &value : test.inputs) {
            values.append(value.toText());
            whole = whole && value.isNumber() && value.number().isWhole();
        }
        // Decimal commas would blur "1,5, 2": such values go apart by semicolons.
        const QString inputs = values.isEmpty() ? QString()
                                                : QStringLiteral(" (%1)").arg(values.join(whole ? QStringLiteral(", ")
                                                                                                 : QStringLiteral("; ")));
        lines.append(verdict.passed() ? QStringLiteral("Test %1%2: prošel.").arg(i + 1).arg(inputs)
                                      : QStringLiteral("Test %1%2: neprošel, %3.").arg(i + 1).arg(inputs, verdict.reason));
    }
    if (hidden > 0)
        lines.append(QStringLiteral("Skryté testy: prošlo %1 z %2.").arg(hiddenPassed).arg(hidden));
    return lines;
}

QByteArray GradeCsv(const Task &task, const std::vector<GradedFile> &class_)
{
    QStringList header{QStringLiteral("soubor"), QStringLiteral("prošlo"), QStringLiteral("testů"),
                       QStringLiteral("kroků"), QStringLiteral("výsledek")};
    for (size_t i = 0; i < task.tests.size(); ++i)
        header.append(QStringLiteral("test %1%2").arg(i + 1).arg(task.tests[i].hidden ? QStringLiteral(" (skrytý)") : QString()));
    QStringList rows{header.join(QLatin1Char(';'))};
    for (const GradedFile &graded : class_) {
        const SolutionGrade &grade = graded.grade;
        const bool ran = grade.status == SolutionGrade::Status::Graded;
        const QString result = ran && grade.allPassed() ? QStringLiteral("prošlo vše") : outcome(grade);
        QStringList row{csvField(graded.file), QString::number(ran ? grade.passed() : 0),
                        QString::number(task.tests.size()), ran ? QString::number(grade.steps()) : QString(),
                        csvField(result)};
        for (size_t i = 0; i < task.tests.size(); ++i)
            row.append(ran ? (grade.tests[i].passed() ? QStringLiteral("ano") : QStringLiteral("ne")) : QString());
        rows.append(row.join(QLatin1Char(';')));
    }
    return QByteArray("\xEF\xBB\xBF") + rows.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}
