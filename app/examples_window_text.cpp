// The examples window's editor side: the text read again after each
// change (coalesced; a long text in a worker thread, so typing never waits
// for it), the faults shown and said, the run ended by a change, and the
// symbol of the cursor's line.

#include "app/examples_window.h"

#include "app/chart_keys.h"
#include "app/example_chart_chooser.h"

#include "app/example_editor.h"
#include "app/handout_actions.h"
#include "algorithm/chart_fit.h"
#include "algorithm/editing.h"
#include "algorithm/reader.h"
#include "platform/announcer.h"

#include <QFutureWatcher>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// From this size on the text is read in a worker thread: reading and
// laying out 64 KiB takes longer than a frame (bench/RESULTS.md), 16 KiB
// well under one.
constexpr qsizetype readInWorkerFrom = 16 * 1024;

}  // namespace

void ExamplesWindow::connectEditor()
{
    // Typing: the text is read once a burst of keys is handled; the fault
    // and the line's symbol are said after a pause, not at every key.
    readTimer = new QTimer(this);
    readTimer->setSingleShot(true);
    readTimer->setInterval(0);
    faultTimer_ = new QTimer(this);
    faultTimer_->setSingleShot(true);
    faultTimer_->setInterval(1000);
    lineTimer_ = new QTimer(this);
    lineTimer_->setSingleShot(true);
    lineTimer_->setInterval(400);
    connect(code, &QPlainTextEdit::textChanged, this, &ExamplesWindow::textChanged);
    connect(readTimer, &QTimer::timeout, this, [this] { readText(true); });
    reading_ = new QFutureWatcher<ReadResult>(this);
    connect(reading_, &QFutureWatcher<ReadResult>::finished, this, &ExamplesWindow::readFinished);
    connect(code, &QPlainTextEdit::cursorPositionChanged, this, &ExamplesWindow::cursorLineChanged);
    connect(code, &ExampleEditor::faultAtCursorChanged, this, [this](const QString &fault) {
        faultLine->setText(fault);
        faultTimer_->start();
    });
    connect(faultTimer_, &QTimer::timeout, this, [this] {
        const QString fault = code->faultAtCursor();
        if (!fault.isEmpty() && fault != announcedFault_)
            announcer->announce(fault);
        announcedFault_ = fault;
    });
    connect(lineTimer_, &QTimer::timeout, this, [this] {
        const int node = diagram->outline();
        if (node >= 0 && code->hasFocus() && !runTimer->isActive())
            announcer->announce(QStringLiteral("Řádek %1: %2")
                                    .arg(code->cursorLine())
                                    .arg(ExampleEditing::SymbolName(current_->parsed.program, node)));
    });
    connect(code, &ExampleEditor::refused, this, &ExamplesWindow::say);
    connect(code->document(), &QTextDocument::modificationChanged, this, &QWidget::setWindowModified);
    connect(diagram, &ExampleDiagramView::symbolClicked, this, [this](int node) {
        if (!current_ || !current_->parsed.ok())
            return;
        code->moveToLine(ExampleEditing::LineOfNode(current_->parsed.program, node));
    });
    // The chart walked by keys, and Insert, Delete and F2 on it (app/chart_keys.h).
    chartKeys = new ChartKeys(diagram, code, announcer, status, this);
    chartKeys->readNow = [this] { readTextNow(); };
    connect(insertSymbolButton, &QPushButton::clicked, chartKeys, [this] { chartKeys->insertTemplate(); });
}

// The editor's text replaced as a whole: not typed, so not a change to
// save; read at once.
void ExamplesWindow::showText(const QString &text)
{
    // A long text is read and laid out aside while the editor takes it in,
    // and waited for after; its colours come a turn later.
    QFuture<ReadResult> aside;
    if (const QByteArray bytes = text.toUtf8(); current_ && bytes.size() >= readInWorkerFrom)
        aside = QtConcurrent::run(&ExamplesWindow::ReadAndLayOut, bytes, fallbackTitle(),
                                  IsPythonFile(current_->path), 0, diagram->panel(),
                                  current_->hasLayout ? current_->layout : ExampleLayout());
    loading_ = true;
    if (aside.isValid())
        code->setPlainTextColouredAfter(text);
    else
        code->setPlainText(text);
    code->document()->setModified(false);
    loading_ = false;
    readRevision_ = code->document()->revision();
    lastCursorLine_ = 0;
    if (aside.isValid() && code->toPlainText() == text) {
        readTimer->stop();
        ++readGeneration_;  // a reading under way is of another text
        showRead(aside.result());
    } else {
        readText(false);
    }
    if (current_ && current_->parsed.ok())
        prepareRun(true);
}

void ExamplesWindow::textChanged()
{
    // The highlighter's colours change the document too, but not its text.
    if (loading_ || !current_ || code->document()->revision() == readRevision_)
        return;
    readRevision_ = code->document()->revision();
    // The run's program is read again: a run under way ends here.
    if (runStarted_ || runTimer->isActive()) {
        runTimer->stop();
        status->setText(QStringLiteral("Běh ukončen: příklad se změnil"));
        announcer->announce(status->text());
    }
    dropRun();
    runStarted_ = false;
    updateButtons();
    readTimer->start();
    recoveryTimer->start();
    faultTimer_->start();
}

