#include "handout/print_handout.h"

#include "handout/page_geometry.h"
#include "handout/page_units.h"
#include "handout/symbol_picture.h"
#include "platform/fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <vector>

namespace {

const char *const pageTitle = "Značky vývojových diagramů podle ČSN ISO 5807";

constexpr SymbolGroup groupOrder[] = {SymbolGroup::Data, SymbolGroup::Process, SymbolGroup::Lines,
                                      SymbolGroup::Special};

// The page's measures (points for fonts, mm for lengths): `fonts` and
// `lengths` scale the design, at 1 the smallest print allowed: sentences of
// 10 points, or 14 in the large print.
struct PrintMeasures {
    PrintMeasures(bool large, double fonts, double lengths)
    {
        const double f = fonts * (large ? 1.4 : 1.0), l = lengths * (large ? 1.3 : 1.0);
        titlePt = 15 * f;
        headingPt = 12 * f;
        namePt = 10.5 * f;
        sentencePt = 10 * f;
        pictureWidth = 22 * l;
        pictureHeight = 15 * l;
        pictureGap = 3 * l;
        entryGap = 2.5 * l;
        headingBefore = 3 * l;
        headingAfter = 1.5 * l;
        titleAfter = 4 * l;
        ruleGap = 0.8 * f;
    }
    double titlePt, headingPt, namePt, sentencePt;
    double pictureWidth, pictureHeight, pictureGap, entryGap, headingBefore, headingAfter, titleAfter;
    double ruleGap;  // between the heading's descenders and its rule
    static constexpr double columnGap = 8;
};

// The print is made as large as still fits one page, up to this; when it
// does not fit at its smallest, the pictures and gaps shrink to this, and
// only then does the catalogue run on to a second page.
constexpr double largestFonts = 1.3;
constexpr double smallestLengths = 0.6;

// A sentence's last two words are joined by a no-break space, so that no
// line holds only its last word.
QString withoutLoneLastWord(const QString &sentence)
{
    QString text = sentence;
    const qsizetype last = text.lastIndexOf(QLatin1Char(' '));
    if (last > 0 && text.left(last).contains(QLatin1Char(' ')))
        text[last] = QChar(0x00a0);
    return text;
}

// What stands under an entry's name: its sentence, and how the lesson draws
// the symbol where that differs from the norm.
QString entryText(const CatalogueEntry &entry)
{
    QString text = withoutLoneLastWord(QString::fromUtf8(entry.sentence));
    if (entry.lessonNote)
        text += QLatin1Char('\n') + withoutLoneLastWord(QString::fromUtf8(entry.lessonNote));
    return text;
}

struct Item {
    enum class Kind { Title, Heading, Entry } kind;
    QRectF box;  // mm, in the area inside the margins
    SymbolGroup group = SymbolGroup::Data;
    const CatalogueEntry *entry = nullptr;
    bool continued = false;  // a heading repeated in the next column
};
using Page = std::vector<Item>;

class PrintLayout {
public:
    PrintLayout(QPagedPaintDevice &device, const PageUnits &units, QSizeF content, const PrintMeasures &measures)
        : device_(device), units_(units), content_(content), m_(measures)
    {
    }

    QFont font(double points, bool bold) const
    {
        QFont font(UiFontFamily());
        font.setPointSizeF(points);
        font.setBold(bold);
        // Any letter spacing keeps Qt from joining letters into ligatures,
        // so "fi" is found and read aloud as two letters; a tenth of a
        // device unit is 1/500 mm.
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.1);
        return font;
    }
    // Height in mm of `text` wrapped to `width` mm.
    double textHeight(const QString &text, const QFont &font, double width) const
    {
        const QFontMetricsF metrics(font, &device_);
        const QRectF wrapped = metrics.boundingRect(QRectF(0, 0, units_.mm(width), 1e9),
                                                    Qt::TextWordWrap | Qt::AlignLeft, text);
        return wrapped.height() / units_.perMm;
    }
    double columnWidth() const { return (content_.width() - PrintMeasures::columnGap) / 2; }
    double textLeft() const { return m_.pictureWidth + m_.pictureGap; }
    double entryHeight(const CatalogueEntry &entry) const
    {
        const double textWidth = columnWidth() - textLeft();
        const double text = textHeight(QString::fromUtf8(entry.name), font(m_.namePt, true), textWidth)
            + textHeight(entryText(entry), font(m_.sentencePt, false), textWidth);
        return std::max(m_.pictureHeight, text);
    }

