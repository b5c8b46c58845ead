#include "handout/tactile_symbols.h"

#include "handout/page_geometry.h"
#include "handout/page_units.h"
#include "handout/symbol_picture.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// The outline of most symbols: 30 mm wide, 16 mm high.
constexpr double hw = 15, hh = 8;
// Corner cuts and slants run 6 mm along the edge, waves rise and fall by
// 5 mm: both well past what a finger needs to feel the corner or the wave.
constexpr double cut = 6;
constexpr double wave = 2.5;  // amplitude
// How far the bowed sides of stored data bow.
constexpr double depth = 3.5;
// Curves are polylines with points at most this far apart, in degrees.
constexpr int arcSegments = 24;

QPolygonF closed(QPolygonF points)
{
    points << points.front();
    return points;
}

// Points of an elliptic arc around `centre` from angle `from` to `to`
// (degrees, 0 to the right, 90 down), both ends included.
void appendArc(QPolygonF &points, QPointF centre, double rx, double ry, double from, double to)
{
    for (int i = 0; i <= arcSegments; ++i) {
        const double t = (from + (to - from) * i / arcSegments) * std::numbers::pi / 180;
        points << centre + QPointF(rx * std::cos(t), ry * std::sin(t));
    }
}

// A circular arc from `from` to `to` whose middle lies `depth` to the left
// of the way from `from` to `to`.
void appendBow(QPolygonF &points, QPointF from, QPointF to, double depth)
{
    const QPointF chord = to - from;
    const double length = std::hypot(chord.x(), chord.y());
    const QPointF left(chord.y() / length, -chord.x() / length);
    for (int i = 0; i <= arcSegments; ++i) {
        const double s = double(i) / arcSegments;
        // The sagitta of a circle through the three points, near enough a
        // parabola for arcs this shallow, kept exact at the ends and middle.
        const double t = 2 * s - 1;
        const double r = (length * length / 4 + depth * depth) / (2 * depth);
        const double x = t * length / 2;
        const double off = std::sqrt(r * r - x * x) - (r - depth);
        points << from + chord * s + left * off;
    }
}

// One period of a wave from x0 to x1 around y: it rises first.
void appendWave(QPolygonF &points, double x0, double x1, double y)
{
    for (int i = 0; i <= arcSegments; ++i) {
        const double s = double(i) / arcSegments;
        points << QPointF(x0 + (x1 - x0) * s, y - wave * std::sin(2 * std::numbers::pi * s));
    }
}

QPolygonF box()
{
    return closed({{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}});
}

QPolygonF line(QPointF from, QPointF to)
{
    return QPolygonF({from, to});
}

QPolygonF arrowhead(QPointF tip, QPointF direction)
{
    return TactileArrowhead(tip, direction);
}

// Dashes 6 mm long with 6 mm between their centre-line ends (4.8 mm of
// paper between the raised dashes), from x0 to x1 along y.
void appendDashes(TactileShape &shape, double x0, double x1, double y, double dash, double gap)
{
    for (double x = x0; x < x1 - 1e-9; x += dash + gap)
        shape.lines.push_back(line({x, y}, {std::min(x + dash, x1), y}));
}

struct Drawing {
    const char *key;
    TactileShape (*shape)();
};

