#include "handout/trace_table_handout.h"

#include "handout/braille.h"
#include "handout/page_geometry.h"
#include "handout/page_units.h"
#include "handout/tactile_handout.h"
#include "platform/fonts.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The print version's sizes in points: a table too wide for the page is
// set smaller, down to `smallestPt`, before it goes on in further pages.
struct PrintSizes {
    double titlePt, cellPt, smallestPt;
};
constexpr PrintSizes printSizes{14, 9, 6};
constexpr PrintSizes largePrintSizes{20, 14, 12};
constexpr double padding = 1.2;  // mm inside a cell, left and right
constexpr double rule = 0.2;     // mm
constexpr double widest = 70;    // mm: a longer symbol's text or output is cut short with "…"
constexpr double gap = 6;        // mm below the title
constexpr double a4Short = 210, a4Long = 297;

QFont pageFont(const QString &family, double points, bool bold)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    // Any letter spacing keeps Qt from joining letters into ligatures, so
    // the text is found and read aloud letter by letter.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.1);
    return font;
}

bool isTextColumn(const TraceTable &table, int column)
{
    return column == TraceTable::SymbolColumn || column == table.outputColumn();
}

// Each column's widest text in bold at `points`, in mm.
std::vector<double> textWidths(const TraceTable &table, QPaintDevice &device, double points, double perMm)
{
    const QFontMetricsF metrics(pageFont(UiFontFamily(), points, true), &device);
    std::vector<double> widths;
    for (int column = 0; column < table.columnCount(); ++column) {
        double width = metrics.horizontalAdvance(table.headingText(column));
        for (int row = 0; row < table.rowCount(); ++row)
            width = std::max(width, metrics.horizontalAdvance(table.cellText(row, column)));
        widths.push_back(width / perMm);
    }
    return widths;
}

// The columns' widths in mm at `scale` times the size the texts were
// measured at, with the padding and a little room for rounding; the
// symbol's text and the output at most `widest`.
std::vector<double> columnWidths(const TraceTable &table, const std::vector<double> &texts, double scale)
{
    std::vector<double> widths;
    for (int column = 0; column < int(texts.size()); ++column) {
        const double width = texts[size_t(column)] * scale + 2 * padding + 0.5;
        widths.push_back(isTextColumn(table, column) ? std::min(width, widest) : width);
    }
    return widths;
}

double sum(const std::vector<double> &widths)
{
    double total = 0;
    for (const double width : widths)
        total += width;
    return total;
}

// The columns of each run of pages, as many as fit `width` mm, the steps'
// numbers first in every one.
std::vector<std::vector<int>> columnGroups(const std::vector<double> &widths, double width)
{
    std::vector<std::vector<int>> groups{{TraceTable::NumberColumn}};
    double used = widths[0];
    for (int column = 1; column < int(widths.size()); ++column) {
        if (used + widths[size_t(column)] > width && groups.back().size() > 1) {
            groups.push_back({TraceTable::NumberColumn});
            used = widths[0];
        }
        groups.back().push_back(column);
        used += widths[size_t(column)];
    }
    return groups;
}

