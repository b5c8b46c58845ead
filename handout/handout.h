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

// Why a handout's PDF was not written.
struct HandoutFault {
    enum class Cause {
        None,
        Pages,           // the pages could not be painted
        Braille,         // `detail`, a text of the handout, has no braille
        FolderMissing,   // `detail` is the folder
        IsFolder,        // the path names a folder
        ReadOnlyFile,    // the file exists and may not be written
        NoPermission,    // the folder `detail` may not be written in
        ReadOnlyDisk,    // the file system is mounted read-only
        DiskFull,
        Device,          // any other failure; `detail` is the system's message
    };
    Cause cause = Cause::None;
    QString detail;
};

// The reason a fault gives, to follow "the file … cannot be written: ".
QString HandoutFaultText(const HandoutFault &fault, bool czech);

// The same into a PDF file, its fonts embedded. False when the file cannot
// be written, and `fault` (when given) says why.
bool WriteHandoutPdf(const QString &path, HandoutKind kind, std::span<const CatalogueEntry> catalogue,
                     HandoutFault *fault = nullptr);

// The title a version of a handout goes by: `title` for the print version,
// with " – hmatová verze" or " – velké písmo" after it for the others.
QString HandoutTitle(const QString &title, HandoutKind kind);

// Pages `paint` paints, written into a PDF file at 1200 dpi under
// HandoutTitle(title, kind), its fonts embedded. The file is replaced only
// once the whole PDF is on the disk: a handout that cannot be painted or
// written leaves an old file as it was and no half-written one. False
// unless written, and `fault` (when given) says why. A path that names an
// existing device or pipe (/dev/stdout) is written directly.
bool WriteHandoutPages(const QString &path, HandoutKind kind, const QString &title,
                       const std::function<bool(QPagedPaintDevice &)> &paint, HandoutFault *fault = nullptr);
