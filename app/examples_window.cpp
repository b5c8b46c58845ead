#include "app/examples_window.h"

#include "app/example_chart_chooser.h"
#include "app/example_editor.h"
#include "app/example_folders.h"
#include "app/example_list.h"
#include "app/examples_keys.h"
#include "app/guess_mode.h"
#include "app/handout_actions.h"
#include "app/task_mode.h"
#include "app/trace_table_panel.h"
#include "app/window_zoom.h"

#include "algorithm/editing.h"
#include "algorithm/example_storage.h"
#include "algorithm/narrator.h"
#include "algorithm/program_text.h"
#include "algorithm/reader.h"
#include "algorithm/spoken.h"
#include "platform/accessible_window.h"
#include "platform/announcer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int slowestSpeed = 1;   // steps a second
constexpr int fastestSpeed = 10;
constexpr int defaultSpeed = 2;

const QColor markColour(255, 255, 0);  // the yellow of the running symbol

// Texts a screen reader is told come at least this far apart, or it drops
// all but the newest.
constexpr int announcementGap = 1000;  // milliseconds

// "1 chybu", "3 chyby", "5 chyb".
QString faultsText(size_t count)
{
    const char *noun = count == 1 ? "chybu" : count >= 2 && count <= 4 ? "chyby" : "chyb";
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(noun));
}

}  // namespace

ExamplesWindow::ExamplesWindow(QStringList folders, QWidget *parent) : QWidget(parent, Qt::Window)
{
    buildControls();
    buildMenus();
    // F11 full screen and Ctrl+plus zoom, for showing an example to a class.
    // The chart follows the zoom and its panel's shape.
    auto *zoom = new WindowZoom(this, QStringLiteral("priklady"));
    connect(zoom, &WindowZoom::zoomed, diagram, &ExampleDiagramView::setZoom);
    connect(diagram, &ExampleDiagramView::panelChanged, this, &ExamplesWindow::panelChanged);
    zoom->restore();
    AddExamplesKeyList(this);  // F1
    if (folders.isEmpty())
        folders = ExampleFolders();
    const QString userFolder = QFileInfo(UserFolder()).canonicalFilePath();
    for (const QString &folder : folders) {
        const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.vdg"), QStringLiteral("*.py")}, QDir::Files,
                                                                   QDir::Name);
        const bool bundled = QFileInfo(folder).canonicalFilePath() != userFolder;
        for (const QFileInfo &file : files)
            addEntry(file.absoluteFilePath())->bundled = bundled;
    }
    ListTasks(*this, folders);
    if (list->firstChoosable() >= 0) {
        list->setCurrentRow(list->firstChoosable());
    } else {
        status->setText(NoExamplesText());
        updateButtons();
    }
    updateTitle();
}

ExamplesWindow::~ExamplesWindow()
{
    runTimer->stop();
    // The table lets go of the run before the run goes, ahead of the widgets.
    traceTable->setRun(nullptr, nullptr, {}, {});
}

