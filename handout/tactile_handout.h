#pragma once

#include "atlas/catalogue.h"
#include "handout/braille.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <span>
#include <vector>

class QPagedPaintDevice;
class QPainter;
struct PageUnits;

// The tactile handout for swell paper: the symbols of `catalogue` large,
// drawn in raised lines, each labelled in Czech grade 1 braille below it,
// in rows under their group's braille heading; a name too long for its
// symbol is replaced there by a short code, and the codes of each page are
// explained in a key on the page after it, which the key fills alone. False when a name cannot be put
// into braille or the device cannot be painted on.
bool PaintTactileHandout(QPagedPaintDevice &device, std::span<const CatalogueEntry> catalogue);

// The code that stands for the n-th name of the key (from 0): two
// different consonants, which make no Czech word (one letter often does:
// a, i, k, o, s, u, v, z), bc, bd, … xt; past those pairs, pairs of pairs.
QString KeyCode(int n);

// The braille cells of `cells` broken into lines of at most `width` cells
// at blank cells, runover lines indented by `runoverIndent` cells.
std::vector<std::vector<BrailleCell>> WrapBraille(const std::vector<BrailleCell> &cells, int width,
                                                  int runoverIndent = 2);

// How many cells fit side by side in `width` mm.
int BrailleCellsIn(double width);

// A text's braille, its capitals marked (dot 6) as Czech braille does;
// nothing when liblouis cannot translate it.
std::optional<std::vector<BrailleCell>> LabelCells(const QString &text);

// Paints `cells` as dots of standard size and spacing, the first cell's top
// left corner at `topLeft` (mm).
void PaintBraille(QPainter &painter, const PageUnits &units, QPointF topLeft, const std::vector<BrailleCell> &cells);

// How wide `cells` cells are from the first dot's edge to the last's, in mm.
double BrailleWidth(size_t cells);

// Braille lines laid out on tactile pages: every page starts with its
// title, whose first line ends with the page number in braille; the number
// is also printed, small, in the bottom margin for a sighted helper. A page
// that is full continues on a new page under the same title. Lengths in mm
// inside the page's margins.
class TactilePages {
public:
    struct Line {
        std::vector<BrailleCell> cells;
        QPointF at;  // top-left corner of the first cell
    };
    struct Page {
        std::vector<std::vector<BrailleCell>> title;
        std::vector<Line> lines;
    };

    explicit TactilePages(QSizeF content);

    // Starts a page under `title`; false when it cannot be put into braille.
    bool startPage(const QString &title);
    // A braille line at `x`, on a new page when this one is full.
    void line(const std::vector<BrailleCell> &cells, double x);
    // `text` in braille, wrapped, from `indent` cells in, its runover lines
    // `runoverIndent` cells further in; false when it cannot be put into braille.
    bool paragraph(const QString &text, int indent = 0, int runoverIndent = 2);
    // Begins a part of the page under its heading `title`, which the pages
    // it runs on to take as theirs; on a new page when the heading and two
    // lines do not fit. False when it cannot be put into braille.
    bool section(const QString &title);
    // Ends a block of lines: one element gap to what follows.
    void endBlock();
    // Starts a new page under the same title unless `height` mm fit below.
    void keepTogether(double height);
    // Where the next line goes, and how much room is left below it.
    double y() const { return y_; }
    void setY(double y) { y_ = y; }
    double room() const { return content_.height() - y_; }
    int lineRoom() const;
    const std::vector<Page> &pages() const { return pages_; }

    // Paints page `index`'s title, number and lines; the page is number
    // `number` of the handout, by default the next after `index`.
    void paint(QPainter &painter, const PageUnits &units, size_t index, int number = 0) const;

private:
    void continuePage();
    QSizeF content_;
    std::vector<Page> pages_;
    std::vector<std::vector<BrailleCell>> title_;
    double y_ = 0;
};
