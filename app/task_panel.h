#pragma once

#include "tasks/task_file.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The task above the examples window's editor: its title and text, the
// button that checks the solution, and the result of the last check.
class TaskPanel : public QWidget {
    Q_OBJECT
public:
    explicit TaskPanel(const Task &task, QWidget *parent = nullptr);

    // Shows a check's result, a sentence a line (PupilResult).
    void showResult(const QStringList &lines);

    QLabel *title = nullptr;
    QLabel *assignment = nullptr;
    QPushButton *checkButton = nullptr;
    QPlainTextEdit *results = nullptr;
};
