#pragma once

#include "algorithm/program.h"
#include "algorithm/run_history.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The trace table ("trasovací tabulka") of a run, as a teacher draws it on
// the board: a row per step (its number, the symbol's text, a decision's
// answer, each chosen variable's value after it, the output it wrote), read
// from the run's history when asked, so its rows cost nothing of their own.
// The end of the run is no row; a fault is the last row, its message in the
// output's column.
class TraceTable : public QAbstractTableModel {
    Q_OBJECT

public:
    // Whether a variable's value was set in this row's step (a bool), for
    // the view to mark (bold, and a mark that is no colour).
    static constexpr int ChangedRole = Qt::UserRole + 1;
    // The columns before the variables'; the output's is the last.
    enum FixedColumn { NumberColumn, SymbolColumn, AnswerColumn, FixedColumns };

    // The table follows `history`, which outlives it; refresh() after the
    // history changes.
    TraceTable(const ExampleProgram &program, const RunHistory &history, QObject *parent = nullptr);

    // The variables shown as columns, in this order; names the run has not
    // set (yet) have no column. Without a choice every variable is shown,
    // in the order the run first set them.
    void showVariables(const QStringList &names);
    void showAllVariables();
    QStringList shownVariables() const;

    // Takes in the steps the history has added or dropped.
    void refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int outputColumn() const { return columnCount() - 1; }
    // The text of a cell and of a column's heading, as shown.
    QString cellText(int row, int column) const;
    QString headingText(int column) const;

private:
    int rows() const;
    std::vector<int> columnsNow() const;

    const ExampleProgram &program_;
    const RunHistory &history_;
    std::vector<QString> nodeTexts_;     // each symbol's text, made once
    std::optional<QStringList> chosen_;  // the chosen variables, or all of them
    std::vector<int> columns_;           // the shown variables' indices in the history
    int rowCount_ = 0;
    int cuts_ = 0;  // the history's cuts() when last refreshed
};

// The table as CSV for a Czech spreadsheet: UTF-8 with a byte-order mark
// (so Excel reads it as UTF-8), fields apart by ";", numbers with the
// decimal comma, lines ending in CR LF; a field with ";", a quote or a line
// break is quoted, its quotes doubled. The heading is the first line.
QByteArray TraceTableCsv(const TraceTable &table);

// The table as text to paste into a spreadsheet: fields apart by tabs, a
// line each row, the heading first; a tab or line break inside a field
// becomes a blank.
QString TraceTableText(const TraceTable &table);

// Why a file was not written, in both languages of the messages.
struct FileWriteFault {
    QString czech;
    QString english;
};

// Writes `bytes` to `path` atomically (QSaveFile): the old file stays whole
// unless every byte is written. nullopt when written.
std::optional<FileWriteFault> WriteWholeFile(const QString &path, const QByteArray &bytes);
