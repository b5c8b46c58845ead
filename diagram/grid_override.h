#pragma once

#include "diagram/grid.h"

// The grid's state while a drawing is made off screen on `canvas`; put back
// after.
class GridOverride {
public:
    GridOverride(Canvas &canvas, int scale, int originX, int originY)
        : canvas_(DiagramCanvas), scale_(GridScale), originX_(GridOriginX), originY_(GridOriginY)
    {
        DiagramCanvas = &canvas;
        GridScale = scale;
        GridOriginX = originX;
        GridOriginY = originY;
    }
    ~GridOverride()
    {
        DiagramCanvas = canvas_;
        GridScale = scale_;
        GridOriginX = originX_;
        GridOriginY = originY_;
    }
    GridOverride(const GridOverride &) = delete;
    GridOverride &operator=(const GridOverride &) = delete;

private:
    Canvas *canvas_;
    int scale_, originX_, originY_;
};
