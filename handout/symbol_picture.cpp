#include "handout/symbol_picture.h"

#include "diagram/grid_override.h"
#include "platform/canvas.h"
#include "platform/fonts.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

QRectF PaintSymbol(QPainter &painter, const CatalogueEntry &entry, const QRectF &slot, const PictureStyle &style)
{
    // Room for a symbol with its branches or back edges around the cell;
    // the page is not clipped to it anyway.
    const int u = style.gridScale;
    Canvas canvas(QSize(40 * u, 30 * u));
    auto draw = [&](int textPixels, int inset) {
        canvas.clear();
        const GridOverride grid(canvas, u, 20 * u, 15 * u);
        if (textPixels > 0)
            canvas.setFont(UiFont(textPixels));
        const int lessonInset = PredefinedProcessInset;
        PredefinedProcessInset = inset;
        entry.draw(1, 1, 0);
        PredefinedProcessInset = lessonInset;
    };
    const int lessonInset = PredefinedProcessInset;
    draw(0, lessonInset);

    Canvas::VectorStyle vectors;
    vectors.withText = style.withText;
    vectors.textBoxes = false;
    const QRectF bounds = canvas.vectorBounds(vectors);
    if (bounds.width() == 0 && bounds.height() == 0)
        return {};
    // Half the line sticks out of the bounds on every side.
    double perPixel = style.maxUnitsPerPixel;
    const double roomWidth = slot.width() - style.lineWidth, roomHeight = slot.height() - style.lineWidth;
    if (bounds.width() > 0)
        perPixel = std::min(perPixel, roomWidth / bounds.width());
    if (bounds.height() > 0)
        perPixel = std::min(perPixel, roomHeight / bounds.height());
    vectors.penWidth = style.lineWidth / perPixel;
    // Drawn again where this size makes the texts too small or the doubled
    // sides too close; the outline stays as it is.
    const int textPixels = canvas.font().pixelSize();
    const int largerText = style.withText && textPixels * perPixel < style.smallestText
        ? int(std::ceil(style.smallestText / perPixel)) : 0;
    const int inset = std::max(lessonInset, int(std::ceil(style.smallestInset / perPixel)));
    if (largerText > 0 || inset != lessonInset)
        draw(largerText, std::min(inset, u));

    const QPointF offset = slot.center() - bounds.center() * perPixel;
    painter.save();
    painter.translate(offset);
    painter.scale(perPixel, perPixel);
    painter.setRenderHint(QPainter::Antialiasing);
    canvas.paintAsVectors(painter, vectors);
    painter.restore();
    const double half = style.lineWidth / 2;
    return QRectF(offset + bounds.topLeft() * perPixel, bounds.size() * perPixel)
        .adjusted(-half, -half, half, half);
}
