#pragma once

#include "atlas/catalogue.h"

#include <QPolygonF>
#include <QRectF>

#include <optional>
#include <vector>

class QPainter;
struct PageUnits;

// The catalogue's symbols drawn for touch: the lesson's routines draw them
// for the eye, where a detail one pixel across is seen; a finger tells two
// raised lines apart only when 3.2 mm or more of paper lies between them.
// So each symbol here has its own measures, in mm: the outline 30 × 16, and
// every detail that tells it from another (doubled sides, inner lines,
// bars, dashes, dots, corner cuts, slants, waves) at least 3.2 mm between
// the lines' edges, the lines TactileLineWidth wide with round ends.

// Raised lines through their points (closed ones repeat their first point)
// and filled dots, around the symbol's centre (0, 0), y down.
struct TactileShape {
    std::vector<QPolygonF> lines;
    std::vector<QRectF> dots;
};

// The tactile drawing of the catalogue symbol `key`; nothing for a key
// without one.
std::optional<TactileShape> TactileSymbolShape(const char *key);

// The least paper between the edges of lines and dots apart, in mm.
inline constexpr double TactileDetailGap = 3.2;

// An open arrowhead, its tip at `tip`, pointing along the unit vector
// `direction`: two barbs 5 mm back and 3.5 mm out, a V a finger feels open.
QPolygonF TactileArrowhead(QPointF tip, QPointF direction);

// Paints `shape` centred at `centre` (mm) in raised lines.
void PaintTactileShape(QPainter &painter, const PageUnits &units, const TactileShape &shape, QPointF centre);

// Paints the tactile drawing of `entry` centred in `slot` (mm); a symbol
// without one is drawn by its routine of diagram/, scaled into the slot.
void PaintTactileSymbol(QPainter &painter, const PageUnits &units, const CatalogueEntry &entry, const QRectF &slot);
