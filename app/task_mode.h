#pragma once

#include "tasks/task_file.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class ExamplesWindow;
class QListWidgetItem;
class TaskPanel;

// The examples window set to a teacher's task (--task FILE.vdu, or a .vdu
// file opened alone): the task above the editor, the pupil's solution in
// it, saved as "<task's name>.vdg" in the user's folder, and Zkontrolovat
// (Ctrl+Enter) that runs the task's tests on it and says the result.
class TaskMode : public QObject {
    Q_OBJECT
public:
    TaskMode(ExamplesWindow &window, Task task, QString taskPath, QString solutionPath);
    ~TaskMode() override;

    // Saves the solution when it changed, grades it, shows and announces
    // the result; returns its lines.
    QStringList check();
    // "Krokovat test N": the window's run takes the test's values (from 0)
    // for "čti", ready to be stepped; returns what is said.
    QString stepTest(int test);

    const Task &task() const { return task_; }
    QString taskPath() const { return taskPath_; }
    QString solutionPath() const { return solutionPath_; }
    QPointer<TaskPanel> panel;  // the window's child: gone before the mode when the window closes

private:
    ExamplesWindow &window_;
    Task task_;
    QString taskPath_;
    QString solutionPath_;
};

// Where the solution of the task in `taskPath` is kept.
QString TaskSolutionPath(const QString &taskPath);
// Reads the task and sets the window to it: the pupil's saved solution in
// the editor, or the task's starting text. A task with faults is said
// with every fault by line, and the window stays as it was (nullptr).
// A task already open stays as it is; the task open before is closed.
TaskMode *OpenTask(ExamplesWindow &window, const QString &taskPath);
// The window's task mode; nullptr when no task is open.
TaskMode *OpenedTask(ExamplesWindow &window);

// The tasks of the "ulohy" folders beside the examples' `folders`, added
// to the window's list in a section of their own.
void ListTasks(ExamplesWindow &window, const QStringList &folders);
// An item of the list chosen: an example is opened (and the task closed),
// a task is opened in the task mode; a heading is never chosen.
void ChooseFromList(ExamplesWindow &window, QListWidgetItem *chosen, QListWidgetItem *previous);
