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

// The page's measures (points for fonts, mm for lengths) at size factor
// `f`, 1 as designed.
struct PrintMeasures {
    explicit PrintMeasures(double f)
        : titlePt(14 * f), headingPt(10.5 * f), namePt(9 * f), sentencePt(8 * f), pictureWidth(22 * f),
          pictureHeight(15 * f), pictureGap(3 * f), entryGap(2.5 * f), headingBefore(3 * f),
          headingAfter(1.5 * f), titleAfter(4 * f)
    {
    }
    double titlePt, headingPt, namePt, sentencePt;
    double pictureWidth, pictureHeight, pictureGap, entryGap, headingBefore, headingAfter, titleAfter;
    static constexpr double columnGap = 8;
};

// Below this the sentences get too small to read; the catalogue then runs
// on to a second page.
constexpr double smallestFactor = 0.6;

struct Item {
    enum class Kind { Title, Heading, Entry } kind;
    QRectF box;  // mm, in the area inside the margins
    SymbolGroup group = SymbolGroup::Data;
    const CatalogueEntry *entry = nullptr;
};
using Page = std::vector<Item>;

class PrintLayout {
public:
    PrintLayout(QPagedPaintDevice &device, const PageUnits &units, QSizeF content, double factor)
        : device_(device), units_(units), content_(content), m_(factor)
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
            + textHeight(QString::fromUtf8(entry.sentence), font(m_.sentencePt, false), textWidth);
        return std::max(m_.pictureHeight, text);
    }

    std::vector<Page> run(std::span<const CatalogueEntry> catalogue)
    {
        std::vector<Page> pages(1);
        const double titleHeight = textHeight(QString::fromUtf8(pageTitle), font(m_.titlePt, true), content_.width());
        pages.back().push_back({Item::Kind::Title, QRectF(0, 0, content_.width(), titleHeight)});
        double top = titleHeight + m_.titleAfter;  // where the columns start on this page
        double y = top;
        int column = 0;
        auto place = [&](double height, double before) -> QPointF {
            if (y > top)
                y += before;
            if (y + height > content_.height() && y > top) {
                if (++column == 2) {
                    pages.emplace_back();
                    column = 0;
                    top = 0;
                }
                y = top;
            }
            const QPointF at(column * (columnWidth() + PrintMeasures::columnGap), y);
            y += height;
            return at;
        };
        const double headingHeight = textHeight(QStringLiteral("Ž"), font(m_.headingPt, true), columnWidth());
        for (const SymbolGroup group : groupOrder) {
            bool first = true;
            for (const CatalogueEntry &entry : catalogue) {
                if (entry.group != group)
                    continue;
                const double height = entryHeight(entry);
                if (first) {
                    // The heading stays with the group's first symbol.
                    const QPointF at = place(headingHeight + m_.headingAfter + height, m_.headingBefore);
                    pages.back().push_back({Item::Kind::Heading, QRectF(at, QSizeF(columnWidth(), headingHeight)), group});
                    pages.back().push_back({Item::Kind::Entry,
                                            QRectF(at + QPointF(0, headingHeight + m_.headingAfter),
                                                   QSizeF(columnWidth(), height)),
                                            group, &entry});
                    first = false;
                } else {
                    const QPointF at = place(height, m_.entryGap);
                    pages.back().push_back({Item::Kind::Entry, QRectF(at, QSizeF(columnWidth(), height)), group, &entry});
                }
            }
        }
        return pages;
    }

    void paint(QPainter &painter, const std::vector<Page> &pages) const
    {
        PictureStyle picture;
        picture.gridScale = 12;
        picture.maxUnitsPerPixel = units_.mm(0.25);
        picture.lineWidth = units_.mm(0.3);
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
                    painter.drawText(box, Qt::AlignLeft, QString::fromUtf8(SymbolGroupName(item.group)));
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
                                     Qt::TextWordWrap | Qt::AlignLeft, QString::fromUtf8(entry.sentence));
                    break;
                }
                }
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

bool PaintPrintHandout(QPagedPaintDevice &device, std::span<const CatalogueEntry> catalogue)
{
    QSizeF content;
    const PageUnits units = SetUpA4(device, PrintMargins, content);
    // The largest sizes at which the catalogue fits one page.
    double factor = 1.0;
    std::vector<Page> pages = PrintLayout(device, units, content, factor).run(catalogue);
    while (pages.size() > 1 && factor > smallestFactor + 1e-9) {
        factor -= 0.05;
        pages = PrintLayout(device, units, content, factor).run(catalogue);
    }
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    PrintLayout(device, units, content, factor).paint(painter, pages);
    return painter.end();
}
