#include "handout/handout.h"

#include "handout/braille.h"
#include "handout/pdf_language.h"
#include "handout/print_handout.h"
#include "handout/tactile_handout.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>
#include <optional>

namespace {

using Cause = HandoutFault::Cause;

// The cause a failed write or rename gives in errno, or nullopt when it
// says nothing more than the device's own message.
std::optional<Cause> causeOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Cause::DiskFull;
    case EACCES:
    case EPERM:
        return Cause::NoPermission;
    case EROFS:
        return Cause::ReadOnlyDisk;
    default:
        return std::nullopt;
    }
}

// What an open, a write or a commit of `file` that failed with `error`
// (errno just after it) says, for the file at `path`.
HandoutFault faultOf(const QFileDevice &file, int error, const QString &path, qint64 size)
{
    const QFileInfo target(path);
    if (error == EACCES && target.exists() && !target.isWritable())
        return {Cause::ReadOnlyFile, {}};
    if (const std::optional<Cause> cause = causeOf(error))
        return {*cause, *cause == Cause::NoPermission ? target.path() : QString()};
    // A file system that fails without saying why, but has no room left.
    const QStorageInfo storage(target.absolutePath());
    if (storage.isValid() && storage.bytesAvailable() < size)
        return {Cause::DiskFull, {}};
    return {Cause::Device, file.errorString()};
}

// Puts `pdf` at `path`: a regular file through a QSaveFile, which renames
// its temporary copy over the old file only when every byte is written; a
// device or a pipe directly.
HandoutFault writeFile(const QString &path, const QByteArray &pdf)
{
    const QFileInfo target(path);
    if (target.isDir())
        return {Cause::IsFolder, {}};
    if (!QFileInfo(target.absolutePath()).isDir())
        return {Cause::FolderMissing, target.path()};
    if (target.exists() && !target.isWritable())
        return {Cause::ReadOnlyFile, {}};

    const bool direct = target.exists() && !target.isFile();
    QSaveFile save(path);
    QFile device(path);
    QFileDevice &file = direct ? static_cast<QFileDevice &>(device) : save;
    // Unbuffered, so that errno still tells the cause when a call fails.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return faultOf(file, errno, path, pdf.size());
    errno = 0;
    if (file.write(pdf) != pdf.size())
        return faultOf(file, errno, path, pdf.size());  // the QSaveFile drops its copy
    errno = 0;
    if (direct) {
        device.close();
        if (device.error() != QFileDevice::NoError)
            return faultOf(file, errno, path, pdf.size());
    } else if (!save.commit()) {
        return faultOf(file, errno, path, pdf.size());
    }
    return {};
}

}  // namespace

bool PaintHandout(QPagedPaintDevice &device, HandoutKind kind, std::span<const CatalogueEntry> catalogue)
{
    if (kind == HandoutKind::Tactile)
        return PaintTactileHandout(device, catalogue);
    return PaintPrintHandout(device, catalogue, kind == HandoutKind::LargePrint);
}

bool WriteHandoutPdf(const QString &path, HandoutKind kind, std::span<const CatalogueEntry> catalogue,
                     HandoutFault *fault)
{
    return WriteHandoutPages(
        path, kind, QStringLiteral("Značky vývojových diagramů"),
        [&](QPagedPaintDevice &device) { return PaintHandout(device, kind, catalogue); }, fault);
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
                       const std::function<bool(QPagedPaintDevice &)> &paint, HandoutFault *fault)
{
    HandoutFault result;
    // The whole PDF is made in memory first (a few hundred kilobytes even
    // for a long example's tactile pages): a handout that cannot be painted
    // never touches the disk.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("vyvojove-diagramy"));
        writer.setTitle(HandoutTitle(title, kind));
        ForgetBrailleFailure();
        if (!paint(writer)) {
            const QString braille = LastBrailleFailure();
            result = braille.isEmpty() ? HandoutFault{Cause::Pages, {}} : HandoutFault{Cause::Braille, braille};
        }
    }
    // The document's language, which Qt cannot set, for screen readers.
    if (result.cause == Cause::None)
        result = writeFile(path, WithDocumentLanguage(pdf, "cs"));
    if (fault)
        *fault = result;
    return result.cause == Cause::None;
}

QString HandoutFaultText(const HandoutFault &fault, bool czech)
{
    struct Texts {
        Cause cause;
        const char *czech, *english;  // %1 is the fault's detail
    };
    static const Texts texts[] = {
        {Cause::None, "", ""},
        {Cause::Pages, "stránky se nepodařilo vykreslit", "the pages could not be painted"},
        {Cause::Braille, "text „%1“ nelze převést do Braillova písma", "the text '%1' cannot be put into braille"},
        {Cause::FolderMissing, "složka „%1“ neexistuje", "the folder '%1' does not exist"},
        {Cause::IsFolder, "je to složka", "it is a folder"},
        {Cause::ReadOnlyFile, "soubor je jen pro čtení", "the file is read-only"},
        {Cause::NoPermission, "do složky „%1“ nemáte právo zapisovat", "no permission to write in the folder '%1'"},
        {Cause::ReadOnlyDisk, "disk je připojen jen pro čtení", "the disk is mounted read-only"},
        {Cause::DiskFull, "na disku není dost místa", "the disk is full"},
        {Cause::Device, "%1", "%1"},
    };
    for (const Texts &row : texts) {
        if (row.cause != fault.cause)
            continue;
        const QString text = QString::fromUtf8(czech ? row.czech : row.english);
        return text.contains(QLatin1String("%1")) ? text.arg(fault.detail) : text;
    }
    return {};
}
