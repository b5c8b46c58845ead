#include "platform/window_canvas.h"

#include "platform/fonts.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

TColor fromQColor(const QColor &color)
{
    return TColor(color.red()) | TColor(color.green()) << 8 | TColor(color.blue()) << 16;
}

namespace {

// The layer lies over the whole window; to a screen reader it is not there,
// so pointing at a control finds the control.
class AccessibleLayer : public QAccessibleWidget {
public:
    explicit AccessibleLayer(QWidget *layer) : QAccessibleWidget(layer, QAccessible::NoRole) {}
    QAccessible::State state() const override
    {
        QAccessible::State hidden = QAccessibleWidget::state();
        hidden.invisible = true;
        return hidden;
    }
};

QAccessibleInterface *accessibleLayer(const QString &className, QObject *object)
{
    if (className == QLatin1String("WindowCanvas") && object && object->isWidgetType())
        return new AccessibleLayer(static_cast<QWidget *>(object));
    return nullptr;
}

}  // namespace

WindowCanvas::WindowCanvas(QWidget *window) : QWidget(window), font_(window->font())
{
    static const bool hiddenFromScreenReaders = [] {
        QAccessible::installFactory(accessibleLayer);
        return true;
    }();
    Q_UNUSED(hiddenFromScreenReaders);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    fontColor_ = fromQColor(window->palette().color(QPalette::WindowText));
    brush_ = fromQColor(window->palette().color(QPalette::Window));
    window->installEventFilter(this);
    setGeometry(window->rect());
}

void WindowCanvas::setFontFamily(const QString &family)
{
    if (font_.family() == family)
        return;
    font_.setFamily(family);
    glyphs_.clear();
}

bool WindowCanvas::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        if (zoom_ == 1)
            setGeometry(parentWidget()->rect());
        layer_ = QImage();  // what was written goes with the old size
    }
    return QWidget::eventFilter(watched, event);
}

// The layer is made on the first write, at the window's size and ratio, and
// holds only the rows written so far: a band of the window's width that
// grows to take in every text box written (the credit line's is 13 rows
// of an 800 x 600 window).
void WindowCanvas::setZoom(qreal zoom, QSize designSize)
{
    zoom_ = zoom;
    designSize_ = designSize;
    if (zoom == 1)
        setGeometry(parentWidget()->rect());
    layer_ = QImage();
    update();
}

QSize WindowCanvas::windowSize() const
{
    return zoom_ == 1 ? parentWidget()->size() : designSize_;
}

QRect WindowCanvas::shownArea(const QRect &area) const
{
    if (zoom_ == 1)
        return area;
    return QRectF(area.x() * zoom_, area.y() * zoom_, area.width() * zoom_, area.height() * zoom_).toAlignedRect();
}

void WindowCanvas::prepareLayer(const QRect &box)
{
    QWidget *window = parentWidget();
    const qreal ratio = window->devicePixelRatioF() * zoom_;
    const QSize size = windowSize();
    // A hidden window is resized without resize events.
    if (layer_.isNull() || layerWindowSize_ != size || layer_.devicePixelRatio() != ratio) {
        if (zoom_ == 1 && geometry() != window->rect())
            setGeometry(window->rect());
        raise();
        layer_ = QImage();
        layerWindowSize_ = size;
        glyphs_.clear();
    }
    const int top = std::max(box.top(), 0), bottom = std::min(box.bottom() + 1, size.height());
    if (!layer_.isNull() && top >= bandTop_ && bottom <= bandTop_ + bandHeight_)
        return;
    const int newTop = layer_.isNull() ? top : std::min(top, bandTop_);
    const int newBottom = layer_.isNull() ? bottom : std::max(bottom, bandTop_ + bandHeight_);
    QImage band(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil((newBottom - newTop) * ratio))),
                QImage::Format_ARGB32_Premultiplied);
    band.fill(Qt::transparent);
    band.setDevicePixelRatio(ratio);
    if (!layer_.isNull()) {
        QPainter painter(&band);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(0, bandTop_ - newTop), layer_);
    }
    layer_ = band;
    bandTop_ = newTop;
    bandHeight_ = newBottom - newTop;
}

