#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// What loading a lesson file gives: its lines, or the message to report.
struct LessonText {
    QStringList lines;
    QString error;  // empty when the file was read

    bool ok() const { return error.isEmpty(); }
};

// Reads a lesson file whole. The name is opened as given, so a bare name is
// found in the working directory. Only a regular file is read, without
// waiting for anyone, while no other program holds an exclusive lock on it;
// a file larger than the text panel's capacity is refused after reading
// just past that capacity.
LessonText LoadLessonFile(const QString &name);

// Loads lesson files as LoadLessonFile does, tick after tick, and
// recognises a file unchanged since the last load without reading it: the
// same device, inode, size, modification and status-change times. Those
// times have the file system's resolution, so a file changed again within
// it may show the same ones; while its status-change time is not `settled`
// old, the file is read on every load and only its bytes compared. Only
// bytes that differ from the last load are decoded. An unchanged file gives
// the very list of lines it gave before, which a text panel showing them
// recognises without comparing them line by line.
class LessonFileCache {
public:
    explicit LessonFileCache(std::chrono::milliseconds settled = std::chrono::seconds(2));

    LessonText load(const QString &name);

    // Loads that read the file's bytes, and of those, the ones that decoded them.
    long reads() const { return reads_; }
    long decodes() const { return decodes_; }

private:
    struct Identity {
        quint64 device, inode;
        qint64 size, modified, changed;  // times in nanoseconds
        bool operator==(const Identity &) const = default;
    };
    struct Loaded {
        Identity identity;
        bool settled;  // old enough for its identity to tell it unchanged
        QByteArray bytes;
        QStringList lines;
    };

    std::chrono::milliseconds settled_;
    std::optional<Loaded> last_;
    long reads_ = 0;
    long decodes_ = 0;
};

// The text of a lesson file's bytes, split into lines. A byte-order mark
// (EF BB BF UTF-8, FF FE UTF-16 little-endian, FE FF UTF-16 big-endian)
// chooses the encoding and is not part of the text; without one the bytes
// are in the character set `codeset` (an iconv name). Undecodable bytes
// become U+FFFD. Lines end at CR LF, LF or CR; a final line end does not
// start another line.
QStringList DecodeLessonText(QByteArrayView bytes, const char *codeset);

// The character set of the user's locale, for files without a mark.
const char *LocaleCodeset();