void ExamplesWindow::buildControls()
{
    ExposeAsWindow(this);
    resize(1000, 700);  // fits a 1024 x 768 screen

    list = new ExampleList;
    list->setAccessibleName(QStringLiteral("Příklady"));
    list->setMaximumWidth(230);
    diagram = new ExampleDiagramView;
    diagram->setAccessibleName(QStringLiteral("Vývojový diagram"));
    code = new ExampleEditor;
    faultLine = new QLabel;
    faultLine->setAccessibleName(QStringLiteral("Chyba na řádku kurzoru"));
    faultLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    faultLine->setWordWrap(true);
    variables = new QTableWidget(0, 2);
    variables->setHorizontalHeaderLabels({QStringLiteral("Proměnná"), QStringLiteral("Hodnota")});
    variables->horizontalHeader()->setStretchLastSection(true);
    variables->verticalHeader()->hide();
    variables->setEditTriggers(QAbstractItemView::NoEditTriggers);
    variables->setAccessibleName(QStringLiteral("Proměnné"));
    output = new QPlainTextEdit;
    output->setReadOnly(true);
    output->setAccessibleName(QStringLiteral("Výstup"));
    output->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    status = new QLabel;
    status->setWordWrap(true);
    status->setAccessibleName(QStringLiteral("Stav"));
    status->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    inputLabel = new QLabel(QStringLiteral("&Vstup:"));
    input = new QLineEdit;
    input->setAccessibleName(QStringLiteral("Vstup"));
    inputLabel->setBuddy(input);

    stepButton = new QPushButton(QStringLiteral("&Krok"));
    runButton = new QPushButton(QStringLiteral("&Spustit"));
    restartButton = new QPushButton(QStringLiteral("&Znovu"));
    stepButton->setAccessibleDescription(QStringLiteral("Provede další krok (jednu značku diagramu)"));
    runButton->setAccessibleDescription(QStringLiteral("Provádí kroky sám zvolenou rychlostí"));
    restartButton->setAccessibleDescription(QStringLiteral("Začne příklad znovu od začátku"));
    speed = new QSlider(Qt::Horizontal);
    speed->setRange(slowestSpeed, fastestSpeed);
    speed->setValue(defaultSpeed);
    speed->setAccessibleName(QStringLiteral("Rychlost (kroků za sekundu)"));
    auto *speedLabel = new QLabel(QStringLiteral("&Rychlost:"));
    speedLabel->setBuddy(speed);
    runTimer = new QTimer(this);

    auto *chartColumn = new QVBoxLayout;
    chartColumn->addLayout(buildChartColumn(), 1);
    chartColumn->addLayout(buildHistoryRow());
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(stepButton);
    buttons->addWidget(stepOverButton);
    buttons->addWidget(runButton);
    buttons->addWidget(restartButton);
    buttons->addWidget(speedLabel);
    buttons->addWidget(speed);
    auto *inputRow = new QHBoxLayout;
    inputRow->addWidget(inputLabel);
    inputRow->addWidget(input);

    auto *codeLabel = new QLabel(QStringLiteral("Pseu&dokód:"));
    codeLabel->setBuddy(code);
    traceTable = new TraceTablePanel;
    sideTabs = new QTabWidget;
    // Tab reaches the tabs once, on their bar.
    sideTabs->setFocusPolicy(Qt::NoFocus);  // which its bar takes as well
    sideTabs->tabBar()->setFocusPolicy(Qt::TabFocus);
    // The bar's own buttons that scroll the tabs when they do not fit, named in Czech.
    for (QToolButton *scroll : sideTabs->tabBar()->findChildren<QToolButton *>()) {
        const bool left = scroll->arrowType() == Qt::LeftArrow;
        scroll->setAccessibleName(left ? QStringLiteral("Karty vlevo") : QStringLiteral("Karty vpravo"));
        scroll->setAccessibleDescription(left ? QStringLiteral("Ukáže předchozí kartu") : QStringLiteral("Ukáže další kartu"));
    }
    sideTabs->tabBar()->setAccessibleName(QStringLiteral("Proměnné a trasovací tabulka"));
    sideTabs->addTab(variables, QStringLiteral("Pro&měnné"));
    sideTabs->addTab(traceTable, QStringLiteral("Trasovací tabu&lka"));
    guess = new GuessMode;
    auto *outputLabel = new QLabel(QStringLiteral("Výstup pro&gramu:"));
    outputLabel->setBuddy(output);
    auto *side = new QVBoxLayout;
    side->addLayout(buttons);
    side->addWidget(status);
    side->addWidget(runInfo);
    side->addWidget(guess);
    side->addLayout(inputRow);
    side->addWidget(codeLabel);
    side->addWidget(code, 3);
    side->addWidget(faultLine);
    side->addWidget(sideTabs, 3);  // room for the trace table's rows
    side->addWidget(outputLabel);
    side->addWidget(output, 1);
    auto *sideWidget = new QWidget;
    sideWidget->setLayout(side);
    sideWidget->setMaximumWidth(420);

    auto *listLabel = new QLabel(QStringLiteral("Příklad&y:"));
    listLabel->setBuddy(list);
    // Alt+T (the print button's) stays free: the output's label takes G.
    handout = new HandoutActions(this, ExampleHandout(nullptr, {}));
    auto *handoutRow = new QHBoxLayout;
    handoutRow->addWidget(handout->printButton());
    handoutRow->addWidget(handout->saveButton());
    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(listLabel);
    listColumn->addWidget(list);
    listColumn->addLayout(handoutRow);

    auto *main = new QHBoxLayout(this);
    main->addLayout(listColumn);
    main->addLayout(chartColumn, 1);
    main->addWidget(sideWidget);

    announcer = new Announcer(this);
    announcer->setMinimumGap(announcementGap);
    // Alt+K while Krok is off says why (a disabled button takes no key).
    stepExplainer = new QShortcut(this);
    connect(stepExplainer, &QShortcut::activated, this, &ExamplesWindow::explainStep);

    setTabOrder(list, stepButton);
    setTabOrder(stepButton, runButton);
    setTabOrder(runButton, restartButton);
    setTabOrder(restartButton, speed);
    setTabOrder(speed, input);
    setTabOrder(input, code);
    setTabOrder(code, variables);
    setTabOrder(variables, output);
    setTabOrder(output, handout->printButton());
    setTabOrder(handout->printButton(), handout->saveButton());
    orderCallControls();

    connect(list, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *chosen, QListWidgetItem *previous) { ChooseFromList(*this, chosen, previous); });
    connect(stepButton, &QPushButton::clicked, this, &ExamplesWindow::step);
    connect(runButton, &QPushButton::clicked, this, &ExamplesWindow::toggleRun);
    connect(restartButton, &QPushButton::clicked, this, &ExamplesWindow::restart);
    connect(input, &QLineEdit::returnPressed, this, &ExamplesWindow::submitInput);
    connect(runTimer, &QTimer::timeout, this, &ExamplesWindow::step);
    connect(speed, &QSlider::valueChanged, this, [this](int value) { runTimer->setInterval(1000 / value); });
    runTimer->setInterval(1000 / defaultSpeed);

    connectEditor();
    connectHistory();
}

