#include "app/example_diagram_view.h"

#include "diagram/grid.h"
#include "algorithm/diagram_drawing.h"
#include "platform/canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {

// The display bitmap's scale: the screen's density times the scale the
// chart is shown at, so that a zoomed chart stays sharp.
int displayScaleFor(const QWidget &widget, double shownScale = 1.0)
{
    return std::max(1, int(std::ceil(widget.devicePixelRatioF() * std::max(1.0, shownScale) - 1e-6)));
}

const QColor outlineColour(0x1a, 0x4b, 0xb5);  // blue: yellow is the running symbol's
const QColor selectionColour(0x00, 0x3c, 0xdc);  // solid and thicker than the cursor line's dashes

}  // namespace

ExampleDiagramView::ExampleDiagramView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(240, 240);
    // Walked by keys like any control (app/chart_keys.h).
    setFocusPolicy(Qt::StrongFocus);
}

ExampleDiagramView::~ExampleDiagramView() = default;

void ExampleDiagramView::setDiagram(const ExampleLayout *layout)
{
    source_ = layout;
    layout_ = layout;
    highlight_ = -1;
    outline_ = -1;
    selection_ = {};
    hiddenColumns_ = 0;
    if (layout_ && layout_->columns > MaxShownColumns) {
        // A chart this wide is a line of dots when fitted into the pane:
        // its first columns are drawn, the rest said to be left out.
        const int lastColumn = GridColumnOf(MaxShownColumns - 1);
        shortened_ = *layout_;
        shortened_.symbols.clear();
        shortened_.symbolOfNode.assign(layout_->symbolOfNode.size(), -1);
        for (const PlacedSymbol &symbol : layout_->symbols) {
            if (symbol.col > lastColumn)
                continue;
            if (symbol.node >= 0)
                shortened_.symbolOfNode[size_t(symbol.node)] = int(shortened_.symbols.size());
            shortened_.symbols.push_back(symbol);
        }
        shortened_.columns = MaxShownColumns;
        hiddenColumns_ = layout_->columns - MaxShownColumns;
        layout_ = &shortened_;
    }
    const QSize size = layout_ ? DiagramSizeOf(*layout_) : QSize();
    const int scale = displayScaleFor(*this, ChartScaleIn(size, panel()));
    if (!layout_)
        canvas_.reset();
    else if (!canvas_ || canvas_->size() != size || canvas_->displayImage().size() != size * scale)
        newCanvas(size, scale);
    redraw();
}

const Canvas *ExampleDiagramView::canvas() const
{
    draw();
    return canvas_.get();
}

void ExampleDiagramView::setHighlight(int node)
{
    if (node == highlight_)
        return;
    highlight_ = node;
    redraw();
}

void ExampleDiagramView::setOutline(int node)
{
    if (node == outline_)
        return;
    outline_ = node;
    update();
}

void ExampleDiagramView::setSelectionBounds(const QRect &bounds)
{
    if (bounds == selection_)
        return;
    selection_ = bounds;
    update();
}

QPoint ExampleDiagramView::viewPointOf(QPoint canvasPoint) const
{
    const QRect target = pictureRect();
    if (!canvas_ || target.isEmpty())
        return {};
    const double scale = double(target.width()) / canvas_->size().width();
    return target.topLeft() + (QPointF(canvasPoint) * scale).toPoint();
}

void ExampleDiagramView::setMarks(DiagramMarks marks)
{
    if (marks == marks_)
        return;
    marks_ = std::move(marks);
    redraw();
}

void ExampleDiagramView::setDimmed(bool dimmed)
{
    if (dimmed == dimmed_)
        return;
    dimmed_ = dimmed;
    update();
}

void ExampleDiagramView::redraw()
{
    stale_ = true;
    update();
}

void ExampleDiagramView::redrawWhole()
{
    canvasIsNew_ = true;
    redraw();
}

void ExampleDiagramView::draw() const
{
    if (!stale_ || !canvas_ || !layout_)
        return;
    stale_ = false;
    Canvas *previous = DiagramCanvas;
    DiagramCanvas = canvas_.get();
    // After an edit or a step most symbols stand as they stood: only the
    // rest is drawn again.
    painter_.draw(*layout_, highlight_, marks_, !canvasIsNew_);
    canvasIsNew_ = false;
    DiagramCanvas = previous;
}

