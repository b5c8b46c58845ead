#pragma once

#include "platform/canvas.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QWidget>

// The window's own canvas. Qt widgets paint only in paint events, so what is
// written here is kept in a transparent layer over the whole client area,
// above the other controls, and shown again whenever the window repaints;
// it holds only the rows written.
// Resizing the window clears the layer. Each write repaints only its box.
class WindowCanvas : public QWidget {
    Q_OBJECT
public:
    explicit WindowCanvas(QWidget *window);

    QFont font() const { return font_; }
    void setFontFamily(const QString &family);
    TColor fontColor() const { return fontColor_; }
    void setFontColor(TColor color) { fontColor_ = color; }
    TColor brushColor() const { return brush_; }
    void setBrushColor(TColor color) { brush_ = color; }

    // Opaque text with the top-left corner of its box at (x, y).
    void TextOut(int x, int y, const QString &text);

    // Shows what is written `zoom` times as large, for a window of
    // `designSize` whose controls are shown zoomed; the layer lies where it
    // is placed then, and what was written goes. Zoom 1: over the whole
    // window again.
    void setZoom(qreal zoom, QSize designSize);

    // What has been written at window pixel (x, y): transparent where
    // nothing has.
    QRgb pixelAt(int x, int y) const;
    // The rows written so far, the window's width wide, at the display's
    // pixel ratio; null before the first write.
    const QImage &layer() const { return layer_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // A text's glyph coverage in the current font at the layer's ratio,
    // rendered once: a write then only blends two colours through it.
    struct Glyphs {
        QImage coverage;  // Alpha8, the text box in device pixels
        QSize box;        // the text box in window pixels
    };
    const Glyphs &glyphsOf(const QString &text);
    QSize boxOf(const QString &text) const;  // advance x one line, in window pixels
    void prepareLayer(const QRect &box);
    QSize windowSize() const;  // in the window pixels written in
    QRect shownArea(const QRect &area) const;  // of window pixels, on this widget

    QImage layer_;
    QSize layerWindowSize_;  // the window's size when the layer was made
    int bandTop_ = 0;        // the window row of the layer's first row
    int bandHeight_ = 0;     // in window rows
    QHash<QString, Glyphs> glyphs_;
    QFont font_;
    TColor fontColor_ = clBlack;
    TColor brush_ = clWhite;
    qreal zoom_ = 1;
    QSize designSize_;
};

// A platform colour of a Qt colour, $00BBGGRR.
TColor fromQColor(const QColor &color);
