// The trace table's pages as a reader gets them: the print version read
// back with poppler's tools (A4, the title, portrait or landscape by the
// table's width, the columns that do not fit on pages of their own), the
// tactile version's braille found among the PDF's dots.

#include "algorithm/reader.h"
#include "algorithm/run_history.h"
#include "algorithm/trace_table.h"
#include "braille_dots.h"
#include "handout/braille.h"
#include "handout/page_geometry.h"
#include "handout/tactile_handout.h"
#include "handout/trace_table_handout.h"
#include "pdf_reader.h"
#include "poppler_tools.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A run recorded whole and its table, for a program's text.
struct Traced {
    // Member initializers run in declaration order, so parsed must stay declared before history
    // and table because both read parsed.program.
    explicit Traced(const QByteArray &source)
        : parsed(ReadExample(source, QStringLiteral("bez názvu"))),
          history(parsed.program, std::nullopt, false),
          table(parsed.program, history)
    {
        // Steps until the run either finishes or fails, so the table sees every step; a program
        // that did neither would keep this loop going.
        while (!(history.finished() || history.failed()))
            history.forward();
        // A single refresh after the whole run lets the table take in all recorded steps and every
        // variable's column at once.
        table.refresh();
    }
    ParsedExample parsed;
    RunHistory history;
    TraceTable table;
};

// With inputs 3, 7.5 and 5 the decision "b > max" is true, so max is set twice and the run has
// five steps.
const char *const largest = "název: Největší ze tří čísel\nvstupy: 3, 7.5, 5\nčti a, b, c\nmax := a\n"
                            "když b > max\n    max := b\nkonec\nvypiš \"největší je \", max\n";

// A program of `count` variables with long names, set one after another.
QByteArray manyVariables(int count)
{
    // Line i reads "hodnota_i := i*1000 / 7"; for example, i = 2 gives "hodnota_2 := 2000 / 7".
    // Each line adds one step and one column with a long name and a decimal value.
    QByteArray source = "název: Mnoho proměnných\n";
    for (int i = 1; i <= count; ++i)
        source += "hodnota_" + QByteArray::number(i) + " := " + QByteArray::number(i * 1000) + " / 7\n";
    return source;
}

