#pragma once

#include "algorithm/program.h"
#include "algorithm/value.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The limits that keep any task file from exhausting the program; one passed
// is a fault of the file, on the line where it is passed.
namespace TaskLimits {

inline constexpr std::int64_t MaxFileBytes = 256 * 1024;
inline constexpr int MaxTests = 200;
// The expected output of one test, its lines together, in UTF-8 bytes.
inline constexpr int MaxExpectedBytes = 4 * 1024;

}  // namespace TaskLimits

// One test of a task: the values its "čti" take and the lines the solution
// is to write. A hidden test is run, but its values are not shown to the pupil.
struct TaskTest {
    int line = 0;
    bool hidden = false;
    std::vector<Value> inputs;
    QStringList expected;  // one item an output line, as written, trimmed
};

// A statement a task does not allow ("bez: pro"), by the word that names it.
struct ForbiddenStatement {
    QString word;
    StatementKind kind;
};

// A teacher's task (a .vdu file): what the pupil reads, where the solution
// may start, and the tests that check it.
struct Task {
    QString title;
    QStringList assignment;   // the "zadání:" lines, one paragraph each
    QString startingText;     // the "začátek:" block, without its indentation
    std::vector<TaskTest> tests;
    int maxSteps = 0;         // "nejvýše kroků:", ExampleLimits::MaxSteps when not given
    std::vector<ForbiddenStatement> forbidden;  // "bez:"
};

struct ParsedTask {
    Task task;
    std::vector<ExampleFault> faults;  // in line order; a task is used only without any
    bool ok() const { return faults.empty(); }
};

// Reads a task file: at most TaskLimits::MaxFileBytes of UTF-8 (a byte-order
// mark is allowed); every fault of it is reported by line.
ParsedTask ReadTask(const QByteArray &bytes);
// The same from a file; one that cannot be read is a fault of line 0.
ParsedTask ReadTaskFile(const QString &path);
