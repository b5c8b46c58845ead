#pragma once

#include "algorithm/program.h"
#include "algorithm/run_history.h"
#include "algorithm/trace_table.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class HandoutActions;
class QIdentityProxyModel;
class QPushButton;
class QTableView;
class QToolButton;

// The tab "Trasovací tabulka" of the examples window: the run's trace
// table (algorithm/trace_table.h), the values a step set in bold with a
// mark "•" before them, the row of the step the window stands at selected.
// The teacher chooses the variables shown (Sloupce); Ctrl+C copies the
// table as text with tabs, "Uložit CSV…" writes it for a spreadsheet, and
// the print and tactile pages come from the handout room.
class TraceTablePanel : public QWidget {
    Q_OBJECT
public:
    explicit TraceTablePanel(QWidget *parent = nullptr);
    ~TraceTablePanel() override;

    // The table of a new run (nullptr: none); `title` heads its pages.
    void setRun(const ExampleProgram *program, const RunHistory *history, const QString &title,
                const QString &fileName);
    // Takes in the steps the history has added or dropped and selects the
    // row of the step after `position` steps (none at the start).
    void refresh(int position);

    TraceTable *table() const { return table_.get(); }
    // The variables the teacher chose, or nullopt for all of them.
    void chooseVariables(std::optional<QStringList> names);
    QString copiedText() const;
    void copy() const;
    // Asks for a file and writes the CSV; a failure is said in a message,
    // the old file kept whole. False unless written.
    bool saveCsv();

    // Replaced in tests: where to save (empty: cancelled), how a failure is said.
    std::function<QString(const QString &suggested)> chooseCsvFile;
    std::function<void(const QString &message)> showFault;

    QTableView *view = nullptr;
    QToolButton *columnsButton = nullptr;
    QPushButton *saveCsvButton = nullptr;
    HandoutActions *handout = nullptr;  // its print and tactile pages

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fillColumnsMenu();
    void selectCurrent();  // the row of the step after position_ steps

    const ExampleProgram *program_ = nullptr;
    const RunHistory *history_ = nullptr;
    std::unique_ptr<TraceTable> table_;
    QIdentityProxyModel *marked_ = nullptr;
    std::optional<QStringList> chosen_;
    QString fileName_;
    int position_ = 0;
};
