#pragma once

#include "atlas/catalogue.h"

#include <QImage>

// The picture of one catalogue symbol, drawn bare in a cell 10u wide and
// 8u high (the symbol with its stubs) at grid unit `unit`. With
// displayScale s > 1 it is drawn s times as large, at unit s * u, and marked
// with device pixel ratio s, so it shows with one-pixel lines on a dense
// screen. The grid and the diagram canvas are left as they were: the lesson
// draws with them between ticks.
QImage SymbolPicture(const CatalogueEntry &entry, int highlight, int unit, int displayScale = 1);
