// The walk of the chart: the selection, where the keys and the mouse take
// it, and what each move says. The places' frames are drawn by the view.

#include "app/chart_keys.h"

#include "app/example_diagram_view.h"
#include "app/example_editor.h"
#include "algorithm/chart_narrator.h"
#include "algorithm/diagram_drawing.h"
#include "algorithm/editing.h"
#include "platform/announcer.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

QRect symbolBounds(const ExampleLayout &layout, int node)
{
    if (node < 0 || node >= int(layout.symbolOfNode.size()) || layout.symbolOfNode[size_t(node)] < 0)
        return {};
    return SymbolBoundsOf(layout.symbols[size_t(layout.symbolOfNode[size_t(node)])]);
}

size_t blockSize(const ChartWalk &walk, ChartGap gap)
{
    if (gap.owner < 0)
        return walk.top().size();
    const Statement &s = walk.program().statements[size_t(gap.owner)];
    return gap.elseBody ? s.elseBody.size() : s.body.size();
}

// The keys of the walk; Ctrl with Down and Up steps onto the flow lines.
struct WalkKey {
    int key;
    bool control;
    ChartKey move;
};
const WalkKey walkKeys[] = {
    {Qt::Key_Down, false, ChartKey::Down},     {Qt::Key_Up, false, ChartKey::Up},
    {Qt::Key_Right, false, ChartKey::Right},   {Qt::Key_Left, false, ChartKey::Left},
    {Qt::Key_Home, false, ChartKey::Home},     {Qt::Key_End, false, ChartKey::End},
    {Qt::Key_Down, true, ChartKey::LineDown},  {Qt::Key_Up, true, ChartKey::LineUp},
};

}  // namespace

QRect ChartPlaceBounds(const ExampleLayout &layout, const ChartWalk &walk, ChartPlace place)
{
    if (place.isSymbol())
        return symbolBounds(layout, place.node);
    if (!place.isLine() || place.line >= int(walk.lines().size()))
        return {};
    // A piece of the line in the room between two rows of symbols (rows
    // stand 7u apart, symbols are 4u high): its upper half below a symbol,
    // its lower half above one, across the whole symbol where a block's
    // ways join; or right of a decision, where its side branch leaves.
    const int u = ExampleGridScale;
    const int half = 3 * u / 2;
    const ChartLine &line = walk.lines()[size_t(place.line)];
    const QRect from = symbolBounds(layout, line.from);
    const QRect to = symbolBounds(layout, line.to);
    const auto above = [&](const QRect &b) { return QRect(b.center().x() - u, b.top() - half + 2, 2 * u, half - 4); };
    const auto below = [&](const QRect &b) { return QRect(b.center().x() - u, b.bottom() + 3, 2 * u, half - 4); };
    const size_t size = blockSize(walk, line.gap);
    QRect bounds;
    if (line.start == LineStart::AfterBlock && !to.isEmpty())
        bounds = QRect(to.left(), to.top() - half + 2, to.width() + 2 * u, half - 4);
    else if (line.start == LineStart::No && size == 0 && !from.isEmpty())
        bounds = QRect(from.right() + 4, from.center().y() - u, 3 * u - 8, 2 * u);
    else if (size_t(line.gap.index) < size && !to.isEmpty())
        bounds = above(to);
    else if (!from.isEmpty())
        bounds = below(from);
    return bounds;
}

ChartPlace ChartPlaceAt(const ExampleLayout &layout, const ChartWalk &walk, QPoint point)
{
    const int node = NodeAt(layout, point);
    if (node >= 0)
        return {node, -1};
    const int margin = ExampleGridScale / 2;
    for (int line = 0; line < int(walk.lines().size()); ++line) {
        if (ChartPlaceBounds(layout, walk, {-1, line}).adjusted(-margin, -margin, margin, margin).contains(point))
            return {-1, line};
    }
    return {};
}

ChartKeys::ChartKeys(ExampleDiagramView *view, ExampleEditor *editor, Announcer *announcer, QLabel *status,
                     QObject *parent)
    : QObject(parent), view_(view), editor_(editor), announcer_(announcer), status_(status)
{
    view_->installEventFilter(this);
    connect(view_, &ExampleDiagramView::canvasClicked, this, &ChartKeys::clicked);
}

ChartKeys::~ChartKeys() = default;

void ChartKeys::setProgram(const ExampleProgram *program)
{
    const int chartBefore = walk_ ? walk_->chart() : -1;
    if (program != program_ && program && program_)
        selection_ = {};  // another example
    if (program)
        program_ = program;
    walk_.reset();
    if (!program) {
        view_->setSelectionBounds({});
        return;
    }
    const int chart = shownChart();
    if (chart != chartBefore)
        selection_ = {};
    walk_ = std::make_unique<ChartWalk>(*program, chart);
    const bool fits = selection_.isSymbol() ? selection_.node < int(program->nodes.size())
                                            : selection_.line < int(walk_->lines().size());
    if (!fits)
        selection_ = {};
    if (selectAfterRead_ > 0) {
        // The symbol an edit made, or what stands where one was deleted.
        const int node = SymbolOfLine(*program, selectAfterRead_);
        selectAfterRead_ = 0;
        select(node >= 0 ? ChartPlace{node, -1} : walk_->start());
        const QString said = said_ + QLatin1Char(' ') + ChartPlaceText(*walk_, selection_, ChartWords::Spoken);
        said_.clear();
        status_->setText(said);
        announcer_->announce(said);
        return;
    }
    select(selection_);
}

bool ChartKeys::shown() const
{
    return walk_ && view_->diagram() && view_->diagram()->chart == walk_->chart();
}

int ChartKeys::shownChart() const
{
    const ExampleLayout *layout = view_->diagram();
    const bool exists = program_ && layout && layout->chart < int(program_->subprograms.size());
    return exists ? layout->chart : -1;
}

