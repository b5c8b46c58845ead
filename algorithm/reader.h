#pragma once

#include "algorithm/program.h"

#include <QByteArray>
#include <QString>

// Reads an example file: at most ExampleLimits::MaxFileBytes of UTF-8 (a
// byte-order mark is allowed), scanned, parsed and its flow built. Without
// "název:" the title is fallbackTitle.
ParsedExample ReadExample(const QByteArray &bytes, const QString &fallbackTitle);

// A Python program (a .py file) read into the same program, with the same
// limits; its title is the fallback.
ParsedExample ReadPython(const QByteArray &bytes, const QString &fallbackTitle);

// Whether a file is read as Python: its name ends with ".py".
bool IsPythonFile(const QString &path);

// The same from a file, read as Python when IsPythonFile; one that cannot
// be read is a fault of line 0. The fallback title is the file's name
// without ".vdg" or ".py".
ParsedExample ReadExampleFile(const QString &path);
