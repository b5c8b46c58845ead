// The catalogue's tactile symbols as a finger meets them on the page: every
// symbol painted into a PDF, read back from its drawing operators, and the
// paper between lines that must be felt apart measured.

#include "atlas/catalogue.h"
#include "handout/page_geometry.h"
#include "handout/page_units.h"
#include "handout/tactile_symbols.h"
#include "pdf_reader.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// One point of a raised line every half millimetre, with the line it is on
// and how far along that line it lies.
struct Sample {
    QPointF at;
    int line;
    double along;
};

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

std::vector<Sample> samplesOf(const std::vector<std::vector<QPointF>> &lines)
{
    std::vector<Sample> samples;
    for (size_t l = 0; l < lines.size(); ++l) {
        double along = 0;
        for (size_t i = 0; i + 1 < lines[l].size(); ++i) {
            const QPointF a = lines[l][i], b = lines[l][i + 1];
            const double length = distance(a, b);
            const int steps = std::max(1, int(std::ceil(length / 0.5)));
            for (int s = 0; s < steps; ++s)
                samples.push_back({a + (b - a) * (double(s) / steps), int(l), along + length * s / steps});
            along += length;
        }
        if (!lines[l].empty())
            samples.push_back({lines[l].back(), int(l), along});
    }
    return samples;
}

// What a symbol's page holds: its raised lines (each subpath of a stroked
// path), their width, and its filled dots.
struct Drawn {
    std::vector<std::vector<QPointF>> lines;
    double lineWidth = 0;
    std::vector<QRectF> dots;
};

Drawn drawnOn(const PdfPage &page)
{
    Drawn drawn;
    for (const PdfPath &path : page.paths) {
        if (path.stroked) {
            drawn.lineWidth = std::max(drawn.lineWidth, path.lineWidth);
            for (const auto &sub : path.subpaths)
                drawn.lines.push_back(sub);
        } else if (path.filled) {
            drawn.dots.push_back(path.bounds());
        }
    }
    return drawn;
}

// The narrowest paper between two parts of the drawing that a finger must
// tell apart, in mm. Two points of one line must be felt apart when the way
// from one to the other along the line is more than 2.1 times the straight
// way (the line turns back, or runs into a corner sharper than 57°); points of
// two lines that meet, when the way through the meeting is more than four
// times the straight way (they run side by side, as doubled sides do, or
// meet at less than 29°; an arrowhead's barbs meet its line at 35°). Lines
// that never meet and dots stand apart everywhere. Where they must be felt
// apart, the edges of the lines keep at least the tactile gap.
double narrowestGap(const Drawn &drawn)
{
    const std::vector<Sample> samples = samplesOf(drawn.lines);
    const double w = drawn.lineWidth;
    // Where two lines meet, for the way along them from one to the other.
    std::vector<std::vector<std::vector<std::pair<double, double>>>> meetings(
        drawn.lines.size(), std::vector<std::vector<std::pair<double, double>>>(drawn.lines.size()));
    for (const Sample &a : samples)
        for (const Sample &b : samples)
            if (a.line != b.line && distance(a.at, b.at) < 0.3)
                meetings[size_t(a.line)][size_t(b.line)].emplace_back(a.along, b.along);
    double narrowest = 1e9;
    for (size_t i = 0; i < samples.size(); ++i) {
        for (size_t j = i + 1; j < samples.size(); ++j) {
            const Sample &a = samples[i], &b = samples[j];
            const double straight = distance(a.at, b.at);
            if (straight >= narrowest + w)
                continue;
            double way = 1e9;  // no meeting: the lines stand apart
            double ratio = 2.1;
            if (a.line == b.line) {
                way = std::abs(a.along - b.along);
                // A closed line is also followed the other way round.
                const auto &points = drawn.lines[size_t(a.line)];
                if (distance(points.front(), points.back()) < 0.01) {
                    double length = 0;
                    for (size_t k = 0; k + 1 < points.size(); ++k)
                        length += distance(points[k], points[k + 1]);
                    way = std::min(way, length - way);
                }
            } else {
                ratio = 4;
                for (const auto &[alongA, alongB] : meetings[size_t(a.line)][size_t(b.line)])
                    way = std::min(way, std::abs(a.along - alongA) + std::abs(b.along - alongB));
            }
            if (way > ratio * straight && way > 2 * (TactileDetailGap + w))
                narrowest = std::min(narrowest, straight - w);
        }
    }
    for (size_t i = 0; i < drawn.dots.size(); ++i) {
        const QRectF &dot = drawn.dots[i];
        const double radius = dot.width() / 2;
        for (size_t j = i + 1; j < drawn.dots.size(); ++j)
            narrowest = std::min(narrowest, distance(dot.center(), drawn.dots[j].center()) - radius -
                                                drawn.dots[j].width() / 2);
        for (const Sample &s : samples)
            narrowest = std::min(narrowest, distance(dot.center(), s.at) - radius - w / 2);
    }
    return narrowest;
}

