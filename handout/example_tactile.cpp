// The tactile pages of a worked example: its flowchart raised on swell
// paper (handout/tactile_chart.h), then the key to its codes and
// connectors and the pseudo-code in Czech braille.

#include "handout/example_pages.h"

#include "handout/braille.h"
#include "handout/page_geometry.h"
#include "handout/page_units.h"
#include "handout/tactile_chart.h"
#include "handout/tactile_handout.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace example_pages {

namespace {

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

// A wrapped pseudo-code line runs on four cells further in than it starts,
// where no statement nested in it can stand (those go two cells in).
constexpr int codeRunoverIndent = 4;

}  // namespace

bool PaintTactileExample(QPagedPaintDevice &device, const ExampleProgram &program)
{
    QSizeF content;
    const PageUnits units = SetUpA4(device, TactileMargins, content);
    TactilePages pages(content);
    if (!pages.startPage(program.title))
        return false;
    const double chartTop = pages.y();

    // As many rows in a column as the page holds below its title; a block
    // longer than that makes its column longer, which pages then cut.
    const QSizeF chartArea(content.width(), content.height() - chartTop);
    const int rowsPerColumn = tactile_chart::RowsIn(chartArea.height());
    const ExampleLayout layout = LayOutExample(program, rowsPerColumn);

    // The key: a code for each symbol that shows a statement, a number for
    // each pair of connectors.
    struct KeyEntry {
        QString code, text;
    };
    std::vector<KeyEntry> key;
    std::vector<std::vector<BrailleCell>> codes(layout.symbols.size());
    int coded = 0;
    for (size_t i = 0; i < layout.symbols.size(); ++i) {
        const PlacedSymbol &symbol = layout.symbols[i];
        QString code, text;
        if (symbol.node >= 0) {
            QStringList lines;
            for (const QString &part : symbol.lines)
                if (!part.trimmed().isEmpty())
                    lines.append(part.trimmed());
            code = KeyCode(coded++);
            text = OperatorsInWords(lines.join(QLatin1Char(' ')));
            key.push_back({code, text});
        } else if (symbol.shape == Shape::ConnectorIn || symbol.shape == Shape::ConnectorOut) {
            code = QString::number(symbol.number);
            if (symbol.shape == Shape::ConnectorIn)
                key.push_back({code, QStringLiteral("spojka")});
        } else {
            continue;
        }
        const std::optional<std::vector<BrailleCell>> cells = LabelCells(code);
        if (!cells)
            return false;
        codes[i] = *cells;
    }
    const std::optional<tactile_chart::PagedChart> chart = tactile_chart::LayOutTactileChart(layout, codes, chartArea);
    if (!chart)
        return false;
    const std::vector<tactile_chart::ChartPage> &chartPages = chart->pages;
    for (size_t p = 1; p < chartPages.size(); ++p)
        if (!pages.startPage(program.title))
            return false;
    for (const tactile_chart::ChartPage &page : chartPages)
        for (const tactile_chart::Cut &cut : page.cutsBelow)
            key.push_back({QString::number(cut.number), QStringLiteral("spojka")});

    // The key on a page of its own, so it never breaks unless it is longer
    // than a page; then the pseudo-code.
    if (!pages.startPage(QStringLiteral("Klíč")))
        return false;
    bool connectors = false;
    for (const KeyEntry &entry : key) {
        if (!pages.paragraph(entry.code + QLatin1Char(' ') + entry.text))
            return false;
        connectors = connectors || entry.text == QStringLiteral("spojka");
    }
    if (connectors && !pages.paragraph(QString::fromUtf8("Dvě spojky s týmž číslem jsou jedno místo diagramu.")))
        return false;
    pages.endBlock();
    if (!pages.section(QStringLiteral("Pseudokód")))
        return false;
    for (const QString &source : program.sourceLines)
        if (!source.trimmed().isEmpty() &&
            !pages.paragraph(OperatorsInWords(source), leadingBlanks(source) / 2, codeRunoverIndent))
            return false;

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (size_t number = 0; number < pages.pages().size(); ++number) {
        if (number > 0)
            device.newPage();
        pages.paint(painter, units, number);
        if (number < chartPages.size() && !tactile_chart::PaintChartPage(painter, units, chart->chart, chartPages[number], chartTop))
            return false;
    }
    return painter.end();
}

}  // namespace example_pages