    QString headingText(SymbolGroup group, bool continued) const
    {
        const QString name = QString::fromUtf8(SymbolGroupName(group));
        return continued ? name + QStringLiteral(" (pokračování)") : name;
    }

    std::vector<Page> run(std::span<const CatalogueEntry> catalogue)
    {
        std::vector<Page> pages(1);
        const double titleHeight = textHeight(QString::fromUtf8(pageTitle), font(m_.titlePt, true), content_.width());
        pages.back().push_back({Item::Kind::Title, QRectF(0, 0, content_.width(), titleHeight)});
        double top = titleHeight + m_.titleAfter;  // where the columns start on this page
        double y = top;
        int column = 0;
        const double bottom = content_.height() - pageNumberHeight();
        // Where a block of `height` goes after a gap of `before`; true when
        // it starts a new column.
        auto place = [&](double height, double before, QPointF &at) {
            bool broke = false;
            if (y > top)
                y += before;
            if (y + height > bottom && y > top) {
                if (++column == 2) {
                    pages.emplace_back();
                    column = 0;
                    top = 0;
                }
                y = top;
                broke = true;
            }
            at = QPointF(column * (columnWidth() + PrintMeasures::columnGap), y);
            y += height;
            return broke;
        };
        auto heading = [&](SymbolGroup group, bool continued) {
            return textHeight(headingText(group, continued), font(m_.headingPt, true), columnWidth()) + m_.ruleGap;
        };
        for (const SymbolGroup group : groupOrder) {
            bool first = true;
            for (const CatalogueEntry &entry : catalogue) {
                if (entry.group != group)
                    continue;
                const double height = entryHeight(entry);
                QPointF at;
                // The heading stays with the group's first symbol, and
                // comes again, continued, at the top of the next column.
                const double withHeading = heading(group, !first) + m_.headingAfter + height;
                const bool broke = first ? place(withHeading, m_.headingBefore, at) : place(height, m_.entryGap, at);
                if (first || broke) {
                    if (!first) {
                        // The entry was placed without its heading: make room.
                        y = at.y() + withHeading;
                    }
                    const double headingHeight = heading(group, !first);
                    Item title{Item::Kind::Heading, QRectF(at, QSizeF(columnWidth(), headingHeight)), group};
                    title.continued = !first;
                    pages.back().push_back(title);
                    at += QPointF(0, headingHeight + m_.headingAfter);
                }
                pages.back().push_back({Item::Kind::Entry, QRectF(at, QSizeF(columnWidth(), height)), group, &entry});
                first = false;
            }
        }
        return pages;
    }

    double pageNumberHeight() const
    {
        return textHeight(QStringLiteral("1"), font(m_.sentencePt, false), content_.width()) + 2;
    }