// The outline: the longest raised line.
std::vector<QPointF> outlineOf(const Drawn &drawn)
{
    std::vector<QPointF> longest;
    double longestLength = 0;
    for (const auto &line : drawn.lines) {
        double length = 0;
        for (size_t k = 0; k + 1 < line.size(); ++k)
            length += distance(line[k], line[k + 1]);
        if (length > longestLength) {
            longestLength = length;
            longest = line;
        }
    }
    return longest;
}

QRectF boundsOf(const std::vector<QPointF> &points)
{
    QPolygonF polygon;
    for (const QPointF &p : points)
        polygon << p;
    return polygon.boundingRect();
}

// How far a corner cut or a slant takes the outline from the corner of its
// bounding box where it is largest: along the box's two edges from that
// corner to the nearest point of the outline on each, the shorter way.
double largestCut(const std::vector<QPointF> &outline)
{
    const QRectF box = boundsOf(outline);
    double largest = 0;
    for (const QPointF corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
        double alongX = 1e9, alongY = 1e9;
        for (const QPointF &p : outline) {
            if (std::abs(p.y() - corner.y()) < 0.01)
                alongX = std::min(alongX, std::abs(p.x() - corner.x()));
            if (std::abs(p.x() - corner.x()) < 0.01)
                alongY = std::min(alongY, std::abs(p.y() - corner.y()));
        }
        largest = std::max(largest, std::min(alongX, alongY));
    }
    return largest;
}

// How far the wave of an outline's lower half rises and falls.
double waveHeight(const std::vector<QPointF> &outline)
{
    const QRectF box = boundsOf(outline);
    double low = 1e9, high = -1e9;
    for (const QPointF &p : outline) {
        if (p.y() > box.center().y() && p.x() > box.left() + 0.01 && p.x() < box.right() - 0.01) {
            low = std::min(low, p.y());
            high = std::max(high, p.y());
        }
    }
    return high - low;
}

class TactileSymbols : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("symbols.pdf"));
        {
            QPdfWriter writer(path);
            writer.setResolution(1200);
            QSizeF content;
            const PageUnits units = SetUpA4(writer, TactileMargins, content);
            QPainter painter(&writer);
            bool first = true;
            for (const CatalogueEntry &entry : SymbolCatalogue()) {
                if (!first)
                    writer.newPage();
                first = false;
                PaintTactileSymbol(painter, units, entry, QRectF(20, 20, 37, 26));
            }
        }
        const auto read = ReadPdfPages(path);
        ASSERT_TRUE(read.has_value());
        pages = *read;
        ASSERT_EQ(pages.size(), SymbolCatalogue().size());
    }
    const Drawn &drawnOf(const char *key)
    {
        static Drawn none;
        for (size_t i = 0; i < SymbolCatalogue().size(); ++i) {
            if (std::strcmp(SymbolCatalogue()[i].key, key) == 0) {
                drawn = drawnOn(pages[i]);
                return drawn;
            }
        }
        ADD_FAILURE() << "no symbol " << key;
        return none;
    }
    QTemporaryDir dir;
    QString path;
    std::vector<PdfPage> pages;
    Drawn drawn;
};

