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
int displayScaleFor(const QWidget &widget)
{
    return std::max(1, int(std::ceil(widget.devicePixelRatioF() - 1e-6)));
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
        canvas_ = std::make_unique<Canvas>(size(), displayScaleFor(*this));
        canvas_->setChangeHandler([this](const QRect &area) { update(area); });
    }
    return *canvas_;
}

void ImagePanel::paintEvent(QPaintEvent *event)
{
    // The window moved to a screen of another density, or its screen's scale
    // changed: the whole panel is repainted then, at the new ratio, and the
    // bitmap is drawn again at the matching scale first.
    if (canvas_)
        canvas_->setDisplayScale(displayScaleFor(*this));
    QPainter painter(this);
    const QRect area = event->rect();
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
