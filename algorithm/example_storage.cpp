/*
 * Loads and saves the text of an example file, turning every refusal or failure into a short Czech
 * reason. LoadExampleText checks the path's kind and size before opening it. It then reads at most
 * one byte past the limit and rejects UTF-16, NUL bytes and invalid UTF-8 before decoding through
 * DecodeSourceText. SaveExampleText encodes the text as UTF-8 and writes it through QSaveFile, so
 * the target changes only at commit. After a failed open, write or commit, saveFailureReason looks
 * at the folder, the disk and the permissions to name the likely cause, and falls back to Qt's own
 * message.
 */
#include "algorithm/example_storage.h"

#include "algorithm/limits.h"
#include "algorithm/source_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>

namespace {

// Builds a result whose only set field is the fault; text stays empty and readOnly stays false.
LoadedExampleText refused(const QString &reason)
{
    LoadedExampleText result;
    result.fault = reason;
    return result;
}

bool looksLikeUtf16(const QByteArray &bytes)
{
    // A byte-order mark in either byte order settles it at once.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    // Latin letters in UTF-16: every other byte is zero.
    int zeros = 0;
    for (qsizetype i = 1; i < bytes.size(); i += 2)
        zeros += bytes[i] == '\0' || bytes[i - 1] == '\0';
    // Needs at least four bytes, and a zero byte in at least half of the byte pairs: for 10 bytes
    // (5 pairs), zeros * 2 >= 5 requires 3 pairs with a zero.
    return bytes.size() >= 4 && zeros * 2 >= bytes.size() / 2;
}

// Why a write into `folder` failed, found out after the fact.
QString saveFailureReason(const QString &path, qint64 bytes, int error, const QString &qtReason)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists())
        return QStringLiteral("složka %1 neexistuje").arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    if (!folder.isDir())
        return QStringLiteral("%1 není složka").arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    const QStorageInfo disk(folder.absoluteFilePath());
    // The 4096-byte margin counts a disk that would be all but full after the write as full, even
    // when errno named nothing.
    if (error == ENOSPC || error == EDQUOT || (disk.isValid() && disk.bytesAvailable() < bytes + 4096))
        return QStringLiteral("disk je plný");
    if (error == EROFS || (disk.isValid() && disk.isReadOnly()))
        return QStringLiteral("disk je jen pro čtení");
    if (error == EACCES || error == EPERM || !folder.isWritable() || (file.exists() && !file.isWritable()))
        return QStringLiteral("chybí oprávnění k zápisu");
    if (file.isDir())
        return QStringLiteral("je to složka");
    // None of the checks matched, so Qt's own error text is returned.
    return qtReason;
}

}  // namespace

LoadedExampleText LoadExampleText(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return refused(QStringLiteral("soubor neexistuje"));
    if (info.isDir())
        return refused(QStringLiteral("je to složka, ne soubor"));
    if (!info.isFile())
        return refused(QStringLiteral("není to obyčejný soubor"));
    // The size from the file system is only a first check; the read below enforces the limit
    // again.
    if (info.size() > ExampleLimits::MaxFileBytes)
        return refused(QStringLiteral("soubor je větší než %1 KiB").arg(ExampleLimits::MaxFileBytes / 1024));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(file.error() == QFileDevice::PermissionsError || !info.isReadable()
                           ? QStringLiteral("chybí oprávnění ke čtení")
                           : QStringLiteral("soubor nelze otevřít"));
    // Reading one byte more than the limit reveals a file that grew after its size was checked.
    const QByteArray bytes = file.read(ExampleLimits::MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return refused(QStringLiteral("soubor nelze přečíst"));
    if (bytes.size() > ExampleLimits::MaxFileBytes)
        return refused(QStringLiteral("soubor je větší než %1 KiB").arg(ExampleLimits::MaxFileBytes / 1024));
    // Tested before the NUL check, since UTF-16 text is full of zero bytes and would otherwise be
    // called not text.
    if (looksLikeUtf16(bytes))
        return refused(QStringLiteral("soubor je v kódování UTF-16, uložte jej v UTF-8"));
    if (bytes.contains('\0'))
        return refused(QStringLiteral("není to textový soubor"));
    const std::optional<QString> text = DecodeSourceText(bytes);
    if (!text)
        return refused(QStringLiteral("soubor není v kódování UTF-8 (řádek %1)").arg(FirstNonUtf8Line(bytes)));
    LoadedExampleText result;
    result.text = *text;
    const QStorageInfo disk(info.absolutePath());
    // readOnly only informs the editor; the text is returned all the same.
    result.readOnly = !info.isWritable() || (disk.isValid() && disk.isReadOnly());
    return result;
}

QString SaveExampleText(const QString &path, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() > ExampleLimits::MaxFileBytes)
        return QStringLiteral("text je delší než %1 KiB").arg(ExampleLimits::MaxFileBytes / 1024);
    QSaveFile file(path);
    // errno is cleared so that a value left by an earlier call is not taken for the cause of this
    // failure.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return saveFailureReason(path, bytes.size(), errno, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        // errno and Qt's message are taken before cancelWriting, which discards the temporary file
        // and leaves the old file in place.
        const int error = errno;
        const QString reason = file.errorString();
        file.cancelWriting();
        return saveFailureReason(path, bytes.size(), error, reason);
    }
    errno = 0;
    // Only commit replaces the target file; until then its old contents are untouched.
    if (!file.commit())
        return saveFailureReason(path, bytes.size(), errno, file.errorString());
    // An empty string means the write succeeded.
    return {};
}
