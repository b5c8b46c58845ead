#pragma once

// Pixel probes shared by the drawing tests.

#include "platform/canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

inline constexpr TColor marker = 0x00FF00FF;  // a colour no symbol paints
inline constexpr TColor lavender = 0x00FFE6E6;

struct Probe {
    int x;
    int y;
    TColor expected;
};

inline TColor colourAt(const QImage &image, int x, int y)
{
    const QRgb rgb = image.pixel(x, y);
    return TColor(qRed(rgb)) | TColor(qGreen(rgb)) << 8 | TColor(qBlue(rgb)) << 16;
}

inline void expectProbes(const QImage &image, const std::vector<Probe> &probes)
{
    for (const Probe &p : probes) {
        EXPECT_EQ(colourAt(image, p.x, p.y), p.expected) << "pixel (" << p.x << ", " << p.y << ")";
    }
}

// The box TextOut fills for `text` at (x, y) in the canvas font.
inline QRect textBox(const Canvas &canvas, int x, int y, const QString &text)
{
    const QFontMetrics metrics(canvas.font());
    return QRect(x, y, metrics.horizontalAdvance(text), LineMetricsOf(canvas.font()).height());
}