// "portrait" or "landscape" for an A4 file, else what pdfinfo says.
QString orientation(const QString &path)
{
    // Keeps only the text after "Page size:" up to the end of that line of pdfinfo's report.
    const QString size = PdfInfo(path).section(QStringLiteral("Page size:"), 1).section(QLatin1Char('\n'), 0, 0);
    // A width of 595 points and a height of 841 or 842, either with a fraction, counts as portrait
    // A4; the same numbers swapped count as landscape.
    if (size.contains(QRegularExpression(QStringLiteral("^\\s*595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))))
        return QStringLiteral("portrait");
    if (size.contains(QRegularExpression(QStringLiteral("^\\s*84[12](\\.\\d+)? x 595(\\.\\d+)? pts \\(A4\\)"))))
        return QStringLiteral("landscape");
    // Any other size is returned as it stands, so a failed comparison shows what pdfinfo reported.
    return size;
}

class TraceTableHandout : public ::testing::Test {
protected:
    // A failed write is only an EXPECT, so the test goes on and the checks on the file show what
    // came out.
    QString write(HandoutKind kind, const Traced &traced, const char *name)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(WriteTraceTableHandoutPdf(path, kind, traced.parsed.program.title, traced.table));
        return path;
    }
    // Each test gets its own empty folder, which is removed with its contents when the fixture
    // goes away.
    QTemporaryDir dir;
};

TEST_F(TraceTableHandout, PrintIsOneA4PageUnderTheTitleWithEveryCell)
{
    ASSERT_TRUE(dir.isValid());
    const Traced traced(largest);
    ASSERT_TRUE(traced.parsed.ok());
    const QString path = write(HandoutKind::Print, traced, "tabulka.pdf");
    EXPECT_EQ(PdfPages(path), 1) << PdfInfo(path).toStdString();
    EXPECT_TRUE(IsA4(path)) << PdfInfo(path).toStdString();  // portrait: 595 × 842
    ExpectFontsEmbedded(path);
    // The document title in the PDF's metadata is the program's title followed by " – trasovací
    // tabulka".
    EXPECT_TRUE(PdfInfo(path).contains(QStringLiteral("Největší ze tří čísel – trasovací tabulka")));

    const QString text = PdfText(path);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Největší ze tří čísel"))) << text.toStdString();
    // Every heading and every cell's text must appear somewhere in the extracted text; an empty
    // cell always matches.
    for (int column = 0; column < traced.table.columnCount(); ++column) {
        EXPECT_TRUE(text.contains(traced.table.headingText(column))) << column;
        for (int row = 0; row < traced.table.rowCount(); ++row)
            EXPECT_TRUE(text.contains(traced.table.cellText(row, column))) << row << ", " << column;
    }
    // Ruled: every cell is outlined.
    const auto pages = ReadPdfPages(path);
    ASSERT_TRUE(pages.has_value());
    int stroked = 0;
    for (const PdfPath &line : (*pages)[0].paths)
        stroked += line.stroked ? 1 : 0;
    // Requires at least one stroked path per cell, heading row included: with five steps and eight
    // columns that is (5 + 1) × 8 = 48.
    EXPECT_GE(stroked, (traced.table.rowCount() + 1) * traced.table.columnCount());
}

TEST_F(TraceTableHandout, AWideTableTurnsThePageAndAWiderOneGoesOnInPagesOfItsColumns)
{
    ASSERT_TRUE(dir.isValid());
    struct Row {
        const char *name;
        HandoutKind kind;
        int variables;
        const char *orientation;
        bool morePages;
    };
    // Large print needs landscape and extra pages at fewer variables than print: three variables
    // already fill a landscape page, and eight run onto more pages.
    const Row rows[] = {
        {"three variables fit a portrait page", HandoutKind::Print, 3, "portrait", false},
        {"eight do not: landscape", HandoutKind::Print, 8, "landscape", false},
        {"forty go on in pages of their columns", HandoutKind::Print, 40, "landscape", true},
        {"in large print three take a landscape page", HandoutKind::LargePrint, 3, "landscape", false},
        {"in large print eight go on in pages of their columns", HandoutKind::LargePrint, 8, "landscape", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Traced traced(manyVariables(row.variables));
        ASSERT_TRUE(traced.parsed.ok());
        // Every case writes the same file name, so each case replaces the file of the one before.
        const QString path = write(row.kind, traced, "siroka.pdf");
        EXPECT_EQ(orientation(path), QString::fromLatin1(row.orientation));
        EXPECT_EQ(PdfPages(path) > 1, row.morePages) << PdfPages(path);
        const QString text = PdfText(path);
        for (int i = 1; i <= row.variables; ++i)
            EXPECT_TRUE(text.contains(QStringLiteral("hodnota_%1").arg(i))) << i;
        // Each page begins with the heading of its columns, the steps' numbers first.
        for (int page = 1; page <= PdfPages(path); ++page) {
            // With -f and -l set to the same number, pdftotext extracts just that page, and "-"
            // sends the text to standard output.
            const QString pageText =
                RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                      QString::number(page), path, QStringLiteral("-")});
            EXPECT_TRUE(pageText.contains(QStringLiteral("Krok"))) << page;
            // The program has one step per variable, so the count is also the last step's number;
            // for example, "40" must be on every page of the forty-variable table.
            EXPECT_TRUE(pageText.contains(QStringLiteral("%1").arg(row.variables))) << page;
        }
    }
}

TEST_F(TraceTableHandout, TactileIsALineOfBrailleAStepWithWhatItGave)
{
    ASSERT_TRUE(dir.isValid());
    const Traced traced(largest);
    const QString path = write(HandoutKind::Tactile, traced, "hmatova.pdf");
    const auto pages = ReadPdfPages(path);
    ASSERT_TRUE(pages.has_value());
    ASSERT_EQ(pages->size(), 1u);
    const PdfPage &page = (*pages)[0];
    // The tactile page must be A4 in millimetres, to within a tenth of a millimetre.
    EXPECT_NEAR(page.sizeMm.width(), 210, 0.1);
    EXPECT_NEAR(page.sizeMm.height(), 297, 0.1);
    const std::vector<Dot> dots = dotsOf(page);
    for (const Dot &dot : dots)
        EXPECT_NEAR(dot.size.width(), BrailleDotDiameter, 0.01);

    // Turns the text into braille cells and searches the page's dots for them; text that
    // LabelCells cannot turn into cells is searched as an empty list.
    const auto find = [&](const char *text) {
        return findBraille(dots, LabelCells(QString::fromUtf8(text)).value_or(std::vector<BrailleCell>{}));
    };
    // Each step's line begins at the margin below the one before; what it
    // gave may run on to the next line.
    const char *const starts[] = {
        "Největší ze tří čísel",  // the page's title, its number after it
        "Trasovací tabulka",
        "1 čti a, b, c:",
        "2 max dostane hodnotu a:",
        "3 b je větší než max: ano",
        "4 max dostane hodnotu b:",
        "5 vypiš",
    };
    std::optional<QPointF> above;
    for (const char *start : starts) {
        SCOPED_TRACE(start);
        const std::optional<QPointF> at = find(start);
        ASSERT_TRUE(at.has_value());
        // Each line's start must share the previous start's x and lie at least one braille line
        // spacing lower, with 0.01 allowed for rounding; a larger gap is allowed because a step's
        // output can wrap.
        if (above) {
            EXPECT_NEAR(at->x(), above->x(), 0.01);
            EXPECT_GE(at->y() - above->y(), BrailleLineSpacing - 0.01);
        }
        above = at;
    }
    // The values the steps gave, such as "max je 7,5" from step 4, are only required somewhere on
    // the page, since they may wrap or continue a line.
    for (const char *gave : {"a je 3;", "max je 3", "max je 7,5", "výstup"})
        EXPECT_TRUE(find(gave).has_value()) << gave;
}

TEST_F(TraceTableHandout, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    ASSERT_TRUE(dir.isValid());
    const Traced traced(largest);
    // Both kinds are written into the folder "nic", which does not exist inside the temporary
    // folder.
    for (const HandoutKind kind : {HandoutKind::Print, HandoutKind::Tactile}) {
        HandoutFault fault;
        EXPECT_FALSE(WriteTraceTableHandoutPdf(dir.filePath(QStringLiteral("nic/tabulka.pdf")), kind,
                                               traced.parsed.program.title, traced.table, &fault));
        EXPECT_EQ(fault.cause, HandoutFault::Cause::FolderMissing);
    }
    // After both failed writes the temporary folder must still hold nothing at all.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

}  // namespace
