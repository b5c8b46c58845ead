#pragma once

#include "atlas/catalogue.h"

#include <span>

class QPagedPaintDevice;

// The print handout: every symbol of `catalogue` with its name and sentence
// under its group's heading, in two columns on one A4 page; the sizes
// shrink until the catalogue fits, and only a catalogue that would need
// print too small to read runs on to a second page.
bool PaintPrintHandout(QPagedPaintDevice &device, std::span<const CatalogueEntry> catalogue);
