// The handouts as a reader gets them: Czech braille as liblouis's own
// lou_translate writes it, the print page read back with poppler's tools,
// and the tactile pages' dots and lines measured from the PDF's drawing
// operators.

#include "diagram/grid.h"
#include "diagram/symbols.h"
#include "examples/reader.h"
#include "handout/braille.h"
#include "handout/example_handout.h"
#include "handout/handout.h"
#include "handout/page_geometry.h"
#include "handout/tactile_handout.h"
#include "pdf_reader.h"
#include "poppler_tools.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// liblouis's command-line translator with the tables the handout uses.
QString louTranslate(const QString &text)
{
    QProcess process;
    process.start(QStringLiteral("lou_translate"), {QStringLiteral("--forward"), QString::fromLatin1(BrailleTables)});
    process.write(text.toUtf8() + '\n');
    process.closeWriteChannel();
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return QStringLiteral("<lou_translate failed>");
    return QString::fromUtf8(process.readAllStandardOutput()).chopped(1);
}

QString simplified(const QString &text)
{
    return text.simplified();
}

TEST(Braille, LabelsAreWhatLouTranslateWrites)
{
    const char *const labels[] = {"Zpracování", "Rozhodování", "Spojka", "Vstup a výstup dat", "Ruční vstup",
                                  "Příprava", "Mezní značka", "Předem definované zpracování", "Děrná páska",
                                  "ěščřžýáíéúů ĚŠČŘŽÝÁÍÉÚŮ ďťň"};
    for (const char *label : labels) {
        SCOPED_TRACE(label);
        const std::optional<QString> braille = BrailleText(QString::fromUtf8(label));
        ASSERT_TRUE(braille.has_value());
        EXPECT_EQ(*braille, louTranslate(QString::fromUtf8(label)));
    }
}

