// The examples window's trace table of a 100 000-step run scrolled end to
// end, a page at a time, each page painted as the screen shows it, beside
// the same view over a model that only formats numbers.

#include "bench/history_bench.h"

#include "app/trace_table_panel.h"
#include "algorithm/reader.h"
#include "algorithm/run_history.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTableView>

namespace {

const QSize viewSize(420, 300);  // the window's side column, the table's share

// Scrolls on by a 97th of the table and a page, from the top again past
// the end, so a hundred scrolls go through it end to end, each to rows not
// shown before; then paints the view as a paint event of the screen would.
void scrollAndPaint(QTableView &view, QImage &picture)
{
    QScrollBar *bar = view.verticalScrollBar();
    bar->setValue((bar->value() + bar->maximum() / 97 + bar->pageStep()) % (bar->maximum() + 1));
    view.viewport()->render(&picture);
}

// The floor: as many rows and columns of numbers, nothing looked up.
class NumbersModel : public QAbstractTableModel {
public:
    NumbersModel(int rows, int columns) : rows_(rows), columns_(columns) {}
    int rowCount(const QModelIndex & = {}) const override { return rows_; }
    int columnCount(const QModelIndex & = {}) const override { return columns_; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QString::number(index.row() * columns_ + index.column())) : QVariant();
    }

private:
    int rows_, columns_;
};

}  // namespace

void TraceTableViewScroll(benchmark::State &state, const QString &folder)
{
    const ParsedExample parsed = ReadExampleFile(folder + QStringLiteral("/bez_konce.vdg"));
    RunHistory history(parsed.program, std::nullopt, false);
    while (!(history.atNewest() && (history.finished() || history.failed())))
        history.forward();
    TraceTablePanel panel;
    panel.setRun(&parsed.program, &history, parsed.program.title, QString());
    panel.resize(viewSize);
    panel.show();
    panel.refresh(0);
    QImage picture(panel.view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        scrollAndPaint(*panel.view, picture);
    state.counters["rows"] = panel.table()->rowCount();
}

void NumbersViewScroll(benchmark::State &state)
{
    NumbersModel model(100001, 6);
    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
    view.resize(viewSize);
    view.show();
    QImage picture(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        scrollAndPaint(view, picture);
}
