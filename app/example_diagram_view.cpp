#include "app/example_diagram_view.h"

#include "diagram/grid.h"
#include "algorithm/diagram_drawing.h"
#include "platform/canvas.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The display bitmap's scale: the screen's density times the scale the
// chart is shown at, so that a zoomed chart stays sharp.
int displayScaleFor(const QWidget &widget, double shownScale = 1.0)
{
    return std::max(1, int(std::ceil(widget.devicePixelRatioF() * std::max(1.0, shownScale) - 1e-6)));
}

bool marksNothing(const DiagramMarks &marks)
{
    return std::all_of(marks.counts.begin(), marks.counts.end(), [](int count) { return count <= 0; })
           && std::none_of(marks.stops.begin(), marks.stops.end(), [](bool stop) { return stop; });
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
    partTimer_ = new QTimer(this);
    partTimer_->setSingleShot(true);
    partTimer_->setInterval(0);
    connect(partTimer_, &QTimer::timeout, this, [this] { drawPart(); });
}

ExampleDiagramView::~ExampleDiagramView() = default;

void ExampleDiagramView::setDiagram(const ExampleLayout *layout)
{
    source_ = layout;
    layout_ = layout;
    highlight_ = -1;
    outline_ = -1;
    selection_ = {};
    drawing_ = false;  // a drawing under way was of another chart
    hiddenSymbols_ = layout_ ? DrawnPartOf(*layout_, part_) : 0;
    if (hiddenSymbols_ > 0) {
        // A chart drawn in part: no wider than the panel shows at a quarter
        // of its size (its columns are the panel's height), so it is seen,
        // and drawn as soon as it opens.
        ChartBound seen;
        seen.pixels = std::min(seen.pixels, std::max<qint64>(1, 4LL * width() * DiagramSizeOf(*layout_).height()));
        hiddenSymbols_ = DrawnPartOf(*layout_, part_, seen);
    }
    if (hiddenSymbols_ > 0)
        layout_ = &part_;
    if (!layout_) {
        canvas_.reset();
        next_.reset();
    } else if (drawnWhereChanged()) {
        canvas_->resize(DiagramSizeOf(*layout_));
    } else if (!large() && !fits(canvas_.get())) {
        newCanvas(canvas_);
    }
    redraw();
}

const Canvas *ExampleDiagramView::canvas() const
{
    draw(true);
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
    // Counts of nought and no stops draw nothing: no need to draw again.
    const bool same = marksNothing(marks) && marksNothing(marks_);
    marks_ = std::move(marks);
    if (!same)
        redraw();
}

void ExampleDiagramView::setDimmed(bool dimmed)
{
    if (dimmed == dimmed_)
        return;
    dimmed_ = dimmed;
    update();
}

void ExampleDiagramView::redrawWhole()
{
    canvasIsNew_ = true;
    redraw();
}

void ExampleDiagramView::redraw()
{
    stale_ = true;
    update();
}

bool ExampleDiagramView::large() const
{
    return layout_ && int(layout_->symbols.size()) > SymbolsPerPart;
}

bool ExampleDiagramView::fits(const Canvas *canvas) const
{
    return canvas && canvas->size() == DiagramSizeOf(*layout_) && canvas->displayScale() == displayScale();
}

int ExampleDiagramView::displayScale() const
{
    return displayScaleFor(*this, ChartScaleIn(DiagramSizeOf(*layout_), panel()));
}

bool ExampleDiagramView::drawnWhereChanged() const
{
    if (canvasIsNew_ || !canvas_ || canvas_->displayScale() != displayScale())
        return false;
    return !large() || painter_.changedSymbols(*layout_, highlight_, marks_) <= size_t(SymbolsPerPart);
}

void ExampleDiagramView::newCanvas(std::unique_ptr<Canvas> &canvas) const
{
    canvas = std::make_unique<Canvas>(DiagramSizeOf(*layout_), displayScale(), Canvas::Growth::Resized);
    if (&canvas == &canvas_)
        canvasIsNew_ = true;
}

