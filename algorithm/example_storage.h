#pragma once

#include <QString>

// Reading and writing the text of an example file for the editor. Every
// failure is a reason in Czech that the window puts after the file's name;
// a failed write leaves the old file whole.

struct LoadedExampleText {
    QString text;     // without a byte-order mark, lines ended by "\n"
    QString fault;    // empty when the file was read
    bool readOnly = false;  // the file (or its disk) cannot be written
};

// A regular file of UTF-8 text of at most ExampleLimits::MaxFileBytes;
// folders, FIFOs and devices are refused before they are opened.
LoadedExampleText LoadExampleText(const QString &path);

// Writes `text` as UTF-8 through QSaveFile: all or nothing. Returns the
// reason of a failure („disk je plný“, „chybí oprávnění k zápisu“, …) or
// an empty string.
QString SaveExampleText(const QString &path, const QString &text);
