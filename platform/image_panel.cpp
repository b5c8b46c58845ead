#include "platform/image_panel.h"

#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {

// Display scale of the bitmap: the device pixel ratio rounded up to a whole
// number. At a whole ratio every bitmap pixel is an exact block of screen
// pixels; at a fractional one the larger bitmap is scaled down smoothly,
// which keeps lines even instead of alternating 1- and 2-pixel widths.
int displayScaleFor(const QWidget &widget, qreal zoom)
{
    return std::max(1, int(std::ceil(widget.devicePixelRatioF() * zoom - 1e-6)));
}

// Screen readers see the panel as a picture, named and described by the window.
QAccessibleInterface *accessibleImagePanel(const QString &className, QObject *object)
{
    if (className == QLatin1String("ImagePanel") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}

}  // namespace

ImagePanel::ImagePanel(QWidget *parent) : QWidget(parent)
{
    static const bool accessibleAsPicture = [] {
        QAccessible::installFactory(accessibleImagePanel);
        return true;
    }();
    Q_UNUSED(accessibleAsPicture);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Canvas &ImagePanel::canvas()
{
    if (!canvas_) {
        canvas_ = std::make_unique<Canvas>(size(), displayScaleFor(*this, zoom_));
        canvas_->setChangeHandler([this](const QRect &area) { update(shownArea(area)); });
    }
    return *canvas_;
}

void ImagePanel::setZoom(qreal zoom)
{
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    update();
}

QRect ImagePanel::shownArea(const QRect &area) const
{
    if (zoom_ == 1)
        return area;
    // Smooth scaling reaches a pixel beyond the zoomed area.
    return QRectF(area.x() * zoom_, area.y() * zoom_, area.width() * zoom_, area.height() * zoom_)
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

void ImagePanel::paintEvent(QPaintEvent *event)
{
    // The window moved to a screen of another density, or its screen's scale
    // changed: the whole panel is repainted then, at the new ratio, and the
    // bitmap is drawn again at the matching scale first.
    if (canvas_)
        canvas_->setDisplayScale(displayScaleFor(*this, zoom_));
    QPainter painter(this);
    const QRect area = event->rect();
    if (zoom_ != 1 && canvas_) {
        const QRectF picture(0, 0, canvas_->size().width() * zoom_, canvas_->size().height() * zoom_);
        if (!picture.contains(area))
            painter.fillRect(area, palette().window());
        if (canvas_->displayScale() != devicePixelRatioF() * zoom_)
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipRect(area);
        painter.drawImage(picture, canvas_->displayImage());
        return;
    }
    const QRect shownArea = canvas_ ? area.intersected(QRect(QPoint(0, 0), canvas_->size())) : QRect();
    if (shownArea != area)
        painter.fillRect(area, palette().window());
    if (shownArea.isEmpty())
        return;
    const int scale = canvas_->displayScale();
    if (scale != devicePixelRatioF())
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(shownArea, canvas_->displayImage(),
                      QRect(shownArea.topLeft() * scale, shownArea.size() * scale));
}
