// The examples window's subprograms: the task above the chart, the chooser
// of the chart shown, which follows the call that runs, and Krok přes.

#include "app/example_chart_chooser.h"
#include "app/example_list.h"
#include "app/examples_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Krok přes makes at most this many steps inside a call: a call that never
// returns stops there, as if stepped into.
constexpr int stepOverLimit = 100000;

}  // namespace

QLayout *ExamplesWindow::buildChartColumn()
{
    taskLine = new QLabel;
    taskLine->setWordWrap(true);
    taskLine->setAccessibleName(QStringLiteral("Zadání"));
    taskLine->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    charts = new ExampleChartChooser(diagram);
    auto *chartsLabel = new QLabel(QStringLiteral("D&iagram:"));
    chartsLabel->setBuddy(charts);
    stepOverButton = new QPushButton(QStringLiteral("Krok př&es"));
    stepOverButton->setAccessibleDescription(
        QStringLiteral("Provede další krok; volání podprogramu provede celé až k návratu"));
    connect(stepOverButton, &QPushButton::clicked, this, &ExamplesWindow::stepOver);

    insertSymbolButton = new QPushButton(QStringLiteral("Vložit značku"));
    insertSymbolButton->setAccessibleDescription(
        QStringLiteral("Vloží značku na vybranou spojnici diagramu (na diagramu klávesa Insert)"));

    auto *chooserRow = new QHBoxLayout;
    chooserRow->addWidget(chartsLabel);
    chooserRow->addWidget(charts, 1);
    chooserRow->addWidget(insertSymbolButton);
    auto *column = new QVBoxLayout;
    column->addWidget(taskLine);
    column->addLayout(chooserRow);
    column->addWidget(diagram, 1);
    return column;
}

void ExamplesWindow::orderCallControls()
{
    setTabOrder(list, charts);
    setTabOrder(charts, diagram);
    setTabOrder(diagram, insertSymbolButton);
    setTabOrder(insertSymbolButton, stepButton);
    setTabOrder(stepButton, stepOverButton);
    setTabOrder(stepOverButton, runButton);
}

// After a faultless read: the task and the charts of the program.
void ExamplesWindow::showProgramCharts()
{
    const ExampleProgram &program = current_->parsed.program;
    taskLine->setText(program.task.isEmpty() ? QString() : QStringLiteral("Zadání: ") + program.task);
    taskLine->setVisible(!program.task.isEmpty());
    charts->setProgram(&program, &current_->layout);
}

// The chart of the call that runs after the history's current step, with
// that step's symbol yellow. Says which chart came into view, if another
// did: once, when the running call changes (or the pupil had chosen
// another chart).
QString ExamplesWindow::showChartNow()
{
    const ExampleProgram &program = current_->parsed.program;
    const auto valid = [&](int n) { return n >= 0 && n < int(program.nodes.size()); };
    const int next = run_->nextNode();
    const int position = run_->position();
    // A "čti" waiting for its values is yellow on its chart.
    if (run_->awaitingInput() && valid(next))
        return charts->show(program.nodes[size_t(next)].chart, next);
    if (position == 0)
        return charts->show(-1, program.startNode);
    const StepEvent::Kind kind = run_->step(position - 1).eventKind();
    const bool ended = kind == StepEvent::Kind::Finished || kind == StepEvent::Kind::Fault;
    int node = run_->node();
    // The chart that runs now: the next symbol's, or at the end the last one's.
    const int chart = !ended && valid(next) ? program.nodes[size_t(next)].chart : valid(node) ? program.nodes[size_t(node)].chart : -1;
    const auto inChart = [&](int n) { return valid(n) && program.nodes[size_t(n)].chart == chart; };
    // A call just made shows the called chart from its start; a return the
    // caller's chart at the symbol that goes on.
    if (!inChart(node) && chart >= 0 && kind == StepEvent::Kind::Called)
        node = program.subprograms[size_t(chart)].startNode;
    else if (!inChart(node) && inChart(next))
        node = next;
    return charts->show(chart, node);
}

void ExamplesWindow::stepOver()
{
    if (!run_ || run_->finished() || run_->failed())
        return stopRunning();
    if (run_->awaitingInput()) {
        input->setFocus();
        return;
    }
    if (atStop() || askGuess())
        return;
    runStarted_ = true;
    const auto depthNow = [this] { return int(run_->callStack().size()) - 1; };
    const int depth = depthNow();
    StepEvent event = advance();
    // The steps inside the call are made at once, what they write kept; a
    // "čti", a fault or the end stops there.
    const auto stops = [](const StepEvent &e) {
        using Kind = StepEvent::Kind;
        return e.kind == Kind::AwaitingInput || e.kind == Kind::InvalidInput || e.kind == Kind::Fault
               || e.kind == Kind::Finished;
    };
    bool inside = false;
    for (int made = 0; depthNow() > depth && !stops(event) && made < stepOverLimit; ++made) {
        event = advance(false);
        inside = true;
    }
    // The step it ends at is told as any step is.
    const bool waits = event.kind == StepEvent::Kind::AwaitingInput || event.kind == StepEvent::Kind::InvalidInput;
    if (inside && !waits && run_->atNewest()) {
        const int last = run_->position() - 1;
        told_.resize(size_t(last));
        keepWords(event, last);
    }
    showStep(event);
}

void ExamplesWindow::showCallsRow(int row, const QString &calls)
{
    for (int column = 0; column < 2; ++column) {
        QTableWidgetItem *item = variables->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            variables->setItem(row, column, item);
        }
        item->setText(column == 0 ? QStringLiteral("volání") : calls);
        QFont font = item->font();
        font.setBold(false);
        item->setFont(font);
        item->setBackground(QBrush());
        item->setData(Qt::AccessibleTextRole, QVariant());
        item->setData(Qt::AccessibleDescriptionRole, column == 1 ? QStringLiteral("probíhající volání podprogramů") : QString());
    }
}

// The item of an array just set is named beside the array's row, in its
// tooltip and for a screen reader: "právě změněna položka p[3]".
void ExamplesWindow::markChangedItem(const QString &name, int item)
{
    const int named = run_ ? std::min(int(run_->variables().size()), variables->rowCount()) : 0;
    for (int row = 0; row < named; ++row) {
        QTableWidgetItem *value = variables->item(row, 1);
        const bool marked = !name.isEmpty() && variables->item(row, 0)->text() == name
                            && run_->variables()[size_t(row)].value.isArray();
        const QString said = marked ? QStringLiteral("právě změněna položka %1[%2]").arg(name).arg(item) : QString();
        value->setToolTip(said);
        if (marked)
            value->setData(Qt::AccessibleDescriptionRole, said);
    }
}
