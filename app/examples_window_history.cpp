// The examples window's run as a history (algorithm/run_history.h): Krok
// zpět, the slider over the steps made, the trace table, and a "čti" gone
// back over, whose value is kept or typed anew.

#include "app/examples_window.h"

#include "app/example_chart_chooser.h"
#include "app/example_editor.h"
#include "app/guess_mode.h"
#include "app/handout_actions.h"
#include "app/trace_table_panel.h"

#include "algorithm/narrator.h"
#include "platform/announcer.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

QLayout *ExamplesWindow::buildHistoryRow()
{
    backButton = new QPushButton(QStringLiteral("Krok zpět"));
    backButton->setAccessibleDescription(QStringLiteral("Vrátí poslední krok, Alt+šipka vlevo"));
    stepSlider = new QSlider(Qt::Horizontal);
    stepSlider->setAccessibleName(QStringLiteral("Krok běhu"));
    stepSlider->setRange(0, 0);
    stepSlider->setPageStep(10);
    stepSliderLabel = new QLabel;
    stepSliderLabel->setBuddy(stepSlider);
    countsToggle = new QCheckBox(QStringLiteral("Počty &běhů"));
    countsToggle->setChecked(true);
    countsToggle->setAccessibleDescription(QStringLiteral("U každé značky číslo, kolikrát proběhla"));
    runInfo = new QLabel;
    runInfo->setAccessibleName(QStringLiteral("Souhrn běhu"));
    runInfo->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    auto *row = new QHBoxLayout;
    row->addWidget(backButton);
    row->addWidget(stepSlider, 1);
    row->addWidget(stepSliderLabel);
    row->addWidget(countsToggle);
    return row;
}

void ExamplesWindow::connectHistory()
{
    connect(backButton, &QPushButton::clicked, this, &ExamplesWindow::stepBack);
    // Alt+Left as a browser goes back; Backspace while the chart has the focus.
    auto *back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    connect(back, &QShortcut::activated, this, &ExamplesWindow::stepBack);
    if (diagram->focusPolicy() == Qt::NoFocus)
        diagram->setFocusPolicy(Qt::StrongFocus);
    auto *backOnChart = new QShortcut(QKeySequence(Qt::Key_Backspace), diagram, nullptr, nullptr, Qt::WidgetShortcut);
    connect(backOnChart, &QShortcut::activated, this, &ExamplesWindow::stepBack);
    connect(stepSlider, &QSlider::valueChanged, this, [this](int value) {
        if (!settingSlider_)
            goToStep(value);
    });
    auto *stop = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(stop, &QShortcut::activated, this, &ExamplesWindow::toggleStop);
    connect(countsToggle, &QCheckBox::toggled, this, [this](bool on) {
        updateMarks();
        announcer->announce(on ? QStringLiteral("Počty běhů u značek zobrazeny.") : QStringLiteral("Počty běhů u značek skryty."));
    });
    connect(guess, &GuessMode::answered, this, &ExamplesWindow::answerGuess);
    connect(guess, &GuessMode::toggled, this, [this](bool on) {
        updateButtons();
        updateRunInfo();
        announcer->announce(on ? QStringLiteral("Hádání zapnuto: před každým krokem, který mění proměnnou nebo "
                                                "volí cestu, se zeptám, co se stane.")
                               : QStringLiteral("Hádání vypnuto."));
    });

    // The history's controls after the run's, the trace table after the variables.
    setTabOrder(restartButton, backButton);
    setTabOrder(backButton, stepSlider);
    setTabOrder(stepSlider, countsToggle);
    setTabOrder(countsToggle, guess->toggle);
    setTabOrder(guess->toggle, guess->answer);
    setTabOrder(guess->answer, speed);
    setTabOrder(code, sideTabs->tabBar());
    setTabOrder(sideTabs->tabBar(), variables);
    setTabOrder(variables, traceTable->view);
    setTabOrder(traceTable->view, traceTable->columnsButton);
    setTabOrder(traceTable->columnsButton, traceTable->saveCsvButton);
    setTabOrder(traceTable->saveCsvButton, traceTable->handout->printButton());
    setTabOrder(traceTable->handout->printButton(), traceTable->handout->saveButton());
    setTabOrder(traceTable->handout->saveButton(), output);
}

