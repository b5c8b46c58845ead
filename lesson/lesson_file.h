#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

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

// The text of a lesson file's bytes, split into lines. A byte-order mark
// (EF BB BF UTF-8, FF FE UTF-16 little-endian, FE FF UTF-16 big-endian)
// chooses the encoding and is not part of the text; without one the bytes
// are in the character set `codeset` (an iconv name). Undecodable bytes
// become U+FFFD. Lines end at CR LF, LF or CR; a final line end does not
// start another line.
QStringList DecodeLessonText(QByteArrayView bytes, const char *codeset);

// The character set of the user's locale, for files without a mark.
const char *LocaleCodeset();
