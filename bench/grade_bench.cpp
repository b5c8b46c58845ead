// Grading a class, beside the floor it cannot go below: the interpreter
// running the same solutions with the same values and step limit, and
// nothing else (no verdicts, no matching, no reading of files).
//   - a class whose 30 solutions all loop: 10 tests each, every test up to
//     the 100 000-step limit (30 million steps); target well under 10 s;
//   - the usual class: 30 solutions of a few hundred steps a test, 10 tests;
//     target under a second.
// The solutions are read from files in a temporary folder as --grade reads
// them. Each figure is the median of a few repetitions of thread CPU time,
// the figure and its floor taken in turn.

#include "algorithm/interpreter.h"
#include "algorithm/limits.h"
#include "algorithm/reader.h"
#include "tasks/grade_report.h"
#include "tasks/grading.h"
#include "tasks/task_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct ClassCase {
    const char *name;
    QByteArray task;
    std::vector<QByteArray> solutions;
    double limitSeconds;
    int repetitions;
};

QByteArray tenTests(const char *expected)
{
    QByteArray task = "úloha: Třída\nzadání: Z\n";
    for (int n = 10; n <= 100; n += 10)
        task += "test: " + QByteArray::number(n) + " -> " + expected + "\n";
    return task;
}

// 30 endless loops, each a little different, silent or writing.
std::vector<QByteArray> loopingClass()
{
    std::vector<QByteArray> solutions;
    for (int k = 2; k < 32; ++k) {
        const QByteArray step = QByteArray::number(k);
        solutions.push_back(k % 3 == 0 ? "čti n\ns := 0\ndokud n > 0\n  s := s + n mod " + step + "\n  n := n + 1\nkonec\n"
                                       : k % 3 == 1 ? "čti n\nopakuj\n  n := n + " + step + "\n  když n mod 7 = 0\n    vypiš n\n  konec\ndokud n > 0\n"
                                                    : "čti n\ns := 1\ndokud s ≠ 0\n  s := (s * " + step + ") mod 1000 + 1\nkonec\n");
    }
    return solutions;
}

// 30 pupils' divisors, most right, some wrong: a few hundred steps a test.
std::vector<QByteArray> usualClass()
{
    const QByteArray right = "čti n\npočet := 0\npro d od 1 do n\n  když n mod d = 0\n    vypiš d\n    počet := počet + 1\n"
                             "  konec\nkonec\nvypiš \"celkem \", počet\n";
    const QByteArray wrong = "čti n\nvypiš 1\npočet := 2\npro d od 2 do n div 2\n  když n mod d = 0\n    vypiš d\n"
                             "    počet := počet + 1\n  konec\nkonec\nvypiš n\nvypiš \"celkem \", počet\n";
    std::vector<QByteArray> solutions;
    for (int i = 0; i < 30; ++i)
        solutions.push_back(i % 4 == 3 ? wrong : right);
    return solutions;
}

QByteArray divisorsTask()
{
    QByteArray task = "úloha: Dělitelé\nzadání: Z\n";
    for (int n = 10; n <= 100; n += 10) {
        QByteArray expected;
        int count = 0;
        for (int d = 1; d <= n; ++d) {
            if (n % d == 0) {
                expected += QByteArray::number(d) + " | ";
                ++count;
            }
        }
        task += "test: " + QByteArray::number(n) + " -> " + expected + "celkem " + QByteArray::number(count) + "\n";
    }
    return task;
}

// The grading as --grade does it, from the files to the report's lines.
long long gradeClass(const Task &task, const QStringList &files)
{
    std::vector<GradedFile> graded;
    long long characters = 0;
    for (const QString &file : files) {
        graded.push_back({file, GradeSolutionFile(task, file)});
        characters += GradeLine(task, graded.back()).size();
    }
    return characters + GradeSummary(graded).size() + GradeCsv(task, graded).size();
}

// The floor: the interpreter alone on the same programs, values and limit.
long long runClass(const Task &task, const std::vector<ParsedExample> &programs)
{
    long long steps = 0;
    for (const ParsedExample &parsed : programs) {
        for (const TaskTest &test : task.tests) {
            ExampleRun run(parsed.program, test.inputs, false, parsed.program.seed.value_or(0));
            run.setWords(StepWords::None);  // as grading runs it
            while (!run.finished() && !run.failed() && run.steps() < task.maxSteps)
                run.step();
            steps += run.steps();
        }
    }
    return steps;
}

double measure(const std::function<long long()> &work, long long &result)
{
    const double start = threadSeconds();
    result = work();
    return threadSeconds() - start;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const ClassCase cases[] = {
        {"class_30x10_looping", tenTests("1"), loopingClass(), 10.0, 3},
        {"class_30x10_usual", divisorsTask(), usualClass(), 1.0, 9},
    };
    bool met = true;
    std::printf("%-22s %12s %12s %7s %10s %s\n", "benchmark", "grading s", "floor s", "ratio", "limit s", "result");
    for (const ClassCase &row : cases) {
        const ParsedTask task = ReadTask(row.task);
        if (!task.ok()) {
            std::fprintf(stderr, "%s: the task has faults\n", row.name);
            return 2;
        }
        QStringList files;
        std::vector<ParsedExample> programs;
        for (size_t i = 0; i < row.solutions.size(); ++i) {
            const QString path = folder.filePath(QStringLiteral("%1_%2.vdg").arg(QString::fromUtf8(row.name)).arg(i));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(row.solutions[i]) != row.solutions[i].size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 2;
            }
            files.append(path);
            programs.push_back(ReadExample(row.solutions[i], QString()));
        }
        std::vector<double> grading, floor;
        long long characters = 0, steps = 0;
        for (int repetition = 0; repetition < row.repetitions; ++repetition) {
            grading.push_back(measure([&] { return gradeClass(task.task, files); }, characters));
            floor.push_back(measure([&] { return runClass(task.task, programs); }, steps));
        }
        const double figure = median(grading), base = median(floor);
        const bool within = figure <= row.limitSeconds;
        met = met && within;
        std::printf("%-22s %12.3f %12.3f %6.2fx %10.1f %s (%lld steps)\n", row.name, figure, base, figure / base,
                    row.limitSeconds, within ? "PASS" : "FAIL", steps);
        std::fflush(stdout);
    }
    return met ? 0 : 1;
}
