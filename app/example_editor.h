#pragma once

#include "algorithm/program.h"

#include <QPlainTextEdit>

#include <vector>

class PseudocodeHighlighter;

// The pseudo-code editor of the examples window: line numbers in a margin,
// faulty lines underlined with a wavy line and marked in the margin, the
// line that runs in yellow, keywords highlighted, and the indentation kept
// while typing (algorithm/editing.h decides it). The text never grows past
// the reader's limit; what would is refused with a message.
class ExampleEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ExampleEditor(QWidget *parent = nullptr);
    ~ExampleEditor() override;

    // A text replaced as a whole, coloured a turn of the event loop later:
    // the 5 000 lines of a long example take some 20 ms to colour, which
    // its chart need not wait for.
    void setPlainTextColouredAfter(const QString &text);
    // The reader's faults of the text as it stands.
    void setFaults(std::vector<ExampleFault> faults);
    const std::vector<ExampleFault> &faults() const { return faults_; }
    // "Řádek 3: …" for the fault of the cursor's line, or empty.
    QString faultAtCursor() const;
    // The line that runs, marked yellow; 0 for none.
    void setRunLine(int line);
    int runLine() const { return runLine_; }
    // The lines with a stop (F9), marked by a black disc in the margin.
    void setStopLines(std::vector<int> lines);
    const std::vector<int> &stopLines() const { return stopLines_; }
    // The cursor's line, from 1.
    int cursorLine() const;
    // Puts the cursor at the start of a line's text and shows it.
    void moveToLine(int line);
    // Tab and Shift+Tab: the selected lines (or the cursor's) one level
    // deeper (+1) or shallower (-1).
    void indentLines(int levels);

    int marginWidth() const;
    void paintMargin(QPaintEvent *event);

signals:
    void faultAtCursorChanged(const QString &fault);
    // A change refused because the text would pass the reader's limit.
    void refused(const QString &message);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateMarks();
    void updateMargin(const QRect &rect, int dy);
    void placeMargin();
    void newLine();
    void dedentClosingWord();
    bool fits(qsizetype insertedBytes) const;
    QStringList linesUpTo(int block) const;

    QWidget *margin_ = nullptr;
    PseudocodeHighlighter *highlighter_ = nullptr;
    std::vector<ExampleFault> faults_;
    int runLine_ = 0;
    std::vector<int> stopLines_;
    QString lastFault_;
};
