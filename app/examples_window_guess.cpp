// The examples window's "Hádej" (a question before a step, the verdict
// with it), the stops set by F9 that Spustit halts at, and the counts
// beside the symbols.

#include "app/examples_window.h"

#include "app/chart_keys.h"
#include "app/example_editor.h"
#include "app/guess_mode.h"

#include "algorithm/narrator.h"
#include "platform/announcer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

// Before a step that sets a variable or takes a branch: the question, and
// the run waits for the answer. True when it asked.
bool ExamplesWindow::askGuess()
{
    if (!guess->isOn() || !run_ || !current_)
        return false;
    if (const auto &pending = guess->pending()) {
        guess->answer->setFocus();
        announcer->announce(pending->text);
        return true;
    }
    const ExampleProgram &program = current_->parsed.program;
    // The step is made ahead once here, so it keeps the words of a step
    // made for the first time; Guessing::Ask then looks at it recorded.
    const int next = run_->nextNode();
    if (run_->atNewest() && !run_->awaitingInput() && next >= 0 && size_t(next) < program.nodes.size()
        && program.nodes[size_t(next)].kind != NodeKind::Input) {
        const int before = run_->position();
        keepWords(run_->forward(), before);
        if (run_->position() > before)
            run_->goTo(before);
    }
    const std::optional<Guessing::Question> question = Guessing::Ask(*run_, program);
    if (!question)
        return false;
    resumeAfterGuess_ = runTimer->isActive();
    runTimer->stop();
    guess->ask(*question);
    updateButtons();
    guess->answer->setFocus();
    announcer->announce(question->branch ? question->text + QStringLiteral(" Klávesa A, nebo N.") : question->text);
    return true;
}

// The pupil's answer: asked again when it cannot be judged, else the step
// is made and told after the verdict.
void ExamplesWindow::answerGuess(const QString &answer)
{
    if (!guess->pending() || !run_)
        return;
    const Guessing::Question question = *guess->pending();
    const Guessing::Verdict verdict = guess->guessing.judge(question, answer);
    if (verdict.kind == Guessing::Verdict::Kind::AskAgain) {
        guess->answer->selectAll();
        status->setText(verdict.said);
        announcer->announce(verdict.spoken + QLatin1Char(' ') + question.text);
        return;
    }
    stepButton->setEnabled(true);
    stepButton->setFocus();  // Krok again goes on
    guess->drop();
    guessVerdict_ = verdict.spoken;
    runStarted_ = true;
    showStep(advance());
    status->setText(verdict.said + QLatin1Char(' ') + status->text());
    if (resumeAfterGuess_ && !run_->finished() && !run_->failed()) {
        runTimer->start();
        updateButtons();
    }
    resumeAfterGuess_ = false;
}

// Spustit halts before the symbol of a line with a stop; the step that
// starts it again passes the stop it stands at.
bool ExamplesWindow::atStop() const
{
    if (!runTimer->isActive() || !run_ || !current_ || stops_.empty())
        return false;
    if (runStarted_ && passStop_) {
        passStop_ = false;
        return false;
    }
    passStop_ = false;
    const int next = run_->nextNode();
    const ExampleProgram &program = current_->parsed.program;
    if (next < 0 || size_t(next) >= program.nodes.size())
        return false;
    const int line = program.nodes[size_t(next)].line;
    if (std::find(stops_.begin(), stops_.end(), line) == stops_.end())
        return false;
    auto *self = const_cast<ExamplesWindow *>(this);
    self->stopRunning();
    const QString said = QStringLiteral("Zastaveno na zarážce, řádek %1: %2.").arg(line).arg(SpokenNode(program, next));
    status->setText(said);
    announcer->announce(said);
    return true;
}

void ExamplesWindow::toggleStop()
{
    if (!current_)
        return;
    // On the chart, the selected symbol's line; else the editor's.
    const ChartPlace selected = chartKeys ? chartKeys->selection() : ChartPlace{};
    const bool onChart = diagram->hasFocus() && selected.isSymbol()
                         && size_t(selected.node) < current_->parsed.program.nodes.size();
    const int line = onChart ? current_->parsed.program.nodes[size_t(selected.node)].line : code->cursorLine();
    const auto found = std::find(stops_.begin(), stops_.end(), line);
    const bool set = found == stops_.end();
    if (set)
        stops_.push_back(line);
    else
        stops_.erase(found);
    code->setStopLines(stops_);
    updateMarks();
    // Said with the symbol the line runs, if any.
    QString symbol;
    const ExampleProgram &program = current_->parsed.program;
    for (size_t n = 0; n < program.nodes.size() && symbol.isEmpty(); ++n)
        if (program.nodes[n].line == line && program.nodes[n].statement >= 0)
            symbol = QStringLiteral(": ") + SpokenNode(program, int(n));
    announcer->announce(set ? QStringLiteral("Zarážka na řádku %1%2. Spustit se na ní zastaví.").arg(line).arg(symbol)
                            : QStringLiteral("Zarážka na řádku %1 zrušena.").arg(line));
}

// The counts and stops drawn beside the symbols.
void ExamplesWindow::updateMarks()
{
    DiagramMarks marks;
    if (current_) {
        const std::vector<FlowNode> &nodes = current_->parsed.program.nodes;
        if (run_ && countsToggle->isChecked()) {
            marks.counts.resize(nodes.size());
            for (size_t n = 0; n < nodes.size(); ++n)
                marks.counts[n] = run_->timesRun(int(n));
        }
        if (!stops_.empty()) {
            marks.stops.resize(nodes.size());
            for (size_t n = 0; n < nodes.size(); ++n)
                marks.stops[n] = nodes[n].statement >= 0
                                 && std::find(stops_.begin(), stops_.end(), nodes[n].line) != stops_.end();
        }
    }
    diagram->setMarks(std::move(marks));
}

// "Kroků celkem: 42 · Uhodnuto 5 z 7"
void ExamplesWindow::updateRunInfo()
{
    QString text;
    if (run_)
        text = QStringLiteral("Kroků celkem: %1").arg(run_->runSteps());
    if (guess->isOn())
        text += (text.isEmpty() ? QString() : QStringLiteral(" · ")) + guess->guessing.scoreText();
    runInfo->setText(text);
}
