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

// The pixel size the text panel shows a design size at: the same in Tahoma;
// smaller in the fallback, in proportion to its wider letters, so the lesson
// texts written for Tahoma still fit the panel.
int TextPanelPixelSize(int pixelSize);

// The user-interface face: Wine's Tahoma registered from `tahomaPath`, or,
// when it cannot be loaded, DejaVu Sans, after one line on standard error
// that names the missing font and its Debian package. Start-up loads it
// once; tests load it from other paths.
struct UiFace {
    QString family;
    bool isTahoma = false;
    int panelPixelSize(int pixelSize) const;  // see TextPanelPixelSize
};
UiFace LoadUiFace(const QString &tahomaPath);

// The height of a line of text as the window system the program was made
// for measures it: the font's Windows ascent and descent (the OS/2 table's
// usWinAscent and usWinDescent), each scaled to the pixel size and rounded,
// with no extra leading. Opaque text fills ascent + descent rows and its
// baseline lies `ascent` rows below the top of its box.
struct LineMetrics {
    int ascent = 0;
    int descent = 0;
    int height() const { return ascent + descent; }
};

// The line metrics of `font`, from its OS/2 table; Qt's own metrics only
// for a font without one.
LineMetrics LineMetricsOf(const QFont &font);

// A font's Windows ascent and descent in font units, scaled to `pixelSize`
// and rounded half up.
LineMetrics ScaleWindowsMetrics(int winAscent, int winDescent, int unitsPerEm, int pixelSize);
