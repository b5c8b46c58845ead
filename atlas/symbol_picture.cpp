#include "atlas/symbol_picture.h"

#include "diagram/grid.h"
#include "platform/canvas.h"
#include "platform/fonts.h"

#include <algorithm>

namespace {

// Sets the grid and the diagram canvas for one picture and puts back what
// was there.
class DiagramTarget {
public:
    DiagramTarget(Canvas &canvas, int unit, int originX, int originY)
        : canvas_(DiagramCanvas), scale_(GridScale), originX_(GridOriginX), originY_(GridOriginY)
    {
        DiagramCanvas = &canvas;
        GridScale = unit;
        GridOriginX = originX;
        GridOriginY = originY;
    }
    ~DiagramTarget()
    {
        DiagramCanvas = canvas_;
        GridScale = scale_;
        GridOriginX = originX_;
        GridOriginY = originY_;
    }
    DiagramTarget(const DiagramTarget &) = delete;
    DiagramTarget &operator=(const DiagramTarget &) = delete;

private:
    Canvas *canvas_;
    int scale_, originX_, originY_;
};

}  // namespace

QImage SymbolPicture(const CatalogueEntry &entry, int highlight, int unit, int displayScale)
{
    const int s = std::max(1, displayScale);
    const int u = unit * s;
    Canvas canvas(QSize(10 * u, 8 * u));
    // The connector's number keeps its size against the symbol.
    canvas.setFont(UiFont(PointsToPixels(8) * s));
    {
        const DiagramTarget target(canvas, u, 5 * u, 4 * u);
        entry.draw(1, 1, highlight);
    }
    QImage picture = canvas.image();
    picture.setDevicePixelRatio(s);
    return picture;
}
