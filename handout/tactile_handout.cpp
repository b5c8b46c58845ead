/*
 * Lays out and paints a braille handout of flowchart symbols on swell paper. Braille helpers turn
 * text into cells, wrap the cells into lines and paint them as dots. TactilePages stacks lines
 * down pages under a repeated title and tracks the next line's y in mm. PaintTactileHandout lays
 * the catalogue out group by group as a grid of pictures. A name too long for its slot gets a
 * KeyCode code, and the codes are gathered into a second TactilePages of key pages. All layout
 * finishes before painting, because each symbol page is painted followed by its key pages,
 * numbered in that order.
 */
#include "handout/tactile_handout.h"

#include "handout/page_geometry.h"
#include "handout/page_units.h"
#include "handout/tactile_symbols.h"

#include "platform/fonts.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const char *const pageTitle = "Značky vývojových diagramů";
const char *const keyTitle = "Klíč";

// Groups are placed in this order; a catalogue entry whose group is not listed here is never
// placed.
constexpr SymbolGroup groupOrder[] = {SymbolGroup::Data, SymbolGroup::Process, SymbolGroup::Lines,
                                      SymbolGroup::Special};

// A symbol's place: its picture, and below it, one element gap away, its
// label's braille line.
constexpr double slotWidth = 37;
constexpr double pictureHeight = 26;
// The trailing gap separates rows; keepTogether is given rowHeight - TactileGap because the last
// row on a page needs no gap below it.
constexpr double rowHeight = pictureHeight + TactileGap + BrailleCellHeight + TactileGap;
// A braille line followed by something else keeps one element gap.
constexpr double lineBlock = BrailleCellHeight + TactileGap;
// Room kept at the end of a title's first line for the page number: a
// blank, the number sign and three digits.
constexpr int pageNumberRoom = 5;
// Size in points of the printed, not raised, page number in the bottom margin.
constexpr double printNumberPt = 10;

struct Label {
    std::vector<BrailleCell> cells;  // under the symbol
    QPointF at;                      // its top-left corner, mm
};
// entry points into the catalogue span, which stays alive for the whole PaintTactileHandout call
// that paints these pictures.
struct Picture {
    const CatalogueEntry *entry;
    QRectF slot;  // mm
    Label label;
};

}  // namespace

std::optional<std::vector<BrailleCell>> LabelCells(const QString &text)
{
    // A failed translation passes through as nullopt; every caller in this file treats that as
    // failure.
    return BrailleCells(text);
}

void PaintBraille(QPainter &painter, const PageUnits &units, QPointF topLeft, const std::vector<BrailleCell> &cells)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const double radius = units.mm(BrailleDotDiameter / 2);
    for (size_t i = 0; i < cells.size(); ++i) {
        // Bits 0–2 are the left column's dots top to bottom and bits 3–5 the right column's. For
        // example, bits 0 and 3 give the two top dots.
        for (int dot = 0; dot < 6; ++dot) {
            if ((cells[i] & (1 << dot)) == 0)
                continue;
            const double x = topLeft.x() + double(i) * BrailleCellSpacing + (dot / 3) * BrailleDotSpacing;
            const double y = topLeft.y() + (dot % 3) * BrailleDotSpacing;
            // Positions are in mm, and topLeft is the dot's edge, so the centre is half a diameter
            // in; units convert only here.
            painter.drawEllipse(units.mm(x + BrailleDotDiameter / 2, y + BrailleDotDiameter / 2), radius, radius);
        }
    }
    painter.restore();
}

double BrailleWidth(size_t cells)
{
    // The last cell adds only its own width, not a spacing: three cells span two spacings plus one
    // cell width.
    return cells == 0 ? 0 : double(cells - 1) * BrailleCellSpacing + BrailleCellWidth;
}