QRgb WindowCanvas::pixelAt(int x, int y) const
{
    if (layer_.isNull() || y < bandTop_ || y >= bandTop_ + bandHeight_)
        return qRgba(0, 0, 0, 0);
    const qreal ratio = layer_.devicePixelRatio();
    return layer_.pixel(int(x * ratio), int((y - bandTop_) * ratio));
}

QSize WindowCanvas::boxOf(const QString &text) const
{
    return QSize(QFontMetrics(font_).horizontalAdvance(text), LineMetricsOf(font_).height());
}

const WindowCanvas::Glyphs &WindowCanvas::glyphsOf(const QString &text)
{
    auto found = glyphs_.constFind(text);
    if (found != glyphs_.constEnd())
        return *found;
    const QSize box = boxOf(text);
    const qreal ratio = layer_.devicePixelRatio();
    QImage coverage(QSize(int(std::ceil(box.width() * ratio)), int(std::ceil(box.height() * ratio))),
                    QImage::Format_Alpha8);
    coverage.fill(0);
    coverage.setDevicePixelRatio(ratio);
    QPainter painter(&coverage);
    painter.setFont(font_);
    painter.setPen(Qt::black);
    painter.drawText(0, LineMetricsOf(font_).ascent, text);
    painter.end();
    return *glyphs_.insert(text, {coverage, box});
}

void WindowCanvas::TextOut(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    // Measured once per text, like its glyphs: the credit line writes the
    // same twenty characters over and over.
    const auto known = glyphs_.constFind(text);
    const QRect box(QPoint(x, y), known != glyphs_.constEnd() ? known->box : boxOf(text));
    if (!box.intersects(QRect(QPoint(0, 0), windowSize())))
        return;
    prepareLayer(box);
    const Glyphs &glyphs = glyphsOf(text);
    const QRgb back = toQRgb(brush_), ink = toQRgb(fontColor_);
    auto mix = [](int from, int to, int amount) { return (from * (255 - amount) + to * amount + 127) / 255; };

    const qreal ratio = layer_.devicePixelRatio();
    const int left = int(std::lround(x * ratio)), top = int(std::lround((y - bandTop_) * ratio));
    const int fromRow = std::max(0, -top), toRow = std::min(glyphs.coverage.height(), layer_.height() - top);
    const int fromCol = std::max(0, -left), toCol = std::min(glyphs.coverage.width(), layer_.width() - left);
    for (int row = fromRow; row < toRow; ++row) {
        const uchar *amounts = glyphs.coverage.constScanLine(row);
        auto *target = reinterpret_cast<QRgb *>(layer_.scanLine(top + row)) + left;
        for (int col = fromCol; col < toCol; ++col) {
            const int a = amounts[col];
            target[col] = qRgb(mix(qRed(back), qRed(ink), a), mix(qGreen(back), qGreen(ink), a),
                               mix(qBlue(back), qBlue(ink), a));
        }
    }
    update(shownArea(QRect(QPoint(x, y), glyphs.box)));
}

void WindowCanvas::paintEvent(QPaintEvent *event)
{
    if (layer_.isNull())
        return;
    const QRect shown = zoom_ == 1 ? event->rect()
                                   : QRectF(event->rect().x() / zoom_, event->rect().y() / zoom_,
                                            event->rect().width() / zoom_, event->rect().height() / zoom_)
                                         .toAlignedRect();
    const QRect area = shown.intersected(QRect(0, bandTop_, layerWindowSize_.width(), bandHeight_));
    if (area.isEmpty())
        return;
    const qreal ratio = layer_.devicePixelRatio();
    QPainter painter(this);
    if (zoom_ != 1)
        painter.scale(zoom_, zoom_);
    painter.drawImage(area, layer_,
                      QRectF(QPointF(area.x(), area.y() - bandTop_) * ratio, QSizeF(area.size()) * ratio));
}
