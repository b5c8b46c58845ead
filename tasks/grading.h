#pragma once

#include "algorithm/program.h"
#include "tasks/task_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The output-matching rule: a line the solution wrote against a line the
// task expects. Blanks at the ends do not count, and a point between two
// digits counts as a decimal comma, so "2.5" and "2,5" are the same.
bool OutputLineMatches(const QString &written, const QString &expected);

struct TestVerdict {
    enum class Kind {
        Passed,
        WrongOutput,   // it ended, but wrote other lines
        TooManySteps,  // over the task's step limit: an endless loop, most likely
        MissingInput,  // a "čti" wanted more values than the test gives
        RunFault,      // the run stopped: division by zero, a variable without a value, …
    };
    Kind kind = Kind::Passed;
    int steps = 0;
    QStringList output;  // what the solution wrote
    QString reason;      // empty when passed: "očekáváno „9“, vypsáno „2“"
    bool passed() const { return kind == Kind::Passed; }
};

// Runs one test: the solution with the test's values, up to the task's steps.
TestVerdict RunTest(const Task &task, const TaskTest &test, const ExampleProgram &solution);

// A pupil's solution checked against every test of a task.
struct SolutionGrade {
    enum class Status {
        Graded,      // it read without faults and every test ran
        Faults,      // it has faults, or a statement the task does not allow; no test ran
        Unreadable,  // not a text the program reads: not UTF-8, binary, too large, missing
    };
    Status status = Status::Graded;
    std::vector<ExampleFault> faults;  // Faults: the solution's; Unreadable: why, line 0
    std::vector<TestVerdict> tests;    // Graded: one a test of the task, in its order
    int passed() const;
    int steps() const;        // of all the tests together
    int firstFailed() const;  // the index of the first test that failed, -1 if none
    bool allPassed() const { return status == Status::Graded && firstFailed() < 0; }
};

SolutionGrade GradeSolution(const Task &task, const ExampleProgram &solution);
// The same from a solution's bytes as a file holds them.
SolutionGrade GradeSolutionBytes(const Task &task, const QByteArray &bytes);
SolutionGrade GradeSolutionFile(const Task &task, const QString &path);