QString KeyCode(int n)
{
    // No vowel, and none of l and r that make a syllable of their own.
    static const QString consonants = QStringLiteral("bcdfgjkptx");
    const int letters = int(consonants.size());
    const int pairs = letters * (letters - 1);
    QString code;
    // This is bijective base-90 numbering (10 consonants, 90 ordered pairs of different letters).
    // n=0 gives bc and n=89 gives xt. n=90 becomes 91, pair 0 twice, giving bcbc.
    for (++n; n > 0; n = (n - 1) / pairs) {
        const int pair = (n - 1) % pairs;
        const int first = pair / (letters - 1);
        int second = pair % (letters - 1);
        // Skipping the first letter's own index maps 0..8 onto the nine other consonants, so a
        // pair never doubles a letter.
        if (second >= first)
            ++second;
        code.prepend(consonants[second]);
        code.prepend(consonants[first]);
    }
    return code;
}

int BrailleCellsIn(double width)
{
    if (width < BrailleCellWidth)
        return 0;
    // BrailleCellsIn inverts BrailleWidth. The epsilon keeps a width exactly equal to
    // BrailleWidth(k) from rounding down to k-1 through floating error.
    return 1 + int(std::floor((width - BrailleCellWidth) / BrailleCellSpacing + 1e-9));
}

std::vector<std::vector<BrailleCell>> WrapBraille(const std::vector<BrailleCell> &cells, int width,
                                                  int runoverIndent)
{
    // A runover line starts with runoverIndent blanks; the clamp leaves it room for at least one
    // more cell, so the cut at the equality test below is always reached.
    width = std::max(width, runoverIndent + 1);
    std::vector<std::vector<BrailleCell>> lines;
    std::vector<BrailleCell> current;
    bool lineHasWord = false;
    auto newLine = [&] {
        lines.push_back(std::move(current));
        current.assign(size_t(runoverIndent), 0);
        lineHasWord = false;
    };
    // Zero cells are blanks between words: runs of them collapse to one, and leading or trailing
    // ones vanish. For example, width 5, indent 2 and "abc de fg" give "abc", "  de", "  fg".
    for (size_t i = 0; i < cells.size();) {
        if (cells[i] == 0) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < cells.size() && cells[end] != 0)
            ++end;
        // Only a line that already holds a word is broken; a word too long for an empty line is
        // cut instead.
        if (lineHasWord && current.size() + 1 + (end - i) > size_t(width))
            newLine();
        if (lineHasWord)
            current.push_back(0);
        for (; i < end; ++i) {
            if (current.size() == size_t(width))  // a word longer than a line is cut
                newLine();
            current.push_back(cells[i]);
        }
        lineHasWord = true;
    }
    // Empty input still yields one empty line, so callers always get at least one.
    if (lineHasWord || lines.empty())
        lines.push_back(std::move(current));
    return lines;
}

TactilePages::TactilePages(QSizeF content) : content_(content) {}

int TactilePages::lineRoom() const
{
    return BrailleCellsIn(content_.width());
}

bool TactilePages::startPage(const QString &title)
{
    const std::optional<std::vector<BrailleCell>> cells = LabelCells(title);
    if (!cells)
        return false;
    // Every title line is shortened by the reserved room, though only the first holds the page
    // number.
    title_ = WrapBraille(*cells, lineRoom() - pageNumberRoom);
    continuePage();
    return true;
}

void TactilePages::continuePage()
{
    pages_.push_back({title_, {}});
    // The next line starts one element gap below the last title line; for a one-line title that is
    // lineBlock.
    y_ = double(title_.size() - 1) * BrailleLineSpacing + lineBlock;
}

void TactilePages::line(const std::vector<BrailleCell> &cells, double x)
{
    // Only the cell height must fit, not the full line spacing; the new page repeats title_.
    if (y_ + BrailleCellHeight > content_.height())
        continuePage();
    pages_.back().lines.push_back({cells, QPointF(x, y_)});
    y_ += BrailleLineSpacing;
}

