#pragma once

// Braille read back from a PDF page: its dots are filled paths of one
// moveto and four curves, found by their centres.

#include "handout/braille.h"
#include "handout/page_geometry.h"
#include "pdf_reader.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>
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

// The dots of a page by their centres, rounded to a hundredth of a mm, to
// look braille up in.
class DotSet {
public:
    explicit DotSet(const std::vector<Dot> &dots)
    {
        for (const Dot &d : dots)
            keys_.insert(key(d.centre));
    }
    bool has(QPointF at) const
    {
        const std::pair<long long, long long> k = key(at);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                if (keys_.count({k.first + dx, k.second + dy}))
                    return true;
        return false;
    }

private:
    static std::pair<long long, long long> key(QPointF p)
    {
        return {std::llround(p.x() * 100), std::llround(p.y() * 100)};
    }
    std::set<std::pair<long long, long long>> keys_;
};

// The dot centres of `cells` relative to the first cell's dot 1.
inline std::vector<QPointF> dotPattern(const std::vector<BrailleCell> &cells)
{
    std::vector<QPointF> pattern;
    for (size_t i = 0; i < cells.size(); ++i)
        for (int dot = 0; dot < 6; ++dot)
            if (cells[i] & (1 << dot))
                pattern.emplace_back(double(i) * BrailleCellSpacing + (dot / 3) * BrailleDotSpacing,
                                     (dot % 3) * BrailleDotSpacing);
    return pattern;
}

// Every place where the braille of `cells` lies among `dots`: the top-left
// dot position of its first cell, if every raised dot is there at the
// standard spacing. With `whole`, only where no other dot is raised in its
// cells nor in the cells just before and after it: the cells as a word
// ("ne" is not found in "ano", nor "bc" in "bcbd").
inline std::vector<QPointF> findBrailleAt(const std::vector<Dot> &dots, const std::vector<BrailleCell> &cells, bool whole)
{
    const std::vector<QPointF> pattern = dotPattern(cells);
    std::vector<QPointF> found;
    if (pattern.empty())
        return found;
    const DotSet set(dots);
    for (const Dot &anchor : dots) {
        const QPointF origin = anchor.centre - pattern.front();
        if (!std::all_of(pattern.begin(), pattern.end(), [&](QPointF p) { return set.has(origin + p); }))
            continue;
        if (std::any_of(found.begin(), found.end(), [&](QPointF f) {
                return std::abs(f.x() - origin.x()) < 0.02 && std::abs(f.y() - origin.y()) < 0.02;
            }))
            continue;
        if (whole) {
            // No other dot in the cells, in the cells just before and after,
            // nor in the dot rows just above and below: else the match is
            // part of other braille, shifted by a row or a column.
            const QRectF around(origin.x() - BrailleCellSpacing - 0.01, origin.y() - BrailleDotSpacing - 0.01,
                                double(cells.size() + 1) * BrailleCellSpacing + BrailleDotSpacing + 0.02,
                                4 * BrailleDotSpacing + 0.02);
            const bool extra = std::any_of(dots.begin(), dots.end(), [&](const Dot &d) {
                return around.contains(d.centre) &&
                       std::none_of(pattern.begin(), pattern.end(), [&](QPointF p) {
                           const QPointF at = origin + p;
                           return std::abs(at.x() - d.centre.x()) < 0.02 && std::abs(at.y() - d.centre.y()) < 0.02;
                       });
            });
            if (extra)
                continue;
        }
        found.push_back(origin);
    }
    return found;
}

// The first place where the braille of `cells` lies among `dots`.
inline std::optional<QPointF> findBraille(const std::vector<Dot> &dots, const std::vector<BrailleCell> &cells)
{
    const std::vector<QPointF> found = findBrailleAt(dots, cells, false);
    if (found.empty())
        return std::nullopt;
    return found.front();
}

// Every place where exactly the braille of `cells` stands as a word.
inline std::vector<QPointF> findAllBraille(const std::vector<Dot> &dots, const std::vector<BrailleCell> &cells)
{
    return findBrailleAt(dots, cells, true);
}
