#pragma once

#include <QMarginsF>

// Page measures of the handouts, in millimetres.

// A4 portrait; the wide left margin leaves room for a binder's holes.
inline const QMarginsF PrintMargins(25.0, 12.0, 12.0, 12.0);
inline const QMarginsF TactileMargins(25.0, 15.0, 15.0, 15.0);

// Braille as it is embossed: dot diameter, distance between dots of one
// cell, from a cell to the next and from a line to the next (centre to
// centre).
inline constexpr double BrailleDotDiameter = 1.5;
inline constexpr double BrailleDotSpacing = 2.5;
inline constexpr double BrailleCellSpacing = 6.0;
inline constexpr double BrailleLineSpacing = 10.0;
// A cell's dots span two columns and three rows of dots.
inline constexpr double BrailleCellWidth = BrailleDotSpacing + BrailleDotDiameter;
inline constexpr double BrailleCellHeight = 2 * BrailleDotSpacing + BrailleDotDiameter;

// The tactile drawing: raised lines at least 1 mm wide, elements at least
// 6 mm apart.
inline constexpr double TactileLineWidth = 1.2;
inline constexpr double TactileGap = 6.0;