ExamplesWindow::Entry *ExamplesWindow::addEntry(const QString &path, bool readNow)
{
    auto entry = std::make_unique<Entry>();
    entry->path = path;
    if (!path.isEmpty() && readNow)
        entry->parsed = ReadExampleFile(path);
    const int level = entry->parsed.program.level;
    entries_.push_back(std::move(entry));
    list->addExample(int(entries_.size()) - 1, level);
    updateListItem(*entries_.back());
    return entries_.back().get();
}

void ExamplesWindow::updateListItem(const Entry &entry)
{
    for (size_t row = 0; row < entries_.size(); ++row) {
        if (entries_[row].get() != &entry)
            continue;
        QString title = entry.parsed.program.title;
        if (title.isEmpty())
            title = entry.path.isEmpty() ? QStringLiteral("Nový příklad") : QFileInfo(entry.path).fileName();
        if (!entry.parsed.ok())
            title += QStringLiteral(" (obsahuje chyby)");
        list->itemOf(int(row))->setText(title);
    }
}

void ExamplesWindow::selectExample(int row)
{
    Entry *chosen = row >= 0 && row < int(entries_.size()) ? entries_[size_t(row)].get() : nullptr;
    if (chosen == current_)
        return;
    if (current_ && !maySwitchAway()) {
        // Zrušit: the list shows the example still in the editor.
        const QSignalBlocker blocker(list);
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].get() == current_)
                list->setCurrentEntry(int(i));
        return;
    }
    stopRunning();
    dropRun();
    current_ = chosen;
    stops_.clear();  // a stop is a line of the example it was set in
    code->setStopLines({});
    output->clear();
    variables->setRowCount(0);
    QString text;
    QString fault;
    if (current_ && !current_->path.isEmpty() && !current_->madeAtFirstSave) {
        const LoadedExampleText loaded = LoadExampleText(current_->path);
        text = loaded.text;
        fault = loaded.fault;
        current_->readOnly = loaded.readOnly || !fault.isEmpty();
    } else if (current_ && current_->path.isEmpty()) {
        text = QStringLiteral("název: Nový příklad\n");  // the pupil writes below
    }
    showText(text);
    code->setReadOnly(!current_ || !fault.isEmpty());
    if (code->isReadOnly())  // a caret to read the lines by, though nothing can be typed
        code->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    if (!fault.isEmpty()) {
        dropRun();  // it reads the program replaced here
        current_->parsed = {};
        current_->parsed.faults.push_back({0, fault});
        showParsed();
        output->setPlainText(QStringLiteral("Soubor %1 nelze otevřít: %2").arg(QDir::toNativeSeparators(current_->path), fault));
    } else if (current_ && !current_->parsed.ok()) {
        code->moveToLine(current_->parsed.faults.front().line);
        // Stale once another example is chosen, as each arrow key does.
        announcer->announceProgress(faultsSaid());
    } else if (current_ && current_->path.isEmpty()) {
        code->moveCursor(QTextCursor::End);
    }
    watchCurrent();
    updateTitle();
}

void ExamplesWindow::restart()
{
    prepareRun(true);
}

// A new run from the start; said aloud when the pupil asked for it, not
// when typing prepared it.
void ExamplesWindow::prepareRun(bool announce)
{
    stopRunning();
    runStarted_ = false;
    if (!current_ || !current_->parsed.ok()) {
        updateButtons();
        return;
    }
    dropRun();
    run_ = std::make_unique<RunHistory>(current_->parsed.program, runInputs, true, seed_);
    startHistory();
    output->clear();
    shownOutput_ = 0;
    showVariables({});
    // Typing keeps the chart the pupil looks at; a new run shows the main one.
    charts->show(announce ? -1 : charts->chart(), current_->parsed.program.startNode);
    describeHighlight(current_->parsed.program.startNode);
    markLine(0);
    if (announce || !runEnded())
        status->setText(QStringLiteral("Příklad „%1“ je připraven ke spuštění.").arg(current_->parsed.program.title));
    if (announce)
        announcer->announceProgress(status->text());
    input->clear();
    updateButtons();
}

