// libFuzzer target for the task file's reader and the grading: whatever the
// bytes, the reader reports faults in line order on lines that exist and
// keeps to its limits, and a task it accepts grades two small solutions,
// one that reads and one that loops, with a verdict for every test. The
// step limit is cut to keep the fuzzer fast; grading at the full limit is
// tested in tasks_test.

#include "algorithm/limits.h"
#include "tasks/grade_report.h"
#include "tasks/grading.h"
#include "tasks/task_file.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int stepsTried = 200;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ParsedTask parsed = ReadTask(bytes);
    // A lone carriage return ends a line too.
    const qsizetype lines = bytes.count('\n') + bytes.count('\r') + 1;
    int previous = 0;
    for (const ExampleFault &fault : parsed.faults) {
        if (fault.line < 1 || fault.line > lines)
            fail("a fault on a line the file does not have");
        if (fault.line < previous)
            fail("faults out of line order");
        if (fault.message.isEmpty())
            fail("a fault without a message");
        previous = fault.line;
    }
    if (!parsed.ok())
        return 0;
    Task task = parsed.task;
    if (task.title.isEmpty() || task.assignment.isEmpty() || task.tests.empty())
        fail("a task accepted without its title, assignment or tests");
    if (int(task.tests.size()) > TaskLimits::MaxTests)
        fail("more tests than the limit");
    if (task.maxSteps < 1 || task.maxSteps > ExampleLimits::MaxSteps)
        fail("a step limit out of range");
    for (const TaskTest &test : task.tests) {
        if (test.expected.isEmpty() || test.expected.join(QLatin1Char('|')).toUtf8().size() > TaskLimits::MaxExpectedBytes)
            fail("an expected output empty or over the limit");
    }
    task.maxSteps = std::min(task.maxSteps, stepsTried);
    for (const char *solution : {"čti a\nvypiš a\n", "dokud 1 = 1\n  x := 1\nkonec\n"}) {
        const SolutionGrade grade = GradeSolutionBytes(task, QByteArray(solution));
        if (grade.status == SolutionGrade::Status::Graded && grade.tests.size() != task.tests.size()) {
            fail("a verdict missing");
        }
        for (const TestVerdict &verdict : grade.tests) {
            if (verdict.passed() != verdict.reason.isEmpty())
                fail("a verdict without its reason, or a reason for a pass");
            if (verdict.steps > task.maxSteps)
                fail("a test ran past its step limit");
        }
        const std::vector<GradedFile> graded{{QStringLiteral("f.vdg"), grade}};
        if (GradeLine(task, graded.front()).isEmpty() || GradeCsv(task, graded).isEmpty())
            fail("no report");
    }
    return 0;
}