ExamplesWindow::ReadResult ExamplesWindow::ReadAndLayOut(const QByteArray &bytes, const QString &fallbackTitle,
                                                        bool python, int generation, const ChartPanel &panel,
                                                        const ExampleLayout &previous)
{
    ReadResult result;
    result.generation = generation;
    result.parsed = python ? ReadPython(bytes, fallbackTitle) : ReadExample(bytes, fallbackTitle);
    if (result.parsed.ok()) {
        result.layout = LayOutForPanel(result.parsed.program, panel, -1, &previous);
        result.handoutCopy = std::make_shared<const ExampleProgram>(result.parsed.program);
    }
    return result;
}

void ExamplesWindow::panelChanged()
{
    if (!current_ || !current_->parsed.ok() || !current_->hasLayout)
        return;
    const ExampleLayout layout = LayOutForPanel(current_->parsed.program, diagram->panel(), -1, &current_->layout);
    const bool same = ExampleEditing::SameChart(current_->layout, layout);
    current_->layout = layout;  // the same symbols at least: the view may go on showing it
    if (same && charts->chart() < 0)
        return;
    const int outline = diagram->outline();
    diagram->setDiagram(nullptr);  // the chooser shows the chart anew, its running symbol yellow
    charts->setProgram(&current_->parsed.program, &current_->layout);
    diagram->setOutline(outline);
}

bool ExamplesWindow::isReading() const
{
    return readTimer->isActive() || reading_->isRunning();
}

void ExamplesWindow::readTextNow()
{
    if (readTimer->isActive() || reading_->isRunning())
        readText(false);
}

// A read already under way is left to finish and thrown away: the text
// it read is older than the one now in the editor.
void ExamplesWindow::readText(bool inWorker)
{
    readTimer->stop();
    ++readGeneration_;
    if (!current_) {
        dropRun();
        diagram->setDiagram(nullptr);
        chartKeys->setProgram(nullptr);
        code->setFaults({});
        updateButtons();
        return;
    }
    const QByteArray bytes = code->toPlainText().toUtf8();
    const ExampleLayout previous = current_->hasLayout ? current_->layout : ExampleLayout();
    if (!inWorker || bytes.size() < readInWorkerFrom)
        return showRead(ReadAndLayOut(bytes, fallbackTitle(), IsPythonFile(current_->path), readGeneration_,
                                      diagram->panel(), previous));
    if (reading_->isRunning()) {
        readAgain_ = true;  // when the one under way ends
        return;
    }
    reading_->setFuture(QtConcurrent::run(&ExamplesWindow::ReadAndLayOut, bytes, fallbackTitle(),
                                          IsPythonFile(current_->path), readGeneration_, diagram->panel(), previous));
}

void ExamplesWindow::readFinished()
{
    ReadResult result = reading_->future().takeResult();  // moved, not copied
    if (readAgain_) {
        readAgain_ = false;
        return readText(true);
    }
    if (result.generation == readGeneration_ && current_)
        showRead(std::move(result));
}

void ExamplesWindow::showRead(ReadResult &&result)
{
    dropRun();  // it reads the program about to be replaced
    current_->parsed = std::move(result.parsed);
    if (current_->parsed.ok()) {
        // Read off the GUI thread for a panel that has changed since.
        const ChartPanel panel = diagram->panel();
        if (result.layout.panel.size != panel.size || result.layout.panel.zoom != panel.zoom)
            result.layout = LayOutForPanel(current_->parsed.program, panel, -1, &result.layout);
        // A chart the change left as it was is not drawn again.
        const bool redraw = diagram->diagram() != &current_->layout || !current_->hasLayout
                            || !ExampleEditing::SameChart(current_->layout, result.layout);
        current_->layout = std::move(result.layout);
        current_->hasLayout = true;
        if (redraw && charts->chart() < 0)
            diagram->setDiagram(&current_->layout);
        showProgramCharts();
    } else if (!current_->hasLayout) {
        diagram->setDiagram(nullptr);
    }
    showParsed(std::move(result.handoutCopy));
}

// The faults in the editor and in the output; the last faultless diagram
// dimmed while there are any.
void ExamplesWindow::showParsed(std::shared_ptr<const ExampleProgram> handoutCopy)
{
    const bool ok = current_->parsed.ok();
    code->setFaults(current_->parsed.faults);
    diagram->setDimmed(!ok);
    updateListItem(*current_);
    handout->setDocument(handoutCopy && ok ? ExampleHandout(std::move(handoutCopy), current_->path)
                                           : ExampleHandout(ok ? &current_->parsed.program : nullptr, current_->path));
    if (ok) {
        prepareRun(false);
    } else {
        dropRun();
        QStringList faults;
        for (const ExampleFault &fault : current_->parsed.faults)
            faults.append(QStringLiteral("řádek %1: %2").arg(fault.line).arg(fault.message));
        output->setPlainText(faults.join(QLatin1Char('\n')));
        if (!runEnded())
            status->setText(QStringLiteral("Příklad „%1“ obsahuje chyby, nelze jej spustit.").arg(current_->parsed.program.title));
        code->setRunLine(0);
        updateButtons();
    }
    chartKeys->setProgram(ok ? &current_->parsed.program : nullptr);
    lastCursorLine_ = 0;
    cursorLineChanged();
    updateTitle();
}

void ExamplesWindow::cursorLineChanged()
{
    const int line = code->cursorLine();
    if (line == lastCursorLine_)
        return;
    lastCursorLine_ = line;
    const bool ok = current_ && current_->parsed.ok();
    diagram->setOutline(ok ? ExampleEditing::NodeOfLine(current_->parsed.program, line) : -1);
    if (diagram->outline() >= 0)
        lineTimer_->start();
}