void ExamplesWindow::step()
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
    showStep(advance());
}

void ExamplesWindow::submitInput()
{
    if (run_ && replaysInput())
        return submitReplayedInput(input->text());
    if (!run_ || !run_->awaitingInput())
        return;
    const QString typed = input->text();
    input->clear();
    const int before = run_->position();
    const StepEvent event = run_->provideInput(typed);
    keepWords(event, before);
    showStep(event);
}

void ExamplesWindow::toggleRun()
{
    if (runTimer->isActive())
        return stopRunning();
    if (!run_ || run_->finished() || run_->failed())
        return;
    runTimer->start();
    updateButtons();
    passStop_ = true;
    step();
}

void ExamplesWindow::stopRunning()
{
    runTimer->stop();
    updateButtons();
}

void ExamplesWindow::showStep(const StepEvent &event)
{
    showState();
    const bool running = runTimer->isActive();
    const bool waits = event.kind == StepEvent::Kind::AwaitingInput || event.kind == StepEvent::Kind::InvalidInput;
    // A step is told in the words it was told in when first made.
    const int index = run_->position() - 1;
    QString detail = event.detail;
    QString said;
    if (waits) {
        said = SpokenStep(current_->parsed.program, run_->newestRun(), event, Telling::Step);
    } else if (index >= 0 && size_t(index) < told_.size()) {
        detail = told_[size_t(index)].detail;
        said = running ? told_[size_t(index)].running : told_[size_t(index)].step;
    }
    if (said.isEmpty() && !waits && index >= 0) {  // a step made inside Krok přes, gone over again
        said = stepSaid(run_->position());
        detail = stepWritten(run_->position());
    }
    if (!detail.isEmpty())
        status->setText(detail);
    if (!chartShown_.isEmpty())
        said += (said.isEmpty() ? QString() : QStringLiteral(" ")) + chartShown_;
    if (!guessVerdict_.isEmpty())
        said = guessVerdict_ + QLatin1Char(' ') + said;
    guessVerdict_.clear();
    if (event.kind == StepEvent::Kind::Finished && !guess->guessing.endText().isEmpty())
        said += QLatin1Char(' ') + guess->guessing.endText();
    if (waits) {
        // A run going on by itself waits for the value, then goes on.
        awaited_ = event.prompt;
        inputLabel->setText(QStringLiteral("&Vstup %1:").arg(event.prompt));
        input->setAccessibleDescription(QStringLiteral("Zadejte hodnotu proměnné %1").arg(event.prompt));
    }
    if (event.kind == StepEvent::Kind::Finished || event.kind == StepEvent::Kind::Fault)
        runTimer->stop();
    updateButtons();
    // While running only the newest step is worth hearing; what ends the
    // run or waits for the pupil is always told.
    if (running && event.kind != StepEvent::Kind::Finished && event.kind != StepEvent::Kind::Fault && !waits)
        announcer->announceProgress(said);
    else
        announcer->announce(said);
}

// The faults of the chosen example, the first one in full.
QString ExamplesWindow::faultsSaid() const
{
    const std::vector<ExampleFault> &faults = current_->parsed.faults;
    return QStringLiteral("Příklad „%1“ obsahuje %2, nelze jej spustit. Řádek %3: %4. Všechny jsou ve výstupu "
                          "programu, Alt+G.")
        .arg(current_->parsed.program.title, faultsText(faults.size()))
        .arg(faults.front().line)
        .arg(faults.front().message);
}

// Alt+K when Krok is off: why, or where to go on.
void ExamplesWindow::explainStep()
{
    if (!current_)
        return;
    if (!current_->parsed.ok())
        return announcer->announce(faultsSaid());
    if (run_ && run_->awaitingInput()) {
        input->setFocus();
        return announcer->announce(QStringLiteral("Čtení: zadejte hodnotu proměnné %1.").arg(awaited_));
    }
    if (run_ && (run_->finished() || run_->failed())) {
        announcer->announce(run_->failed() ? QStringLiteral("Příklad skončil chybou. Znovu jej spustíte klávesou Alt+Z.")
                                           : QStringLiteral("Příklad skončil. Znovu jej spustíte klávesou Alt+Z."));
    }
}

