#pragma once

#include "algorithm/layout.h"
#include "algorithm/program.h"

#include <QComboBox>

#include <vector>

class ExampleDiagramView;

// The chooser of the flowchart shown: "hlavní program" and one chart a
// subprogram ("faktoriál(n)"). It follows the call that runs, and the pupil
// may choose another chart by hand; the running symbol stays yellow on the
// chart it belongs to.
class ExampleChartChooser : public QComboBox {
    Q_OBJECT
public:
    explicit ExampleChartChooser(ExampleDiagramView *view, QWidget *parent = nullptr);

    // The charts of `program`, the main one laid out by the window as
    // `mainLayout`; the subprograms' are laid out here. nullptr: none.
    void setProgram(const ExampleProgram *program, const ExampleLayout *mainLayout);
    // Shows `chart` (-1 the main program, else a subprogram's index) with
    // `node` yellow on it. When that is another chart than was shown, says
    // which for a screen reader: "Zobrazen diagram podprogramu faktoriál.";
    // else nothing.
    QString show(int chart, int node);
    // The chart shown: -1 the main program.
    int chart() const { return currentIndex() - 1; }

private:
    void chosen(int index);

    ExampleDiagramView *view_;
    const ExampleLayout *main_ = nullptr;
    std::vector<ExampleLayout> subprograms_;
    QStringList names_;  // of the subprograms
    int node_ = -1;  // the symbol that runs
};
