#include "platform/canvas.h"

#include "platform/fonts.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cstring>
#include <cstdlib>

QRgb toQRgb(TColor color)
{
    return qRgb(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

namespace {

long long ceilDiv(long long num, long long den)  // den > 0
{
    return num >= 0 ? (num + den - 1) / den : -((-num) / den);
}

// num / den rounded to the nearest integer, a half down (den > 0). Lines
// round their minor coordinate this way, so a tie goes to the smaller x or
// y whichever way the line is drawn, and a line and its reverse cover the
// same pixels.
int roundHalfDown(long long num, long long den)
{
    return int(ceilDiv(2 * num - den, 2 * den));
}

}  // namespace

Canvas::Canvas(QSize size, int displayScale, Growth growth)
    : scale_(std::max(1, displayScale)), font_(UiFont(PointsToPixels(8))), fontKey_(font_.key()), metrics_(font_),
      lines_(LineMetricsOf(font_))
{
    if (growth == Growth::Resized && !size.isEmpty()) {
        resizeInRoom(bitmap_, size, room_);
        if (scale_ > 1)
            resizeInRoom(display_, size * scale_, displayRoom_);
        return;
    }
    bitmap_ = QImage(size, QImage::Format_RGB32);
    bitmap_.fill(toQRgb(clWhite));
    if (scale_ > 1) {
        display_ = QImage(size * scale_, QImage::Format_RGB32);
        display_.fill(toQRgb(clWhite));
    }
}

void Canvas::clear()
{
    bitmap_.fill(toQRgb(clWhite));
    if (scale_ > 1)
        display_.fill(toQRgb(clWhite));
    brush_ = clWhite;
    pen_ = clBlack;
    fontColor_ = clBlack;
    setFont(UiFont(PointsToPixels(8)));
    penPos_ = QPoint();
    calls_.clear();
    recordIncomplete_ = false;
    white_ = true;
    changed(bitmap_.rect());
}

namespace {

void releasePixels(void *pixels)
{
    delete static_cast<std::shared_ptr<uchar[]> *>(pixels);
}

void fillWhite(QImage &image, int y, int x0, int x1)  // x0..x1 exclusive
{
    auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
    std::fill(row + x0, row + x1, toQRgb(clWhite));
}

}  // namespace

void Canvas::resizeInRoom(QImage &image, QSize size, Room &room)
{
    const QSize old = image.size();
    const bool inRoom = room.pixels && image.constBits() == room.pixels.get() && image.isDetached()
                        && size.width() <= room.size.width() && size.height() <= room.size.height();
    if (!inRoom) {
        // Room for an eighth more each way: the next rows or lines an edit
        // adds fit without another copy.
        Room grown;
        grown.size = size + QSize(size.width() / 8, size.height() / 8);
        grown.stride = qsizetype(grown.size.width()) * 4;
        grown.pixels.reset(new uchar[size_t(grown.stride) * size_t(grown.size.height())]);
        room = std::move(grown);
    }
    QImage sized(room.pixels.get(), size.width(), size.height(), room.stride, QImage::Format_RGB32, releasePixels,
                 new std::shared_ptr<uchar[]>(room.pixels));
    const int rows = std::min(old.height(), size.height());
    const int kept = std::min(old.width(), size.width());
    if (!inRoom) {
        for (int y = 0; y < rows; ++y)
            std::memcpy(sized.scanLine(y), image.constScanLine(y), size_t(kept) * 4);
    }
    for (int y = 0; y < size.height(); ++y)
        fillWhite(sized, y, y < rows ? kept : 0, size.width());
    image = sized;
}

void Canvas::resize(QSize size)
{
    size = size.expandedTo(QSize(1, 1));
    if (size == bitmap_.size())
        return;
    resizeInRoom(bitmap_, size, room_);
    if (scale_ > 1)
        resizeInRoom(display_, size * scale_, displayRoom_);
    calls_ = {};
    recordIncomplete_ = true;
    changed(bitmap_.rect());
}

void Canvas::prepareWrite()
{
    // bits() detaches a bitmap shared with a copy, so the copy keeps its
    // pixels; once per call, not once per span.
    bits_ = bitmap_.bits();
    displayBits_ = scale_ > 1 ? display_.bits() : nullptr;
    width_ = bitmap_.width();
    height_ = bitmap_.height();
    stride_ = bitmap_.bytesPerLine();
    displayStride_ = display_.bytesPerLine();
}

void Canvas::fillSpan(int y, int x0, int x1, QRgb color)
{
    if (y < 0 || y >= height_)
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_ - 1);
    if (!clip_.isEmpty()) {
        if (y < clip_.top() || y > clip_.bottom())
            return;
        x0 = std::max(x0, clip_.left());
        x1 = std::min(x1, clip_.right());
    }
    if (x0 > x1)
        return;
    white_ = false;
    auto *row = reinterpret_cast<QRgb *>(bits_ + qsizetype(y) * stride_);
    std::fill(row + x0, row + x1 + 1, color);
    if (scale_ > 1) {
        for (int dy = 0; dy < scale_; ++dy) {
            auto *big = reinterpret_cast<QRgb *>(displayBits_ + qsizetype(y * scale_ + dy) * displayStride_);
            std::fill(big + x0 * scale_, big + (x1 + 1) * scale_, color);
        }
    }
}

void Canvas::drawLine(QPoint from, QPoint to, QRgb color)
{
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    const int steps = std::max(std::abs(dx), std::abs(dy));
    // Most lines of a chart run straight across or down: the same pixels,
    // from the start up to the end point, without the rounding.
    if (dy == 0 && dx != 0) {
        fillSpan(from.y(), dx > 0 ? from.x() : to.x() + 1, dx > 0 ? to.x() - 1 : from.x(), color);
        return;
    }
    if (dx == 0 && dy != 0) {
        for (int y = std::min(from.y(), to.y() + 1); y <= std::max(from.y(), to.y() - 1); ++y)
            fillSpan(y, from.x(), from.x(), color);
        return;
    }
    for (int i = 0; i < steps; ++i) {
        plot(from.x() + roundHalfDown(1LL * i * dx, steps), from.y() + roundHalfDown(1LL * i * dy, steps), color);
    }
}

void Canvas::changed(const QRect &area)
{
    const QRect visible = area.intersected(bitmap_.rect());
    if (onChange_ && !visible.isEmpty())
        onChange_(visible);
}

void Canvas::record(DrawingCall::Verb verb, std::vector<QPoint> points, const QString &text)
{
    // Far more calls than any picture of the lessons takes; a canvas drawn
    // over without end stops keeping them until it is painted over whole.
    constexpr size_t maxRecordedCalls = 20000;
    if (recordIncomplete_)
        return;
    if (calls_.size() == maxRecordedCalls) {
        calls_ = {};
        recordIncomplete_ = true;
        return;
    }
    calls_.push_back({verb, std::move(points), text, brush_, pen_, fontColor_, font_});
}

void Canvas::replay(const DrawingCall &call)
{
    using Verb = DrawingCall::Verb;
    const std::vector<QPoint> &p = call.points;
    brush_ = call.brush;
    pen_ = call.pen;
    fontColor_ = call.fontColor;
    switch (call.verb) {
    case Verb::Rectangle:
        Rectangle(p[0].x(), p[0].y(), p[1].x(), p[1].y());
        break;
    case Verb::Ellipse:
        Ellipse(p[0].x(), p[0].y(), p[1].x(), p[1].y());
        break;
    case Verb::Polygon:
        Polygon(p);
        break;
    case Verb::LineTo:
        penPos_ = p[0];
        LineTo(p[1].x(), p[1].y());
        break;
    case Verb::TextOut:
        if (call.font != font_)
            setFont(call.font);
        TextOut(p[0].x(), p[0].y(), call.text);
        break;
    case Verb::Clip:
        setClip(p.empty() ? QRect() : QRect(p[0], p[1]));
        break;
    }
}

void Canvas::setClip(const QRect &area)
{
    if (measuring_)
        return;
    clip_ = area.intersected(bitmap_.rect());
    if (!area.isEmpty() && clip_.isEmpty())
        clip_ = QRect(-1, -1, 1, 1);  // outside the bitmap: nothing is painted
    record(DrawingCall::Verb::Clip, area.isEmpty() ? std::vector<QPoint>{} : std::vector<QPoint>{area.topLeft(), area.bottomRight()});
}

void Canvas::setDisplayScale(int displayScale)
{
    displayScale = std::max(1, displayScale);
    if (displayScale == scale_)
        return;
    if (recordIncomplete_) {
        // Without the calls, every pixel of the picture becomes a block.
        display_ = displayScale > 1 ? bitmap_.scaled(size() * displayScale) : QImage();
        scale_ = displayScale;
        return;
    }
    // A canvas of the new scale, white as this one started, runs the same
    // calls through the same rasterisers; only its display bitmap is kept.
    Canvas redrawn(size(), displayScale);
    for (const DrawingCall &call : calls_)
        redrawn.replay(call);
    Q_ASSERT(redrawn.bitmap_ == bitmap_);
    display_ = std::move(redrawn.display_);
    scale_ = displayScale;
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2)
{
    const int left = std::min(x1, x2), right = std::max(x1, x2) - 1;
    const int top = std::min(y1, y2), bottom = std::max(y1, y2) - 1;
    if (left > right || top > bottom)
        return;
    if (measuring_)
        return changed(QRect(QPoint(left, top), QPoint(right, bottom)));
    if (clip_.isEmpty() && left <= 0 && top <= 0 && right >= bitmap_.width() - 1 && bottom >= bitmap_.height() - 1) {
        calls_.clear();  // what was drawn before is painted over
        recordIncomplete_ = false;
    }
    record(DrawingCall::Verb::Rectangle, {QPoint(x1, y1), QPoint(x2, y2)});
    prepareWrite();
    const QRgb fill = toQRgb(brush_), outline = toQRgb(pen_);
    // A white canvas painted white whole, as a chart starts on a new
    // canvas, stays as it is: its pixels are those it would get.
    const QRgb white = toQRgb(clWhite);
    const bool whole = clip_.isEmpty() && left <= 0 && top <= 0 && right >= bitmap_.width() - 1
                       && bottom >= bitmap_.height() - 1;
    if (white_ && fill == white && outline == white && whole) {
        changed(QRect(QPoint(left, top), QPoint(right, bottom)));
        return;
    }
    if (whole && fill == outline) {
        // The whole bitmap in one colour, as a chart starts: the same pixels
        // as span by span, filled at once.
        bitmap_.fill(fill);
        if (scale_ > 1)
            display_.fill(fill);
        white_ = fill == white;
        changed(QRect(QPoint(left, top), QPoint(right, bottom)));
        return;
    }
    for (int y = top + 1; y < bottom; ++y)
        fillSpan(y, left + 1, right - 1, fill);
    fillSpan(top, left, right, outline);
    fillSpan(bottom, left, right, outline);
    for (int y = top; y <= bottom; ++y) {
        plot(left, y, outline);
        plot(right, y, outline);
    }
    changed(QRect(QPoint(left, top), QPoint(right, bottom)));
}

namespace {

// The outline of the ellipse through the outermost pixel centres of the box
// left..right x top..bottom (inclusive), by Zingl's rasteriser: a closed,
// one pixel thin curve, symmetric in both axes.
std::vector<QPoint> ellipseOutline(int left, int top, int right, int bottom)
{
    std::vector<QPoint> outline;
    long long a = right - left, b = bottom - top, b1 = b & 1;
    long long dx = 4 * (1 - a) * b * b, dy = 4 * (b1 + 1) * a * a;
    long long err = dx + dy + b1 * a * a;
    long long x0 = left, x1 = right;
    long long y0 = top + (b + 1) / 2, y1 = y0 - b1;
    const long long stepY = 8 * a * a, stepX = 8 * b * b;
    auto plot4 = [&](long long xa, long long xb, long long ya, long long yb) {
        outline.emplace_back(int(xb), int(ya));
        outline.emplace_back(int(xa), int(ya));
        outline.emplace_back(int(xa), int(yb));
        outline.emplace_back(int(xb), int(yb));
    };
    do {
        plot4(x0, x1, y0, y1);
        const long long e2 = 2 * err;
        if (e2 <= dy) {
            ++y0;
            --y1;
            err += dy += stepY;
        }
        if (e2 >= dx || 2 * err > dy) {
            ++x0;
            --x1;
            err += dx += stepX;
        }
    } while (x0 <= x1);
    while (y0 - y1 <= b) {  // the tips of a very narrow ellipse
        plot4(x0 - 1, x1 + 1, y0, y1);
        ++y0;
        --y1;
    }
    return outline;
}

}  // namespace

void Canvas::Ellipse(int x1, int y1, int x2, int y2)
{
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    const int right = std::max(x1, x2) - 1, bottom = std::max(y1, y2) - 1;
    if (left > right || top > bottom)
        return;
    if (measuring_)
        return changed(QRect(QPoint(left, top), QPoint(right, bottom)));
    record(DrawingCall::Verb::Ellipse, {QPoint(x1, y1), QPoint(x2, y2)});
    prepareWrite();
    const std::vector<QPoint> outline = ellipseOutline(left, top, right, bottom);

    // Fill: on each row, what lies between the outline's leftmost and
    // rightmost pixels; the outline is painted over it.
    std::vector<std::pair<int, int>> rows(size_t(bottom - top + 1), {right + 1, left - 1});
    for (const QPoint &p : outline) {
        auto &[from, to] = rows[size_t(p.y() - top)];
        from = std::min(from, p.x());
        to = std::max(to, p.x());
    }
    const QRgb fill = toQRgb(brush_), pen = toQRgb(pen_);
    for (size_t row = 0; row < rows.size(); ++row)
        fillSpan(top + int(row), rows[row].first + 1, rows[row].second - 1, fill);
    for (const QPoint &p : outline)
        plot(p.x(), p.y(), pen);
    changed(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void Canvas::Polygon(const std::vector<QPoint> &points)
{
    if (points.empty())
        return;
    int top = points[0].y(), bottom = top, left = points[0].x(), right = left;
    for (const QPoint &p : points) {
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
        left = std::min(left, p.x());
        right = std::max(right, p.x());
    }
    if (measuring_)
        return changed(QRect(QPoint(left, top), QPoint(right, bottom)));
    record(DrawingCall::Verb::Polygon, points);
    prepareWrite();

    // Fill, even-odd: on each row, the pixels whose centres lie inside.
    // An edge counts on the rows from its upper end up to, not including,
    // its lower end, so a shared vertex is crossed once.
    const QRgb fill = toQRgb(brush_);
    std::vector<long long> crossings;
    for (int y = top; y < bottom; ++y) {
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            QPoint a = points[i], b = points[(i + 1) % points.size()];
            if (a.y() == b.y())
                continue;
            if (a.y() > b.y())
                std::swap(a, b);
            if (y < a.y() || y >= b.y())
                continue;
            // First pixel centre at or right of the edge on this row.
            const long long dy = b.y() - a.y();
            crossings.push_back(a.x() + ceilDiv(1LL * (y - a.y()) * (b.x() - a.x()), dy));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            fillSpan(y, int(crossings[i]), int(crossings[i + 1]) - 1, fill);
    }

    const QRgb outline = toQRgb(pen_);
    for (size_t i = 0; i < points.size(); ++i)
        drawLine(points[i], points[(i + 1) % points.size()], outline);
    if (points.size() == 1)
        plot(points[0].x(), points[0].y(), outline);
    changed(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void Canvas::LineTo(int x, int y)
{
    const QPoint from = penPos_, to(x, y);
    // Both ends, whichever way the line runs: QRect::normalized() would
    // leave out the start of a line drawn up or to the left.
    const QRect area(QPoint(std::min(from.x(), x), std::min(from.y(), y)), QPoint(std::max(from.x(), x), std::max(from.y(), y)));
    if (measuring_) {
        penPos_ = to;
        return changed(area);
    }
    record(DrawingCall::Verb::LineTo, {from, to});
    prepareWrite();
    drawLine(from, to, toQRgb(pen_));
    penPos_ = to;
    changed(area);
}

namespace {

// Texts painted before, by font, colours, scale and text: a text's box is
// opaque, so its pixels are the same wherever it stands, and a chart drawn
// again after an edit paints mostly texts it painted before. One cache a
// thread, emptied when it grows past a bound.
struct PaintedTexts {
    static constexpr qsizetype mostWidths = 16384;
    static constexpr qsizetype mostBytes = 32 * 1024 * 1024;
    QHash<QString, int> widths;
    QHash<QString, QImage> pixels;
    qsizetype bytes = 0;
};

PaintedTexts &paintedTexts()
{
    thread_local PaintedTexts texts;
    return texts;
}

}  // namespace

int Canvas::textWidth(const QString &text) const
{
    PaintedTexts &texts = paintedTexts();
    const QString key = fontKey_ + QChar(0x1f) + text;
    const auto found = texts.widths.constFind(key);
    if (found != texts.widths.constEnd())
        return *found;
    if (texts.widths.size() >= PaintedTexts::mostWidths)
        texts.widths.clear();
    const int width = metrics_.horizontalAdvance(text);
    texts.widths.insert(key, width);
    return width;
}

// The box of `text` painted whole at display scale `scale`: the brush's
// colour, and the text in the font's colour on its baseline.
const QImage &Canvas::textPixels(int scale, QSize box, const QString &text) const
{
    PaintedTexts &texts = paintedTexts();
    const QString key = fontKey_ + QChar(0x1f) + QString::number(toQRgb(brush_), 16) + QChar(0x1f)
                        + QString::number(toQRgb(fontColor_), 16) + QChar(0x1f) + QString::number(scale)
                        + QChar(0x1f) + QString::number(box.width()) + QChar(0x1f) + text;
    const auto found = texts.pixels.constFind(key);
    if (found != texts.pixels.constEnd())
        return *found;
    // At display scale s everything is s times as large: the box, the
    // glyphs and the baseline's distance from the top.
    QImage pixels(box * scale, QImage::Format_RGB32);
    QFont font = font_;
    if (scale > 1)
        font.setPixelSize(font_.pixelSize() * scale);
    {
        QPainter painter(&pixels);
        painter.fillRect(pixels.rect(), QColor(toQRgb(brush_)));
        painter.setFont(font);
        painter.setPen(QColor(toQRgb(fontColor_)));
        painter.drawText(0, lines_.ascent * scale, text);
    }
    if (texts.bytes + pixels.sizeInBytes() > PaintedTexts::mostBytes) {
        texts.pixels.clear();
        texts.bytes = 0;
    }
    texts.bytes += pixels.sizeInBytes();
    return *texts.pixels.insert(key, std::move(pixels));
}

void Canvas::drawText(QImage &target, int scale, const QRect &box, const QString &text) const
{
    const QRect scaledBox(box.topLeft() * scale, box.size() * scale);
    QRect shown = scaledBox.intersected(target.rect());
    if (!clip_.isEmpty())
        shown = shown.intersected(QRect(clip_.topLeft() * scale, clip_.size() * scale));
    if (shown.isEmpty())
        return;
    const QImage &pixels = textPixels(scale, box.size(), text);
    const QPoint from = shown.topLeft() - scaledBox.topLeft();
    for (int y = 0; y < shown.height(); ++y) {
        const auto *source = reinterpret_cast<const QRgb *>(pixels.constScanLine(from.y() + y)) + from.x();
        auto *row = reinterpret_cast<QRgb *>(target.scanLine(shown.y() + y)) + shown.x();
        std::copy(source, source + shown.width(), row);
    }
}

void Canvas::TextOut(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    const QRect box(x, y, textWidth(text), lines_.height());
    if (measuring_)
        return changed(box);
    record(DrawingCall::Verb::TextOut, {QPoint(x, y)}, text);
    white_ = false;
    drawText(bitmap_, 1, box, text);
    if (scale_ > 1)
        drawText(display_, scale_, box, text);
    changed(box);
}

namespace {

// The pixel centres of canvas points, where a one-pixel line runs.
QPointF centreOf(QPoint p)
{
    return QPointF(p.x() + 0.5, p.y() + 0.5);
}

// The box through the outermost pixel centres of a Rectangle or Ellipse
// box, whose right and bottom bounds are exclusive.
QRectF outlineBox(QPoint a, QPoint b)
{
    const int left = std::min(a.x(), b.x()), top = std::min(a.y(), b.y());
    const int right = std::max(a.x(), b.x()) - 1, bottom = std::max(a.y(), b.y()) - 1;
    return QRectF(QPointF(left + 0.5, top + 0.5), QPointF(right + 0.5, bottom + 0.5));
}

// Whether a Rectangle or Ellipse box covers any pixel at all.
bool paintsPixels(QPoint a, QPoint b)
{
    return a.x() != b.x() && a.y() != b.y();
}

}  // namespace

bool Canvas::paintAsVectors(QPainter &painter, const VectorStyle &style) const
{
    using Verb = DrawingCall::Verb;
    if (recordIncomplete_)
        return false;
    painter.save();
    QFont font;
    LineMetrics lines;
    bool haveFont = false;
    for (const DrawingCall &call : calls_) {
        const std::vector<QPoint> &p = call.points;
        QPen pen{QColor(toQRgb(call.pen)), style.penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
        painter.setPen(pen);
        painter.setBrush(QColor(toQRgb(call.brush)));
        switch (call.verb) {
        case Verb::Rectangle:
            if (paintsPixels(p[0], p[1]))
                painter.drawRect(outlineBox(p[0], p[1]));
            break;
        case Verb::Ellipse:
            if (paintsPixels(p[0], p[1]))
                painter.drawEllipse(outlineBox(p[0], p[1]));
            break;
        case Verb::Polygon: {
            QPolygonF polygon;
            for (const QPoint &point : p)
                polygon << centreOf(point);
            painter.drawPolygon(polygon, Qt::OddEvenFill);
            break;
        }
        case Verb::LineTo:
            if (p[0] != p[1])
                painter.drawLine(centreOf(p[0]), centreOf(p[1]));
            break;
        case Verb::TextOut: {
            if (!style.withText)
                break;
            if (!haveFont || call.font != font) {
                font = call.font;
                lines = LineMetricsOf(font);
                haveFont = true;
            }
            const QRectF box(p[0].x(), p[0].y(), QFontMetrics(font).horizontalAdvance(call.text), lines.height());
            if (style.textBoxes)
                painter.fillRect(box, QColor(toQRgb(call.brush)));
            painter.setFont(font);
            painter.setPen(QColor(toQRgb(call.fontColor)));
            painter.drawText(QPointF(box.x(), box.y() + lines.ascent), call.text);
            break;
        }
        case Verb::Clip:
            if (p.empty())
                painter.setClipping(false);
            else
                painter.setClipRect(QRectF(QRect(p[0], p[1])));
            break;
        }
    }
    painter.restore();
    return true;
}

QRectF Canvas::vectorBounds(const VectorStyle &style) const
{
    using Verb = DrawingCall::Verb;
    QRectF bounds;
    bool empty = true;
    auto add = [&](const QRectF &area) {
        bounds = empty ? area : bounds.united(area);
        empty = false;
    };
    for (const DrawingCall &call : calls_) {
        const std::vector<QPoint> &p = call.points;
        switch (call.verb) {
        case Verb::Rectangle:
        case Verb::Ellipse:
            if (paintsPixels(p[0], p[1]))
                add(outlineBox(p[0], p[1]));
            break;
        case Verb::Polygon:
        case Verb::LineTo: {
            QPolygonF points;
            for (const QPoint &point : p)
                points << centreOf(point);
            add(points.boundingRect());
            break;
        }
        case Verb::TextOut:
            if (style.withText)
                add(QRectF(p[0].x(), p[0].y(), QFontMetrics(call.font).horizontalAdvance(call.text),
                           LineMetricsOf(call.font).height()));
            break;
        case Verb::Clip:
            break;
        }
    }
    return bounds;
}
