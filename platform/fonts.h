#pragma once

#include <QFont>
#include <QString>

// The window was designed for Tahoma and Courier New at 96 pixels per inch.
// These helpers pick the stand-ins found on this system and convert point
// sizes to pixel sizes at 96 ppi, so layout and picture do not depend on the
// screen's DPI setting. They need a running QGuiApplication.

QString UiFontFamily();    // "Tahoma" from Wine's fonts, else DejaVu Sans
QString MonoFontFamily();  // Liberation Mono (Courier New metrics), else DejaVu Sans Mono

// Pixel height of a font of the given point size at 96 ppi, rounded.
constexpr int PointsToPixels(int points) { return (points * 96 + 36) / 72; }

QFont UiFont(int pixelSize, bool bold = false);
