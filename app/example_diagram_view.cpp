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
    source_ = layout;
    layout_ = layout;
    highlight_ = -1;
    outline_ = -1;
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
    const int scale = displayScaleFor(*this);
    if (!layout_)
        canvas_.reset();
    else if (!canvas_ || canvas_->size() != size || canvas_->displayImage().size() != size * scale)
        canvas_ = std::make_unique<Canvas>(size, scale);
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

void ExampleDiagramView::draw() const
{
    if (!stale_ || !canvas_ || !layout_)
        return;
    stale_ = false;
    Canvas *previous = DiagramCanvas;
    DiagramCanvas = canvas_.get();
    DrawExampleDiagram(*layout_, highlight_, marks_);
    DiagramCanvas = previous;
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
    draw();
    // Scaled to fit and centred; the display bitmap has the screen's
    // density, so scaling it down keeps lines and letters sharp.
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
