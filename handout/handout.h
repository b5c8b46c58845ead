#pragma once

#include "atlas/catalogue.h"

#include <QString>

#include <functional>

#include <span>

class QPagedPaintDevice;

// The catalogue's symbols on paper: the print handout, one A4 page with
// every symbol, its name and its sentence in the four groups; and the
// tactile handout for swell paper, the symbols large and raised, their
// names in Czech braille, with a key to the names too long for their symbol.

// The large print is the print version at 14 points, on as many pages as
// that takes.
enum class HandoutKind { Print, Tactile, LargePrint };

// Sets the device's page layout (A4 portrait with a binder margin) and
// paints the handout of `catalogue` on it, page by page. False when the
// device cannot be painted on or a name cannot be put into braille.
bool PaintHandout(QPagedPaintDevice &device, HandoutKind kind, std::span<const CatalogueEntry> catalogue);

// The same into a PDF file, its fonts embedded. False when the file cannot
// be written.
bool WriteHandoutPdf(const QString &path, HandoutKind kind, std::span<const CatalogueEntry> catalogue);

// The title a version of a handout goes by: `title` for the print version,
// with " – hmatová verze" or " – velké písmo" after it for the others.
QString HandoutTitle(const QString &title, HandoutKind kind);

// Pages `paint` paints, written into a PDF file at 1200 dpi under
// HandoutTitle(title, kind), its fonts embedded. A handout that cannot be
// finished leaves no half-written file. False unless written.
bool WriteHandoutPages(const QString &path, HandoutKind kind, const QString &title,
                       const std::function<bool(QPagedPaintDevice &)> &paint);
