/*
 * Keeps a combo box of the main chart and one chart per subprogram, lays out the subprograms'
 * charts itself, and hands the chosen one to the diagram view with the running node highlighted.
 * setProgram rebuilds the list and keeps the shown index where it still exists. show() switches
 * charts from code and returns a sentence only when the chart changed. chosen() gives the view its
 * layout, and it is reached both from the combo's signal and by direct calls.
 */
#include "app/example_chart_chooser.h"

#include "app/example_diagram_view.h"
#include "algorithm/program_text.h"

#include <QSignalBlocker>

#include <algorithm>

ExampleChartChooser::ExampleChartChooser(ExampleDiagramView *view, QWidget *parent) : QComboBox(parent), view_(view)
{
    setAccessibleName(QStringLiteral("Diagram"));
    setAccessibleDescription(QStringLiteral("Hlavní program nebo podprogram, jehož diagram je zobrazen"));
    connect(this, &QComboBox::currentIndexChanged, this, &ExampleChartChooser::chosen);
}

void ExampleChartChooser::setProgram(const ExampleProgram *program, const ExampleLayout *mainLayout)
{
    // Stored first: chosen() returns early while main_ is null.
    main_ = mainLayout;
    // Laid out for the view's panel, each kept as still as before an edit.
    const std::vector<ExampleLayout> before = std::move(subprograms_);
    subprograms_.clear();
    names_.clear();
    QStringList names{QStringLiteral("hlavní program")};
    if (program) {
        for (size_t k = 0; k < program->subprograms.size(); ++k) {
            // Old layouts are matched by index, so subprogram k is laid out with whatever was at k
            // before as its guide.
            subprograms_.push_back(
                LayOutForPanel(*program, view_->panel(), int(k), k < before.size() ? &before[k] : nullptr));
            names.append(ChartTitle(*program, int(k)));
            names_.append(program->subprograms[k].name);
        }
    }
    // Clamped to the new list: showing index 3 when only two subprograms remain (count 3) gives 2,
    // and an empty box (index -1) gives 0.
    const int shown = std::max(0, std::min(currentIndex(), int(names.size()) - 1));
    {
        // Without the blocker, clear(), addItems() and setCurrentIndex() would each run chosen()
        // on a half-built list.
        const QSignalBlocker blocker(this);
        clear();
        addItems(names);
        setCurrentIndex(shown);
    }
    // With only the main chart there is nothing to choose.
    setEnabled(names.size() > 1);
    // The main chart is given to the view by the window, drawn again only
    // when it changed; a subprogram's was laid out anew.
    if (shown > 0 || view_->diagram() != main_)
        chosen(shown);
}

QString ExampleChartChooser::show(int chart, int node)
{
    node_ = node;
    // Chart -1 (the main program) is index 0, and subprogram k is index k+1.
    const int index = chart + 1;
    // The same chart, or one out of range (chart 5 with count 3 gives index 6), only highlights
    // node_ on the chart already shown and says nothing.
    if (index == currentIndex() || index < 0 || index >= count()) {
        chosen(currentIndex());
        return QString();
    }
    setCurrentIndex(index);  // draws it through chosen()
    return chart < 0 ? QStringLiteral("Zobrazen diagram hlavního programu.")
                     : QStringLiteral("Zobrazen diagram podprogramu %1.").arg(names_.value(chart));
}

void ExampleChartChooser::chosen(int index)
{
    // Index -1 comes from an emptied box, and a null main_ means no program yet.
    if (index < 0 || !main_)
        return;
    const ExampleLayout *layout = index == 0 ? main_ : &subprograms_[size_t(index - 1)];
    // setDiagram resets the view's highlight, outline and selection and redraws, so it is only
    // called for a different layout.
    if (view_->diagram() != layout)
        view_->setDiagram(layout);
    view_->setHighlight(node_);
}
