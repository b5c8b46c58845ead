#include "atlas/symbol_picture.h"

#include "diagram/grid.h"
#include "diagram/grid_override.h"
#include "platform/canvas.h"
#include "platform/fonts.h"

#include <algorithm>

QImage SymbolPicture(const CatalogueEntry &entry, int highlight, int unit, int displayScale)
{
    const int s = std::max(1, displayScale);
    const int u = unit * s;
    Canvas canvas(QSize(10 * u, 8 * u));
    // The connector's number keeps its size against the symbol.
    canvas.setFont(UiFont(PointsToPixels(8) * s));
    {
        const GridOverride grid(canvas, u, 5 * u, 4 * u);
        entry.draw(1, 1, highlight);
    }
    QImage picture = canvas.image();
    picture.setDevicePixelRatio(s);
    return picture;
}