void ExampleDiagramView::newCanvas(QSize size, int scale)
{
    canvas_ = std::make_unique<Canvas>(size, scale);
    canvasIsNew_ = true;
}

QRect ExampleDiagramView::pictureRect() const
{
    if (!canvas_)
        return {};
    const double scale = ChartScaleIn(canvas_->size(), panel());
    const QSize picture(int(std::lround(canvas_->size().width() * scale)),
                        int(std::lround(canvas_->size().height() * scale)));
    return QRect(QPoint((width() - picture.width()) / 2, (height() - picture.height()) / 2), picture);
}

void ExampleDiagramView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!canvas_)
        return;
    const int density = displayScaleFor(*this, ChartScaleIn(canvas_->size(), panel()));
    if (density != canvas_->displayScale()) {
        // Drawn anew at the new density rather than from the canvas's
        // calls, which the partial drawings make many.
        newCanvas(canvas_->size(), density);
        stale_ = true;
    }
    draw();
    // At the zoom or smaller to fit, centred; the display bitmap has the
    // screen's density times that scale, so scaling it down keeps lines and
    // letters sharp.
    const QRect target = pictureRect();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (dimmed_)
        painter.setOpacity(0.35);
    painter.drawImage(target, canvas_->displayImage());
    painter.setOpacity(1);
    if (hiddenColumns_ > 0) {
        painter.setPen(Qt::black);
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignBottom | Qt::AlignLeft | Qt::TextWordWrap,
                         QStringLiteral("Diagram je příliš široký: ukázáno prvních %1 sloupců, dalších %2 vynecháno.")
                             .arg(MaxShownColumns)
                             .arg(hiddenColumns_));
    }
    if (dimmed_ || !layout_)
        return;
    const double scale = double(target.width()) / canvas_->size().width();
    const auto shown = [&](const QRectF &bounds) {
        return QRectF(target.left() + bounds.left() * scale, target.top() + bounds.top() * scale,
                      bounds.width() * scale, bounds.height() * scale);
    };
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    if (outline_ >= 0 && outline_ < int(layout_->symbolOfNode.size())) {
        const int symbol = layout_->symbolOfNode[size_t(outline_)];
        if (symbol >= 0) {
            // The outline a few pixels outside the symbol, in the widget's pixels.
            painter.setPen(QPen(outlineColour, 3, Qt::DashLine));
            painter.drawRoundedRect(shown(QRectF(SymbolBoundsOf(layout_->symbols[size_t(symbol)]))).adjusted(-5, -5, 5, 5),
                                    4, 4);
        }
    }
    if (!selection_.isEmpty()) {
        // Outside the cursor line's dashes, so both show on one symbol.
        painter.setPen(QPen(selectionColour, 4, Qt::SolidLine));
        painter.drawRoundedRect(shown(QRectF(selection_)).adjusted(-10, -10, 10, 10), 6, 6);
    }
}

void ExampleDiagramView::setZoom(double zoom)
{
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    update();
    panelChangedSoon();
}

void ExampleDiagramView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    panelChangedSoon();
}

void ExampleDiagramView::panelChangedSoon()
{
    if (panelPending_)
        return;
    panelPending_ = true;
    QTimer::singleShot(0, this, [this] {
        panelPending_ = false;
        emit panelChanged();
    });
}

void ExampleDiagramView::mousePressEvent(QMouseEvent *event)
{
    const QRect target = pictureRect();
    if (!layout_ || dimmed_ || target.isEmpty())
        return QWidget::mousePressEvent(event);
    const double scale = double(canvas_->size().width()) / target.width();
    const QPoint at = ((event->position() - QPointF(target.topLeft())) * scale).toPoint();
    emit canvasClicked(at, event->button());
    const int node = NodeAt(*layout_, at);
    if (node >= 0 && event->button() == Qt::LeftButton)
        emit symbolClicked(node);
}
