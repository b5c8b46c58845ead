#include "platform/window_canvas.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

TColor fromQColor(const QColor &color)
{
    return TColor(color.red()) | TColor(color.green()) << 8 | TColor(color.blue()) << 16;
}

WindowCanvas::WindowCanvas(QWidget *window) : QWidget(window), font_(window->font())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    fontColor_ = fromQColor(window->palette().color(QPalette::WindowText));
    brush_ = fromQColor(window->palette().color(QPalette::Window));
    window->installEventFilter(this);
    fitWindow();
}

bool WindowCanvas::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        fitWindow();
    return QWidget::eventFilter(watched, event);
}

void WindowCanvas::fitWindow()
{
    const QWidget *window = parentWidget();
    setGeometry(window->rect());
    raise();
    const qreal ratio = window->devicePixelRatioF();
    layer_ = QImage(window->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer_.setDevicePixelRatio(ratio);
    layer_.fill(Qt::transparent);
}

void WindowCanvas::TextOut(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    // A hidden window is resized without resize events.
    if (layer_.deviceIndependentSize().toSize() != parentWidget()->size())
        fitWindow();
    const QFontMetrics metrics(font_);
    const QRect box(x, y, metrics.horizontalAdvance(text), metrics.height());
    QPainter painter(&layer_);
    painter.fillRect(box, QColor(toQRgb(brush_)));
    painter.setFont(font_);
    painter.setPen(QColor(toQRgb(fontColor_)));
    painter.setClipRect(box);
    painter.drawText(x, y + metrics.ascent(), text);
    update(box);
}

void WindowCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), layer_, QRectF(QPointF(event->rect().topLeft()) * layer_.devicePixelRatio(),
                                                    QSizeF(event->rect().size()) * layer_.devicePixelRatio()));
}
