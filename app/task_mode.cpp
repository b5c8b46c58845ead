#include "app/task_mode.h"

#include "app/example_editor.h"
#include "app/example_list.h"
#include "app/examples_window.h"
#include "app/task_panel.h"
#include "platform/announcer.h"
#include "tasks/grade_report.h"
#include "tasks/grading.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextCursor>

TaskMode::TaskMode(ExamplesWindow &window, Task task, QString taskPath, QString solutionPath)
    : QObject(&window),
      window_(window),
      task_(std::move(task)),
      taskPath_(std::move(taskPath)),
      solutionPath_(std::move(solutionPath))
{
    panel = new TaskPanel(task_);
    // Above the editor's label, in the column of the editor.
    if (auto *column = qobject_cast<QBoxLayout *>(window_.code->parentWidget()->layout())) {
        const int editorAt = column->indexOf(window_.code);
        column->insertWidget(editorAt > 0 ? editorAt - 1 : 0, panel);
    }
    panel->show();  // a layout shows a widget added to a shown window only later
    connect(panel->checkButton, &QPushButton::clicked, this, &TaskMode::check);
    panel->onStepTest = [this](int test) { stepTest(test); };
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(keys, panel);
        connect(shortcut, &QShortcut::activated, this, &TaskMode::check);
    }
}

TaskMode::~TaskMode()
{
    delete panel;  // and its shortcuts
}

QStringList TaskMode::check()
{
    if (window_.code->document()->isModified()) {
        window_.quietSaves = true;
        window_.save();  // a failure is said by the window; the check goes on
        window_.quietSaves = false;
    }
    const SolutionGrade grade = GradeSolutionBytes(task_, window_.code->toPlainText().toUtf8());
    const QStringList lines = PupilResult(task_, grade);
    std::vector<int> failed;
    if (grade.status == SolutionGrade::Status::Graded) {
        for (size_t i = 0; i < task_.tests.size(); ++i) {
            if (!task_.tests[i].hidden && !grade.tests[i].passed())
                failed.push_back(int(i));
        }
    }
    panel->showResult(lines, failed);
    window_.announcer->announceAlone(lines.join(QLatin1Char(' ')));
    return lines;
}

QString TaskMode::stepTest(int test)
{
    const TaskTest &chosen = task_.tests[size_t(test)];
    window_.runInputs = chosen.inputs;
    window_.restart();
    QStringList values;
    for (const Value &value : chosen.inputs)
        values.append(value.toText());
    const QString said = values.isEmpty()
                             ? QStringLiteral("Test %1 je připraven ke krokování, bez vstupních hodnot.").arg(test + 1)
                             : QStringLiteral("Test %1 je připraven ke krokování se vstupy %2.")
                                   .arg(test + 1)
                                   .arg(values.join(QStringLiteral("; ")));
    window_.status->setText(said);
    window_.announcer->announceAlone(said);  // not after "připraven ke spuštění" of the restart
    window_.stepButton->setFocus();
    return said;
}

QString TaskSolutionPath(const QString &taskPath)
{
    return ExamplesWindow::UserFolder() + QLatin1Char('/') + QFileInfo(taskPath).completeBaseName() +
           QStringLiteral(".vdg");
}

TaskMode *OpenTask(ExamplesWindow &window, const QString &taskPath)
{
    const ParsedTask parsed = ReadTaskFile(taskPath);
    if (!parsed.ok()) {
        QStringList said;
        for (const ExampleFault &fault : parsed.faults)
            said.append(fault.line > 0 ? QStringLiteral("řádek %1: %2").arg(fault.line).arg(fault.message) : fault.message);
        window.ask(QMessageBox::Warning,
                   QStringLiteral("Úlohu %1 nelze otevřít:\n%2").arg(QDir::toNativeSeparators(taskPath), said.join(QLatin1Char('\n'))),
                   QMessageBox::Ok);
        return nullptr;
    }
    const QString solution = QFileInfo(TaskSolutionPath(taskPath)).absoluteFilePath();
    QDir().mkpath(ExamplesWindow::UserFolder());
    const bool saved = QFileInfo::exists(solution);
    std::optional<std::vector<Value>> kept = std::move(window.runInputs);
    window.runInputs.reset();  // the new task's solution runs with its own values
    window.editFile(solution);
    if (QFileInfo(window.currentPath()).absoluteFilePath() != solution) {
        window.runInputs = std::move(kept);
        return nullptr;  // the pupil kept the example with unsaved changes
    }
    delete OpenedTask(window);
    if (!saved && !parsed.task.startingText.isEmpty())
    {
        // Typed, as it were: the pupil's to undo, and saved at the first save.
        QTextCursor cursor(window.code->document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(parsed.task.startingText);
    }
    // The task's item in the list stands for its solution.
    if (QListWidgetItem *item = window.list->taskItem(QFileInfo(taskPath).absoluteFilePath())) {
        const QSignalBlocker blocker(window.list);
        if (window.list->currentItem() && window.list->currentItem() != item)
            window.list->currentItem()->setHidden(true);
        window.list->setCurrentItem(item);
    }
    return new TaskMode(window, parsed.task, QFileInfo(taskPath).absoluteFilePath(), solution);
}

TaskMode *OpenedTask(ExamplesWindow &window)
{
    return window.findChild<TaskMode *>(QString(), Qt::FindDirectChildrenOnly);
}

void ListTasks(ExamplesWindow &window, const QStringList &folders)
{
    QStringList seen;
    for (const QString &folder : folders) {
        const QString tasks = QFileInfo(folder + QStringLiteral("/../ulohy")).canonicalFilePath();
        if (tasks.isEmpty() || seen.contains(tasks))
            continue;
        seen.append(tasks);
        const QFileInfoList files = QDir(tasks).entryInfoList({QStringLiteral("*.vdu")}, QDir::Files, QDir::Name);
        for (const QFileInfo &file : files) {
            const ParsedTask parsed = ReadTaskFile(file.absoluteFilePath());
            QString title = parsed.task.title.isEmpty() ? file.completeBaseName() : parsed.task.title;
            if (!parsed.ok())
                title += QStringLiteral(" (obsahuje chyby)");
            window.list->addTask(file.absoluteFilePath(), title);
        }
    }
}

void ChooseFromList(ExamplesWindow &window, QListWidgetItem *chosen, QListWidgetItem *previous)
{
    if (!chosen || ExampleList::isHeading(chosen))
        return;
    const int row = window.list->row(chosen);
    const QString task = window.list->taskAt(row);
    TaskMode *open = OpenedTask(window);
    if (task.isEmpty()) {
        if (!open) {
            window.selectExample(window.list->entryAt(row));
            return;
        }
        std::optional<std::vector<Value>> kept = std::move(window.runInputs);
        window.runInputs.reset();  // an example runs with its own "vstupy:"
        window.selectExample(window.list->entryAt(row));
        if (QFileInfo(window.currentPath()).absoluteFilePath() != open->solutionPath()) {
            delete open;
            return;
        }
        window.runInputs = std::move(kept);
        if (QListWidgetItem *item = window.list->taskItem(open->taskPath())) {
            // Zrušit: the solution, hidden behind its task's item, stays.
            const QSignalBlocker blocker(window.list);
            window.list->setCurrentItem(item);
        }
        return;
    }
    if (open && open->taskPath() == task)
        return;
    if (!OpenTask(window, task) && previous) {
        const QSignalBlocker blocker(window.list);
        window.list->setCurrentItem(previous);
    }
}
