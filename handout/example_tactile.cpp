// The tactile pages of a worked example: its flowchart raised on swell
// paper (handout/tactile_chart.h), each subprogram's on pages of its own
// after the main program's, then the key to their codes and connectors and
// the pseudo-code in Czech braille.

#include "handout/example_pages.h"

#include "algorithm/program_text.h"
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

    // The key: a code for each symbol that shows a statement, a number for
    // each pair of connectors; with subprograms, under each chart's name.
    struct KeyEntry {
        QString code, text;
    };
    struct KeyPart {
        QString heading;
        std::vector<KeyEntry> entries;
    };
    std::vector<KeyPart> key;

    // Each chart on pages of its own: the main program's under the
    // example's title, then each subprogram's under its name. Codes and connector numbers run
    // on from one chart to the next, so each stands for one place.
    struct PagedChart {
        tactile_chart::PagedChart paged;
        size_t firstPage;
        double top;
    };
    std::vector<PagedChart> charts;
    const int subprograms = int(program.subprograms.size());
    int coded = 0;
    int connectorsBefore = 0;
    for (int chartIndex = -1; chartIndex < subprograms; ++chartIndex) {
        const QString heading = chartIndex < 0 ? QStringLiteral("Hlavní program")
                                               : QStringLiteral("Podprogram ") + ChartTitle(program, chartIndex);
        const size_t firstPage = pages.pages().size();
        if (!pages.startPage(chartIndex < 0 ? program.title : heading))
            return false;
        const double chartTop = pages.y();

        // As many rows in a column as the page holds below its title; a
        // block longer than that makes its column longer, which pages then cut.
        const QSizeF chartArea(content.width(), content.height() - chartTop);
        const int rowsPerColumn = tactile_chart::RowsIn(chartArea.height());
        ExampleLayout layout = LayOutExample(program, rowsPerColumn, {}, chartIndex);

        KeyPart part{subprograms > 0 ? heading : QString(), {}};
        std::vector<std::vector<BrailleCell>> codes(layout.symbols.size());
        for (size_t i = 0; i < layout.symbols.size(); ++i) {
            PlacedSymbol &symbol = layout.symbols[i];
            QString code, text;
            if (symbol.node >= 0) {
                QStringList lines;
                for (const QString &line : symbol.lines)
                    if (!line.trimmed().isEmpty())
                        lines.append(line.trimmed());
                code = KeyCode(coded++);
                text = OperatorsInWords(lines.join(QLatin1Char(' ')));
                part.entries.push_back({code, text});
            } else if (symbol.shape == Shape::ConnectorIn || symbol.shape == Shape::ConnectorOut) {
                symbol.number += connectorsBefore;
                code = QString::number(symbol.number);
                if (symbol.shape == Shape::ConnectorIn)
                    part.entries.push_back({code, QStringLiteral("spojka")});
            } else {
                continue;
            }
            const std::optional<std::vector<BrailleCell>> cells = LabelCells(code);
            if (!cells)
                return false;
            codes[i] = *cells;
        }
        std::optional<tactile_chart::PagedChart> chart = tactile_chart::LayOutTactileChart(layout, codes, chartArea);
        if (!chart)
            return false;
        for (size_t p = 1; p < chart->pages.size(); ++p)
            if (!pages.startPage(chartIndex < 0 ? program.title : heading))
                return false;
        connectorsBefore = std::max(connectorsBefore, chart->chart.lastConnector);
        for (const tactile_chart::ChartPage &page : chart->pages)
            for (const tactile_chart::Cut &cut : page.cutsBelow) {
                part.entries.push_back({QString::number(cut.number), QStringLiteral("spojka")});
                connectorsBefore = std::max(connectorsBefore, cut.number);
            }
        key.push_back(std::move(part));
        charts.push_back({std::move(*chart), firstPage, chartTop});
    }

    // The key on a page of its own, so it never breaks unless it is longer
    // than a page; then the pseudo-code.
    if (!pages.startPage(QStringLiteral("Klíč")))
        return false;
    bool connectors = false;
    for (const KeyPart &part : key) {
        if (!part.heading.isEmpty() && !pages.section(part.heading))
            return false;
        for (const KeyEntry &entry : part.entries) {
            if (!pages.paragraph(entry.code + QLatin1Char(' ') + entry.text))
                return false;
            connectors = connectors || entry.text == QStringLiteral("spojka");
        }
        if (!part.heading.isEmpty())
            pages.endBlock();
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
        for (const PagedChart &chart : charts) {
            const std::vector<tactile_chart::ChartPage> &chartPages = chart.paged.pages;
            if (number >= chart.firstPage && number < chart.firstPage + chartPages.size()
                && !tactile_chart::PaintChartPage(painter, units, chart.paged.chart,
                                                  chartPages[number - chart.firstPage], chart.top))
                return false;
        }
    }
    return painter.end();
}

}  // namespace example_pages
