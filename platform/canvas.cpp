#include "platform/canvas.h"

#include "platform/fonts.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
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

Canvas::Canvas(QSize size, int displayScale)
    : bitmap_(size, QImage::Format_RGB32), scale_(std::max(1, displayScale)),
      font_(UiFont(PointsToPixels(8)))
{
    bitmap_.fill(toQRgb(clWhite));
    if (scale_ > 1) {
        display_ = QImage(size * scale_, QImage::Format_RGB32);
        display_.fill(toQRgb(clWhite));
    }
}

void Canvas::fillSpan(int y, int x0, int x1, QRgb color)
{
    if (y < 0 || y >= bitmap_.height())
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, bitmap_.width() - 1);
    if (x0 > x1)
        return;
    auto *row = reinterpret_cast<QRgb *>(bitmap_.scanLine(y));
    std::fill(row + x0, row + x1 + 1, color);
    if (scale_ > 1) {
        for (int dy = 0; dy < scale_; ++dy) {
            auto *big = reinterpret_cast<QRgb *>(display_.scanLine(y * scale_ + dy));
            std::fill(big + x0 * scale_, big + (x1 + 1) * scale_, color);
        }
    }
}

void Canvas::drawLine(QPoint from, QPoint to, QRgb color)
{
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    const int steps = std::max(std::abs(dx), std::abs(dy));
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

void Canvas::Rectangle(int x1, int y1, int x2, int y2)
{
    const int left = std::min(x1, x2), right = std::max(x1, x2) - 1;
    const int top = std::min(y1, y2), bottom = std::max(y1, y2) - 1;
    if (left > right || top > bottom)
        return;
    const QRgb fill = toQRgb(brush_), outline = toQRgb(pen_);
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

void Canvas::Ellipse(int x1, int y1, int x2, int y2)
{
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    const long long width = std::abs(x2 - x1), height = std::abs(y2 - y1);
    if (width == 0 || height == 0)
        return;

    // The pixels whose centres lie inside the ellipse that touches all four
    // sides of the box, one span per row. In doubled coordinates relative to
    // the box centre every pixel centre is an integer: X = 2(x - left) + 1 - width.
    std::vector<std::pair<int, int>> spans(size_t(height), {1, 0});
    for (int row = 0; row < height; ++row) {
        const long long Y = 2LL * row + 1 - height;
        for (int col = 0; 2LL * col < width; ++col) {
            const long long X = 2LL * col + 1 - width;
            if (X * X * height * height + Y * Y * width * width <= width * width * height * height) {
                spans[size_t(row)] = {left + col, left + int(width) - 1 - col};
                break;
            }
        }
    }

    // Outline: the region's pixels that have a 4-neighbour outside it; that
    // leaves a closed, one pixel thin curve. The rest is filled.
    auto inside = [&](int row, int x) {
        if (row < 0 || row >= height)
            return false;
        const auto [from, to] = spans[size_t(row)];
        return x >= from && x <= to;
    };
    const QRgb fill = toQRgb(brush_), outline = toQRgb(pen_);
    for (int row = 0; row < height; ++row) {
        const auto [from, to] = spans[size_t(row)];
        for (int x = from; x <= to; ++x) {
            const bool edge = x == from || x == to || !inside(row - 1, x) || !inside(row + 1, x);
            plot(x, top + row, edge ? outline : fill);
        }
    }
    changed(QRect(left, top, int(width), int(height)));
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
    drawLine(from, to, toQRgb(pen_));
    penPos_ = to;
    changed(QRect(from, to).normalized());
}

void Canvas::drawText(QImage &target, int scale, const QRect &box, const QString &text) const
{
    const QRect scaledBox(box.topLeft() * scale, box.size() * scale);
    QFont font = font_;
    font.setPixelSize(font_.pixelSize() * scale);
    QPainter painter(&target);
    painter.setClipRect(scaledBox);
    painter.fillRect(scaledBox, QColor(toQRgb(brush_)));
    painter.setFont(font);
    painter.setPen(QColor(toQRgb(fontColor_)));
    painter.drawText(scaledBox.x(), scaledBox.y() + QFontMetrics(font).ascent(), text);
}

void Canvas::TextOut(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(font_);
    const QRect box(x, y, metrics.horizontalAdvance(text), metrics.height());
    drawText(bitmap_, 1, box, text);
    if (scale_ > 1)
        drawText(display_, scale_, box, text);
    changed(box);
}
