#pragma once

#include "tasks/task_file.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The task above the examples window's editor: its title and text, the
// button that checks the solution, and the result of the last check.
class TaskPanel : public QWidget {
    Q_OBJECT
public:
    explicit TaskPanel(const Task &task, QWidget *parent = nullptr);

    // Shows a check's result, a sentence a line (PupilResult), and a button
    // "Krokovat test N" for each of the `failed` visible tests (from 0).
    void showResult(const QStringList &lines, const std::vector<int> &failed = {});

    // A "Krokovat test N" button was pressed: the test's index, from 0.
    std::function<void(int test)> onStepTest;

    QLabel *title = nullptr;
    QLabel *assignment = nullptr;
    QPushButton *checkButton = nullptr;
    QPlainTextEdit *results = nullptr;
    QWidget *stepRow = nullptr;  // the "Krokovat test N" buttons of the last check
    std::vector<QPushButton *> stepButtons;
};
