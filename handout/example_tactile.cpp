#include "handout/example_pages.h"

#include "handout/page_geometry.h"
#include "handout/page_units.h"
#include "handout/tactile_handout.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace example_pages {

namespace {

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

}  // namespace

bool PaintTactileExample(QPagedPaintDevice &device, const ExampleProgram &program)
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
    if (!paragraph(QStringLiteral("Klíč"), 0))
        return false;
    for (const KeyEntry &entry : key)
        if (!paragraph(entry.code + QLatin1Char(' ') + entry.text, 0))
            return false;
    y += TactileGap + BrailleCellHeight - BrailleLineSpacing;
    if (!paragraph(QStringLiteral("Pseudokód"), 0))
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

}  // namespace example_pages
