#include "handout/handout.h"

#include "handout/pdf_language.h"
#include "handout/print_handout.h"
#include "handout/tactile_handout.h"

#include <QFile>
#include <QPdfWriter>

bool PaintHandout(QPagedPaintDevice &device, HandoutKind kind, std::span<const CatalogueEntry> catalogue)
{
    if (kind == HandoutKind::Tactile)
        return PaintTactileHandout(device, catalogue);
    return PaintPrintHandout(device, catalogue, kind == HandoutKind::LargePrint);
}

bool WriteHandoutPdf(const QString &path, HandoutKind kind, std::span<const CatalogueEntry> catalogue)
{
    return WriteHandoutPages(path, kind, QStringLiteral("Značky vývojových diagramů"),
                             [&](QPagedPaintDevice &device) { return PaintHandout(device, kind, catalogue); });
}

QString HandoutTitle(const QString &title, HandoutKind kind)
{
    switch (kind) {
    case HandoutKind::Tactile:
        return title + QStringLiteral(" – hmatová verze");
    case HandoutKind::LargePrint:
        return title + QStringLiteral(" – velké písmo");
    case HandoutKind::Print:
        break;
    }
    return title;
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
    if (written) {
        // The document's language, which Qt cannot set, for screen readers.
        QFile file(path);
        written = file.open(QIODevice::ReadWrite);
        const QByteArray pdf = written ? file.readAll() : QByteArray();
        const QByteArray withLanguage = WithDocumentLanguage(pdf, "cs");
        const QByteArray update = withLanguage.mid(pdf.size());
        written = written && file.seek(pdf.size()) && file.write(update) == update.size() && file.flush();
    }
    if (!written)
        QFile::remove(path);
    return written;
}
