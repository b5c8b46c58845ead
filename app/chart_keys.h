#pragma once

#include "algorithm/chart_edit.h"
#include "algorithm/chart_walk.h"
#include "algorithm/layout.h"

#include <QObject>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class Announcer;
class ExampleDiagramView;
class ExampleEditor;
class QLabel;
class QLineEdit;

// Where a place of the walk stands on the chart, in canvas pixels: a
// symbol's outline, or a short piece of a flow line (entering a symbol from
// above, leaving one below, or a decision's empty side branch). No widgets.
QRect ChartPlaceBounds(const ExampleLayout &layout, const ChartWalk &walk, ChartPlace place);
// The place at a point of the canvas: a symbol first, then a flow line.
ChartPlace ChartPlaceAt(const ExampleLayout &layout, const ChartWalk &walk, QPoint point);

// The examples window's flowchart walked and written on by keys and by the
// mouse. The selection moves along the flow (algorithm/chart_walk.h), each
// move said (algorithm/chart_narrator.h); Insert, Delete and F2 edit the
// text through the editor's undo stack (algorithm/chart_edit.h), one step
// each. Backspace and F9 on the chart are left to the run's controls.
// chart_keys.cpp walks, chart_editing_actions.cpp writes.
class ChartKeys : public QObject {
    Q_OBJECT
public:
    ChartKeys(ExampleDiagramView *view, ExampleEditor *editor, Announcer *announcer, QLabel *status,
              QObject *parent = nullptr);
    ~ChartKeys() override;

    // The program after each reading while it is faultless (nullptr while
    // the text has faults). The walk is of the chart the view shows, the
    // main program's or a subprogram's, and follows it when another is shown.
    void setProgram(const ExampleProgram *program);
    // Reads the editor's text at once (the window's readTextNow).
    std::function<void()> readNow;
    // Asks about a block's body; replaced in tests. Returns the choice.
    enum class BodyChoice { WithBody, KeepBody, Cancel };
    std::function<BodyChoice(const QString &question)> askBody;
    // Chooses a template from the menu at a point of the screen; replaced
    // in tests. -1: none.
    std::function<int(QPoint globalPoint)> chooseTemplate;

    ChartPlace selection() const { return selection_; }
    const ChartWalk *walk() const { return walk_.get(); }
    void select(ChartPlace place);
    // What the selection says, in written words.
    QString selectionText() const;

    // The edits, on the selection; each says why when it is refused.
    void insertTemplate();
    void insertTemplate(ChartTemplate kind);
    void deleteSelected();
    void renameSelected();
    // The small line editor of F2 while it is open.
    QLineEdit *renameEditor() const { return rename_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void clicked(QPoint canvasPoint, Qt::MouseButton button);
    void move(ChartKey key);
    void moveTo(ChartPlace place);
    void goToLine();
    bool shown() const;
    int shownChart() const;  // the view's: -1 the main program
    void followChart();      // the walk made for the chart shown, if another
    // Where a place stands on the drawn chart; empty when it is not drawn.
    QRect drawnBounds(ChartPlace place) const;
    // Why the chart cannot be written on now; empty when it can.
    QString refusal() const;
    void refuse(const QString &message);
    void apply(const ChartEdit &edit, const QString &said);
    void finishRename(bool keep);
    std::optional<ChartEdit> renamed(const QString &text, QString &why) const;
    QPoint menuPoint() const;

    ExampleDiagramView *view_;
    ExampleEditor *editor_;
    Announcer *announcer_;
    QLabel *status_;
    const ExampleProgram *program_ = nullptr;
    std::unique_ptr<ChartWalk> walk_;
    ChartPlace selection_;
    int selectAfterRead_ = 0;  // the line whose symbol an edit made, 0 none
    QString said_;             // said after the edit's reading, with the new selection
    QLineEdit *rename_ = nullptr;
    int renameNode_ = -1;
};