TEST(Braille, CellsAreTheDotsOfTheUnicodePatterns)
{
    struct Row {
        const char *name;
        const char *text;
        std::vector<BrailleCell> cells;
    };
    // Dot k raised is bit k - 1.
    const std::vector<Row> rows = {
        {"a is dot 1, b dots 1 2, blank between words", "a b", {0b000001, 0, 0b000011}},
        {"č is dots 1 4 6", "č", {0b101001}},
        {"a capital letter gets the capital sign, dot 6", "Č", {0b100000, 0b101001}},
        {"nothing to translate is no cells", "", {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(BrailleCells(QString::fromUtf8(row.text)), std::optional(row.cells));
    }
}

TEST(Braille, KeyCodesCountThroughTheAlphabetThenInPairs)
{
    const std::vector<std::pair<int, const char *>> rows = {{0, "a"}, {1, "b"}, {25, "z"}, {26, "aa"}, {27, "ab"}, {52, "ba"}};
    for (const auto &[n, code] : rows) {
        SCOPED_TRACE(n);
        EXPECT_EQ(KeyCode(n), QString::fromLatin1(code));
    }
}

TEST(Braille, CellsFitByTheirSpacing)
{
    // A cell is 4 mm of dots; every further cell 6 mm more.
    const std::vector<std::pair<double, int>> rows = {{3.9, 0}, {4.0, 1}, {9.9, 1}, {10.0, 2}, {38, 6}, {170, 28}};
    for (const auto &[width, cells] : rows) {
        SCOPED_TRACE(width);
        EXPECT_EQ(BrailleCellsIn(width), cells);
    }
}

TEST(Braille, LinesBreakAtBlanksAndRunOverIndented)
{
    using Lines = std::vector<std::vector<BrailleCell>>;
    struct Row {
        const char *name;
        std::vector<BrailleCell> cells;
        int width;
        Lines lines;
    };
    const std::vector<Row> rows = {
        {"fits one line", {1, 2, 0, 3}, 4, {{1, 2, 0, 3}}},
        {"breaks at the blank, runover indented by two", {1, 2, 0, 3, 4}, 4, {{1, 2}, {0, 0, 3, 4}}},
        {"blanks at the break and the ends go", {0, 1, 0, 0, 2, 2, 2, 0}, 3, {{1}, {0, 0, 2}, {0, 0, 2}, {0, 0, 2}}},
        {"a word longer than a line is cut", {1, 1, 1, 1, 1}, 3, {{1, 1, 1}, {0, 0, 1}, {0, 0, 1}}},
        {"no cells are one empty line", {}, 5, {{}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WrapBraille(row.cells, row.width), row.lines);
    }
}

// A small catalogue of the lesson's own symbols: a short name, names too
// long for their symbol, one that runs over a line of the key.
void drawProcess(int col, int row, int highlight) { DrawProcess(col, row, highlight, {}, {}, {}); }
void drawData(int col, int row, int highlight) { DrawInputOutput(col, row, highlight, {}, {}, {}); }
void drawDecision(int col, int row, int highlight)
{
    DrawDecision(col, row, highlight, 1, 0, 0, 0, 0, {}, {}, {});
}
void drawConnector(int col, int row, int highlight) { DrawConnectorIn(col, row, highlight, 1); }
void drawTerminal(int col, int row, int highlight) { DrawTerminalStart(col, row, highlight, {}); }
void drawPredefined(int col, int row, int highlight) { DrawPredefinedProcess(col, row, highlight, {}, {}, {}); }

const CatalogueEntry testCatalogue[] = {
    {"data", SymbolGroup::Data, "Data", "Vstup nebo výstup dat bez určení nosiče.", "", drawData, nullptr},
    {"process", SymbolGroup::Process, "Zpracování", "Jakákoli operace, která mění hodnotu nebo umístění dat.", "",
     drawProcess, nullptr},
    {"decision", SymbolGroup::Process, "Rozhodování", "Výběr jedné z cest podle splnění podmínky.", "", drawDecision,
     nullptr},
    {"predefined", SymbolGroup::Process, "Předem definované zpracování, popsané v jiném diagramu",
     "Operace popsaná jinde, například podprogram.", "", drawPredefined, nullptr},
    {"connector", SymbolGroup::Special, "Spojka", "Přechod na jiné místo diagramu.", "", drawConnector, nullptr},
    {"terminal", SymbolGroup::Special, "Mezní značka", "Začátek nebo konec diagramu.", "", drawTerminal, nullptr},
};

class HandoutPdf : public ::testing::Test {
protected:
    QString write(HandoutKind kind, std::span<const CatalogueEntry> catalogue, const char *name)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(WriteHandoutPdf(path, kind, catalogue));
        return path;
    }
    QTemporaryDir dir;
};

// `count` entries with long sentences, made from the test catalogue.
struct LongCatalogue {
    explicit LongCatalogue(int count)
    {
        for (int i = 0; i < count; ++i) {
            const CatalogueEntry &base = testCatalogue[size_t(i) % std::size(testCatalogue)];
            names.push_back(QStringLiteral("Značka číslo %1").arg(i + 1).toStdString());
            sentences.push_back(QStringLiteral("Věta k značce %1, dost dlouhá na to, aby se na stránce zalomila "
                                               "do několika řádků a zabrala místo.").arg(i + 1).toStdString());
            entries.push_back(base);
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            entries[i].name = names[i].c_str();
            entries[i].sentence = sentences[i].c_str();
        }
    }
    std::vector<std::string> names, sentences;
    std::vector<CatalogueEntry> entries;
};

TEST_F(HandoutPdf, PrintIsOneA4PageOfEmbeddedFontsAndSearchableText)
{
    ASSERT_TRUE(dir.isValid());
    const QString path = write(HandoutKind::Print, testCatalogue, "print.pdf");

    EXPECT_EQ(PdfPages(path), 1) << PdfInfo(path).toStdString();
    EXPECT_TRUE(IsA4(path)) << PdfInfo(path).toStdString();

    ExpectFontsEmbedded(path);

    const QString text = PdfText(path);
    for (const SymbolGroup group : {SymbolGroup::Data, SymbolGroup::Process, SymbolGroup::Special})
        EXPECT_TRUE(text.contains(QString::fromUtf8(SymbolGroupName(group)))) << SymbolGroupName(group);
    for (const CatalogueEntry &entry : testCatalogue) {
        SCOPED_TRACE(entry.key);
        EXPECT_TRUE(text.contains(simplified(QString::fromUtf8(entry.name)))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(entry.sentence))) << text.toStdString();
    }
    // A group with no symbols gets no heading.
    EXPECT_FALSE(text.contains(QString::fromUtf8(SymbolGroupName(SymbolGroup::Lines))));
}

TEST_F(HandoutPdf, PrintIsVectorLinesNotAPicture)
{
    ASSERT_TRUE(dir.isValid());
    const QString path = write(HandoutKind::Print, testCatalogue, "print.pdf");
    EXPECT_EQ(RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}).count(QLatin1Char('\n')), 2)
        << "only pdfimages' two heading lines";
    const auto pages = ReadPdfPages(path);
    ASSERT_TRUE(pages.has_value());
    ASSERT_EQ(pages->size(), 1u);
    int stroked = 0;
    for (const PdfPath &path : pages->front().paths) {
        if (!path.stroked)
            continue;
        ++stroked;
        // Inside the binder margin and the others.
        const QRectF bounds = path.bounds();
        EXPECT_GE(bounds.left(), PrintMargins.left() - 0.5);
        EXPECT_LE(bounds.right(), 210 - PrintMargins.right() + 0.5);
    }
    EXPECT_GE(stroked, int(std::size(testCatalogue)));
}