const Drawing drawings[] = {
    {"data", [] { return TactileShape{{closed({{-hw, hh}, {hw - cut, hh}, {hw, -hh}, {-hw + cut, -hh}})}, {}}; }},
    {"stored_data",
     [] {
         // Both sides circular arcs 3.5 mm deep: the right one meets the
         // top and the bottom at 43°, not in a spike.
         QPolygonF outline({{-hw + depth, -hh}, {hw, -hh}});
         appendBow(outline, {hw, -hh}, {hw, hh}, depth);
         outline << QPointF(-hw + depth, hh);
         appendBow(outline, {-hw + depth, hh}, {-hw + depth, -hh}, depth);
         return TactileShape{{outline}, {}};
     }},
    {"internal_storage",
     [] {
         return TactileShape{{box(), line({-hw + cut, -hh}, {-hw + cut, hh}), line({-hw, -hh + cut}, {hw, -hh + cut})}, {}};
     }},
    {"sequential_storage",
     [] {
         // The reel open at its lower right, where the tape leaves it along
         // the bottom: a whole circle would run into the tape for 7 mm.
         QPolygonF reel;
         appendArc(reel, {0, 0}, hh, hh, 90, 360);
         return TactileShape{{reel, line({0, hh}, {hw, hh})}, {}};
     }},
    {"direct_storage",
     [] {
         QPolygonF outline({{-hw + 5, -hh}, {hw - 5, -hh}});
         appendArc(outline, {hw - 5, 0}, 5, hh, -90, 90);
         outline << QPointF(-hw + 5, hh);
         appendArc(outline, {-hw + 5, 0}, 5, hh, 90, 270);
         // The end face's edge 3 mm deep, meeting the top and the bottom at
         // an angle: an elliptic edge would run into them.
         QPolygonF face;
         appendBow(face, {hw - 5, hh}, {hw - 5, -hh}, 3);
         return TactileShape{{outline, face}, {}};
     }},
    {"document",
     [] {
         QPolygonF outline({{-hw, -hh}, {hw, -hh}});
         appendWave(outline, hw, -hw, hh - wave);
         outline << QPointF(-hw, -hh);
         return TactileShape{{outline}, {}};
     }},
    {"manual_input", [] { return TactileShape{{closed({{-hw, -hh + cut}, {hw, -hh}, {hw, hh}, {-hw, hh}})}, {}}; }},
    {"card",
     [] { return TactileShape{{closed({{-hw + cut, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}, {-hw, -hh + cut}})}, {}}; }},
    {"punched_tape",
     [] {
         QPolygonF outline;
         appendWave(outline, -hw, hw, -hh + wave);
         appendWave(outline, hw, -hw, hh - wave);
         return TactileShape{{closed(outline)}, {}};
     }},
    {"display",
     [] {
         QPolygonF outline({{-hw, 0}, {-hw + cut, -hh}, {hw - cut, -hh}});
         appendArc(outline, {hw - cut, 0}, cut, hh, -90, 90);
         outline << QPointF(-hw + cut, hh) << QPointF(-hw, 0);
         return TactileShape{{outline}, {}};
     }},
    {"process", [] { return TactileShape{{box()}, {}}; }},
    {"predefined_process",
     [] {
         // The doubled sides 5.5 mm apart: 4.3 mm of paper between them.
         constexpr double inset = 5.5;
         return TactileShape{{box(), line({-hw + inset, -hh}, {-hw + inset, hh}), line({hw - inset, -hh}, {hw - inset, hh})},
                             {}};
     }},
    {"manual_operation",
     [] { return TactileShape{{closed({{-hw, -hh}, {hw, -hh}, {hw - 5, hh}, {-hw + 5, hh}})}, {}}; }},
    {"preparation",
     [] {
         return TactileShape{{closed({{-hw, 0}, {-hw + 5, -hh}, {hw - 5, -hh}, {hw, 0}, {hw - 5, hh}, {-hw + 5, hh}})}, {}};
     }},
    {"decision", [] { return TactileShape{{closed({{-hw, 0}, {0, -9}, {hw, 0}, {0, 9}})}, {}}; }},
    {"parallel_mode",
     [] {
         // Two bars 6 mm apart, one flow in, two out.
         return TactileShape{{line({-hw, -3}, {hw, -3}), line({-hw, 3}, {hw, 3}), line({0, -3}, {0, -11}),
                              line({-10, 3}, {-10, 11}), line({10, 3}, {10, 11})},
                             {}};
     }},
    {"loop_limit_start",
     [] {
         return TactileShape{
             {closed({{-hw, -hh + cut}, {-hw + cut, -hh}, {hw - cut, -hh}, {hw, -hh + cut}, {hw, hh}, {-hw, hh}})}, {}};
     }},
    {"loop_limit_end",
     [] {
         return TactileShape{
             {closed({{-hw, -hh}, {hw, -hh}, {hw, hh - cut}, {hw - cut, hh}, {-hw + cut, hh}, {-hw, hh - cut}})}, {}};
     }},
    {"flow_line", [] { return TactileShape{{line({-hw, 0}, {hw, 0}), arrowhead({hw, 0}, {1, 0})}, {}}; }},
    {"control_transfer",
     [] {
         // A hollow equilateral triangle on the line, the line broken around
         // it: no corner sharper than 60° to fill in.
         return TactileShape{
             {line({-hw, 0}, {-4.8, 0}), closed({{-4.8, -5.5}, {4.8, 0}, {-4.8, 5.5}}), line({4.8, 0}, {hw, 0})}, {}};
     }},
    {"communication_link",
     [] {
         return TactileShape{{QPolygonF({{-hw, -4}, {2, -4}, {-2, 4}, {hw, 4}}), arrowhead({hw, 4}, {1, 0})}, {}};
     }},
    {"dashed_line",
     [] {
         TactileShape shape;
         appendDashes(shape, -hw, hw, 0, 6, 6);
         return shape;
     }},
    {"connector",
     [] {
         QPolygonF circle;
         appendArc(circle, {0, 0}, 7, 7, 0, 360);
         return TactileShape{{circle}, {}};
     }},
    {"terminator",
     [] {
         QPolygonF outline;
         appendArc(outline, {-hw + 7, 0}, 7, 7, 90, 270);
         appendArc(outline, {hw - 7, 0}, 7, 7, -90, 90);
         return TactileShape{{closed(outline)}, {}};
     }},
    {"annotation",
     [] {
         TactileShape shape{{QPolygonF({{hw, -hh}, {-3, -hh}, {-3, hh}, {hw, hh}})}, {}};
         appendDashes(shape, -hw, -3, 0, 3.6, 4.8);
         return shape;
     }},
    {"ellipsis",
     [] {
         // Dots 3 mm across, 7 mm from centre to centre.
         TactileShape shape;
         for (const double x : {-7.0, 0.0, 7.0})
             shape.dots.push_back(QRectF(x - 1.5, -1.5, 3, 3));
         return shape;
     }},
};

}  // namespace

