// The examples' chart laid out for its panel: how many columns each panel
// shape gets, every text inside its symbol at every zoom (drawn with the
// canvas, checked pixel by pixel against the symbols' outlines and flow
// lines), and a chart that stays still while a pupil types.

#include "diagram/grid.h"
#include "algorithm/chart_fit.h"
#include "algorithm/diagram_drawing.h"
#include "algorithm/layout.h"
#include "algorithm/program_text.h"
#include "algorithm/reader.h"
#include "chart_ink.h"
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <map>
#include <vector>

namespace {

ExampleProgram programOf(const QString &source)
{
    const ParsedExample parsed = ReadExample(source.toUtf8(), QString());
    EXPECT_TRUE(parsed.ok()) << source.toStdString();
    return parsed.program;
}

// "a1 := 1" … one assignment a line.
QString assignments(int count)
{
    QString source;
    for (int k = 1; k <= count; ++k)
        source += QStringLiteral("a%1 := %1\n").arg(k);
    return source;
}

int connectorsOf(const ExampleLayout &layout)
{
    int count = 0;
    for (const PlacedSymbol &s : layout.symbols)
        count += s.shape == Shape::ConnectorIn ? 1 : 0;
    return count;
}

// The chart's size is 200 + 240 (columns - 1) by 14 + 84 rows pixels at
// zoom 1; a column holds rows - 2 statements besides its top and its
// connector or end.
TEST(ChartFit, ColumnsFollowThePanelsShape)
{
    struct Row {
        const char *name;
        int statements;
        ChartPanel panel;
        int columns;
        double scale;  // the chart shown at
    };
    const Row rows[] = {
        // 22 rows fit 1900 pixels: one column at the zoom.
        {"twenty in a tall panel: one long column", 20, {{400, 1900}, 1.0}, 1, 1.0},
        // Six rows fit 600 pixels, five columns of four; seven rows, shown
        // at 600 / 602, make four columns of five.
        {"twenty in a wide panel: several columns", 20, {{1900, 600}, 1.0}, 4, 600.0 / 602},
        // Nine rows fit: three columns of seven; eleven would still make three.
        {"twenty in a square panel", 20, {{800, 800}, 1.0}, 3, 1.0},
        // At zoom 2 four rows fit, ten columns too wide for the panel: nine
        // rows, three columns, shown at 800 / 770 where the height takes over.
        {"twenty in a square panel at zoom 2", 20, {{800, 800}, 2.0}, 3, 800.0 / 770},
        {"three in a tall panel", 3, {{300, 900}, 1.0}, 1, 1.0},
        // One column of five rows would be shown at 300 / 434, too small: two.
        {"three in a low, wide panel", 3, {{1900, 300}, 1.0}, 2, 300.0 / 350},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const ExampleProgram program = programOf(assignments(row.statements));
        const ExampleLayout layout = LayOutForPanel(program, row.panel);
        EXPECT_EQ(layout.columns, row.columns);
        EXPECT_EQ(connectorsOf(layout), row.columns - 1);
        EXPECT_NEAR(ChartScaleIn(DiagramSizeOf(layout), row.panel), row.scale, 1e-6);
    }
}

// Texts that outgrow their symbol's 6u: a quoted text wider than a line,
// long conditions, a loop's header, a name longer than any line, one-letter
// words, a subprogram's call, all nested so that side lines run past.
const char *const longTexts =
    "čti n\n"
    "f := 1\n"
    "pro i od 1 do n krok 1\n"
    "  f := f * i\n"
    "  když f > 1000000 a n < 100 nebo i = 7\n"
    "    vypiš \"faktoriál je příliš velký a v tabulce se nevejde\", f\n"
    "  jinak\n"
    "    nejdelsiJmenoPromenneVTomtoPrikladu := f + i * 2 - 1\n"
    "  konec\n"
    "konec\n"
    "dokud n > 0 a f <> 1\n"
    "  n := n - 1\n"
    "konec\n"
    "vypiš \"faktoriál je \", f\n"
    "vypiš \"jdu k babičce a s dědou v neděli do kina\"\n";

// Zoom 1.5 is drawn at display scale 2 and shown smaller, as the view does.
TEST(ChartFit, EveryTextStaysInsideItsSymbolAtEveryZoom)
{
    const ExampleProgram program = programOf(QString::fromUtf8(longTexts));
    for (const double zoom : {1.0, 1.5, 2.0, 3.0}) {
        const ChartPanel panel{{1200, 900}, zoom};
        const ExampleLayout layout = LayOutForPanel(program, panel);
        EXPECT_TRUE(layout.textsFit);
        const int scale = int(std::ceil(zoom));
        SCOPED_TRACE(scale);
        const Ink ink(layout, scale);
        EXPECT_FALSE(ink.leaked());
        EXPECT_EQ(ink.strayInk(), 0);
        EXPECT_EQ(ink.wipedLines(), 0);
    }
}

// Texts too long for the widest symbol (MaxWiden): their last line is cut
// to end in "…" inside the symbol, and the layout says they did not fit.
TEST(ChartFit, ATextTooLongForTheWidestSymbolIsCutInsideIt)
{
    const QString sentence = QStringLiteral("a dlouhá věta o tom, co všechno se v algoritmu děje ").repeated(12);
    const QString source = QStringLiteral("vypiš \"%1\"\nkdyž x > 1 a %2 x < 2\n    x := 0\nkonec\n")
                               .arg(sentence, QStringLiteral("x ≠ 3 a ").repeated(40));
    const ExampleProgram program = programOf(source);
    for (const double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        const ExampleLayout layout = LayOutForPanel(program, {{1200, 900}, zoom});
        EXPECT_FALSE(layout.textsFit);
        int cut = 0;
        for (const PlacedSymbol &s : layout.symbols) {
            for (const QString &line : s.lines)
                cut += line.endsWith(QChar(0x2026)) ? 1 : 0;
            if (s.node >= 0 && s.shape != Shape::TerminalStart && s.shape != Shape::TerminalEnd
                && s.shape != Shape::Process)
                EXPECT_EQ(s.widen, MaxWiden);
        }
        EXPECT_EQ(cut, 2) << "the output's last line and the condition";
        const Ink ink(layout, int(std::ceil(zoom)));
        EXPECT_FALSE(ink.leaked());
        EXPECT_EQ(ink.strayInk(), 0);
        EXPECT_EQ(ink.wipedLines(), 0);
    }
}

// The fault the check is made for: in columns of the handout's fixed
// widths a long output runs over its parallelogram.
TEST(ChartFit, TheInkCheckSeesATextOverItsEdge)
{
    const ExampleProgram program = programOf(QStringLiteral("f := 1\nvypiš \"faktoriál je \", f\n"));
    const ExampleLayout unwidened = LayOutExample(program, DefaultRowsPerColumn);  // counted in letters
    const Ink ink(unwidened, 1);
    EXPECT_GT(ink.strayInk() + ink.wipedLines(), 0);
}

TEST(ChartFit, NoLineEndsWithAOneLetterWord)
{
    const ExampleProgram program = programOf(QString::fromUtf8(longTexts));
    const ExampleLayout layout = LayOutForPanel(program, {{1200, 900}, 1.0});
    int lines = 0;
    for (const PlacedSymbol &s : layout.symbols) {
        for (size_t k = 0; k + 1 < s.lines.size(); ++k) {
            const QString line = s.lines[k].trimmed();
            if (line.isEmpty() || s.lines[k + 1].trimmed().isEmpty())
                continue;
            ++lines;
            const QString last = line.section(QLatin1Char(' '), -1);
            EXPECT_FALSE(last.size() == 1 && QStringLiteral("vkszouai").contains(last.toLower()))
                << line.toStdString();
        }
    }
    EXPECT_GT(lines, 3);  // the texts were wrapped at all
}

// The column of each symbol, by its text (every text of these charts differs).
std::map<QString, int> columnsByText(const ExampleProgram &program, const ExampleLayout &layout)
{
    std::map<QString, int> columns;
    for (const PlacedSymbol &s : layout.symbols)
        if (s.node >= 0)
            columns[NodeText(program, s.node)] = s.col;
    return columns;
}

TEST(ChartFit, TypingALongTextDoesNotMoveSymbolsBetweenColumns)
{
    // Three columns of seven fill the panel\'s width: the widened symbol makes
    // the chart too wide, and fewer, longer columns would show it larger.
    const ChartPanel panel{{700, 800}, 1.0};
    const QString typed = QStringLiteral("součet všech čísel od jedné do dvaceti je ");
    QString source = assignments(20);
    const int at = int(source.indexOf(QStringLiteral("a6 := 6\n")));
    source.insert(at, QStringLiteral("vypiš \"\"\n"));
    ExampleProgram program = programOf(source);
    ExampleLayout layout = LayOutForPanel(program, panel);
    ASSERT_GE(layout.columns, 2);
    for (int k = 1; k <= typed.size(); ++k) {
        QString now = source;
        now.insert(at + 7, typed.left(k));  // between the quotes
        const ExampleProgram next = programOf(now);
        const ExampleLayout after = LayOutForPanel(next, panel, -1, &layout);
        SCOPED_TRACE(now.section(QLatin1Char('\n'), 5, 5).toStdString());
        const auto before = columnsByText(program, layout);
        for (const auto &[text, column] : columnsByText(next, after)) {
            if (before.count(text)) {
                EXPECT_EQ(column, before.at(text)) << text.toStdString();
            }
        }
        program = next;
        layout = after;
    }
    EXPECT_GT(layout.columnWiden.size(), 0u);  // the text grew past its symbol's 6u
}

// The texts fitted for the chart before an edit are taken over, not fitted
// again: each symbol's lines and widening are those a fresh layout gives.
TEST(ChartFit, TextsTakenOverFromTheChartBeforeAreThoseFittedAnew)
{
    const ChartPanel panel{{700, 800}, 1.0};
    const QStringList sources = {
        QStringLiteral("když a > b\n    vypiš \"větší je první ze zadaných čísel\"\nkonec\n"),
        QStringLiteral("když a > b\n    vypiš \"větší je první\"\nkonec\nx := 1\n"),
        QStringLiteral("dokud a > b\n    a := a - b\nkonec\nvypiš \"větší je první ze zadaných čísel\"\n"),
        QStringLiteral("čti a, b\nkdyž a > b\n    vypiš \"větší je první ze zadaných čísel\"\nkonec\n"),
    };
    ExampleLayout layout = LayOutForPanel(programOf(sources[0]), panel);
    for (const QString &source : sources) {
        SCOPED_TRACE(source.toStdString());
        const ExampleProgram program = programOf(source);
        const ExampleLayout after = LayOutForPanel(program, panel, -1, &layout);
        const ExampleLayout fresh = LayOutForPanel(program, panel);
        for (const PlacedSymbol &s : after.symbols) {
            if (s.node < 0)
                continue;
            const PlacedSymbol &anew = fresh.symbols[size_t(fresh.symbolOfNode[size_t(s.node)])];
            EXPECT_EQ(s.lines, anew.lines) << s.node;
            EXPECT_EQ(s.widen, anew.widen) << s.node;
        }
        layout = after;
    }
}

// A line deleted leaves the other columns as they were; typed back, the
// chart is as before.
TEST(ChartFit, ADeletedLineLeavesTheOtherColumnsStill)
{
    const ChartPanel panel{{1900, 600}, 1.0};
    const QString source = assignments(20);
    const ExampleProgram program = programOf(source);
    const ExampleLayout layout = LayOutForPanel(program, panel);
    ASSERT_GE(layout.columns, 3);
    const auto before = columnsByText(program, layout);

    QString shorter = source;
    shorter.remove(QStringLiteral("a2 := 2\n"));
    const ExampleProgram edited = programOf(shorter);
    const ExampleLayout still = LayOutForPanel(edited, panel, -1, &layout);
    for (const auto &[text, column] : columnsByText(edited, still))
        EXPECT_EQ(column, before.at(text)) << text.toStdString();
    // Without the chart before, the first statement of each column moves back.
    const ExampleLayout fresh = LayOutForPanel(edited, panel);
    EXPECT_NE(columnsByText(edited, fresh), columnsByText(edited, still));

    const ExampleLayout back = LayOutForPanel(program, panel, -1, &still);
    EXPECT_EQ(columnsByText(program, back), before);
}

// Lines typed into a full column make it longer, up to a few rows, rather
// than push a symbol from every column into the next: the other columns stay
// as they were. Past that the column breaks early. (In a short chart the
// rows added would show it smaller than the panel's best: it is laid out
// afresh.)
TEST(ChartFit, LinesTypedIntoAFullColumnLeaveTheOtherColumnsStill)
{
    const ChartPanel panel{{1900, 3400}, 1.0};
    const QString source = assignments(130);
    const ExampleProgram program = programOf(source);
    const ExampleLayout layout = LayOutForPanel(program, panel);
    ASSERT_GE(layout.columns, 3);
    ASSERT_GE(layout.rows, 30);
    const auto before = columnsByText(program, layout);

    ExampleLayout still = layout;
    QString longer = source;
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        longer.replace(QStringLiteral("a1 := 1\n"), QStringLiteral("a1 := 1\nb%1 := 0\n").arg(k));
        const ExampleProgram edited = programOf(longer);
        still = LayOutForPanel(edited, panel, -1, &still);
        if (k == 4) {
            // The column would run over by four: it breaks.
            EXPECT_EQ(still.rows, layout.rows + 3);
            EXPECT_NE(columnsByText(edited, still), before);
            break;
        }
        EXPECT_EQ(still.columns, layout.columns);
        EXPECT_EQ(still.rows, layout.rows + k);
        for (const auto &[text, column] : columnsByText(edited, still))
            EXPECT_EQ(column, text.startsWith(QLatin1Char('b')) ? 1 : before.at(text)) << text.toStdString();
    }
}

}  // namespace
