/*
 * Shows the TraceTable that setRun builds from a program and its run history, through the
 * MarkedTable proxy in a read-only view where one row can be selected. refresh re-reads the table
 * after the history changes and selects the row for the given position, but only while the panel
 * is visible; showEvent catches up. The chosen columns live in chosen_ and are applied again to
 * every new table. The Ctrl+C event filter, the CSV save and the handout pages all read the table
 * itself, not the proxy. setRun(nullptr, …) empties the panel and disables its buttons.
 */
#include "app/trace_table_panel.h"

#include "app/handout_actions.h"
#include "handout/trace_table_handout.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QKeyEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Background of the cells a step set.
const QColor changedColour(255, 255, 160);  // lighter than the running symbol's yellow

// The values a step set: bold, "• " before them, and said so to a screen
// reader; the copied text and the CSV keep the bare values.
class MarkedTable : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only cells whose source reports ChangedRole true are altered; every other cell passes all
    // roles through. For a changed value "5" the view shows "• 5" in bold on the light yellow, a
    // screen reader reads the bare "5" and adds "změněna v tomto kroku".
    QVariant data(const QModelIndex &index, int role) const override
    {
        const bool changed = QIdentityProxyModel::data(index, TraceTable::ChangedRole).toBool();
        if (!changed)
            return QIdentityProxyModel::data(index, role);
        switch (role) {
        case Qt::DisplayRole:
            return QStringLiteral("• ") + QIdentityProxyModel::data(index, role).toString();
        case Qt::AccessibleTextRole:
            return QIdentityProxyModel::data(index, Qt::DisplayRole);
        case Qt::AccessibleDescriptionRole:
            return QStringLiteral("změněna v tomto kroku");
        case Qt::FontRole: {
            // Built from the application font, so it ignores any font the view itself has.
            QFont font = QApplication::font();
            font.setBold(true);
            return font;
        }
        case Qt::BackgroundRole:
            return QBrush(changedColour);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

}  // namespace

TraceTablePanel::TraceTablePanel(QWidget *parent) : QWidget(parent)
{
    view = new QTableView;
    view->setAccessibleName(QStringLiteral("Trasovací tabulka"));
    view->setAccessibleDescription(QStringLiteral("Řádek za každý krok; Ctrl+C zkopíruje tabulku"));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    // Every row one line high: the view measures no row, so 100 000 scroll as fast as ten.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed height of one font line plus 6 pixels, so no row is measured from its contents.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    // The view only ever sees the proxy; the table behind it changes with each run.
    marked_ = new MarkedTable(this);
    view->setModel(marked_);

    columnsButton = new QToolButton;
    columnsButton->setText(QStringLiteral("Sloupce"));
    columnsButton->setAccessibleDescription(QStringLiteral("Které proměnné tabulka ukazuje"));
    columnsButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(columnsButton);
    columnsButton->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, &TraceTablePanel::fillColumnsMenu);
    saveCsvButton = new QPushButton(QStringLiteral("Uložit CSV…"));
    saveCsvButton->setAccessibleDescription(QStringLiteral("Uloží tabulku pro tabulkový procesor (středníky, desetinná čárka)"));
    connect(saveCsvButton, &QPushButton::clicked, this, &TraceTablePanel::saveCsv);

    // The table's own pages; Ctrl+P stays the example's handout.
    handout = new HandoutActions(this, {QStringLiteral("trasovací tabulku"), {}, {}, {}});
    // Removes the shortcuts of all three print kinds on these actions.
    for (HandoutKind kind : {HandoutKind::Print, HandoutKind::Tactile, HandoutKind::LargePrint})
        handout->printAction(kind)->setShortcut(QKeySequence());
    handout->printButton()->setText(QStringLiteral("Tisk tabulky"));
    handout->saveButton()->setText(QStringLiteral("Tabulka do PDF"));

    // Ctrl+C copies the whole table, not the view's one cell.
    view->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(columnsButton);
    buttons->addWidget(saveCsvButton);
    buttons->addWidget(handout->printButton());
    buttons->addWidget(handout->saveButton());
    buttons->addStretch(1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view, 1);
    column->addLayout(buttons);

    // Default dialogs parented to the top-level window; tests replace both functions.
    chooseCsvFile = [this](const QString &suggested) {
        return QFileDialog::getSaveFileName(window(), QStringLiteral("Uložit trasovací tabulku"), suggested,
                                            QStringLiteral("Tabulka CSV (*.csv)"));
    };
    showFault = [this](const QString &message) {
        QMessageBox::warning(window(), QStringLiteral("Uložit trasovací tabulku"), message);
    };
    // Starts with no table: both buttons disabled and the handout empty.
    setRun(nullptr, nullptr, {}, {});
}

TraceTablePanel::~TraceTablePanel()
{
    // table_ is destroyed with the members, before QWidget's destructor deletes the proxy (a
    // child), so the proxy is detached from it first.
    marked_->setSourceModel(nullptr);
}