TEST_F(TactileSymbols, EveryDetailLeavesATactileGapOfPaper)
{
    for (size_t i = 0; i < SymbolCatalogue().size(); ++i) {
        const CatalogueEntry &entry = SymbolCatalogue()[i];
        SCOPED_TRACE(entry.key);
        EXPECT_TRUE(TactileSymbolShape(entry.key).has_value()) << "drawn by the lesson's routine, not for touch";
        const Drawn drawn = drawnOn(pages[i]);
        ASSERT_FALSE(drawn.lines.empty() && drawn.dots.empty());
        if (!drawn.lines.empty()) {
            EXPECT_NEAR(drawn.lineWidth, TactileLineWidth, 0.01);
        }
        EXPECT_GE(narrowestGap(drawn), TactileDetailGap);
        // Symbols are large enough to be told by their shape.
        QRectF bounds = drawn.lines.empty() ? QRectF() : boundsOf(drawn.lines.front());
        for (const auto &line : drawn.lines)
            bounds |= boundsOf(line);
        for (const QRectF &dot : drawn.dots)
            bounds |= dot;
        EXPECT_GE(std::max(bounds.width(), bounds.height()), 12.7);
    }
}

TEST_F(TactileSymbols, TheDetailsThatTellSymbolsApartAreLargeEnough)
{
    struct Row {
        const char *key;
        const char *detail;
        double (*measure)(const Drawn &);
        double least;
    };
    // The gaps the lesson's proportions gave were 0.5 to 3.1 mm.
    const auto gap = [](const Drawn &d) { return narrowestGap(d); };
    const auto cut = [](const Drawn &d) { return largestCut(outlineOf(d)); };
    const auto waves = [](const Drawn &d) { return waveHeight(outlineOf(d)); };
    const auto lines = [](const Drawn &d) { return double(d.lines.size()); };
    const auto dots = [](const Drawn &d) { return double(d.dots.size()); };
    const std::vector<Row> rows = {
        {"predefined_process", "the doubled sides", gap, TactileDetailGap},
        {"predefined_process", "outline and two inner sides", lines, 3},
        {"internal_storage", "the inner lines stand off the outline", gap, TactileDetailGap},
        {"internal_storage", "outline and two inner lines", lines, 3},
        {"parallel_mode", "the bars", gap, TactileDetailGap},
        {"dashed_line", "the gaps between the dashes", gap, TactileDetailGap},
        {"dashed_line", "dashes, not one line", lines, 3},
        {"annotation", "the gaps of its dashed line", gap, TactileDetailGap},
        {"ellipsis", "between the dots", gap, TactileDetailGap},
        {"ellipsis", "three dots", dots, 3},
        {"card", "its corner cut", cut, TactileDetailGap},
        {"loop_limit_start", "its corner cuts", cut, TactileDetailGap},
        {"loop_limit_end", "its corner cuts", cut, TactileDetailGap},
        {"data", "its slant", cut, TactileDetailGap},
        {"manual_input", "its slanted top", cut, TactileDetailGap},
        {"manual_operation", "its slanted sides", cut, TactileDetailGap},
        {"preparation", "its slants", cut, TactileDetailGap},
        {"display", "its point", cut, TactileDetailGap},
        {"document", "its wave", waves, TactileDetailGap},
        {"punched_tape", "its wave", waves, TactileDetailGap},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.key) + ": " + row.detail);
        EXPECT_GE(row.measure(drawnOf(row.key)), row.least);
    }
}

}  // namespace
