#include "app/task_mode.h"

#include "app/example_editor.h"
#include "app/examples_window.h"
#include "app/task_panel.h"
#include "platform/announcer.h"
#include "tasks/grade_report.h"
#include "tasks/grading.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTextCursor>

TaskMode::TaskMode(ExamplesWindow &window, Task task, QString solutionPath)
    : QObject(&window), window_(window), task_(std::move(task)), solutionPath_(std::move(solutionPath))
{
    panel = new TaskPanel(task_);
    // Above the editor's label, in the column of the editor.
    if (auto *column = qobject_cast<QBoxLayout *>(window_.code->parentWidget()->layout())) {
        const int editorAt = column->indexOf(window_.code);
        column->insertWidget(editorAt > 0 ? editorAt - 1 : 0, panel);
    }
    panel->show();  // a layout shows a widget added to a shown window only later
    connect(panel->checkButton, &QPushButton::clicked, this, &TaskMode::check);
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(keys, &window_);
        connect(shortcut, &QShortcut::activated, this, &TaskMode::check);
    }
}

QStringList TaskMode::check()
{
    if (window_.code->document()->isModified())
        window_.save();  // a failure is said by the window; the check goes on
    const SolutionGrade grade = GradeSolutionBytes(task_, window_.code->toPlainText().toUtf8());
    const QStringList lines = PupilResult(task_, grade);
    panel->showResult(lines);
    window_.announcer->announce(lines.join(QLatin1Char(' ')));
    return lines;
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
    const QString solution = TaskSolutionPath(taskPath);
    QDir().mkpath(ExamplesWindow::UserFolder());
    const bool saved = QFileInfo::exists(solution);
    window.editFile(solution);
    if (!saved && !parsed.task.startingText.isEmpty())
    {
        // Typed, as it were: the pupil's to undo, and saved at the first save.
        QTextCursor cursor(window.code->document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(parsed.task.startingText);
    }
    return new TaskMode(window, parsed.task, solution);
}
