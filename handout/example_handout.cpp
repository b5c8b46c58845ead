#include "handout/example_handout.h"
#include "handout/example_pages.h"

#include "diagram/grid.h"
#include "algorithm/diagram_drawing.h"
#include "algorithm/layout.h"
#include "algorithm/program_text.h"
#include "diagram/grid_override.h"
#include "handout/chart_pages.h"
#include "handout/page_geometry.h"
#include "handout/page_units.h"
#include "handout/tactile_handout.h"
#include "platform/canvas.h"
#include "platform/fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Where the diagram goes on the page: its top-left corner and the size of
// one canvas pixel, in mm.
struct Placement {
    QPointF at;
    double mmPerPixel = 0;
};

// As large as fits `box` (mm) and no larger than `largest` mm a pixel,
// centred across the box and at its top.
Placement fit(QSize size, const QRectF &box, double lineWidth, double largest)
{
    const double perPixel = std::min({largest, (box.width() - lineWidth) / size.width(),
                                      (box.height() - lineWidth) / size.height()});
    const double width = size.width() * perPixel;
    return {QPointF(box.x() + (box.width() - width) / 2, box.y() + lineWidth / 2), std::max(perPixel, 0.0)};
}

bool paintDiagram(QPainter &painter, const PageUnits &units, const DrawnDiagram &diagram, const Placement &place,
                  double lineWidth, bool withText)
{
    Canvas::VectorStyle vectors;
    vectors.withText = withText;
    vectors.textBoxes = false;
    vectors.penWidth = lineWidth / place.mmPerPixel;
    painter.save();
    painter.translate(units.mm(place.at.x(), place.at.y()));
    painter.scale(units.mm(place.mmPerPixel), units.mm(place.mmPerPixel));
    painter.translate(-diagram.shown.topLeft());
    // A piece of a tall column: only what lies between its cuts.
    painter.setClipRect(diagram.shown);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool painted = diagram.canvas.paintAsVectors(painter, vectors);
    painter.restore();
    return painted;
}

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

constexpr double mmPerPoint = 25.4 / 72;
constexpr double printLine = 0.3;
constexpr double gap = 6;

// The print version's sizes in points: the chart's texts never smaller
// than `chartPt` and no larger than `largestChartPt`; `headingPt` names
// each chart of a program with subprograms.
struct PrintSizes {
    double titlePt, headingPt, codePt, chartPt, largestChartPt, numberPt;
};
constexpr PrintSizes printSizes{14, 12, 10, 8, 12, 10};
constexpr PrintSizes largePrintSizes{20, 17, 14, 14, 18, 14};
// Between a chart's heading and the chart.
constexpr double headingGap = 2;

// The canvas font sizes tried for the chart's texts, largest first: the
// smaller the font against the symbols, the more text a symbol holds, and
// the larger the chart is printed to keep its text at its size.
constexpr int chartTextPixels[] = {11, 10, 9, 8, 7, 6, 5, 4};

ChartTextWidth chartTextWidth(int pixels)
{
    return [font = UiFont(pixels)](const QString &text) { return QFontMetricsF(font).horizontalAdvance(text); };
}

