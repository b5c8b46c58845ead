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
    return WriteHandoutPages(path, kind, QStringLiteral("Značky vývojových diagramů"),
                             [&](QPagedPaintDevice &device) { return PaintHandout(device, kind, catalogue); });
}

QString HandoutTitle(const QString &title, HandoutKind kind)
{
    return kind == HandoutKind::Print ? title : title + QStringLiteral(" – hmatová verze");
}

bool WriteHandoutPages(const QString &path, HandoutKind kind, const QString &title,
                       const std::function<bool(QPagedPaintDevice &)> &paint)
{
    bool written = false;
    {
        QPdfWriter writer(path);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("vyvojove-diagramy"));
        writer.setTitle(HandoutTitle(title, kind));
        written = paint(writer);
    }
    if (!written)
        QFile::remove(path);
    return written;
}
