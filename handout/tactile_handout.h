#pragma once

#include "atlas/catalogue.h"
#include "handout/braille.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <span>
#include <vector>

class QPagedPaintDevice;
class QPainter;
struct PageUnits;

// The tactile handout for swell paper: the symbols of `catalogue` large,
// drawn in raised lines, each labelled in Czech grade 1 braille below it,
// in rows under their group's braille heading; a name too long for its
// symbol is replaced there by a short code, and the codes are explained in
// a key on the pages after the symbols. False when a name cannot be put
// into braille or the device cannot be painted on.
bool PaintTactileHandout(QPagedPaintDevice &device, std::span<const CatalogueEntry> catalogue);

// The code that stands for the n-th name of the key (from 0): a, b, … z,
// aa, ab, …
QString KeyCode(int n);

// The braille cells of `cells` broken into lines of at most `width` cells
// at blank cells, runover lines indented by two cells.
std::vector<std::vector<BrailleCell>> WrapBraille(const std::vector<BrailleCell> &cells, int width);

// How many cells fit side by side in `width` mm.
int BrailleCellsIn(double width);

// A label's braille: lower case, as labels are read by touch and go without
// capital signs; nothing when liblouis cannot translate it.
std::optional<std::vector<BrailleCell>> LabelCells(const QString &text);

// Paints `cells` as dots of standard size and spacing, the first cell's top
// left corner at `topLeft` (mm).
void PaintBraille(QPainter &painter, const PageUnits &units, QPointF topLeft, const std::vector<BrailleCell> &cells);

// How wide `cells` cells are from the first dot's edge to the last's, in mm.
double BrailleWidth(size_t cells);
