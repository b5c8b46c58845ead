#pragma once

#include <QListWidget>
#include <QString>

// The examples window's list. Graded examples stand under the headings
// "Úroveň 1" to "Úroveň 3" (their "úroveň:" line), the others under
// "Další příklady", and the tasks under "Úlohy"; a list with neither a
// graded example nor a task has no headings. A heading is never chosen:
// the arrow keys step over it, Page Up and Page Down go to the previous
// or next group, and each item is told with its group's name.
//
// Items are named by the window's entries (their index), a task by its
// file; rows change as items are added, so the window never counts rows.
class ExampleList : public QListWidget {
    Q_OBJECT
public:
    explicit ExampleList(QWidget *parent = nullptr);

    // An example, placed in the group of its level (0: not graded).
    void addExample(int entry, int level);
    void addTask(const QString &path, const QString &title);
    // The solution of a task is chosen through the task's item: its own is hidden.
    void hideExample(int entry);

    QListWidgetItem *itemOf(int entry) const;
    QListWidgetItem *taskItem(const QString &path) const;
    // The entry at a row; -1 on a heading or a task.
    int entryAt(int row) const;
    // The task's file at a row; empty elsewhere.
    QString taskAt(int row) const;
    void setCurrentEntry(int entry);
    // The first row that can be chosen; -1 in an empty list.
    int firstChoosable() const;

    static bool isHeading(const QListWidgetItem *item);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void add(QListWidgetItem *item, int group);
    // Sorts the items by group and sets the headings where groups begin.
    void regroup();
    bool choosable(int row) const;
    int order_ = 0;  // items added so far: their order within a group
};