TEST_F(HandoutPdf, PrintShrinksALongCatalogueOntoOnePageAndRunsOnOnlyPastReadableSizes)
{
    ASSERT_TRUE(dir.isValid());
    struct Row {
        const char *name;
        int symbols;
        bool onePage;
    };
    const std::vector<Row> rows = {{"thirty symbols shrink onto one page", 30, true},
                                   {"a hundred run on to further pages", 100, false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const LongCatalogue catalogue(row.symbols);
        const QString path = write(HandoutKind::Print, catalogue.entries, "long.pdf");
        EXPECT_EQ(PdfPages(path) == 1, row.onePage) << PdfInfo(path).toStdString();
        const QString text = PdfText(path);
        for (const std::string &name : catalogue.names)
            EXPECT_TRUE(text.contains(QString::fromStdString(name))) << name;
    }
}

// Filled paths of one moveto and four curves: the braille dots.
struct Dot {
    QPointF centre;
    QSizeF size;
};
std::vector<Dot> dotsOf(const PdfPage &page)
{
    std::vector<Dot> dots;
    for (const PdfPath &path : page.paths) {
        if (path.filled && !path.stroked && path.subpaths.size() == 1 && path.curves == 4)
            dots.push_back({path.bounds().center(), path.bounds().size()});
    }
    return dots;
}

// Where the braille of `cells` lies among `dots`: the top-left dot position
// of its first cell, if every raised dot is there at the standard spacing.
std::optional<QPointF> findBraille(const std::vector<Dot> &dots, const std::vector<BrailleCell> &cells)
{
    std::vector<QPointF> pattern;  // dot centres relative to the first cell's dot 1
    for (size_t i = 0; i < cells.size(); ++i)
        for (int dot = 0; dot < 6; ++dot)
            if (cells[i] & (1 << dot))
                pattern.emplace_back(double(i) * BrailleCellSpacing + (dot / 3) * BrailleDotSpacing,
                                     (dot % 3) * BrailleDotSpacing);
    if (pattern.empty())
        return std::nullopt;
    auto hasDot = [&](QPointF at) {
        return std::any_of(dots.begin(), dots.end(), [&](const Dot &d) {
            return std::abs(d.centre.x() - at.x()) < 0.01 && std::abs(d.centre.y() - at.y()) < 0.01;
        });
    };
    for (const Dot &anchor : dots) {
        const QPointF origin = anchor.centre - pattern.front();
        if (std::all_of(pattern.begin(), pattern.end(), [&](QPointF p) { return hasDot(origin + p); }))
            return origin;
    }
    return std::nullopt;
}

std::vector<BrailleCell> cellsOf(const QString &text)
{
    return BrailleCells(text).value_or(std::vector<BrailleCell>{});
}

TEST_F(HandoutPdf, TactileDotsAndLinesHaveTheStandardMeasures)
{
    ASSERT_TRUE(dir.isValid());
    const QString path = write(HandoutKind::Tactile, testCatalogue, "tactile.pdf");
    const auto pages = ReadPdfPages(path);
    ASSERT_TRUE(pages.has_value());
    ASSERT_EQ(pages->size(), 2u) << "the symbols, then the key";
    for (const PdfPage &page : *pages) {
        EXPECT_NEAR(page.sizeMm.width(), 210, 0.1);
        EXPECT_NEAR(page.sizeMm.height(), 297, 0.1);
        const std::vector<Dot> dots = dotsOf(page);
        ASSERT_FALSE(dots.empty());
        for (const Dot &dot : dots) {
            EXPECT_NEAR(dot.size.width(), BrailleDotDiameter, 0.01);
            EXPECT_NEAR(dot.size.height(), BrailleDotDiameter, 0.01);
            EXPECT_GE(dot.centre.x() - BrailleDotDiameter / 2, TactileMargins.left() - 0.01);
            EXPECT_LE(dot.centre.x() + BrailleDotDiameter / 2, 210 - TactileMargins.right() + 0.01);
        }
        for (const PdfPath &line : page.paths) {
            if (line.stroked) {
                EXPECT_GE(line.lineWidth, 1.0);
            }
        }
    }

    // Page 1: the short name under its symbol, the long ones by their codes.
    const std::vector<Dot> symbols = dotsOf((*pages)[0]);
    int strokedPaths = 0;
    for (const PdfPath &line : (*pages)[0].paths)
        strokedPaths += line.stroked ? 1 : 0;
    EXPECT_GE(strokedPaths, int(std::size(testCatalogue)));
    EXPECT_TRUE(findBraille(symbols, cellsOf(QStringLiteral("spojka"))));
    EXPECT_TRUE(findBraille(symbols, cellsOf(QStringLiteral("data"))));
    EXPECT_FALSE(findBraille(symbols, cellsOf(QStringLiteral("rozhodování"))));
    for (const char *heading : {"datové značky", "značky zpracování", "speciální značky"})
        EXPECT_TRUE(findBraille(symbols, cellsOf(QString::fromUtf8(heading)))) << heading;

    // Page 2: the key, one entry after another 10 mm apart, the long one
    // running over with an indent.
    const std::vector<Dot> key = dotsOf((*pages)[1]);
    struct KeyLine {
        const char *text;
        int line;    // after the key's heading
        int indent;  // cells
    };
    const std::vector<KeyLine> lines = {{"a zpracování", 0, 0},
                                        {"b rozhodování", 1, 0},
                                        {"c předem definované", 2, 0},
                                        {"zpracování, popsané v", 3, 2},
                                        {"jiném diagramu", 4, 2},
                                        {"d mezní značka", 5, 0}};
    const std::optional<QPointF> first = findBraille(key, cellsOf(QString::fromUtf8(lines[0].text)));
    ASSERT_TRUE(first.has_value());
    for (const KeyLine &line : lines) {
        SCOPED_TRACE(line.text);
        std::vector<BrailleCell> cells(size_t(line.indent), 0);
        const std::vector<BrailleCell> text = cellsOf(QString::fromUtf8(line.text));
        cells.insert(cells.end(), text.begin(), text.end());
        const std::optional<QPointF> at = findBraille(key, text);
        ASSERT_TRUE(at.has_value());
        EXPECT_NEAR(at->x(), first->x() + line.indent * BrailleCellSpacing, 0.01);
        EXPECT_NEAR(at->y(), first->y() + line.line * BrailleLineSpacing, 0.01);
    }
}

TEST_F(HandoutPdf, TheCataloguesPrintHandoutIsOnePageWithEveryNameAndSentence)
{
    ASSERT_TRUE(dir.isValid());
    const QString path = write(HandoutKind::Print, SymbolCatalogue(), "catalogue.pdf");
    EXPECT_EQ(PdfPages(path), 1) << PdfInfo(path).toStdString();
    const QString text = PdfText(path);
    for (const SymbolGroup group : {SymbolGroup::Data, SymbolGroup::Process, SymbolGroup::Lines, SymbolGroup::Special})
        EXPECT_TRUE(text.contains(QString::fromUtf8(SymbolGroupName(group)))) << SymbolGroupName(group);
    for (const CatalogueEntry &entry : SymbolCatalogue()) {
        SCOPED_TRACE(entry.key);
        EXPECT_TRUE(text.contains(simplified(QString::fromUtf8(entry.name))));
        EXPECT_TRUE(text.contains(simplified(QString::fromUtf8(entry.sentence))));
    }
}

TEST_F(HandoutPdf, TheCataloguesTactileHandoutLabelsEverySymbolOrKeysIt)
{
    ASSERT_TRUE(dir.isValid());
    const QString path = write(HandoutKind::Tactile, SymbolCatalogue(), "catalogue.pdf");
    const auto pages = ReadPdfPages(path);
    ASSERT_TRUE(pages.has_value());
    // The key starts on a page of its own, under its heading.
    std::vector<Dot> symbols, key;
    bool inKey = false;
    for (const PdfPage &page : *pages) {
        const std::vector<Dot> dots = dotsOf(page);
        const std::optional<QPointF> heading = findBraille(dots, cellsOf(QString::fromUtf8("klíč")));
        inKey = inKey || (heading && heading->y() < TactileMargins.top() + BrailleDotDiameter);
        (inKey ? key : symbols).insert((inKey ? key : symbols).end(), dots.begin(), dots.end());
    }
    ASSERT_FALSE(key.empty());
    ASSERT_FALSE(symbols.empty());

    // A name of up to six cells stands under its symbol; a longer one is
    // keyed a, b, c … in the order of the pages, and its key entry starts
    // with the code.
    constexpr int keyLineCells = 28;  // 170 mm between the margins
    int keyed = 0;
    for (const SymbolGroup group : {SymbolGroup::Data, SymbolGroup::Process, SymbolGroup::Lines, SymbolGroup::Special}) {
        for (const CatalogueEntry &entry : SymbolCatalogue()) {
            if (entry.group != group)
                continue;
            SCOPED_TRACE(entry.key);
            const std::vector<BrailleCell> name = cellsOf(QString::fromUtf8(entry.name).toLower());
            ASSERT_FALSE(name.empty());
            if (name.size() <= 6) {
                EXPECT_TRUE(findBraille(symbols, name));
                continue;
            }
            const QString code = KeyCode(keyed++);
            EXPECT_TRUE(findBraille(symbols, cellsOf(code)));
            std::vector<BrailleCell> entryCells = cellsOf(code);
            entryCells.push_back(0);
            entryCells.insert(entryCells.end(), name.begin(), name.end());
            EXPECT_TRUE(findBraille(key, WrapBraille(entryCells, keyLineCells).front()));
        }
    }
    EXPECT_GT(keyed, 0);
}

TEST_F(HandoutPdf, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("missing/folder/print.pdf"));
    for (const HandoutKind kind : {HandoutKind::Print, HandoutKind::Tactile}) {
        EXPECT_FALSE(WriteHandoutPdf(path, kind, testCatalogue));
        EXPECT_FALSE(QFile::exists(path));
    }
}