QPolygonF TactileArrowhead(QPointF tip, QPointF direction)
{
    const QPointF back = -5 * direction, side(-direction.y() * 3.5, direction.x() * 3.5);
    return QPolygonF({tip + back + side, tip, tip + back - side});
}

std::optional<TactileShape> TactileSymbolShape(const char *key)
{
    for (const Drawing &drawing : drawings)
        if (std::strcmp(drawing.key, key) == 0)
            return drawing.shape();
    return std::nullopt;
}

void PaintTactileShape(QPainter &painter, const PageUnits &units, const TactileShape &shape, QPointF centre)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(units.mm(centre.x(), centre.y()));
    painter.scale(units.perMm, units.perMm);
    QPen pen(Qt::black, TactileLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const QPolygonF &points : shape.lines)
        painter.drawPolyline(points);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QRectF &dot : shape.dots)
        painter.drawEllipse(dot);
    painter.restore();
}

void PaintTactileSymbol(QPainter &painter, const PageUnits &units, const CatalogueEntry &entry, const QRectF &slot)
{
    if (const std::optional<TactileShape> shape = TactileSymbolShape(entry.key)) {
        PaintTactileShape(painter, units, *shape, slot.center());
        return;
    }
    PictureStyle picture;
    picture.gridScale = 12;
    picture.maxUnitsPerPixel = units.mm(1.0 / 3);
    picture.lineWidth = units.mm(TactileLineWidth);
    picture.withText = false;
    PaintSymbol(painter, entry, units.mm(slot), picture);
}
