#pragma once

#include "app/example_diagram_view.h"
#include "app/example_list.h"
#include "algorithm/interpreter.h"
#include "algorithm/layout.h"
#include "algorithm/run_history.h"
#include "algorithm/program.h"

#include <QFutureWatcher>
#include <QMessageBox>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Announcer;
class ChartKeys;
class ExampleChartChooser;
class ExampleEditor;
class GuessMode;
class QCheckBox;
class QTabWidget;
class TraceTablePanel;
class HandoutActions;
class QAction;
class QFileSystemWatcher;
class QLockFile;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QShortcut;
class QSlider;
class QTableWidget;
class QTimer;

// The window "Příklady – vývojové diagramy": the list of examples, the
// flowchart, the pseudo-code editor, the variables, the output, and the
// buttons that step and run the chosen example. The text in the editor is
// the example: the flowchart and the faults are read from it as it is
// typed, and nothing typed is lost (examples_window_files.cpp: saving,
// opening, the recovery files).
class ExamplesWindow : public QWidget {
    Q_OBJECT
public:
    // Lists the examples of `folders` (ExampleFolders() of
    // app/example_folders.h when empty).
    explicit ExamplesWindow(QStringList folders = {}, QWidget *parent = nullptr);
    ~ExamplesWindow() override;

    // Adds a file to the list, unless it is there, and chooses it; a file
    // that cannot be read is said and nothing changes.
    bool openFile(const QString &path);
    // Opens a file in the editor with the focus there; a file that does
    // not exist yet is a new example, made at its first save.
    void editFile(const QString &path);
    // Chooses the examples read in turn (the folders' files, then those
    // opened or made), by their number from 0: the list's rows may differ.
    void selectExample(int row);
    // Chance drawn from `seed` in every run (--seed=N); without it, anew.
    void setSeed(std::optional<std::uint32_t> seed) { seed_ = seed; }

    // The file actions (Soubor) and the questions they ask.
    void newExample();
    void openWithDialog();
    bool save();
    bool saveAs();
    // Převést do Pythonu: the example written out by the Python writer to
    // a .py file the pupil chooses.
    bool exportPython();
    // Asks about the unsaved changes of the current example; false when
    // the pupil chose Zrušit (or the save failed).
    bool maySwitchAway();
    // Offers the recovery files that no running program writes.
    void offerRecovery();
    // The text was read again after a change (coalesced); tests wait for it.
    void readTextNow();
    bool isReading() const;
    // The user's folder of examples, where new ones are saved.
    static QString UserFolder();

    // Asks the pupil; replaced in tests. Returns the button chosen.
    using Question = std::function<QMessageBox::StandardButton(QMessageBox::Icon, const QString &text,
                                                               QMessageBox::StandardButtons buttons)>;
    Question ask;
    // Asks for a file to open (saving false) or to save as; replaced in tests.
    using FileChooser = std::function<QString(bool saving, const QString &suggested)>;
    FileChooser chooseFile;
    // A save that succeeds is said in the status line only, not announced
    // (the task mode's check: its result is what is heard).
    bool quietSaves = false;
    // The values "čti" takes in the window's runs instead of the example's
    // "vstupy:" (the task mode's "Krokovat test"); the example's own when unset.
    std::optional<std::vector<Value>> runInputs;

    void step();
    // Krok přes: a call made in this step runs to its return at once.
    void stepOver();
    void toggleRun();
    void restart();
    void submitInput();
    // Krok zpět (Alt+Left; Backspace on the chart): the state before the
    // last step, exactly; the slider goes to any step of the run so far.
    void stepBack();
    void goToStep(int position);
    // F9: a stop on the cursor's line, or none; Spustit runs until one.
    void toggleStop();
    const RunHistory *history() const { return run_.get(); }