bool TactilePages::paragraph(const QString &text, int indent, int runoverIndent)
{
    const std::optional<std::vector<BrailleCell>> cells = LabelCells(text.trimmed());
    if (!cells)
        return false;
    // The indent is capped at half the line so the text keeps at least half the width.
    indent = std::min(indent, lineRoom() / 2);
    for (const auto &part : WrapBraille(*cells, lineRoom() - indent, runoverIndent))
        line(part, indent * BrailleCellSpacing);
    return true;
}

bool TactilePages::section(const QString &title)
{
    const std::optional<std::vector<BrailleCell>> cells = LabelCells(title);
    if (!cells)
        return false;
    std::vector<std::vector<BrailleCell>> heading = WrapBraille(*cells, lineRoom() - pageNumberRoom);
    // When the heading and two lines do not fit, the heading becomes the title of a new page
    // instead of being drawn as lines.
    if (double(heading.size() + 2) * BrailleLineSpacing > room()) {
        title_ = std::move(heading);
        continuePage();
        return true;
    }
    for (const auto &part : heading)
        line(part, 0);
    endBlock();
    // Replaced after drawing, so pages this section runs on to carry its heading as their title.
    title_ = std::move(heading);
    return true;
}

void TactilePages::endBlock()
{
    // line() has already advanced one line spacing; this tops it up to lineBlock, so it belongs
    // right after a line.
    y_ += lineBlock - BrailleLineSpacing;
}

void TactilePages::keepTogether(double height)
{
    // A page without lines never breaks, so a block taller than a page does not produce endless
    // empty pages.
    if (height > room() && pages_.back().lines.size() > 0)
        continuePage();
}

void TactilePages::paint(QPainter &painter, const PageUnits &units, size_t index, int number) const
{
    const Page &page = pages_[index];
    // 0 means the page's position in this TactilePages alone.
    if (number == 0)
        number = int(index) + 1;
    for (size_t i = 0; i < page.title.size(); ++i)
        PaintBraille(painter, units, QPointF(0, double(i) * BrailleLineSpacing), page.title[i]);
    // The number sits at the right end of the first title line, in the room startPage kept free.
    // An untranslatable number is simply left out.
    if (const std::optional<std::vector<BrailleCell>> cells = BrailleCells(QString::number(number)))
        PaintBraille(painter, units, QPointF(content_.width() - BrailleWidth(cells->size()), 0), *cells);
    for (const Line &line : page.lines)
        PaintBraille(painter, units, line.at, line.cells);
    painter.save();
    QFont font(UiFontFamily());
    font.setPointSizeF(printNumberPt);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // In the bottom margin, clear of the raised drawing.
    const QRectF box = units.mm(QRectF(0, content_.height() + 4, content_.width(), 8));
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, QString::number(number));
    painter.restore();
}