namespace {

// The symbol routines draw through the grid's globals, which the lesson
// window sets too: they are set for each drawing and given back after it.
struct GridKept {
    Canvas *canvas = DiagramCanvas;
    int scale = GridScale, x = GridOriginX, y = GridOriginY;
    ~GridKept() { DiagramCanvas = canvas, GridScale = scale, GridOriginX = x, GridOriginY = y; }
};

}  // namespace

void ExampleDiagramView::draw(bool whole) const
{
    if (!layout_ || (!stale_ && !drawing_))
        return;
    // A large chart drawn whole is drawn in parts.
    const bool whereChanged = !drawing_ && drawnWhereChanged();
    if (drawing_ || (large() && !whereChanged)) {
        if (!whole) {
            partTimer_->start();
            return;
        }
        do
            drawPart();
        while (drawing_);
        if (stale_)
            draw(true);
        return;
    }
    // After an edit or a step most symbols stand as they stood: only the
    // rest is drawn again.
    if (whereChanged)
        canvas_->resize(DiagramSizeOf(*layout_));
    else if (!fits(canvas_.get()))
        newCanvas(canvas_);
    stale_ = false;
    const GridKept kept;
    DiagramCanvas = canvas_.get();
    painter_.draw(*layout_, highlight_, marks_, !canvasIsNew_);
    canvasIsNew_ = false;
}

void ExampleDiagramView::drawPart() const
{
    if (!layout_)
        return;
    const GridKept kept;
    if (!drawing_) {
        if (!stale_)
            return;
        if (!large() || drawnWhereChanged())
            return draw(true);  // drawn where it changed, at once
        // Drawn with the highlight and marks as they are now: a run that
        // changes them faster than the chart is drawn still gets each
        // picture finished. The canvas made white is a part of its own.
        stale_ = false;
        drawing_ = true;
        if (!fits(next_.get()))
            newCanvas(next_);
        partHighlight_ = highlight_;
        partMarks_ = marks_;
        DiagramCanvas = next_.get();
        painter_.beginWhole(*layout_, partHighlight_, partMarks_);
        partTimer_->start();
        return;
    }
    DiagramCanvas = next_.get();
    if (!painter_.drawWholePart(*layout_, partMarks_, SymbolsPerPart)) {
        partTimer_->start();
        return;
    }
    // Whole: shown, and the picture before it let go.
    canvas_ = std::move(next_);
    canvasIsNew_ = false;
    drawing_ = false;
    const_cast<ExampleDiagramView *>(this)->update();
    if (stale_)
        partTimer_->start();
}

QString ExampleDiagramView::leftOutNote() const
{
    if (hiddenSymbols_ == 0)
        return QString();
    const QLocale czech(QLocale::Czech);  // 4 954: thousands apart by a no-break space
    return QStringLiteral("Diagram je příliš velký: ukázáno prvních %1 z %2 značek.")
        .arg(czech.toString(qsizetype(layout_->symbols.size())), czech.toString(qsizetype(source_->symbols.size())));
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
    // A new density, or a first picture of a large chart: drawn anew.
    if (layout_ && !drawing_ && !fits(canvas_.get()))
        stale_ = true;
    draw(false);
    if (!canvas_)
        return;
    // At the zoom or smaller to fit, centred; the display bitmap has the
    // screen's density times that scale, so scaling it down keeps lines and
    // letters sharp.
    const QRect target = pictureRect();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (dimmed_)
        painter.setOpacity(0.35);
    painter.drawImage(target, canvas_->displayImage());
    painter.setOpacity(1);
    if (hiddenSymbols_ > 0) {
        painter.setPen(Qt::black);
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignBottom | Qt::AlignLeft | Qt::TextWordWrap,
                         leftOutNote());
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
