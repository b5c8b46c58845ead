#pragma once

#include "platform/fonts.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

// A colour as the program stores it: $00BBGGRR (red in the low byte).
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clYellow = 0x0000FFFF;

QRgb toQRgb(TColor color);

// A raster canvas over a bitmap with the drawing verbs the flowchart symbols
// use. Shapes are rasterised here, pixel by pixel, because their edge rules
// matter: Rectangle and Ellipse boxes exclude their right and bottom bounds,
// LineTo never paints its end point. QPainter is used for text only.
//
// With a display scale s > 1 the canvas also keeps a second bitmap s times as
// large for sharp display on dense screens: every shape pixel becomes an s x s
// block there and text is rendered at the full resolution. The 1x bitmap is
// the picture; the large one only shows it. The canvas keeps the drawing
// calls since the bitmap was last painted over whole, so the large bitmap
// can be drawn again at another scale when the screen's density changes.
class Canvas {
public:
    // Resized: made with room to grow (resize()), for a picture that is
    // resized after edits.
    enum class Growth { Fixed, Resized };
    explicit Canvas(QSize size, int displayScale = 1, Growth growth = Growth::Fixed);

    const QImage &image() const { return bitmap_; }
    const QImage &displayImage() const { return scale_ > 1 ? display_ : bitmap_; }
    int displayScale() const { return scale_; }
    QSize size() const { return bitmap_.size(); }

    TColor brushColor() const { return brush_; }
    void setBrushColor(TColor color) { brush_ = color; }
    TColor penColor() const { return pen_; }
    void setPenColor(TColor color) { pen_ = color; }
    const QFont &font() const { return font_; }
    void setFont(const QFont &font)
    {
        font_ = font;
        fontKey_ = font.key();
        metrics_ = QFontMetrics(font);
        lines_ = LineMetricsOf(font);
    }
    TColor fontColor() const { return fontColor_; }
    void setFontColor(TColor color) { fontColor_ = color; }
    QPoint penPos() const { return penPos_; }

    // Filled with the brush, outlined with the pen along columns x1 and
    // x2 - 1 and rows y1 and y2 - 1.
    void Rectangle(int x1, int y1, int x2, int y2);
    // Filled, outlined ellipse inscribed in the normalised box.
    void Ellipse(int x1, int y1, int x2, int y2);
    // Closed polygon through the points in order, filled then outlined.
    void Polygon(const std::vector<QPoint> &points);
    void MoveTo(int x, int y) { penPos_ = QPoint(x, y); }
    // Line from the pen position to (x, y) without its end point.
    void LineTo(int x, int y);
    // Opaque text: the text box, the text's advance wide and one line of
    // the font high, filled with the brush, has its top-left corner at
    // (x, y); the baseline lies the font's ascent below it. The empty string paints nothing. The pen position is
    // left where it was; every run of lines in the symbols starts with MoveTo.
    void TextOut(int x, int y, const QString &text);

    // The canvas as new: a white bitmap, the initial pen, brush, font and
    // position, no calls kept; the display scale stays.
    void clear();

    // The canvas at another size with its picture: the pixels inside both
    // sizes keep their colour, the new ones are white. The calls that made
    // the picture drew on the old bounds and are let go: until the bitmap is
    // painted over whole, another display scale shows its pixels as blocks
    // and paintAsVectors has nothing to paint.
    void resize(QSize size);

    // Called with the changed area (bitmap pixels) after every painting call.
    void setChangeHandler(std::function<void(const QRect &)> handler) { onChange_ = std::move(handler); }
    const std::function<void(const QRect &)> &changeHandler() const { return onChange_; }

    // The painting calls paint only inside `area` (bitmap pixels); an empty
    // one: everywhere again. What they paint there is what they would paint
    // without it.
    void setClip(const QRect &area);
    // While measuring, the painting calls paint and keep nothing: they only
    // tell the change handler the area they would change.
    void setMeasuring(bool measuring) { measuring_ = measuring; }

