#pragma once

#include "tasks/task_file.h"

#include <QObject>
#include <QString>
#include <QStringList>

class ExamplesWindow;
class TaskPanel;

// The examples window set to a teacher's task (--task FILE.vdu, or a .vdu
// file opened alone): the task above the editor, the pupil's solution in
// it, saved as "<task's name>.vdg" in the user's folder, and Zkontrolovat
// (Ctrl+Enter) that runs the task's tests on it and says the result.
class TaskMode : public QObject {
    Q_OBJECT
public:
    TaskMode(ExamplesWindow &window, Task task, QString solutionPath);

    // Saves the solution when it changed, grades it, shows and announces
    // the result; returns its lines.
    QStringList check();

    const Task &task() const { return task_; }
    QString solutionPath() const { return solutionPath_; }
    TaskPanel *panel = nullptr;

private:
    ExamplesWindow &window_;
    Task task_;
    QString solutionPath_;
};

// Where the solution of the task in `taskPath` is kept.
QString TaskSolutionPath(const QString &taskPath);
// Reads the task and sets the window to it: the pupil's saved solution in
// the editor, or the task's starting text. A task with faults is said
// with every fault by line, and the window stays as it was (nullptr).
TaskMode *OpenTask(ExamplesWindow &window, const QString &taskPath);