// A new run: nothing told yet, the table and the guesses afresh.
void ExamplesWindow::startHistory()
{
    told_.clear();
    shownSteps_ = 0;
    guess->drop();
    guess->guessing.reset();
    guessVerdict_.clear();
    resumeAfterGuess_ = false;
    const ExampleProgram &program = current_->parsed.program;
    traceTable->setRun(&program, run_.get(), program.title, current_->path);
    traceTable->refresh(0);
    updateMarks();
    updateRunInfo();
}

// The views let go of the run before it goes.
void ExamplesWindow::dropRun()
{
    traceTable->setRun(nullptr, nullptr, {}, {});
    guess->drop();
    run_.reset();
    told_.clear();
    shownSteps_ = 0;
    updateMarks();
    updateRunInfo();
}

// One step forward; a step made for the first time keeps its words.
StepEvent ExamplesWindow::advance(bool told)
{
    const bool fresh = run_->atNewest();
    const int before = run_->position();
    const StepEvent event = run_->forward();
    if (fresh)
        keepWords(event, before, told);
    return event;
}

void ExamplesWindow::keepWords(const StepEvent &event, int before, bool told)
{
    if (run_->position() != before + 1 || !run_->atNewest())
        return;
    const ExampleProgram &program = current_->parsed.program;
    told_.resize(size_t(before));
    const auto words = [&](Telling telling) {
        return told ? SpokenStep(program, run_->newestRun(), event, telling) : QString();
    };
    told_.push_back({told ? event.detail : QString(),
              words(Telling::Step),
              words(Telling::Running),
              event.changed,
              event.item > 0 && event.changed.size() == 1 ? event.changed.front() : QString(),
              event.item});
}

// The words the step after `position` steps was first shown in, or
// "Krok 17 z 42: max := b" for one made inside Krok přes.
QString ExamplesWindow::stepWritten(int position) const
{
    const QString &detail = told_[size_t(position - 1)].detail;
    if (!detail.isEmpty())
        return detail;
    return QStringLiteral("Krok %1 z\u00a0%2: %3")
        .arg(position)
        .arg(shownSteps_)
        .arg(traceTable->table()->cellText(position - 1, TraceTable::SymbolColumn));
}

// "Krok 17 z 42: max dostane hodnotu b."
QString ExamplesWindow::stepSaid(int position) const
{
    if (position == 0)
        return QStringLiteral("Začátek příkladu.");
    return QStringLiteral("Krok %1 z\u00a0%2: %3.")
        .arg(position)
        .arg(shownSteps_)
        .arg(SpokenNode(current_->parsed.program, run_->step(position - 1).node));
}

// Everything the window shows of the run, from the history at its
// position: after a step, going back or a jump alike.
void ExamplesWindow::showState()
{
    if (!run_ || !current_)
        return;
    const int position = run_->position();
    shownSteps_ = std::max(shownSteps_, position);
    chartShown_ = showChartNow();
    if (run_->awaitingInput()) {
        const int next = run_->nextNode();
        describeHighlight(next);
        markLine(current_->parsed.program.nodes[size_t(next)].line);
    } else {
        describeHighlight(position == 0 ? current_->parsed.program.startNode : run_->node());
        markLine(run_->line());
    }
    showOutput();
    const Told *told = position > 0 && size_t(position) <= told_.size() ? &told_[size_t(position - 1)] : nullptr;
    showVariables(told ? told->changed : QStringList());
    markChangedItem(told ? told->itemOf : QString(), told ? told->item : 0);
    if (replaysInput()) {
        // The value typed before is offered; Enter or Krok go on with it.
        const QStringList typed = run_->typedAt(position);
        const FlowNode &node = current_->parsed.program.nodes[size_t(run_->nextNode())];
        const QString name = current_->parsed.program.statements[size_t(node.statement)].names.value(0);
        input->setText(typed.value(0));
        inputLabel->setText(QStringLiteral("&Vstup %1:").arg(name));
        input->setAccessibleDescription(
            QStringLiteral("Zadáno dříve: %1. Enter nebo Krok pokračuje s\u00a0ní, jiná hodnota změní další běh.")
                .arg(typed.join(QStringLiteral(", "))));
    } else if (!run_->awaitingInput()) {
        input->clear();
    }
    traceTable->refresh(position);
    updateMarks();
    updateRunInfo();
}