void ChartKeys::followChart()
{
    if (!walk_ || walk_->chart() == shownChart())
        return;
    walk_ = std::make_unique<ChartWalk>(*program_, shownChart());
    selection_ = {};
    view_->setSelectionBounds({});
}

QRect ChartKeys::drawnBounds(ChartPlace place) const
{
    if (!shown())
        return {};
    // Of a chart too large to draw whole, the places of its drawn part.
    const ExampleLayout &drawn = *view_->drawnDiagram();
    const QRect bounds = ChartPlaceBounds(drawn, *walk_, place);
    if (view_->hiddenSymbols() > 0 && !QRect(QPoint(), DiagramSizeOf(drawn)).contains(bounds))
        return {};
    return bounds;
}

void ChartKeys::select(ChartPlace place)
{
    selection_ = place;
    view_->setSelectionBounds(!view_->dimmed() ? drawnBounds(place) : QRect());
    if (shown() && (place.isSymbol() || place.isLine()))
        view_->setAccessibleDescription(selectionText());
}

QString ChartKeys::selectionText() const
{
    if (!walk_ || !(selection_.isSymbol() || selection_.isLine()))
        return QString();
    return ChartPlaceText(*walk_, selection_, ChartWords::Written);
}

void ChartKeys::moveTo(ChartPlace place)
{
    const ChartPlace from = selection_;
    select(place);
    // Said from the place left (a connector passed on the way); a key that
    // leads nowhere says the place again.
    const bool moved = from.isSymbol() || from.isLine();
    const auto words = [&](ChartWords kind) {
        return moved ? ChartMoveText(*walk_, *view_->diagram(), from, place, kind) : ChartPlaceText(*walk_, place, kind);
    };
    view_->setAccessibleDescription(words(ChartWords::Written));
    announcer_->announceProgress(words(ChartWords::Spoken));
}

void ChartKeys::move(ChartKey key)
{
    if (!shown() || view_->dimmed())
        return refuse(walk_ && !view_->dimmed() ? QStringLiteral("Diagram není ukázán.")
                                                : QStringLiteral("Text obsahuje chyby, diagram nelze procházet."));
    const bool placed = selection_.isSymbol() || selection_.isLine();
    const bool jump = key == ChartKey::Home || key == ChartKey::End;
    const ChartPlace to = walk_->move(placed ? selection_ : walk_->start(), placed || jump ? key : ChartKey::Home);
    if (view_->hiddenSymbols() > 0 && drawnBounds(to).isEmpty())
        return refuse(QStringLiteral("Tato část diagramu není ukázána: diagram je příliš velký."));
    if (jump)
        selection_ = {};  // passes no connector: said as the place alone
    moveTo(to);
}

// Enter: the editor's cursor to the symbol's line; where it already
// stands on that line (on the place an insertion left to fill), it stays.
void ChartKeys::goToLine()
{
    if (!shown() || !(selection_.isSymbol() || selection_.isLine()))
        return;
    int node = selection_.node;
    if (selection_.isLine()) {
        const ChartLine &line = walk_->lines()[size_t(selection_.line)];
        node = program_->nodes[size_t(line.to)].statement >= 0 ? line.to : line.from;
    }
    const int line = ExampleEditing::LineOfNode(*program_, node);
    if (line > 0 && editor_->cursorLine() != line)
        editor_->moveToLine(line);
    editor_->setFocus();
}

bool ChartKeys::keyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    followChart();
    const bool control = modifiers & Qt::ControlModifier;
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    for (const WalkKey &row : walkKeys) {
        if (row.key == key && row.control == control) {
            move(row.move);
            return true;
        }
    }
    if (control)
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        goToLine();
        return true;
    case Qt::Key_Insert:
        insertTemplate();
        return true;
    case Qt::Key_Delete:
        deleteSelected();
        return true;
    case Qt::Key_F2:
        renameSelected();
        return true;
    default:
        return false;
    }
}

void ChartKeys::clicked(QPoint canvasPoint, Qt::MouseButton button)
{
    followChart();
    if (!shown())
        return;
    const ChartPlace place = ChartPlaceAt(*view_->drawnDiagram(), *walk_, canvasPoint);
    if (place.isSymbol() || place.isLine())
        moveTo(place);
    if (button == Qt::RightButton && place.isLine())
        insertTemplate();
}

bool ChartKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == rename_) {
        // Enter and Escape end the line editor here: Enter would otherwise
        // go on to the chart, where it takes the focus to the editor.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
                finishRename(key != Qt::Key_Escape);
                return true;
            }
        }
        if (event->type() == QEvent::FocusOut) {
            finishRename(false);
            return false;
        }
        return false;
    }
    if (watched != view_)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::ShortcutOverride) {
            // The chart's keys go to the chart, not to a shortcut of the window.
            const bool ours = key->key() == Qt::Key_Insert || key->key() == Qt::Key_Delete
                              || key->key() == Qt::Key_F2 || key->key() == Qt::Key_Home || key->key() == Qt::Key_End;
            if (ours && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                event->accept();
            return false;
        }
        return keyPressed(key->key(), key->modifiers());
    }
    case QEvent::ContextMenu:
        // A right click was taken as a click; the menu key offers the templates.
        if (static_cast<QContextMenuEvent *>(event)->reason() != QContextMenuEvent::Mouse)
            insertTemplate();
        return true;
    case QEvent::FocusIn:
        followChart();
        if (shown() && !view_->dimmed() && !(selection_.isSymbol() || selection_.isLine()))
            moveTo(walk_->start());
        return false;
    default:
        return false;
    }
}

void ChartKeys::refuse(const QString &message)
{
    status_->setText(message);
    announcer_->announce(message);
}
