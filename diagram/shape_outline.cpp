#include "diagram/shape_outline.h"

#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

int rounded(double value)
{
    return int(std::lround(value));
}

}  // namespace

void AppendArc(std::vector<QPoint> &points, int cx, int cy, int rx, int ry, int from, int to,
               int segments)
{
    for (int i = 0; i <= segments; ++i) {
        const double degrees = from + double(to - from) * i / segments;
        const double radians = degrees * std::numbers::pi / 180.0;
        points.emplace_back(cx + rounded(rx * std::cos(radians)), cy + rounded(ry * std::sin(radians)));
    }
}

void AppendWave(std::vector<QPoint> &points, int x0, int x1, int y, int amplitude, int segments)
{
    const int left = std::min(x0, x1);
    const int width = std::abs(x1 - x0);
    for (int i = 0; i <= segments; ++i) {
        const int x = x0 + (x1 - x0) * i / segments;
        const double phase = 2.0 * std::numbers::pi * (x - left) / width;
        points.emplace_back(x, y + rounded(amplitude * std::sin(phase)));
    }
}

void DrawDashedRun(int x0, int x1, int y)
{
    const int dash = std::max(3, GridScale / 2);
    const int gap = std::max(2, GridScale / 4);
    Canvas &canvas = *DiagramCanvas;
    for (int x = x0; x < x1; x += dash + gap) {
        canvas.MoveTo(x, y);
        canvas.LineTo(std::min(x + dash, x1), y);
    }
}

void DrawHighlightBand(const CellCentre &centre, int highlight)
{
    if (highlight <= 0)
        return;
    const int u = GridScale;
    Canvas &canvas = *DiagramCanvas;
    const TColor brush = canvas.brushColor();
    canvas.setBrushColor(clYellow);
    canvas.setPenColor(clYellow);
    canvas.Rectangle(centre.x - 3 * u, centre.y - 2 * u, centre.x + 3 * u, centre.y + 2 * u);
    canvas.setPenColor(clBlack);
    canvas.setBrushColor(brush);
}

void DrawPolyline(const std::vector<QPoint> &points)
{
    if (points.empty())
        return;
    Canvas &canvas = *DiagramCanvas;
    canvas.MoveTo(points.front().x(), points.front().y());
    for (size_t i = 1; i < points.size(); ++i)
        canvas.LineTo(points[i].x(), points[i].y());
}

void FinishClosedSymbol(const CellCentre &centre, int topY, int bottomY, int textX,
                        const QString &line1, const QString &line2, const QString &line3)
{
    const int u = GridScale;
    WriteSymbolLines(centre.x - 3 * u, centre.y, 4, {4 + textX, 4 + textX, 4 + textX}, line1, line2, line3);
    Canvas &canvas = *DiagramCanvas;
    canvas.setBrushColor(clWhite);
    canvas.MoveTo(centre.x, topY);
    canvas.LineTo(centre.x, centre.y - 4 * u);
    canvas.MoveTo(centre.x, bottomY);
    canvas.LineTo(centre.x, centre.y + 4 * u);
}
