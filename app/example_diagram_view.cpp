#include "app/example_diagram_view.h"

#include "diagram/grid.h"
#include "examples/diagram_drawing.h"
#include "platform/canvas.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

int displayScaleFor(const QWidget &widget)
{
    return std::max(1, int(std::ceil(widget.devicePixelRatioF() - 1e-6)));
}

const QColor outlineColour(0x1a, 0x4b, 0xb5);  // blue: yellow is the running symbol's

}  // namespace

ExampleDiagramView::ExampleDiagramView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(240, 240);
}

ExampleDiagramView::~ExampleDiagramView() = default;

void ExampleDiagramView::setDiagram(const ExampleLayout *layout)
{
    layout_ = layout;
    highlight_ = -1;
    outline_ = -1;
    canvas_.reset();
    if (layout_)
        canvas_ = std::make_unique<Canvas>(DiagramSizeOf(*layout_), displayScaleFor(*this));
    redraw();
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

void ExampleDiagramView::setDimmed(bool dimmed)
{
    if (dimmed == dimmed_)
        return;
    dimmed_ = dimmed;
    update();
}

void ExampleDiagramView::redraw()
{
    if (canvas_ && layout_) {
        Canvas *previous = DiagramCanvas;
        DiagramCanvas = canvas_.get();
        DrawExampleDiagram(*layout_, highlight_);
        DiagramCanvas = previous;
    }
    update();
}

QRect ExampleDiagramView::pictureRect() const
{
    if (!canvas_)
        return {};
    const QSize picture = canvas_->size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - picture.width()) / 2, (height() - picture.height()) / 2), picture);
}

void ExampleDiagramView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!canvas_)
        return;
    canvas_->setDisplayScale(displayScaleFor(*this));
    // Scaled to fit and centred; the display bitmap has the screen's
    // density, so scaling it down keeps lines and letters sharp.
    const QRect target = pictureRect();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (dimmed_)
        painter.setOpacity(0.35);
    painter.drawImage(target, canvas_->displayImage());
    painter.setOpacity(1);
    if (dimmed_ || !layout_ || outline_ < 0 || outline_ >= int(layout_->symbolOfNode.size()))
        return;
    const int symbol = layout_->symbolOfNode[size_t(outline_)];
    if (symbol < 0)
        return;
    // The outline a few pixels outside the symbol, in the widget's pixels.
    const double scale = double(target.width()) / canvas_->size().width();
    const QRectF bounds = QRectF(SymbolBoundsOf(layout_->symbols[size_t(symbol)]));
    const QRectF shown(target.left() + bounds.left() * scale, target.top() + bounds.top() * scale,
                       bounds.width() * scale, bounds.height() * scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outlineColour, 3, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(shown.adjusted(-5, -5, 5, 5), 4, 4);
}

void ExampleDiagramView::mousePressEvent(QMouseEvent *event)
{
    const QRect target = pictureRect();
    if (!layout_ || dimmed_ || target.isEmpty() || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const double scale = double(canvas_->size().width()) / target.width();
    const QPointF at = (event->position() - QPointF(target.topLeft())) * scale;
    const int node = NodeAt(*layout_, at.toPoint());
    if (node >= 0)
        emit symbolClicked(node);
}