bool PaintTactileHandout(QPagedPaintDevice &device, std::span<const CatalogueEntry> catalogue)
{
    QSizeF content;
    const PageUnits units = SetUpA4(device, TactileMargins, content);
    // n slots with n-1 gaps fit when n·(slot+gap) ≤ width+gap; at least one column is kept even on
    // a narrow page.
    const int columns = std::max(1, int(std::floor((content.width() + TactileGap) / (slotWidth + TactileGap) + 1e-9)));
    const int labelRoom = BrailleCellsIn(slotWidth);

    TactilePages pages(content);
    std::vector<std::vector<Picture>> pictures;  // by page
    // Grown on every use, so a picture lands on the last page even after keepTogether or line()
    // has started a new one.
    auto pagePictures = [&]() -> std::vector<Picture> & {
        pictures.resize(pages.pages().size());
        return pictures.back();
    };
    if (!pages.startPage(QString::fromUtf8(pageTitle)))
        return false;

    struct KeyEntry {
        std::vector<BrailleCell> code, name;
        size_t page;  // of the symbol it names
    };
    std::vector<KeyEntry> key;
    for (const SymbolGroup group : groupOrder) {
        int column = 0;
        for (const CatalogueEntry &entry : catalogue) {
            if (entry.group != group)
                continue;
            if (column == 0) {
                // The heading stays with the group's first row.
                const std::optional<std::vector<BrailleCell>> heading =
                    LabelCells(QString::fromUtf8(SymbolGroupName(group)));
                if (!heading)
                    return false;
                const auto headingLines = WrapBraille(*heading, pages.lineRoom());
                // The heading stays with the group's first row, less that row's trailing gap.
                pages.keepTogether(double(headingLines.size()) * BrailleLineSpacing + rowHeight - TactileGap);
                for (const auto &part : headingLines)
                    pages.line(part, 0);
                pages.endBlock();
            } else if (column == columns) {
                column = 0;
                // Rows move y directly rather than through line(), so only keepTogether breaks a
                // page inside the grid.
                pages.setY(pages.y() + rowHeight);
            }
            if (column == 0)
                pages.keepTogether(rowHeight - TactileGap);
            std::optional<std::vector<BrailleCell>> name = LabelCells(QString::fromUtf8(entry.name));
            if (!name)
                return false;
            Label label;
            if (int(name->size()) <= labelRoom) {
                label.cells = std::move(*name);
            } else {
                const std::optional<std::vector<BrailleCell>> code = LabelCells(KeyCode(int(key.size())));
                if (!code)
                    return false;
                label.cells = *code;
                // The last page is where this picture goes, since keepTogether has already run for
                // its row.
                key.push_back({*code, std::move(*name), pages.pages().size() - 1});
            }
            const double x = column * (slotWidth + TactileGap);
            const double y = pages.y();
            label.at = QPointF(x + (slotWidth - BrailleWidth(label.cells.size())) / 2,
                               y + pictureHeight + TactileGap);
            pagePictures().push_back({&entry, QRectF(x, y, slotWidth, pictureHeight), std::move(label)});
            ++column;
        }
        if (column > 0)
            pages.setY(pages.y() + rowHeight);
    }

    // The key to each page's codes on the page after it, alone there, so
    // the key a finger reads is never split from its page's symbols.
    TactilePages keys(content);
    // Each symbol page with codes starts its own key page, so keys of different pages never share
    // one.
    std::vector<std::vector<size_t>> keyPages(pages.pages().size());  // by symbol page
    for (size_t page = 0; page < pages.pages().size(); ++page) {
        bool started = false;
        for (const KeyEntry &entry : key) {
            if (entry.page != page)
                continue;
            if (!started && !keys.startPage(QString::fromUtf8(keyTitle)))
                return false;
            if (!started)
                keyPages[page].push_back(keys.pages().size() - 1);
            started = true;
            std::vector<BrailleCell> text = entry.code;
            text.push_back(0);
            text.insert(text.end(), entry.name.begin(), entry.name.end());
            const size_t before = keys.pages().size();
            for (const auto &part : WrapBraille(text, keys.lineRoom()))
                keys.line(part, 0);
            // A continuation page opened by these lines is recorded too, so it is painted right
            // after its symbol page.
            if (keys.pages().size() > before)  // a key longer than a page runs on
                keyPages[page].push_back(keys.pages().size() - 1);
        }
    }
    // A symbol page opened without pictures still needs an entry for the paint loop below.
    pictures.resize(pages.pages().size());

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Counts pages of both sequences, so key pages take the numbers between symbol pages.
    int number = 0;
    for (size_t page = 0; page < pages.pages().size(); ++page) {
        if (number++ > 0)
            device.newPage();
        pages.paint(painter, units, page, number);
        for (const Picture &symbol : pictures[page]) {
            PaintTactileSymbol(painter, units, *symbol.entry, symbol.slot);
            PaintBraille(painter, units, symbol.label.at, symbol.label.cells);
        }
        for (const size_t keyPage : keyPages[page]) {
            device.newPage();
            keys.paint(painter, units, keyPage, ++number);
        }
    }
    return painter.end();
}
