#pragma once

#include <QStringList>

#include <optional>

// A class's solutions graded on the command line, without a display:
//   --grade TASK.vdu SOLUTION.vdg… [--grade-csv FILE.csv]
// prints a line a solution and a summary line, and writes the table.
// Returns the exit status when the command line asks for it, nullopt
// otherwise:
//   0  every solution passed every test
//   1  some solution failed a test, has faults or cannot be read
//   2  a command line --grade cannot use
//   3  the task has faults (printed as TASK:LINE: zpráva); nothing is graded
//   4  the table cannot be written (the report is printed all the same)
std::optional<int> RunGradeCommand(const QStringList &arguments);
