// The one writer of every handout's PDF: a handout that cannot be painted
// or written leaves an old file whole and nothing beside it, and says why.

#include "handout/braille.h"
#include "handout/handout.h"

#include <QDir>
#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using Cause = HandoutFault::Cause;

// Bytes of the old handout written before a run; a failed write must leave exactly these bytes,
// while a successful one replaces them with a file beginning "%PDF-".
const QByteArray oldContent = "the old handout\n";

// Draws one line and reports success only when the painter can both begin on the device and end,
// so any device fault shows as a false return.
bool paintPage(QPagedPaintDevice &device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.drawLine(0, 0, 100, 100);
    return painter.end();
}

// As the tactile pages fail when a text has no braille: before painting.
bool paintUntranslatable(QPagedPaintDevice &)
{
    // The row using this expects Cause::Braille with "a\tb" in the reason, so it relies on
    // BrailleCells giving no value for a text with a tab, and it fails before anything is drawn.
    return BrailleCells(QStringLiteral("a\tb")).has_value();
}

// An unreadable or missing file reads as an empty array, which never equals oldContent and never
// starts with "%PDF-".
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(HandoutWriter, AFailureSaysWhyAndLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    struct Row {
        const char *name;
        const char *file;  // in the temporary folder, or an absolute path
        bool oldFile;      // an old handout stands there
        bool (*paint)(QPagedPaintDevice &);
        Cause cause;
        const char *detail;  // in the Czech reason; nullptr: none
    };
    // Each row is one way to fail plus one success; "/dev/full" is absolute and used as is,
    // "folder" is the directory made above, and "missing" is never created.
    const Row rows[] = {
        {"pages that cannot be painted", "old.pdf", true, [](QPagedPaintDevice &) { return false; }, Cause::Pages,
         nullptr},
        {"a text without braille", "old.pdf", true, paintUntranslatable, Cause::Braille, "a\tb"},
        {"a folder that does not exist", "missing/old.pdf", false, paintPage, Cause::FolderMissing, "missing"},
        {"a folder for the file", "folder", false, paintPage, Cause::IsFolder, nullptr},
        {"a device that is full", "/dev/full", false, paintPage, Cause::DiskFull, nullptr},
        {"a handout written over the old one", "old.pdf", true, paintPage, Cause::None, nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = QString::fromUtf8(row.file);
        // Only a leading slash marks an absolute path; every other name goes under the temporary
        // folder.
        const QString path = file.startsWith(QLatin1Char('/')) ? file : dir.filePath(file);
        if (row.oldFile) {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(oldContent);
        }
        HandoutFault fault;
        const bool written = WriteHandoutPages(path, HandoutKind::Print, QStringLiteral("Zkouška"), row.paint, &fault);
        // Success is expected exactly for the Cause::None row, and the fault's cause must match in
        // every row, including None on success.
        EXPECT_EQ(written, row.cause == Cause::None);
        EXPECT_EQ(int(fault.cause), int(row.cause));
        const QString reason = HandoutFaultText(fault, true);
        // The reason text is empty exactly when there is no fault, so a failure always gives the
        // user some text.
        EXPECT_EQ(reason.isEmpty(), row.cause == Cause::None) << reason.toStdString();
        if (row.detail) {
            EXPECT_TRUE(reason.contains(QString::fromUtf8(row.detail))) << reason.toStdString();
        }
        // Over an old file, success must leave a PDF and failure the untouched old bytes; rows
        // without an old file skip this check.
        if (row.oldFile && written) {
            EXPECT_TRUE(contentOf(path).startsWith("%PDF-"));
        } else if (row.oldFile) {
            EXPECT_EQ(contentOf(path), oldContent);
        }
        // No temporary copy is left beside the file.
        QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // The made folder and old.pdf are the row's own entries; anything else is a leftover of
        // the writer.
        left.removeAll(QStringLiteral("folder"));
        left.removeAll(QStringLiteral("old.pdf"));
        EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
        // Removing old.pdf keeps one row's result from standing as the next row's old file.
        QFile::remove(dir.filePath(QStringLiteral("old.pdf")));
    }
}

TEST(HandoutWriter, AReadOnlyOldFileIsNeitherReplacedNorDeleted)
{
    // A process running as root can write the file anyway, so the read-only refusal cannot be
    // observed.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write any file; handout_command_test.sh tries it as an unprivileged user";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("old.pdf"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(oldContent);
    }
    // Only the file is made read-only, not the folder, so the check below shows the writer neither
    // replaces the file nor leaves another file beside it.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    HandoutFault fault;
    EXPECT_FALSE(WriteHandoutPages(path, HandoutKind::Tactile, QStringLiteral("Zkouška"), paintPage, &fault));
    EXPECT_EQ(int(fault.cause), int(Cause::ReadOnlyFile));
    EXPECT_EQ(contentOf(path), oldContent);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.pdf")});
}

}  // namespace
