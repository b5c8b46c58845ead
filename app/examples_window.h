#pragma once

#include "examples/interpreter.h"
#include "examples/layout.h"
#include "examples/program.h"

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Announcer;
class Canvas;
class HandoutActions;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QShortcut;
class QSlider;
class QTableWidget;
class QTimer;

// The examples' flowchart: the diagram drawn at the examples' grid on its
// own canvas and shown scaled to fit, sharp at the screen's density.
class ExampleDiagramView : public QWidget {
    Q_OBJECT
public:
    explicit ExampleDiagramView(QWidget *parent = nullptr);
    ~ExampleDiagramView() override;

    void setDiagram(const ExampleLayout *layout);  // nullptr: nothing to show
    void setHighlight(int node);
    const Canvas *canvas() const { return canvas_.get(); }
    // Draws the diagram again now, as a step does.
    void redraw();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const ExampleLayout *layout_ = nullptr;
    int highlight_ = -1;
    std::unique_ptr<Canvas> canvas_;
};

// The window "Příklady – vývojové diagramy": the list of examples, the
// flowchart, the pseudo-code, the variables, the output, and the buttons
// that step and run the chosen example.
class ExamplesWindow : public QWidget {
    Q_OBJECT
public:
    // Lists the examples of `folders` (ExampleFolders() of
    // app/example_folders.h when empty).
    explicit ExamplesWindow(QStringList folders = {}, QWidget *parent = nullptr);
    ~ExamplesWindow() override;

    // Adds a file to the list, unless it is there, and chooses it.
    void openFile(const QString &path);
    void selectExample(int row);
    // Chance drawn from `seed` in every run (--seed=N); without it, anew.
    void setSeed(std::optional<std::uint32_t> seed) { seed_ = seed; }

    void step();
    void toggleRun();
    void restart();
    void submitInput();

    QListWidget *list = nullptr;
    ExampleDiagramView *diagram = nullptr;
    QPlainTextEdit *code = nullptr;
    QTableWidget *variables = nullptr;
    QPlainTextEdit *output = nullptr;
    QLabel *status = nullptr;
    QLabel *inputLabel = nullptr;
    QLineEdit *input = nullptr;
    QPushButton *stepButton = nullptr;
    QPushButton *runButton = nullptr;
    QPushButton *restartButton = nullptr;
    QSlider *speed = nullptr;
    QTimer *runTimer = nullptr;
    Announcer *announcer = nullptr;
    QShortcut *stepExplainer = nullptr;  // Alt+K while Krok is off
    HandoutActions *handout = nullptr;  // Ctrl+P and "Uložit jako PDF"

private:
    struct Entry {
        QString path;
        ParsedExample parsed;
        ExampleLayout layout;
    };
    void buildControls();
    void addEntry(const QString &path);
    void showStep(const StepEvent &event);
    void showVariables(const QStringList &changed);
    void describeHighlight(int node);
    void markLine(int line);
    void updateButtons();
    void explainStep();
    QString faultsSaid() const;
    void stopRunning();

    std::vector<std::unique_ptr<Entry>> entries_;
    Entry *current_ = nullptr;
    std::unique_ptr<ExampleRun> run_;
    std::optional<std::uint32_t> seed_;
    QString awaited_;  // the variable a "čti" waits for
};

// The one examples window of the lesson window, made on first use.
void ShowExamplesWindow(QWidget *lessonWindow);