    ExampleList *list = nullptr;
    ExampleDiagramView *diagram = nullptr;
    QLabel *taskLine = nullptr;              // the example's "zadání:"
    ExampleChartChooser *charts = nullptr;  // the main program's chart or a subprogram's
    ExampleEditor *code = nullptr;
    QLabel *faultLine = nullptr;  // the fault under the editor's cursor
    QTableWidget *variables = nullptr;
    QPlainTextEdit *output = nullptr;
    QLabel *status = nullptr;
    QLabel *inputLabel = nullptr;
    QLineEdit *input = nullptr;
    QPushButton *stepButton = nullptr;
    QPushButton *stepOverButton = nullptr;
    QPushButton *runButton = nullptr;
    QPushButton *restartButton = nullptr;
    QSlider *speed = nullptr;
    QPushButton *backButton = nullptr;
    QSlider *stepSlider = nullptr;     // the steps of the run so far
    QLabel *stepSliderLabel = nullptr; // "Krok 17 z 42"
    QLabel *runInfo = nullptr;         // "Kroků celkem: 42", the guesses' score
    QCheckBox *countsToggle = nullptr; // the numbers beside the symbols
    QTabWidget *sideTabs = nullptr;    // the variables and the trace table
    TraceTablePanel *traceTable = nullptr;
    GuessMode *guess = nullptr;
    QTimer *runTimer = nullptr;
    Announcer *announcer = nullptr;
    ChartKeys *chartKeys = nullptr;             // the chart walked and written on by keys
    QPushButton *insertSymbolButton = nullptr;  // "Vložit značku" on the chart's flow line
    QShortcut *stepExplainer = nullptr;  // Alt+K while Krok is off
    HandoutActions *handout = nullptr;  // Ctrl+P and "Uložit jako PDF"
    QAction *newAction = nullptr;
    QAction *openAction = nullptr;
    QAction *saveAction = nullptr;
    QAction *saveAsAction = nullptr;
    QAction *pythonAction = nullptr;
    QAction *undoAction = nullptr;
    QAction *redoAction = nullptr;
    QTimer *readTimer = nullptr;      // reads the text after a change
    QTimer *recoveryTimer = nullptr;  // writes the recovery file after a pause
    QFileSystemWatcher *watcher = nullptr;
    // The file of the example in the editor; empty for a new one never saved.
    QString currentPath() const { return current_ ? current_->path : QString(); }
    // The recovery file of the current example, empty while none is written.
    QString recoveryPath() const { return recoveryPath_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct Entry {
        QString path;            // empty for a new example never saved
        ParsedExample parsed;    // of the text as it stands
        ExampleLayout layout;    // of its last faultless text
        bool hasLayout = false;
        bool bundled = false;    // installed: saved as a copy in the user's folder
        bool readOnly = false;
        bool madeAtFirstSave = false;  // --edit on a file that does not exist yet
    };
    void buildControls();
    // The task, the chart chooser and the chart (examples_window_calls.cpp).
    QLayout *buildChartColumn();
    void orderCallControls();
    // The chart of the step's symbol, with the symbol yellow; what a screen
    // reader is told of it when it is another chart than was shown.
    QString showChartNow();
    void showProgramCharts();
    void showCallsRow(int row, const QString &calls);
    // `name`'s item `item` (from 1) was just set; an empty name: none.
    void markChangedItem(const QString &name, int item);
    void buildMenus();
    void connectEditor();
    // Read now for the list's title, unless it is about to be chosen.
    Entry *addEntry(const QString &path, bool readNow = true);
    void showText(const QString &text);
    void textChanged();
    // What the reader and the layout make of a text, off the GUI thread
    // for a long one; `generation` tells a result of an older text.
    struct ReadResult {
        ParsedExample parsed;
        ExampleLayout layout;
        std::shared_ptr<const ExampleProgram> handoutCopy;  // of a faultless program, for the handout
        int generation = 0;
    };
    // Read as Python when `python` (a .py file), else as pseudo-code.
    static ReadResult ReadAndLayOut(const QByteArray &bytes, const QString &fallbackTitle, bool python, int generation,
                                    const ChartPanel &panel, const ExampleLayout &previous);
    // The charts laid out again for the chart panel's new size or zoom.
    void panelChanged();
    void readText(bool inWorker);
    void readFinished();
    void showRead(ReadResult &&result);
    // `handoutCopy`: the program's copy for the handout, made while it was read.
    void showParsed(std::shared_ptr<const ExampleProgram> handoutCopy = nullptr);
    void cursorLineChanged();
    void updateTitle();
    void updateListItem(const Entry &entry);
    void prepareRun(bool announce);
    bool saveTo(const QString &path);
    void writeRecovery();
    void dropRecovery();
    void watchCurrent();
    void fileChangedOnDisk(const QString &path);
    void say(const QString &message);
    QString fallbackTitle() const;
    bool runEnded() const;
    void showStep(const StepEvent &event);
    void showVariables(const QStringList &changed);
    void describeHighlight(int node);
    void markLine(int line);
    void updateButtons();
    void explainStep();
    QString faultsSaid() const;
    void stopRunning();
    // The history's parts of the window (examples_window_history.cpp).
    QLayout *buildHistoryRow();
    void connectHistory();
    void startHistory();
    void dropRun();
    // `told` false: a step inside Krok přes, never told alone, keeps no words.
    StepEvent advance(bool told = true);
    void keepWords(const StepEvent &event, int before, bool told = true);
    // What a step gone over again says when it kept no words.
    QString stepSaid(int position) const;
    QString stepWritten(int position) const;
    void showState();
    void showOutput();
    void updateHistoryControls();
    bool replaysInput() const;
    void submitReplayedInput(const QString &typed);
    // Guesses, stops and counts (examples_window_guess.cpp).
    bool askGuess();
    void answerGuess(const QString &answer);
    bool atStop() const;
    void updateMarks();
    void updateRunInfo();

    std::vector<std::unique_ptr<Entry>> entries_;
    Entry *current_ = nullptr;
    std::unique_ptr<RunHistory> run_;
    // The words each step was told in when first made, so going forward
    // again over it tells it the same.
    struct Told {
        QString detail, step, running;
        QStringList changed;  // the variables marked
        QString itemOf;       // an array whose item `item` (from 1) was set
        int item = 0;
    };
    std::vector<Told> told_;
    int shownOutput_ = 0;       // output lines shown
    int shownSteps_ = 0;        // the furthest step shown (a guess looks one further)
    bool settingSlider_ = false;
    bool resumeAfterGuess_ = false;
    mutable bool passStop_ = false;  // Spustit started at a stop: it goes past it
    QString guessVerdict_;      // said with the step the guess was about
    QString chartShown_;        // the chart the last state shown brought into view, said with its step
    std::vector<int> stops_;    // the lines with a stop
    bool runStarted_ = false;   // a step was made since the run was prepared
    bool loading_ = false;      // the editor's text is being replaced, not typed
    int lastCursorLine_ = 0;
    int readRevision_ = 0;      // the document's revision last seen changed
    QString announcedFault_;
    QTimer *faultTimer_ = nullptr;  // says the cursor's fault after a pause
    QTimer *lineTimer_ = nullptr;   // names the cursor line's symbol
    QFutureWatcher<ReadResult> *reading_ = nullptr;
    int readGeneration_ = 0;
    bool readAgain_ = false;
    QString recoveryPath_;
    std::unique_ptr<QLockFile> recoveryLock_;
    std::optional<std::uint32_t> seed_;
    QString awaited_;  // the variable a "čti" waits for
};

// The one examples window of the lesson window, made on first use.
void ShowExamplesWindow(QWidget *lessonWindow);