// The picture tells a screen reader which symbol is yellow.
void ExamplesWindow::describeHighlight(int node)
{
    if (current_ && node >= 0)
        diagram->setAccessibleDescription(QStringLiteral("Zvýrazněná značka: ") + SpokenNode(current_->parsed.program, node));
}

void ExamplesWindow::showVariables(const QStringList &changed)
{
    const std::vector<ExampleRun::Variable> empty;
    const std::vector<ExampleRun::Variable> &values = run_ ? run_->variables() : empty;
    // Inside a call, the calls under it as the last row: "fib(4) ← fib(5) ← hlavní program".
    const QString calls = run_ && run_->callStack().size() > 1 ? run_->callStack().join(QStringLiteral(" ← ")) : QString();
    variables->setRowCount(int(values.size()) + (calls.isEmpty() ? 0 : 1));
    if (!calls.isEmpty())
        showCallsRow(int(values.size()), calls);
    for (int row = 0; row < int(values.size()); ++row) {
        const ExampleRun::Variable &variable = values[size_t(row)];
        const bool isChanged = changed.contains(variable.name);
        for (int column = 0; column < 2; ++column) {
            QTableWidgetItem *item = variables->item(row, column);
            if (!item) {
                item = new QTableWidgetItem;
                variables->setItem(row, column, item);
            }
            item->setText(column == 0 ? variable.name : variable.value.toText());
            QFont font = item->font();
            font.setBold(isChanged);
            item->setFont(font);
            item->setBackground(isChanged ? QBrush(markColour) : QBrush());
            // A screen reader hears the value in words ("mínus 4 celé 5") and
            // which one has just changed.
            if (column == 1)
                item->setData(Qt::AccessibleTextRole, SpokenValue(variable.value));
            item->setData(Qt::AccessibleDescriptionRole, isChanged ? QStringLiteral("právě změněna") : QString());
        }
    }
}

// The running line, marked yellow and scrolled into view; the cursor
// stays where the pupil left it.
void ExamplesWindow::markLine(int line)
{
    code->setRunLine(line);
}

void ExamplesWindow::updateButtons()
{
    const bool runnable = run_ && !run_->finished() && !run_->failed();
    const bool waits = runnable && (run_->awaitingInput() || replaysInput());
    const bool canStep = runnable && !run_->awaitingInput() && !guess->pending();
    // Alt+S both starts and pauses; Alt+P is "Uložit jako PDF".
    runButton->setText(runTimer->isActive() ? QStringLiteral("Poza&stavit") : QStringLiteral("&Spustit"));
    struct Control {
        QWidget *widget;
        bool on;
    };
    const Control controls[] = {
        {stepButton, canStep}, {stepOverButton, canStep}, {runButton, runnable},  {restartButton, current_ && current_->parsed.ok() && run_},
        {input, waits},        {inputLabel, waits},
    };
    // Turned on first, so the focus can move onto them before any control
    // that holds it is turned off: otherwise Qt moves it along the tab order
    // (after a value to the pseudo-code, at the end onto Znovu).
    for (const Control &control : controls) {
        if (control.on)
            control.widget->setEnabled(true);
    }
    QWidget *focus = QApplication::focusWidget();
    const bool focusTurnedOff =
        std::any_of(std::begin(controls), std::end(controls),
                    [focus](const Control &control) { return control.widget == focus && !control.on; });
    if (waits && run_->awaitingInput()) {
        input->setFocus();
    } else if (focusTurnedOff) {
        QWidget *next = output;  // at the end: what the run wrote
        if (canStep)
            next = stepButton;
        else if (runnable)
            next = runButton;
        next->setFocus();
    }
    for (const Control &control : controls) {
        if (!control.on)
            control.widget->setEnabled(false);
    }
    // Only one of the two holds Alt+K at a time: Qt takes a key that two hold,
    // even one of them disabled, as ambiguous and only moves the focus.
    stepExplainer->setKey(canStep ? QKeySequence() : QKeySequence(Qt::ALT | Qt::Key_K));
    if (!waits) {
        inputLabel->setText(QStringLiteral("&Vstup:"));
        input->setAccessibleDescription(QString());
    }
    updateHistoryControls();
}

void ShowExamplesWindow(QWidget *lessonWindow)
{
    static QPointer<ExamplesWindow> window;
    const bool made = !window;
    if (made)
        window = new ExamplesWindow({}, lessonWindow);
    window->show();
    if (made)
        QTimer::singleShot(0, window, &ExamplesWindow::offerRecovery);
    window->raise();
    window->activateWindow();
}
