#include "handout/example_handout.h"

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

namespace {

// The flowchart drawn once on a canvas of its own, and where its symbols'
// centres are in the canvas's pixels.
struct DrawnDiagram {
    DrawnDiagram(const ExampleProgram &program)
        : layout(LayOutExample(program)), canvas(DiagramSizeOf(layout))
    {
        const GridOverride grid(canvas, GridScale, GridOriginX, GridOriginY);
        DrawExampleDiagram(layout, -1);
        for (const PlacedSymbol &symbol : layout.symbols) {
            const CellCentre c = CellCentreOf(symbol.col, symbol.row);
            centres.push_back(QPointF(c.x, c.y));
        }
    }
    ExampleLayout layout;
    Canvas canvas;
    std::vector<QPointF> centres;  // by symbol
};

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
    vectors.penWidth = lineWidth / place.mmPerPixel;
    painter.save();
    painter.translate(units.mm(place.at.x(), place.at.y()));
    painter.scale(units.mm(place.mmPerPixel), units.mm(place.mmPerPixel));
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

// The tactile diagram as large as the page allows, up to half a mm a
// pixel, so the codes fit inside their symbols.
constexpr double tactileLargest = 0.5;

int leadingBlanks(const QString &line)
{
    int blanks = 0;
    for (const QChar c : line) {
        if (c == u' ')
            ++blanks;
        else if (c == u'\t')
            blanks += 4;
        else
            break;
    }
    return blanks;
}

bool paintTactile(QPagedPaintDevice &device, const ExampleProgram &program)
{
    QSizeF content;
    const PageUnits units = SetUpA4(device, TactileMargins, content);
    const DrawnDiagram diagram(program);
    const int lineRoom = BrailleCellsIn(content.width());

    struct Line {
        std::vector<BrailleCell> cells;
        QPointF at;
    };
    std::vector<std::vector<Line>> pages(1);
    double y = 0;
    auto line = [&](const std::vector<BrailleCell> &cells, double x) {
        if (y + BrailleCellHeight > content.height()) {
            pages.emplace_back();
            y = 0;
        }
        pages.back().push_back({cells, QPointF(x, y)});
        y += BrailleLineSpacing;
    };
    auto paragraph = [&](const QString &text, int indent) {
        const std::optional<std::vector<BrailleCell>> cells = LabelCells(text.trimmed());
        if (!cells)
            return false;
        indent = std::min(indent, lineRoom / 2);
        for (const auto &part : WrapBraille(*cells, lineRoom - indent))
            line(part, indent * BrailleCellSpacing);
        return true;
    };
    if (!paragraph(program.title, 0))
        return false;
    y += TactileGap + BrailleCellHeight - BrailleLineSpacing;

    // The diagram fills the rest of the first page; each symbol that shows
    // a statement carries its code at its centre.
    const Placement place = fit(diagram.canvas.size(), QRectF(0, y, content.width(), content.height() - y),
                                TactileLineWidth, tactileLargest);
    std::vector<Line> codes;
    struct KeyEntry {
        QString code, text;
    };
    std::vector<KeyEntry> key;
    for (size_t i = 0; i < diagram.layout.symbols.size(); ++i) {
        const PlacedSymbol &symbol = diagram.layout.symbols[i];
        if (symbol.node < 0)
            continue;
        // The key gives what the symbol's own lines say.
        QStringList lines;
        for (const QString &part : symbol.lines)
            if (!part.trimmed().isEmpty())
                lines.append(part.trimmed());
        const QString text = lines.join(QLatin1Char(' '));
        const QString code = KeyCode(int(key.size()));
        const std::optional<std::vector<BrailleCell>> cells = LabelCells(code);
        if (!cells)
            return false;
        const QPointF centre = place.at + diagram.centres[i] * place.mmPerPixel;
        codes.push_back({*cells, centre - QPointF(BrailleWidth(cells->size()) / 2, BrailleCellHeight / 2)});
        key.push_back({code, text});
    }

    // The key and the pseudo-code on the pages after.
    pages.emplace_back();
    y = 0;
    if (!paragraph(QStringLiteral("klíč"), 0))
        return false;
    for (const KeyEntry &entry : key)
        if (!paragraph(entry.code + QLatin1Char(' ') + entry.text, 0))
            return false;
    y += TactileGap + BrailleCellHeight - BrailleLineSpacing;
    if (!paragraph(QStringLiteral("pseudokód"), 0))
        return false;
    for (const QString &source : program.sourceLines)
        if (!source.trimmed().isEmpty() && !paragraph(source, leadingBlanks(source) / 2))
            return false;

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    if (!paintDiagram(painter, units, diagram, place, TactileLineWidth, false))
        return false;
    for (const Line &code : codes)
        PaintBraille(painter, units, code.at, code.cells);
    for (size_t number = 0; number < pages.size(); ++number) {
        if (number > 0)
            device.newPage();
        for (const Line &l : pages[number])
            PaintBraille(painter, units, l.at, l.cells);
    }
    return painter.end();
}

}  // namespace

bool PaintExampleHandout(QPagedPaintDevice &device, HandoutKind kind, const ExampleProgram &program)
{
    return kind == HandoutKind::Print ? paintPrint(device, program) : paintTactile(device, program);
}

bool WriteExampleHandoutPdf(const QString &path, HandoutKind kind, const ExampleProgram &program,
                            HandoutFault *fault)
{
    return WriteHandoutPages(
        path, kind, program.title,
        [&](QPagedPaintDevice &device) { return PaintExampleHandout(device, kind, program); }, fault);
}
