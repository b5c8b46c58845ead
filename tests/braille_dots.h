#pragma once

// Braille read back from a PDF page: its dots are filled paths of one
// moveto and four curves, found by their centres.

#include "handout/braille.h"
#include "handout/page_geometry.h"
#include "pdf_reader.h"

#include <QPointF>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

// Filled paths of one moveto and four curves: the braille dots.
struct Dot {
    QPointF centre;
    QSizeF size;
};
inline std::vector<Dot> dotsOf(const PdfPage &page)
{
    std::vector<Dot> dots;
    for (const PdfPath &path : page.paths) {
        if (path.filled && !path.stroked && path.subpaths.size() == 1 && path.curves == 4)
            dots.push_back({path.bounds().center(), path.bounds().size()});
    }
    return dots;
}

// Where the braille of `cells` lies among `dots`: the top-left dot position
// of its first cell, if every raised dot is there at the standard spacing.
inline std::optional<QPointF> findBraille(const std::vector<Dot> &dots, const std::vector<BrailleCell> &cells)
{
    std::vector<QPointF> pattern;  // dot centres relative to the first cell's dot 1
    for (size_t i = 0; i < cells.size(); ++i)
        for (int dot = 0; dot < 6; ++dot)
            if (cells[i] & (1 << dot))
                pattern.emplace_back(double(i) * BrailleCellSpacing + (dot / 3) * BrailleDotSpacing,
                                     (dot % 3) * BrailleDotSpacing);
    if (pattern.empty())
        return std::nullopt;
    auto hasDot = [&](QPointF at) {
        return std::any_of(dots.begin(), dots.end(), [&](const Dot &d) {
            return std::abs(d.centre.x() - at.x()) < 0.01 && std::abs(d.centre.y() - at.y()) < 0.01;
        });
    };
    for (const Dot &anchor : dots) {
        const QPointF origin = anchor.centre - pattern.front();
        if (std::all_of(pattern.begin(), pattern.end(), [&](QPointF p) { return hasDot(origin + p); }))
            return origin;
    }
    return std::nullopt;
}


// Every place where exactly the braille of `cells` lies among `dots`: no
// other dot raised in its cells, so "ne" is not found in "ano".
inline std::vector<QPointF> findAllBraille(const std::vector<Dot> &dots, const std::vector<BrailleCell> &cells)
{
    std::vector<QPointF> found;
    std::vector<Dot> rest = dots;
    auto inCell = [](const Dot &d, QPointF cell) {
        return d.centre.x() > cell.x() - 0.5 && d.centre.x() < cell.x() + BrailleDotSpacing + 0.5 &&
               d.centre.y() > cell.y() - 0.5 && d.centre.y() < cell.y() + 2 * BrailleDotSpacing + 0.5;
    };
    while (const std::optional<QPointF> at = findBraille(rest, cells)) {
        size_t raised = 0, wanted = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            const QPointF cell = *at + QPointF(double(i) * BrailleCellSpacing, 0);
            raised += size_t(std::count_if(dots.begin(), dots.end(), [&](const Dot &d) { return inCell(d, cell); }));
            for (int dot = 0; dot < 6; ++dot)
                wanted += (cells[i] >> dot) & 1;
        }
        if (raised == wanted)
            found.push_back(*at);
        // Leave out the dots of this place's first cell and look again.
        std::erase_if(rest, [&](const Dot &d) { return inCell(d, *at); });
    }
    return found;
}