    // Draws the display bitmap again at another scale from the calls that
    // made the current picture, as sharp as if it had been drawn there; the
    // 1x bitmap does not change.
    void setDisplayScale(int displayScale);

    // How paintAsVectors draws the calls: the pen's width in canvas pixels
    // (the painter's transform scales it with everything else), whether
    // the texts are written or left out, and whether each text is written on
    // a box of its brush's colour as on the bitmap (on paper the box would
    // cut the outlines it touches).
    struct VectorStyle {
        double penWidth = 1.0;
        bool withText = true;
        bool textBoxes = true;
    };
    // Paints the calls that made the current picture onto `painter` as
    // vector shapes and real text, in the canvas's pixel coordinates: a
    // one-pixel line becomes a line through the centres of the pixels it
    // covers, so pixel (x, y) is the point (x + 0.5, y + 0.5). Nothing is
    // clipped to the bitmap. False, with nothing painted, when the canvas
    // was drawn over too often to keep its calls.
    bool paintAsVectors(QPainter &painter, const VectorStyle &style) const;
    // The area those vector shapes and texts cover, before the pen's width;
    // empty when nothing was drawn.
    QRectF vectorBounds(const VectorStyle &style) const;

private:
    // A painting call with the canvas state it painted with.
    struct DrawingCall {
        enum class Verb { Rectangle, Ellipse, Polygon, LineTo, TextOut, Clip };
        Verb verb;
        std::vector<QPoint> points;  // the two corners, the polygon, the pen position and end, the place
        QString text;
        TColor brush;
        TColor pen;
        TColor fontColor;
        QFont font;
    };
    // Pixels with room to grow for a bitmap that is resized: it is made
    // over them while no copy of it is held, so that a resize within the
    // room leaves its pixels where they are.
    struct Room {
        std::shared_ptr<uchar[]> pixels;
        QSize size;
        qsizetype stride = 0;
    };
    static void resizeInRoom(QImage &image, QSize size, Room &room);

    void record(DrawingCall::Verb verb, std::vector<QPoint> points, const QString &text = QString());
    void replay(const DrawingCall &call);

    void prepareWrite();  // before the spans of one drawing call
    void fillSpan(int y, int x0, int x1, QRgb color);  // x0..x1 inclusive, clipped
    void plot(int x, int y, QRgb color) { fillSpan(y, x, x, color); }
    void drawLine(QPoint from, QPoint to, QRgb color);  // end point excluded
    void drawText(QImage &target, int scale, const QRect &box, const QString &text) const;
    const QImage &textPixels(int scale, QSize box, const QString &text) const;
    int textWidth(const QString &text) const;
    void changed(const QRect &area);

    QImage bitmap_;
    QImage display_;
    Room room_, displayRoom_;  // once resized
    int scale_;
    TColor brush_ = clWhite;
    TColor pen_ = clBlack;
    TColor fontColor_ = clBlack;
    QFont font_;
    QString fontKey_;       // font_.key(), for the texts painted before in the same font
    QFontMetrics metrics_;  // of font_, for the advance of a text
    LineMetrics lines_;     // of font_, for the height and baseline of a text box
    QPoint penPos_;
    std::function<void(const QRect &)> onChange_;
    std::vector<DrawingCall> calls_;  // since the bitmap was last painted over whole
    bool recordIncomplete_ = false;   // too many calls were made to keep them
    uchar *bits_ = nullptr;         // bitmap_'s pixels, from prepareWrite()
    uchar *displayBits_ = nullptr;  // display_'s
    int width_ = 0, height_ = 0;    // bitmap_'s, with the bytes a row of each takes
    qsizetype stride_ = 0, displayStride_ = 0;
    QRect clip_;  // empty: none
    bool measuring_ = false;
    bool white_ = true;  // nothing painted since the bitmap was last made white whole
};
