#include "handout/handout.h"

#include "handout/print_handout.h"
#include "handout/tactile_handout.h"

#include <QFile>
#include <QPdfWriter>

bool PaintHandout(QPagedPaintDevice &device, HandoutKind kind, std::span<const CatalogueEntry> catalogue)
{
    return kind == HandoutKind::Print ? PaintPrintHandout(device, catalogue) : PaintTactileHandout(device, catalogue);
}

bool WriteHandoutPdf(const QString &path, HandoutKind kind, std::span<const CatalogueEntry> catalogue)
{
    bool written = false;
    {
        QPdfWriter writer(path);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("vyvojove-diagramy"));
        writer.setTitle(kind == HandoutKind::Print ? QStringLiteral("Značky vývojových diagramů")
                                                   : QStringLiteral("Značky vývojových diagramů – hmatová verze"));
        written = PaintHandout(writer, kind, catalogue);
    }
    // A handout that could not be finished leaves no half-written file.
    if (!written)
        QFile::remove(path);
    return written;
}
