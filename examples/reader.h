#pragma once

#include "examples/program.h"

#include <QByteArray>
#include <QString>

// Reads an example file: at most ExampleLimits::MaxFileBytes of UTF-8 (a
// byte-order mark is allowed), scanned, parsed and its flow built. Without
// "název:" the title is fallbackTitle.
ParsedExample ReadExample(const QByteArray &bytes, const QString &fallbackTitle);

// The same from a file; one that cannot be read is a fault of line 0. The
// fallback title is the file's name without ".vdg".
ParsedExample ReadExampleFile(const QString &path);
