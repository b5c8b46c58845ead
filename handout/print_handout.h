#pragma once

#include "atlas/catalogue.h"

#include <span>

class QPagedPaintDevice;

// The print handout: every symbol of `catalogue` with its name, its sentence
// and its lesson note under its group's heading, in two columns on one A4
// page, the print as large as fits and never under 10 points; only a
// catalogue that does not fit at that size runs on to further pages,
// numbered. The large print sets the sentences at 14 points on as many
// pages as that takes.
bool PaintPrintHandout(QPagedPaintDevice &device, std::span<const CatalogueEntry> catalogue, bool largePrint = false);