bool TraceTablePanel::eventFilter(QObject *watched, QEvent *event)
{
    // ShortcutOverride is caught too, so Ctrl+C is not taken as a shortcut and arrives at the view
    // as a KeyPress; only that KeyPress copies, so one press copies once.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (watched == view && key && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        if (event->type() == QEvent::KeyPress)
            copy();
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TraceTablePanel::setRun(const ExampleProgram *program, const RunHistory *history, const QString &title,
                             const QString &fileName)
{
    // Detaches the proxy before the old table is freed, so it never refers to a deleted model.
    marked_->setSourceModel(nullptr);
    table_.reset();
    program_ = program;
    history_ = history;
    fileName_ = fileName;
    if (program && history) {
        table_ = std::make_unique<TraceTable>(*program, *history);
        // A column choice from an earlier run carries over to the new table.
        if (chosen_)
            table_->showVariables(*chosen_);
        marked_->setSourceModel(table_.get());
        // The page painter can outlive this table; once the table is gone the painter paints
        // nothing and returns false.
        QPointer<TraceTable> table = table_.get();
        handout->setDocument({QStringLiteral("trasovací tabulku"), TraceTableHandoutTitle(title),
                              QFileInfo(fileName).completeBaseName() + QStringLiteral("-tabulka.pdf"),
                              [table, title](QPagedPaintDevice &device, HandoutKind kind) {
                                  return table && PaintTraceTableHandout(device, kind, title, *table);
                              }});
    } else {
        handout->setDocument({QStringLiteral("trasovací tabulku"), {}, {}, {}});
    }
    handout->saveAction(HandoutKind::Print)->setText(QStringLiteral("Trasovací tabulka…"));
    columnsButton->setEnabled(bool(table_));
    saveCsvButton->setEnabled(bool(table_));
}

void TraceTablePanel::refresh(int position)
{
    // With no table the position is not stored either.
    if (!table_)
        return;
    table_->refresh();
    position_ = position;
    // A hidden table keeps its selection: choosing a row tells a screen
    // reader of a cell it cannot see.
    if (isVisible())
        selectCurrent();
}

void TraceTablePanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    selectCurrent();
}

void TraceTablePanel::selectCurrent()
{
    if (!table_)
        return;
    // The row is the position minus one, clamped to the table: position 3 with 10 rows selects row
    // 2, position 25 selects row 9, and position 0 gives −1, which clears the selection.
    const int row = std::min(position_, table_->rowCount()) - 1;
    if (row < 0) {
        view->clearSelection();
        view->setCurrentIndex({});
        return;
    }
    const QModelIndex index = marked_->index(row, 0);
    view->setCurrentIndex(index);
    view->selectRow(row);
    view->scrollTo(index);
}

void TraceTablePanel::chooseVariables(std::optional<QStringList> names)
{
    // Stored even without a table, so it applies to the next run.
    chosen_ = std::move(names);
    if (!table_)
        return;
    if (chosen_)
        table_->showVariables(*chosen_);
    else
        table_->showAllVariables();
}

// The run's variables, each checked while it is a column, and "všechny".
void TraceTablePanel::fillColumnsMenu()
{
    // Rebuilt each time the menu opens, so the check marks match the columns shown now.
    QMenu *menu = columnsButton->menu();
    menu->clear();
    if (!table_ || !history_)
        return;
    const QStringList shown = table_->shownVariables();
    for (const QString &name : history_->variableNames()) {
        QAction *action = menu->addAction(name);
        action->setCheckable(true);
        action->setChecked(shown.contains(name));
        // Ticking keeps the run's order: with variables a, b, c and a, c shown, ticking b gives a,
        // b, c rather than a, c, b.
        connect(action, &QAction::toggled, this, [this, name](bool on) {
            QStringList names = table_->shownVariables();
            if (on) {
                // In the order the run first set them.
                names.append(name);
                QStringList ordered;
                for (const QString &each : history_->variableNames())
                    if (names.contains(each))
                        ordered.append(each);
                names = ordered;
            } else {
                names.removeAll(name);
            }
            chooseVariables(names);
        });
    }
    menu->addSeparator();
    // nullopt means every variable, and it stays that way for later runs.
    connect(menu->addAction(QStringLiteral("Všechny proměnné")), &QAction::triggered, this,
            [this] { chooseVariables(std::nullopt); });
}

QString TraceTablePanel::copiedText() const
{
    // The text is made from the table itself, so changed values carry no "•".
    return table_ ? TraceTableText(*table_) : QString();
}

void TraceTablePanel::copy() const
{
    if (table_)
        QApplication::clipboard()->setText(copiedText());
}

bool TraceTablePanel::saveCsv()
{
    if (!table_)
        return false;
    // Suggests a name from the run's file: "soucet.vdg" becomes "soucet-tabulka.csv".
    const QString suggested = QFileInfo(fileName_).completeBaseName() + QStringLiteral("-tabulka.csv");
    const QString path = chooseCsvFile(suggested);
    if (path.isEmpty())
        return false;
    // WriteWholeFile reports a fault as an optional; its Czech message is shown and nothing counts
    // as saved.
    if (const std::optional<FileWriteFault> fault = WriteWholeFile(path, TraceTableCsv(*table_))) {
        showFault(fault->czech);
        return false;
    }
    return true;
}
