#pragma once

// Helpers for the symbols with curved or broken outlines: points along
// arcs and waves for Polygon, dashed runs of LineTo, the yellow band of a
// highlighted open symbol.

#include "diagram/grid.h"

#include <QPoint>

#include <vector>

// Appends the points of an elliptic arc around (cx, cy) with radii rx, ry,
// from angle `from` to angle `to` in degrees (0 to the right, 90 down, as y
// grows downward), both ends included, in `segments` equal steps.
void AppendArc(std::vector<QPoint> &points, int cx, int cy, int rx, int ry, int from, int to,
               int segments);

// Appends one period of a wave from x0 to x1 (either way) whose middle
// line is y and whose half height is `amplitude`: down first, seen from the
// left end, so its lowest point lies a quarter of the way from the left.
void AppendWave(std::vector<QPoint> &points, int x0, int x1, int y, int amplitude, int segments);

// A horizontal dashed line from x0 to x1 (x0 < x1) at height y: dashes and
// gaps in proportion to the grid unit, at least 3 and 2 pixels.
void DrawDashedRun(int x0, int x1, int y);

// For the open symbols: with highlight > 0, a yellow band with no outline
// over the 6u x 4u envelope; the pen stays black and the brush as it was.
void DrawHighlightBand(const CellCentre &centre, int highlight);

// The points of a polyline drawn with MoveTo to the first and LineTo through
// the rest.
void DrawPolyline(const std::vector<QPoint> &points);

// How every closed symbol ends once its outline is drawn: its three text
// lines 4 pixels in from the left edge cx - 3u (plus textX[k]) and 4 below
// their line's anchor, the white brush, and the flow stubs from the
// outline's top at topY up to cy - 4u and from its bottom at bottomY down to
// cy + 4u (the box symbols' stubs when topY = cy - 2u, bottomY = cy + 2u).
void FinishClosedSymbol(const CellCentre &centre, int topY, int bottomY, int textX,
                        const QString &line1, const QString &line2, const QString &line3);