bool paintPrint(QPagedPaintDevice &device, const QString &title, const TraceTable &table, const PrintSizes &sizes)
{
    const PageUnits units{device.logicalDpiX() / 25.4};
    const double portraitWidth = a4Short - PrintMargins.left() - PrintMargins.right();
    const double landscapeWidth = a4Long - PrintMargins.left() - PrintMargins.right();
    const std::vector<double> texts = textWidths(table, device, sizes.cellPt, units.perMm);
    double points = sizes.cellPt;
    std::vector<double> widths = columnWidths(table, texts, 1);
    const bool landscape = sum(widths) > portraitWidth;
    // Smaller, down to a size still read from a desk; what is still too
    // wide goes on the pages after.
    while (sum(widths) > landscapeWidth && points > sizes.smallestPt) {
        points = std::max(sizes.smallestPt, points - 0.25);
        widths = columnWidths(table, texts, points / sizes.cellPt);
    }
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait, PrintMargins,
                                     QPageLayout::Millimeter));
    const QSizeF content(device.width() / units.perMm, device.height() / units.perMm);

    const QFont titleFont = pageFont(UiFontFamily(), sizes.titlePt, true);
    const QFont plain = pageFont(UiFontFamily(), points, false), bold = pageFont(UiFontFamily(), points, true);
    const QFontMetricsF titleMetrics(titleFont, &device), plainMetrics(plain, &device), boldMetrics(bold, &device);
    const double titleHeight = titleMetrics.boundingRect(QRectF(0, 0, units.mm(content.width()), 1e9),
                                                         Qt::TextWordWrap, title).height() / units.perMm;
    const double rowHeight = boldMetrics.lineSpacing() / units.perMm + 1.0;

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setPen(Qt::black);
    painter.setFont(titleFont);
    painter.drawText(units.mm(QRectF(0, 0, content.width(), titleHeight)), Qt::TextWordWrap | Qt::AlignLeft, title);
    painter.setPen(QPen(Qt::black, units.mm(rule)));

    const auto cell = [&](double x, double y, int column, const QString &text, bool strong, Qt::Alignment align) {
        const double width = widths[size_t(column)];
        painter.drawRect(units.mm(QRectF(x, y, width, rowHeight)));
        const QFontMetricsF &metrics = strong ? boldMetrics : plainMetrics;
        const QRectF inside = units.mm(QRectF(x + padding, y, width - 2 * padding, rowHeight));
        painter.setFont(strong ? bold : plain);
        painter.drawText(inside, int(align | Qt::AlignVCenter), metrics.elidedText(text, Qt::ElideRight, inside.width()));
    };
    const auto alignment = [&](int row, int column) {
        const QVariant align = table.data(table.index(row, column), Qt::TextAlignmentRole);
        return align.isValid() ? align.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
    };

    double y = titleHeight + gap;
    bool firstPage = true;
    for (const std::vector<int> &group : columnGroups(widths, content.width())) {
        if (!firstPage) {
            device.newPage();
            y = 0;
        }
        firstPage = false;
        const auto heading = [&] {
            double x = 0;
            for (const int column : group) {
                cell(x, y, column, table.headingText(column), true, Qt::AlignLeft);
                x += widths[size_t(column)];
            }
            y += rowHeight;
        };
        heading();
        for (int row = 0; row < table.rowCount(); ++row) {
            if (y + rowHeight > content.height()) {
                device.newPage();
                y = 0;
                heading();
            }
            double x = 0;
            for (const int column : group) {
                const bool set = table.data(table.index(row, column), TraceTable::ChangedRole).toBool();
                cell(x, y, column, table.cellText(row, column), set, alignment(row, column));
                x += widths[size_t(column)];
            }
            y += rowHeight;
        }
    }
    return painter.end();
}

// A row as a line of braille: its number, the symbol's text, then what
// the step gave: a decision's answer, the values it set, its output. Signs
// are in words, as Czech braille readers take them (OperatorsInWords).
QString rowText(const TraceTable &table, int row)
{
    const int last = table.outputColumn();
    QStringList gave;
    if (const QString answer = table.cellText(row, TraceTable::AnswerColumn); !answer.isEmpty())
        gave.append(answer);
    for (int column = TraceTable::FixedColumns; column < last; ++column) {
        if (table.data(table.index(row, column), TraceTable::ChangedRole).toBool())
            gave.append(table.headingText(column) + QStringLiteral(" je ") + table.cellText(row, column));
    }
    if (const QString output = table.cellText(row, last); !output.isEmpty())
        gave.append(output.startsWith(QLatin1String("chyba: ")) ? output : QStringLiteral("výstup ") + output);
    QString text = table.cellText(row, TraceTable::NumberColumn) + QLatin1Char(' ')
                   + OperatorsInWords(table.cellText(row, TraceTable::SymbolColumn));
    if (!gave.isEmpty())
        text += QStringLiteral(": ") + gave.join(QStringLiteral("; "));
    return text;
}

bool paintTactile(QPagedPaintDevice &device, const QString &title, const TraceTable &table)
{
    QSizeF content;
    const PageUnits units = SetUpA4(device, TactileMargins, content);
    TactilePages pages(content);
    if (!pages.startPage(title) || !pages.section(QStringLiteral("Trasovací tabulka")))
        return false;
    for (int row = 0; row < table.rowCount(); ++row) {
        if (!pages.paragraph(rowText(table, row)))
            return false;
    }

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (size_t number = 0; number < pages.pages().size(); ++number) {
        if (number > 0)
            device.newPage();
        pages.paint(painter, units, number);
    }
    return painter.end();
}

}  // namespace

bool PaintTraceTableHandout(QPagedPaintDevice &device, HandoutKind kind, const QString &title,
                            const TraceTable &table)
{
    if (kind == HandoutKind::Tactile)
        return paintTactile(device, title, table);
    return paintPrint(device, title, table, kind == HandoutKind::LargePrint ? largePrintSizes : printSizes);
}

QString TraceTableHandoutTitle(const QString &exampleTitle)
{
    return exampleTitle + QStringLiteral(" – trasovací tabulka");
}

bool WriteTraceTableHandoutPdf(const QString &path, HandoutKind kind, const QString &exampleTitle,
                               const TraceTable &table, HandoutFault *fault)
{
    return WriteHandoutPages(
        path, kind, TraceTableHandoutTitle(exampleTitle),
        [&](QPagedPaintDevice &device) { return PaintTraceTableHandout(device, kind, exampleTitle, table); }, fault);
}
