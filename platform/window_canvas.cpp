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
        setGeometry(parentWidget()->rect());
        layer_ = QImage();  // what was written goes with the old size
    }
    return QWidget::eventFilter(watched, event);
}

// The layer is made on the first write, at the window's size and ratio.
void WindowCanvas::prepareLayer()
{
    QWidget *window = parentWidget();
    const qreal ratio = window->devicePixelRatioF();
    // A hidden window is resized without resize events.
    if (!layer_.isNull() && layer_.deviceIndependentSize().toSize() == window->size()
        && layer_.devicePixelRatio() == ratio)
        return;
    if (geometry() != window->rect())
        setGeometry(window->rect());
    raise();
    layer_ = QImage(window->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer_.setDevicePixelRatio(ratio);
    layer_.fill(Qt::transparent);
    glyphs_.clear();
}

const WindowCanvas::Glyphs &WindowCanvas::glyphsOf(const QString &text)
{
    auto found = glyphs_.constFind(text);
    if (found != glyphs_.constEnd())
        return *found;
    const QFontMetrics metrics(font_);
    const LineMetrics lines = LineMetricsOf(font_);
    const QSize box(metrics.horizontalAdvance(text), lines.height());
    const qreal ratio = layer_.devicePixelRatio();
    QImage coverage(QSize(int(std::ceil(box.width() * ratio)), int(std::ceil(box.height() * ratio))),
                    QImage::Format_Alpha8);
    coverage.fill(0);
    coverage.setDevicePixelRatio(ratio);
    QPainter painter(&coverage);
    painter.setFont(font_);
    painter.setPen(Qt::black);
    painter.drawText(0, lines.ascent, text);
    painter.end();
    return *glyphs_.insert(text, {coverage, box});
}

void WindowCanvas::TextOut(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    prepareLayer();
    const Glyphs &glyphs = glyphsOf(text);
    const QRgb back = toQRgb(brush_), ink = toQRgb(fontColor_);
    auto mix = [](int from, int to, int amount) { return (from * (255 - amount) + to * amount + 127) / 255; };

    const qreal ratio = layer_.devicePixelRatio();
    const int left = int(std::lround(x * ratio)), top = int(std::lround(y * ratio));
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
    update(QRect(QPoint(x, y), glyphs.box));
}

void WindowCanvas::paintEvent(QPaintEvent *event)
{
    if (layer_.isNull())
        return;
    const QRect area = event->rect();
    const qreal ratio = layer_.devicePixelRatio();
    QPainter painter(this);
    painter.drawImage(area, layer_, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
}
