#pragma once

#include "atlas/catalogue.h"

#include <QRectF>

class QPainter;

// How a symbol is put on a page: the grid scale its routine draws at, the
// largest size of one canvas pixel on the page, the width of the lines on
// the page and whether the symbol's own texts are written. Page lengths are
// in the painter's units; the symbol's texts (a connector's number) are
// set no smaller than `smallestText` on the page, and the predefined
// process's doubled sides stand at least `smallestInset` apart.
struct PictureStyle {
    int gridScale = 12;
    double maxUnitsPerPixel = 1.0;
    double lineWidth = 1.0;
    bool withText = true;
    double smallestText = 0;
    double smallestInset = 0;
};

// Draws the symbol with its own routine of diagram/ on a canvas of its own
// and paints that canvas's calls onto `painter` as vectors: centred in
// `slot`, as large as the style allows and no larger than the slot, lines
// included. Returns the area painted, in the painter's units.
QRectF PaintSymbol(QPainter &painter, const CatalogueEntry &entry, const QRectF &slot, const PictureStyle &style);
