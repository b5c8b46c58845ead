#pragma once

#include <QByteArray>

// Qt 6.4's PDF writer names no document language, so a screen reader reads
// a handout in its own default one. This adds it as PDF allows after the
// fact: an incremental update appended to the file, a new version of the
// document catalogue with /Lang, and a cross-reference section for it that
// points back to Qt's own.

// `pdf` with the catalogue's language set to `language` (e.g. "cs"); `pdf`
// as it is when it is not laid out as Qt writes it.
QByteArray WithDocumentLanguage(const QByteArray &pdf, const QByteArray &language);