// A worked example with a loop, an indented body and a long output line.
const char exampleSource[] = "název: Faktoriál\n"
                             "čti n\n"
                             "f := 1\n"
                             "dokud n > 1\n"
                             "    f := f * n\n"
                             "    n := n - 1\n"
                             "konec\n"
                             "vypiš \"faktoriál je \", f\n";

class ExampleHandoutPdf : public HandoutPdf {
protected:
    QString writeExample(HandoutKind kind, const char *name)
    {
        const ParsedExample parsed = ReadExample(QByteArray(exampleSource), QStringLiteral("bez názvu"));
        EXPECT_TRUE(parsed.ok());
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(WriteExampleHandoutPdf(path, kind, parsed.program));
        return path;
    }
};

TEST_F(ExampleHandoutPdf, PrintIsOneA4PageWithTheFlowchartAsVectorsAndThePseudoCodeAsText)
{
    ASSERT_TRUE(dir.isValid());
    const QString path = writeExample(HandoutKind::Print, "example.pdf");
    EXPECT_EQ(PdfPages(path), 1) << PdfInfo(path).toStdString();
    EXPECT_TRUE(IsA4(path)) << PdfInfo(path).toStdString();
    ExpectFontsEmbedded(path);

    // Every line of the pseudo-code as it stands in the file, and the texts
    // of the symbols, can be found.
    const QString text = PdfText(path);
    for (const QString &line : QString::fromUtf8(exampleSource).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_TRUE(text.contains(simplified(line))) << line.toStdString() << " not in " << text.toStdString();
    for (const char *symbolText : {"začátek", "konec", "čti n", "ano", "ne"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(symbolText))) << symbolText;

    // The flowchart is lines on the page, not a picture: the six statements,
    // the terminals and the decision are outlined.
    const auto pages = ReadPdfPages(path);
    ASSERT_TRUE(pages.has_value());
    ASSERT_EQ(pages->size(), 1u);
    int stroked = 0;
    for (const PdfPath &line : (*pages)[0].paths)
        stroked += line.stroked ? 1 : 0;
    EXPECT_GE(stroked, 8);
}

TEST_F(ExampleHandoutPdf, TactileCodesTheSymbolsAndKeysThemWithThePseudoCodeInBraille)
{
    ASSERT_TRUE(dir.isValid());
    const QString path = writeExample(HandoutKind::Tactile, "example-tactile.pdf");
    const auto pages = ReadPdfPages(path);
    ASSERT_TRUE(pages.has_value());
    ASSERT_GE(pages->size(), 2u) << "the flowchart, then the key and the pseudo-code";
    // The flowchart's pages come first, the key starts a page of its own.
    size_t keyPage = 0;
    while (keyPage < pages->size() && !findBraille(dotsOf((*pages)[keyPage]), cellsOf(QString::fromUtf8("klíč"))))
        ++keyPage;
    ASSERT_LT(keyPage, pages->size());
    ASSERT_GE(keyPage, 1u);
    std::vector<Dot> key;
    for (size_t number = 0; number < pages->size(); ++number) {
        const PdfPage &page = (*pages)[number];
        EXPECT_NEAR(page.sizeMm.width(), 210, 0.1);
        EXPECT_NEAR(page.sizeMm.height(), 297, 0.1);
        const std::vector<Dot> dots = dotsOf(page);
        for (const Dot &dot : dots) {
            EXPECT_NEAR(dot.size.width(), BrailleDotDiameter, 0.01);
            EXPECT_NEAR(dot.size.height(), BrailleDotDiameter, 0.01);
        }
        for (const PdfPath &line : page.paths) {
            if (line.stroked) {
                EXPECT_GE(line.lineWidth, 1.0);
            }
        }
        if (number >= keyPage)
            key.insert(key.end(), dots.begin(), dots.end());
    }

    // Page 1 the title; the flowchart's pages its raised lines with a code
    // in each of its eight symbols (the terminals, the read, three
    // assignments, the loop's test and the output: codes a … h).
    EXPECT_TRUE(findBraille(dotsOf((*pages)[0]), cellsOf(QStringLiteral("faktoriál"))));
    int stroked = 0;
    for (size_t number = 0; number < keyPage; ++number)
        for (const PdfPath &line : (*pages)[number].paths)
            stroked += line.stroked ? 1 : 0;
    EXPECT_GE(stroked, 8);
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        bool found = false;
        for (size_t number = 0; number < keyPage && !found; ++number) {
            const PdfPage &page = (*pages)[number];
            QRectF lines;
            for (const PdfPath &line : page.paths)
                if (line.stroked)
                    lines |= line.bounds();
            // Among the flowchart's dots, not the title's.
            std::vector<Dot> inChart;
            for (const Dot &dot : dotsOf(page))
                if (lines.contains(dot.centre))
                    inChart.push_back(dot);
            found = findBraille(inChart, cellsOf(KeyCode(n))).has_value();
        }
        EXPECT_TRUE(found) << "no code inside the flowchart";
    }

    // The pages after: the key, each code with its symbol's text, then the
    // pseudo-code line by line, the loop's body indented by two cells.
    const std::optional<QPointF> heading = findBraille(key, cellsOf(QString::fromUtf8("klíč")));
    ASSERT_TRUE(heading.has_value());
    EXPECT_TRUE(findBraille(key, cellsOf(QString::fromUtf8("a začátek"))));
    EXPECT_TRUE(findBraille(key, cellsOf(QString::fromUtf8("b čti n"))));
    const std::optional<QPointF> loop = findBraille(key, cellsOf(QString::fromUtf8("dokud n > 1")));
    ASSERT_TRUE(loop.has_value());
    // The same statement stands in the key above; the pseudo-code's is after the loop's line.
    std::vector<Dot> afterLoop;
    for (const Dot &dot : key)
        if (dot.centre.y() > loop->y() + BrailleCellHeight)
            afterLoop.push_back(dot);
    const std::optional<QPointF> body = findBraille(afterLoop, cellsOf(QString::fromUtf8("n := n - 1")));
    ASSERT_TRUE(loop.has_value());
    ASSERT_TRUE(body.has_value());
    EXPECT_NEAR(body->x(), loop->x() + 2 * BrailleCellSpacing, 0.01);
    EXPECT_NEAR(body->y(), loop->y() + 2 * BrailleLineSpacing, 0.01);
}

TEST_F(ExampleHandoutPdf, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    ASSERT_TRUE(dir.isValid());
    const ParsedExample parsed = ReadExample(QByteArray(exampleSource), QStringLiteral("bez názvu"));
    const QString path = dir.filePath(QStringLiteral("missing/folder/example.pdf"));
    for (const HandoutKind kind : {HandoutKind::Print, HandoutKind::Tactile}) {
        EXPECT_FALSE(WriteExampleHandoutPdf(path, kind, parsed.program));
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

}  // namespace
