#include "platform/image_panel.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {

// Display scale of the bitmap: the device pixel ratio rounded to a whole
// number, so every bitmap pixel is an exact block of screen pixels.
int displayScaleFor(const QWidget &widget)
{
    return std::max(1, int(std::lround(widget.devicePixelRatioF())));
}

}  // namespace

ImagePanel::ImagePanel(QWidget *parent) : QWidget(parent)
{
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
    QPainter painter(this);
    const QRect area = event->rect();
    const QRect shownArea = canvas_ ? area.intersected(QRect(QPoint(0, 0), canvas_->size())) : QRect();
    if (shownArea != area)
        painter.fillRect(area, palette().window());
    if (shownArea.isEmpty())
        return;
    const int scale = canvas_->displayScale();
    painter.drawImage(shownArea, canvas_->displayImage(),
                      QRect(shownArea.topLeft() * scale, shownArea.size() * scale));
}
