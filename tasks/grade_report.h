#pragma once

#include "tasks/grading.h"

#include <QByteArray>
#include <QString>

#include <vector>

// A graded solution as --grade prints it, named by its file.
struct GradedFile {
    QString file;
    SolutionGrade grade;
};

// "FILE: prošlo 4 z 5 testů, 42 kroků, neprošel test 4: očekáváno „9“, vypsáno „2“",
// "FILE: prošlo 0 z 5 testů, řešení má 1 chybu: řádek 3: …" (no test ran),
// "FILE: nelze přečíst: soubor není v kódování UTF-8".
QString GradeLine(const Task &task, const GradedFile &graded);
// "celkem 3 řešení: všemi testy prošlo 1, některým neprošlo 1, s chybami 1, nelze přečíst 0".
QString GradeSummary(const std::vector<GradedFile> &class_);
// The result as the pupil reads it and a screen reader says it, a sentence
// a line: the count, each visible test with its values and the output beside
// the one expected, and of the hidden tests only how many passed:
// "Prošlo 4 z 5 testů.", "Test 1 (3, 7, 5): prošel.",
// "Test 2 (9, 2, 9): neprošel, očekáváno „9“, vypsáno „2“.", "Skryté testy: prošly 2 z 3."
QStringList PupilResult(const Task &task, const SolutionGrade &grade);

// The same as a table for a Czech spreadsheet: UTF-8 with a byte-order
// mark, fields apart by ";", lines ended by CR LF; a column a test.
QByteArray GradeCsv(const Task &task, const std::vector<GradedFile> &class_);