// The output as the history has it after the current step: lines added
// at the end or taken from it, never written again whole.
void ExamplesWindow::showOutput()
{
    const QStringList lines = run_->output();
    const int wanted = int(lines.size());
    if (wanted < shownOutput_) {
        if (wanted == 0) {
            output->clear();
        } else {
            QTextCursor cursor(output->document()->findBlockByNumber(wanted - 1));
            cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        shownOutput_ = wanted;
    }
    for (int k = shownOutput_; k < wanted; ++k)
        output->appendPlainText(lines[k]);
    shownOutput_ = wanted;
}

void ExamplesWindow::stepBack()
{
    if (!run_)
        return;
    if (run_->position() == 0)
        return announcer->announce(QStringLiteral("Příklad je na začátku, zpět už nelze."));
    stopRunning();
    guess->drop();
    run_->back();
    showState();
    const int position = run_->position();
    const QString where = position == 0 ? QStringLiteral("začátek příkladu")
                                        : QStringLiteral("krok %1 z\u00a0%2, %3")
                                              .arg(position)
                                              .arg(shownSteps_)
                                              .arg(SpokenNode(current_->parsed.program, run_->node()));
    status->setText(position == 0 ? QStringLiteral("Zpět na začátek příkladu.") : stepWritten(position));
    updateButtons();
    announcer->announce(QStringLiteral("Zpět: %1.").arg(where));
}

void ExamplesWindow::goToStep(int position)
{
    if (!run_ || position == run_->position())
        return;
    stopRunning();
    guess->drop();
    run_->goTo(std::min(position, shownSteps_));
    showState();
    position = run_->position();
    status->setText(position == 0 ? QStringLiteral("Začátek příkladu.") : stepWritten(position));
    updateButtons();
    // A slider dragged over many steps: only where it stops is worth hearing.
    announcer->announceProgress(stepSaid(position));
}

void ExamplesWindow::updateHistoryControls()
{
    const int position = run_ ? run_->position() : 0;
    const int steps = run_ ? shownSteps_ : 0;
    {
        settingSlider_ = true;
        stepSlider->setRange(0, steps);
        stepSlider->setValue(position);
        settingSlider_ = false;
    }
    stepSliderLabel->setText(QStringLiteral("Krok %1 z\u00a0%2").arg(position).arg(steps));
    stepSlider->setAccessibleDescription(stepSliderLabel->text());
    const bool canGoBack = run_ && position > 0;
    if (!canGoBack && backButton->hasFocus())
        stepButton->isEnabled() ? stepButton->setFocus() : stepSlider->setFocus();
    backButton->setEnabled(canGoBack);
    stepSlider->setEnabled(steps > 0);
}

// At a "čti" gone back over: its values were typed before and are kept.
bool ExamplesWindow::replaysInput() const
{
    if (!run_ || run_->atNewest() || !current_)
        return false;
    const RunHistory::Step &next = run_->step(run_->position());
    return next.eventKind() == StepEvent::Kind::Ran
           && current_->parsed.program.nodes[size_t(next.node)].kind == NodeKind::Input;
}

// The value kept goes on as it was; another one starts the run anew from here.
void ExamplesWindow::submitReplayedInput(const QString &typed)
{
    const int position = run_->position();
    if (typed.trimmed() == run_->typedAt(position).value(0).trimmed())
        return step();
    run_->discardAhead();
    told_.resize(size_t(position));
    shownSteps_ = position;
    const StepEvent asked = run_->forward();
    if (asked.kind != StepEvent::Kind::AwaitingInput)
        return showStep(asked);
    input->clear();
    const StepEvent event = run_->provideInput(typed);
    keepWords(event, position);
    runStarted_ = true;
    showStep(event);
}
