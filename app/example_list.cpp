/*
 * Keeps the examples window's list sorted into groups under bold, unselectable headings, with
 * keyboard moves that skip the headings. Each add tags the item with its group and a running order
 * number. regroup then takes every item out, drops the old headings, stable-sorts by (group,
 * order) and puts the items back with a new heading wherever the group changes. Entries and task
 * files are found through the data stored on each item, because any add may move rows.
 */
#include "app/example_list.h"

#include <QFont>
#include <QSignalBlocker>

#include <algorithm>
#include <vector>

namespace {

enum Role {
    entryRole = Qt::UserRole,  // the window's entry; -1 on a heading or a task
    taskRole,                  // a task's file
    groupRole,                 // groupOthers and the levels 1 to 3 …
    orderRole,                 // … and the order in which it was added
};
// Groups 1 to 3 are the levels themselves; 4 and 5 sort after them, so tasks come last.
constexpr int groupOthers = 4;
constexpr int groupTasks = 5;

QString groupName(int group)
{
    if (group == groupTasks)
        return QStringLiteral("Úlohy");
    if (group == groupOthers)
        return QStringLiteral("Další příklady");
    return QStringLiteral("Úroveň %1").arg(group);
}

}  // namespace

ExampleList::ExampleList(QWidget *parent) : QListWidget(parent) {}

bool ExampleList::isHeading(const QListWidgetItem *item)
{
    // Only regroup's headings lack Qt::ItemIsSelectable; a null item is not a heading.
    return item && !(item->flags() & Qt::ItemIsSelectable);
}

void ExampleList::addExample(int entry, int level)
{
    auto *item = new QListWidgetItem;
    item->setData(entryRole, entry);
    // A level outside 1 to 3, such as 0, goes to group 4.
    add(item, level >= 1 && level <= 3 ? level : groupOthers);
}

void ExampleList::addTask(const QString &path, const QString &title)
{
    auto *item = new QListWidgetItem(title);
    item->setData(entryRole, -1);
    item->setData(taskRole, path);
    add(item, groupTasks);
}

void ExampleList::add(QListWidgetItem *item, int group)
{
    item->setData(groupRole, group);
    item->setData(orderRole, order_++);
    // Screen readers then tell each item's group with the item.
    item->setData(Qt::AccessibleDescriptionRole, groupName(group));
    addItem(item);
    regroup();
}

void ExampleList::hideExample(int entry)
{
    if (QListWidgetItem *item = itemOf(entry))
        item->setHidden(true);
}

void ExampleList::regroup()
{
    // Signals stay blocked while every item is taken out and put back, and the chosen item is
    // restored afterwards.
    const QSignalBlocker blocker(this);
    QListWidgetItem *chosen = currentItem();
    std::vector<QListWidgetItem *> items;
    while (count() > 0) {
        QListWidgetItem *item = takeItem(0);
        if (isHeading(item))
            delete item;
        else
            items.push_back(item);
    }
    std::stable_sort(items.begin(), items.end(), [](const QListWidgetItem *a, const QListWidgetItem *b) {
        return std::pair(a->data(groupRole).toInt(), a->data(orderRole).toInt())
               < std::pair(b->data(groupRole).toInt(), b->data(orderRole).toInt());
    });
    // Headings appear only when some item lies outside group 4, so a list of ungraded examples
    // stays flat.
    const bool grouped = std::any_of(items.begin(), items.end(),
                                     [](const QListWidgetItem *item) { return item->data(groupRole).toInt() != groupOthers; });
    int group = 0;
    for (QListWidgetItem *item : items) {
        const int own = item->data(groupRole).toInt();
        // group starts at 0, which no item has, so the first item gets a heading. Groups 1, 1, 4,
        // 5 give headings before the first 1, the 4 and the 5.
        if (grouped && own != group) {
            auto *heading = new QListWidgetItem(groupName(own), this);
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            heading->setFlags(Qt::ItemIsEnabled);
            heading->setData(entryRole, -1);
            group = own;
        }
        addItem(item);
    }
    if (chosen)
        setCurrentItem(chosen);
}

QListWidgetItem *ExampleList::itemOf(int entry) const
{
    for (int row = 0; row < count(); ++row) {
        // Headings and tasks both hold entry -1; skipping them keeps itemOf(-1) from returning
        // either.
        if (!isHeading(item(row)) && item(row)->data(taskRole).isNull() && item(row)->data(entryRole).toInt() == entry)
            return item(row);
    }
    return nullptr;
}

QListWidgetItem *ExampleList::taskItem(const QString &path) const
{
    for (int row = 0; row < count(); ++row) {
        // An item without a task gives an empty string, so an empty path must match nothing.
        if (!path.isEmpty() && item(row)->data(taskRole).toString() == path)
            return item(row);
    }
    return nullptr;
}

int ExampleList::entryAt(int row) const
{
    const QListWidgetItem *at = item(row);
    return at && !isHeading(at) && at->data(taskRole).isNull() ? at->data(entryRole).toInt() : -1;
}

QString ExampleList::taskAt(int row) const
{
    const QListWidgetItem *at = item(row);
    return at ? at->data(taskRole).toString() : QString();
}

void ExampleList::setCurrentEntry(int entry)
{
    if (QListWidgetItem *item = itemOf(entry))
        setCurrentItem(item);
}

bool ExampleList::choosable(int row) const
{
    return row >= 0 && row < count() && !isHeading(item(row)) && !item(row)->isHidden();
}

int ExampleList::firstChoosable() const
{
    for (int row = 0; row < count(); ++row) {
        if (choosable(row))
            return row;
    }
    return -1;
}

QModelIndex ExampleList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const int rows = count();
    const int here = currentRow();
    bool headings = false;
    for (int row = 0; row < rows && !headings; ++row)
        headings = isHeading(item(row));
    if (!headings)
        return QListWidget::moveCursor(action, modifiers);
    // Walks from row in the step's direction to the first choosable row; past either end it gives
    // an invalid index.
    const auto from = [&](int row, int step) {
        for (; row >= 0 && row < rows; row += step) {
            if (choosable(row))
                return model()->index(row, 0);
        }
        return QModelIndex();
    };
    const auto groupStart = [&](int row) {
        while (row > 0 && !isHeading(item(row)))
            --row;
        return row;
    };
    QModelIndex target;
    switch (action) {
    case MoveUp:
    case MoveLeft:
    case MovePrevious:
        target = from(here - 1, -1);
        break;
    case MoveDown:
    case MoveRight:
    case MoveNext:
        target = from(here + 1, +1);
        break;
    case MoveHome:
        target = from(0, +1);
        break;
    case MoveEnd:
        target = from(rows - 1, -1);
        break;
    case MovePageUp: {
        // The first item of this group; from there, of the one before.
        const int start = groupStart(here);
        target = from(start, +1);
        // Already on the group's first item, Page Up steps one row above this group's heading into
        // the group before. With a heading at 0, items at 1 and 2, a heading at 3 and items at 4
        // and 5: from 5 it goes to 4, and from 4 to 1.
        if (target.row() == here)
            target = from(groupStart(std::max(0, start - 1)), +1);
        break;
    }
    case MovePageDown: {
        // Scans to the next heading and takes the first choosable item after it. With no later
        // heading, row passes the end and the fallback below keeps the current item.
        int row = here + 1;
        while (row < rows && !isHeading(item(row)))
            ++row;
        target = from(row, +1);
        break;
    }
    }
    if (!target.isValid())
        target = currentIndex().isValid() ? currentIndex() : QListWidget::moveCursor(action, modifiers);
    return target;
}
