#include "platform/zoomed_layout.h"

#include "platform/image_panel.h"
#include "platform/text_panel.h"
#include "platform/window_canvas.h"

#include <algorithm>
#include <cmath>

namespace {

int zoomed(int length, qreal zoom)
{
    return int(std::lround(length * zoom));
}

// Both edges are zoomed, so controls that meet at zoom 1 still meet.
QRect zoomedRect(const QRect &rect, qreal zoom, QPoint offset)
{
    const int left = zoomed(rect.x(), zoom), top = zoomed(rect.y(), zoom);
    const int right = zoomed(rect.x() + rect.width(), zoom), bottom = zoomed(rect.y() + rect.height(), zoom);
    return QRect(offset.x() + left, offset.y() + top, right - left, bottom - top);
}

QFont zoomedFont(QFont font, qreal zoom)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, zoomed(font.pixelSize(), zoom)));
    else
        font.setPointSizeF(font.pointSizeF() * zoom);
    return font;
}

}  // namespace

void ZoomedLayout::add(QWidget *control)
{
    controls_.push_back({control, control->geometry(), control->font(), control->testAttribute(Qt::WA_SetFont)});
}

void ZoomedLayout::setZoom(qreal zoom, QPoint offset)
{
    if (zoom == zoom_ && offset == offset_)
        return;
    if (zoom_ == 1) {
        for (Control &control : controls_) {
            control.geometry = control.widget->geometry();
            control.font = control.widget->font();
            control.ownFont = control.widget->testAttribute(Qt::WA_SetFont);
        }
    }
    zoom_ = zoom;
    offset_ = offset;
    const bool design = zoom == 1;
    for (const Control &control : controls_) {
        QWidget *widget = control.widget;
        if (auto *text = qobject_cast<TextPanel *>(widget)) {
            text->setZoom(zoom);
        } else if (auto *image = qobject_cast<ImagePanel *>(widget)) {
            image->setZoom(zoom);
        } else if (auto *canvas = qobject_cast<WindowCanvas *>(widget)) {
            canvas->setZoom(zoom, control.geometry.size());
        } else if (control.ownFont) {
            widget->setFont(design ? control.font : zoomedFont(control.font, zoom));
        }
        widget->setGeometry(design ? control.geometry : zoomedRect(control.geometry, zoom, offset));
    }
}

qreal ZoomToFit(QSize area, QSize design)
{
    if (design.isEmpty() || area.isEmpty())
        return 1;
    return std::min(qreal(area.width()) / design.width(), qreal(area.height()) / design.height());
}

QPoint CentredOffset(QSize area, QSize size)
{
    return QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
}