// "Strana 2 z 5" at the foot of each page, when there is more than one.
void paintPageNumbers(QPainter &painter, const PageUnits &units, QSizeF content,
                      const QFont &font, int page, int pages)
{
    if (pages < 2)
        return;
    painter.setPen(Qt::black);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    const double height = metrics.height() / units.perMm;
    painter.drawText(units.mm(QRectF(0, content.height() - height, content.width(), height)),
                     Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Strana %1 z %2").arg(page).arg(pages));
}

bool paintPrint(QPagedPaintDevice &device, const ExampleProgram &program, const PrintSizes &sizes)
{
    QSizeF content;
    const PageUnits units = SetUpA4(device, PrintMargins, content);

    const QFont titleFont = pageFont(UiFontFamily(), sizes.titlePt, true);
    const QFont headingFont = pageFont(UiFontFamily(), sizes.headingPt, true);
    const QFont codeFont = pageFont(MonoFontFamily(), sizes.codePt, false);
    const QFont numberFont = pageFont(UiFontFamily(), sizes.numberPt, false);
    const QFontMetricsF titleMetrics(titleFont, &device), codeMetrics(codeFont, &device);
    const QString title = program.title;
    const double titleHeight = titleMetrics.boundingRect(QRectF(0, 0, units.mm(content.width()), 1e9),
                                                         Qt::TextWordWrap, title).height() / units.perMm;
    const double footer = QFontMetricsF(numberFont, &device).height() / units.perMm + 3;
    const double lineHeight = codeMetrics.lineSpacing() / units.perMm;
    double codeWidth = 0;
    for (const QString &line : program.sourceLines)
        codeWidth = std::max(codeWidth, codeMetrics.horizontalAdvance(line) / units.perMm);
    const double codeHeight = lineHeight * double(program.sourceLines.size());

    // A program with subprograms has a chart for each, under its heading:
    // "Hlavní program" under the title, then "Podprogram faktoriál(n)".
    const int subprograms = int(program.subprograms.size());
    const QFontMetricsF headingMetrics(headingFont, &device);
    auto headingHeight = [&](const QString &heading) {
        return headingMetrics.boundingRect(QRectF(0, 0, units.mm(content.width()), 1e9), Qt::TextWordWrap, heading)
                   .height() / units.perMm;
    };
    auto paintHeading = [&](QPainter &painter, double y, const QString &heading) {
        painter.setPen(Qt::black);
        painter.setFont(headingFont);
        painter.drawText(units.mm(QRectF(0, y, content.width(), headingHeight(heading))),
                         Qt::TextWordWrap | Qt::AlignLeft, heading);
    };
    const QString mainHeading = subprograms > 0 ? QStringLiteral("Hlavní program") : QString();
    const double mainHeadingTop = titleHeight + gap;
    const double top = mainHeadingTop + (subprograms > 0 ? headingHeight(mainHeading) + headingGap : 0);

    // The charts' font: the largest whose texts all fit their symbols at
    // the scale that prints them at the smallest size allowed, words kept
    // whole if any font allows it.
    const QSizeF chartArea(content.width(), content.height() - top - footer);
    int textPixels = 0;
    for (const bool whole : {true, false}) {
        for (const int pixels : chartTextPixels) {
            // How the texts fit does not depend on the columns' length.
            bool fits = true;
            for (int chart = -1; chart < subprograms && fits; ++chart) {
                const ExampleLayout tried = LayOutExample(program, DefaultRowsPerColumn, chartTextWidth(pixels), chart);
                fits = tried.textsFit && (tried.wordsWhole || !whole);
            }
            if (fits) {
                textPixels = pixels;
                break;
            }
        }
        if (textPixels > 0)
            break;
    }
    if (textPixels == 0)
        textPixels = chartTextPixels[std::size(chartTextPixels) - 1];
    const std::vector<ChartPage> chart =
        ChartPages(program, chartArea, sizes.chartPt * mmPerPoint / textPixels, printLine, chartTextWidth(textPixels));
    const double smallest = sizes.chartPt * mmPerPoint / textPixels;
    const double largest = sizes.largestChartPt * mmPerPoint / textPixels;

    // The pages, each painted by a step; the page numbers go on at the end.
    std::vector<std::function<bool(QPainter &)>> pages;
    auto paintTitle = [&](QPainter &painter) {
        painter.setPen(Qt::black);
        painter.setFont(titleFont);
        painter.drawText(units.mm(QRectF(0, 0, content.width(), titleHeight)), Qt::TextWordWrap | Qt::AlignLeft,
                         title);
        if (!mainHeading.isEmpty())
            paintHeading(painter, mainHeadingTop, mainHeading);
    };
    // How far down the last page so far is taken, in mm.
    double used = 0;
    // Adds `paint` to the last page so far, or starts a new page with it.
    auto addToPage = [&](std::function<bool(QPainter &)> paint, bool onLastPage) {
        if (onLastPage) {
            pages.back() = [before = pages.back(), paint = std::move(paint)](QPainter &painter) {
                return before(painter) && paint(painter);
            };
        } else {
            pages.push_back(std::move(paint));
        }
    };
    // The pseudo-code from `at` on, on the last page so far or on a new
    // one, running on to further pages.
    auto addCode = [&](QPointF at, bool onLastPage) {
        const size_t count = program.sourceLines.size();
        size_t first = 0;
        do {
            const double room = std::max(0.0, content.height() - footer - at.y());
            const size_t last = std::min(count, first + std::max<size_t>(1, size_t(room / lineHeight)));
            auto paintLines = [&, first, last, at](QPainter &painter) {
                painter.setPen(Qt::black);
                painter.setFont(codeFont);
                double y = at.y();
                for (size_t i = first; i < last; ++i) {
                    painter.drawText(units.mm(at.x(), y) + QPointF(0, codeMetrics.ascent()), program.sourceLines[i]);
                    y += lineHeight;
                }
                return true;
            };
            used = std::max(onLastPage ? used : 0.0, at.y() + double(last - first) * lineHeight);
            addToPage(paintLines, onLastPage);
            first = last;
            onLastPage = false;
            at = QPointF(0, 0);
        } while (first < count);
    };

    if (chart.size() == 1) {
        // One page: the pseudo-code beside the chart or below it, whichever
        // leaves the chart larger, unless that makes the chart too small.
        auto diagram = std::make_shared<DrawnDiagram>(chart.front(), textPixels);
        const QSize size = diagram->size();
        const double free = content.height() - top - footer;
        const QRectF besideBox(0, top, content.width() - codeWidth - gap, free);
        const QRectF belowBox(0, top, content.width(), free - std::min(codeHeight, free / 2) - gap);
        const Placement beside = fit(size, besideBox, printLine, largest);
        const Placement below = fit(size, belowBox, printLine, largest);
        const bool putBeside = besideBox.width() > 0 && beside.mmPerPixel >= below.mmPerPixel;
        Placement place = putBeside ? beside : below;
        const QPointF codeAt = putBeside ? QPointF(content.width() - codeWidth, top)
                                   : QPointF(0, top + size.height() * place.mmPerPixel + gap);
        bool codeAfter = false;
        if (place.mmPerPixel < smallest - 1e-9) {
            place = fit(size, QRectF(0, top, content.width(), free), printLine, largest);
            codeAfter = true;
        }
        pages.push_back([&, diagram, place](QPainter &painter) {
            paintTitle(painter);
            return paintDiagram(painter, units, *diagram, place, printLine, true);
        });
        used = top + size.height() * place.mmPerPixel + printLine;
        addCode(codeAfter ? QPointF(0, 0) : codeAt, !codeAfter);
    } else {
        for (size_t number = 0; number < chart.size(); ++number) {
            auto diagram = std::make_shared<DrawnDiagram>(chart[number], textPixels);
            const Placement place = fit(diagram->size(), QRectF(0, top, chartArea.width(), chartArea.height()),
                                        printLine, largest);
            pages.push_back([&, diagram, place, number](QPainter &painter) {
                if (number == 0)
                    paintTitle(painter);
                return paintDiagram(painter, units, *diagram, place, printLine, true);
            });
        }
        addCode(QPointF(0, 0), false);
    }

    // Each subprogram's chart under its heading, its pieces (when it is
    // longer than a page) all at one size, as large as each of them fits a
    // page of its own: a piece goes below what the last page holds when it
    // fits there, else on a new page, where the heading comes again marked
    // as continued.
    for (int chart = 0; chart < subprograms; ++chart) {
        const QString heading = QStringLiteral("Podprogram ") + ChartTitle(program, chart);
        const QString continued = heading + QStringLiteral(" (pokračování)");
        const double below = std::max(headingHeight(heading), headingHeight(continued)) + headingGap;
        const double bottom = content.height() - footer;
        const std::vector<ChartPage> pieces =
            ChartPages(program, QSizeF(content.width(), bottom - below), smallest, printLine,
                       chartTextWidth(textPixels), chart);
        std::vector<std::shared_ptr<DrawnDiagram>> drawn;
        double scale = largest;
        for (const ChartPage &piece : pieces) {
            drawn.push_back(std::make_shared<DrawnDiagram>(piece, textPixels));
            scale = std::min(scale, fit(drawn.back()->size(), QRectF(0, below, content.width(), bottom - below),
                                        printLine, largest).mmPerPixel);
        }
        for (size_t piece = 0; piece < drawn.size(); ++piece) {
            const std::shared_ptr<DrawnDiagram> &diagram = drawn[piece];
            const QSizeF size = QSizeF(diagram->size()) * scale;
            const bool onLastPage = used + gap + below + size.height() + printLine <= bottom;
            const double headingTop = onLastPage ? used + gap : 0;
            const Placement place{QPointF((content.width() - size.width()) / 2, headingTop + below + printLine / 2),
                                  scale};
            // A piece below the one before it on the same page goes on without a heading.
            const QString said = piece == 0 ? heading : onLastPage ? QString() : continued;
            addToPage(
                [&, diagram, place, said, headingTop](QPainter &painter) {
                    if (!said.isEmpty())
                        paintHeading(painter, headingTop, said);
                    return paintDiagram(painter, units, *diagram, place, printLine, true);
                },
                onLastPage);
            used = headingTop + below + size.height() + printLine;
        }
    }

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (size_t number = 0; number < pages.size(); ++number) {
        if (number > 0 && !device.newPage())
            return false;
        if (!pages[number](painter))
            return false;
        paintPageNumbers(painter, units, content, numberFont, int(number + 1), int(pages.size()));
    }
    return painter.end();
}

}  // namespace

bool PaintExampleHandout(QPagedPaintDevice &device, HandoutKind kind, const ExampleProgram &program)
{
    if (kind == HandoutKind::Tactile)
        return example_pages::PaintTactileExample(device, program);
    return paintPrint(device, program, kind == HandoutKind::LargePrint ? largePrintSizes : printSizes);
}

bool WriteExampleHandoutPdf(const QString &path, HandoutKind kind, const ExampleProgram &program,
                            HandoutFault *fault)
{
    return WriteHandoutPages(
        path, kind, program.title,
        [&](QPagedPaintDevice &device) { return PaintExampleHandout(device, kind, program); }, fault);
}
