#include "handout/example_handout.h"
#include "handout/example_pages.h"

#include "diagram/grid.h"
#include "examples/diagram_drawing.h"
#include "examples/layout.h"
#include "diagram/grid_override.h"
#include "handout/page_geometry.h"
#include "handout/page_units.h"
#include "handout/tactile_handout.h"
#include "platform/canvas.h"
#include "platform/fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace example_pages {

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
    vectors.penWidth = lineWidth / place.mmPerPixel;
    painter.save();
    painter.translate(units.mm(place.at.x(), place.at.y()));
    painter.scale(units.mm(place.mmPerPixel), units.mm(place.mmPerPixel));
    painter.setRenderHint(QPainter::Antialiasing);
    const bool painted = diagram.canvas.paintAsVectors(painter, vectors);
    painter.restore();
    return painted;
}

}  // namespace example_pages

namespace {

using example_pages::DrawnDiagram;
using example_pages::Placement;
using example_pages::fit;
using example_pages::paintDiagram;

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

// Largest size of a canvas pixel on the print page: the diagram a little
// smaller than a quarter of its size on screen, its texts still readable.
constexpr double printLargest = 0.3;
constexpr double printLine = 0.3;
constexpr double titlePt = 14, codePt = 9;
constexpr double gap = 6;

bool paintPrint(QPagedPaintDevice &device, const ExampleProgram &program)
{
    QSizeF content;
    const PageUnits units = SetUpA4(device, PrintMargins, content);
    const DrawnDiagram diagram(program);
    const QSize size = diagram.canvas.size();

    const QFont titleFont = pageFont(UiFontFamily(), titlePt, true);
    const QFont codeFont = pageFont(MonoFontFamily(), codePt, false);
    const QFontMetricsF titleMetrics(titleFont, &device), codeMetrics(codeFont, &device);
    const QString title = program.title;
    const double titleHeight = titleMetrics.boundingRect(QRectF(0, 0, units.mm(content.width()), 1e9),
                                                         Qt::TextWordWrap, title).height() / units.perMm;
    const double lineHeight = codeMetrics.lineSpacing() / units.perMm;
    double codeWidth = 0;
    for (const QString &line : program.sourceLines)
        codeWidth = std::max(codeWidth, codeMetrics.horizontalAdvance(line) / units.perMm);
    const double codeHeight = lineHeight * double(program.sourceLines.size());

    // The pseudo-code beside the diagram or below it, whichever leaves the
    // diagram larger.
    const double top = titleHeight + gap;
    const double free = content.height() - top;
    const QRectF besideBox(0, top, content.width() - codeWidth - gap, free);
    const QRectF belowBox(0, top, content.width(), free - std::min(codeHeight, free / 2) - gap);
    const Placement beside = fit(size, besideBox, printLine, printLargest);
    const Placement below = fit(size, belowBox, printLine, printLargest);
    const bool putBeside = besideBox.width() > 0 && beside.mmPerPixel >= below.mmPerPixel;
    const Placement place = putBeside ? beside : below;
    const QPointF codeAt = putBeside ? QPointF(content.width() - codeWidth, top)
                               : QPointF(0, top + size.height() * place.mmPerPixel + gap);

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setPen(Qt::black);
    painter.setFont(titleFont);
    painter.drawText(units.mm(QRectF(0, 0, content.width(), titleHeight)), Qt::TextWordWrap | Qt::AlignLeft, title);
    if (!paintDiagram(painter, units, diagram, place, printLine, true))
        return false;
    painter.setPen(Qt::black);
    painter.setFont(codeFont);
    // A program longer than the page runs on to the next.
    double y = codeAt.y();
    for (const QString &line : program.sourceLines) {
        if (y + lineHeight > content.height()) {
            device.newPage();
            y = 0;
        }
        painter.drawText(units.mm(codeAt.x(), y) + QPointF(0, codeMetrics.ascent()), line);
        y += lineHeight;
    }
    return painter.end();
}

}  // namespace

bool PaintExampleHandout(QPagedPaintDevice &device, HandoutKind kind, const ExampleProgram &program)
{
    return kind == HandoutKind::Print ? paintPrint(device, program) : example_pages::PaintTactileExample(device, program);
}

bool WriteExampleHandoutPdf(const QString &path, HandoutKind kind, const ExampleProgram &program,
                            HandoutFault *fault)
{
    return WriteHandoutPages(
        path, kind, program.title,
        [&](QPagedPaintDevice &device) { return PaintExampleHandout(device, kind, program); }, fault);
}