    void paint(QPainter &painter, const std::vector<Page> &pages) const
    {
        PictureStyle picture;
        picture.gridScale = 12;
        picture.maxUnitsPerPixel = units_.mm(0.25);
        picture.lineWidth = units_.mm(0.3);
        picture.smallestText = m_.sentencePt * units_.mm(25.4 / 72);
        // Lines 0.3 mm wide with a gap of at least 0.6 mm between them.
        picture.smallestInset = units_.mm(0.9);
        for (size_t number = 0; number < pages.size(); ++number) {
            if (number > 0)
                device_.newPage();
            for (const Item &item : pages[number]) {
                const QRectF box = units_.mm(item.box);
                painter.setPen(Qt::black);
                switch (item.kind) {
                case Item::Kind::Title:
                    painter.setFont(font(m_.titlePt, true));
                    painter.drawText(box, Qt::TextWordWrap | Qt::AlignLeft, QString::fromUtf8(pageTitle));
                    break;
                case Item::Kind::Heading:
                    painter.setFont(font(m_.headingPt, true));
                    painter.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                                     headingText(item.group, item.continued));
                    painter.setPen(QPen(Qt::black, units_.mm(0.2)));
                    painter.drawLine(box.bottomLeft(), box.bottomRight());
                    break;
                case Item::Kind::Entry: {
                    const CatalogueEntry &entry = *item.entry;
                    PaintSymbol(painter, entry,
                                units_.mm(QRectF(item.box.topLeft(), QSizeF(m_.pictureWidth, m_.pictureHeight))),
                                picture);
                    const double textWidth = item.box.width() - textLeft();
                    const QFont nameFont = font(m_.namePt, true);
                    const QString name = QString::fromUtf8(entry.name);
                    const double nameHeight = textHeight(name, nameFont, textWidth);
                    painter.setPen(Qt::black);
                    painter.setFont(nameFont);
                    painter.drawText(units_.mm(QRectF(item.box.x() + textLeft(), item.box.y(), textWidth, nameHeight)),
                                     Qt::TextWordWrap | Qt::AlignLeft, name);
                    painter.setFont(font(m_.sentencePt, false));
                    painter.drawText(units_.mm(QRectF(item.box.x() + textLeft(), item.box.y() + nameHeight, textWidth,
                                                      item.box.height() - nameHeight)),
                                     Qt::TextWordWrap | Qt::AlignLeft, entryText(entry));
                    break;
                }
                }
            }
            if (pages.size() > 1) {
                // "Strana 2 z 3" at the foot of each page.
                painter.setPen(Qt::black);
                painter.setFont(font(m_.sentencePt, false));
                const double height = pageNumberHeight();
                painter.drawText(units_.mm(QRectF(0, content_.height() - height, content_.width(), height)),
                                 Qt::AlignHCenter | Qt::AlignBottom,
                                 QStringLiteral("Strana %1 z %2").arg(number + 1).arg(pages.size()));
            }
        }
    }

private:
    QPagedPaintDevice &device_;
    PageUnits units_;
    QSizeF content_;
    PrintMeasures m_;
};

}  // namespace

bool PaintPrintHandout(QPagedPaintDevice &device, std::span<const CatalogueEntry> catalogue, bool largePrint)
{
    QSizeF content;
    const PageUnits units = SetUpA4(device, PrintMargins, content);
    auto layOut = [&](double fonts, double lengths) {
        return PrintLayout(device, units, content, PrintMeasures(largePrint, fonts, lengths)).run(catalogue);
    };
    // The largest print that fits one page; failing that, the smallest
    // print with ever smaller pictures and gaps, and only then more pages.
    // The large print takes as many pages as it needs.
    double fonts = 1.0, lengths = 1.0;
    std::vector<Page> pages = layOut(fonts, lengths);
    if (!largePrint) {
        if (pages.size() == 1) {
            for (double larger = largestFonts; larger > 1.0 + 1e-9; larger -= 0.02) {
                std::vector<Page> tried = layOut(larger, larger);
                if (tried.size() == 1) {
                    fonts = lengths = larger;
                    pages = std::move(tried);
                    break;
                }
            }
        }
        while (pages.size() > 1 && lengths > smallestLengths + 1e-9) {
            lengths -= 0.05;
            pages = layOut(fonts, lengths);
        }
    }
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    PrintLayout(device, units, content, PrintMeasures(largePrint, fonts, lengths)).paint(painter, pages);
    return painter.end();
}
