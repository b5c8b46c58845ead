// The handouts as a reader gets them: Czech braille as liblouis's own
// lou_translate writes it, the print page read back with poppler's tools,
// and the tactile pages' dots and lines measured from the PDF's drawing
// operators.

#include "diagram/grid.h"
#include "diagram/symbols.h"
#include "algorithm/reader.h"
#include "handout/braille.h"
#include "handout/example_handout.h"
#include "handout/handout.h"
#include "handout/page_geometry.h"
#include "handout/tactile_handout.h"
#include "braille_dots.h"
#include "pdf_reader.h"
#include "poppler_tools.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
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
    // The table list is BrailleTables, the same one the handout uses, so both sides translate with
    // identical rules.
    process.start(QStringLiteral("lou_translate"), {QStringLiteral("--forward"), QString::fromLatin1(BrailleTables)});
    process.write(text.toUtf8() + '\n');
    // Closing stdin lets lou_translate finish after the single line.
    process.closeWriteChannel();
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return QStringLiteral("<lou_translate failed>");
    // chopped(1) drops the newline that ends the tool's output line.
    return QString::fromUtf8(process.readAllStandardOutput()).chopped(1);
}

QString simplified(const QString &text)
{
    // The function collapses runs of whitespace and trims the ends, so an indented source line or
    // a wrapped name is compared by its words alone.
    return text.simplified();
}

TEST(Braille, LabelsAreWhatLouTranslateWrites)
{
    // The last label holds every Czech letter with a diacritic in both cases.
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
        // The empty text expects an engaged optional that holds no cells, not nullopt. For
        // example, 0b101001 has bits 0, 3 and 5 set, which are dots 1, 4 and 6.
        EXPECT_EQ(BrailleCells(QString::fromUtf8(row.text)), std::optional(row.cells));
    }
}

TEST(Braille, KeyCodesArePairsOfConsonantsThatMakeNoWord)
{
    // Codes 0 to 89 are two letters, from "bc" through "bx" and "cb" up to "xt". From 90 on they
    // are four letters, starting again at "bcbc".
    const std::vector<std::pair<int, const char *>> rows = {
        {0, "bc"}, {1, "bd"}, {8, "bx"}, {9, "cb"}, {89, "xt"}, {90, "bcbc"}, {91, "bcbd"}};
    for (const auto &[n, code] : rows) {
        SCOPED_TRACE(n);
        EXPECT_EQ(KeyCode(n), QString::fromLatin1(code));
    }
    // Czech words of one or two letters a code could be read as.
    const QStringList words = QString::fromUtf8("a i k o s u v z ač ať až by do ho je ji ke ku mi mu my na ne ni no ob od "
                                                "on pa po se si ta ti to tu ty už ve vy za ze hm br ps ch").split(u' ');
    QSet<QString> seen;
    // For the first 400 codes, each code must have even length, must not be one of the listed
    // words, must hold none of the excluded letters, and must not repeat an earlier code.
    for (int n = 0; n < 400; ++n) {
        SCOPED_TRACE(n);
        const QString code = KeyCode(n);
        EXPECT_EQ(code.size() % 2, 0);
        EXPECT_FALSE(words.contains(code));
        EXPECT_FALSE(code.contains(QRegularExpression(QStringLiteral("[aeiouyrl]"))));
        EXPECT_FALSE(seen.contains(code));
        seen.insert(code);
    }
}

TEST(Braille, CellsFitByTheirSpacing)
{
    // A cell is 4 mm of dots; every further cell 6 mm more.
    const std::vector<std::pair<double, int>> rows = {{3.9, 0}, {4.0, 1}, {9.9, 1}, {10.0, 2}, {38, 6}, {170, 28}};
    // Widths are traced as 1 + floor((width - 4) / 6). 9.9 mm holds one cell because a second
    // needs 10 mm. 38 gives 1 + 5 = 6, and 170 gives 1 + 27 = 28.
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
    // In the third row, width 3: the leading blank goes and "1" fills line one. The word 222 fits
    // on no indented line, since the indent leaves one cell, so it is cut into one cell per
    // runover line.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The empty input yields one empty line, not an empty list.
        EXPECT_EQ(WrapBraille(row.cells, row.width), row.lines);
    }
}

// A small catalogue of the lesson's own symbols: a short name, names too
// long for their symbol, one that runs over a line of the key.
void drawProcess(int col, int row, int highlight) { DrawProcess(col, row, highlight, {}, {}, {}); }
// Each wrapper gives a draw function the three-int signature that CatalogueEntry stores, passing
// empty or fixed values for its other arguments.
void drawData(int col, int row, int highlight) { DrawInputOutput(col, row, highlight, {}, {}, {}); }
void drawDecision(int col, int row, int highlight)
{
    DrawDecision(col, row, highlight, 1, 0, 0, 0, 0, {}, {}, {});
}
void drawConnector(int col, int row, int highlight) { DrawConnectorIn(col, row, highlight, 1); }
void drawTerminal(int col, int row, int highlight) { DrawTerminalStart(col, row, highlight, {}); }
void drawPredefined(int col, int row, int highlight) { DrawPredefinedProcess(col, row, highlight, {}, {}, {}); }

// Six entries fall into three groups and none into Lines, so a group without symbols can be
// checked for a missing heading.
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
        // The path is returned even if writing failed. The EXPECT records the failure, and the
        // caller's checks then fail on the missing file.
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
            // Entries cycle through the six test entries; i = 7 copies the second one.
            const CatalogueEntry &base = testCatalogue[size_t(i) % std::size(testCatalogue)];
            names.push_back(QStringLiteral("Značka číslo %1").arg(i + 1).toStdString());
            sentences.push_back(QStringLiteral("Věta k značce %1, dost dlouhá na to, aby se na stránce zalomila "
                                               "do několika řádků a zabrala místo.").arg(i + 1).toStdString());
            // Copying the base keeps its key, group and draw function; only the name and sentence
            // are replaced below.
            entries.push_back(base);
        }
        // The pointers are set only after both string vectors stop growing, because reallocation
        // can move a short string's buffer.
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

    // The PDF info is printed on failure to show the page count and size.
    EXPECT_EQ(PdfPages(path), 1) << PdfInfo(path).toStdString();
    EXPECT_TRUE(IsA4(path)) << PdfInfo(path).toStdString();

    ExpectFontsEmbedded(path);

    const QString text = PdfText(path);
    for (const SymbolGroup group : {SymbolGroup::Data, SymbolGroup::Process, SymbolGroup::Special})
        EXPECT_TRUE(text.contains(QString::fromUtf8(SymbolGroupName(group)))) << SymbolGroupName(group);
    for (const CatalogueEntry &entry : testCatalogue) {
        SCOPED_TRACE(entry.key);
        // The name is simplified before the search, in case the entry's name holds breaks or
        // repeated spaces.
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
    // pdfimages -list prints two heading lines plus one line per image, so exactly two newlines
    // means no raster image.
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
    // There must be at least one outlined path per entry.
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
        // The catalogue owns the strings that its entries point to, so it must outlive the write.
        const LongCatalogue catalogue(row.symbols);
        const QString path = write(HandoutKind::Print, catalogue.entries, "long.pdf");
        EXPECT_EQ(PdfPages(path) == 1, row.onePage) << PdfInfo(path).toStdString();
        const QString text = PdfText(path);
        // Every name must appear, including those that ran on to further pages.
        for (const std::string &name : catalogue.names)
            EXPECT_TRUE(text.contains(QString::fromStdString(name))) << name;
    }
}

std::vector<BrailleCell> cellsOf(const QString &text)
{
    // A failed translation gives no cells instead of nullopt, so callers can pass the result
    // straight to the search.
    return BrailleCells(text).value_or(std::vector<BrailleCell>{});
}

TEST_F(HandoutPdf, TactileDotsAndLinesHaveTheStandardMeasures)
{
    ASSERT_TRUE(dir.isValid());
    const QString path = write(HandoutKind::Tactile, testCatalogue, "tactile.pdf");
    const auto pages = ReadPdfPages(path);
    ASSERT_TRUE(pages.has_value());
    // The test catalogue yields exactly two pages: the symbols, then the key.
    ASSERT_EQ(pages->size(), 2u) << "the symbols, then the key";
    for (const PdfPage &page : *pages) {
        EXPECT_NEAR(page.sizeMm.width(), 210, 0.1);
        EXPECT_NEAR(page.sizeMm.height(), 297, 0.1);
        const std::vector<Dot> dots = dotsOf(page);
        ASSERT_FALSE(dots.empty());
        for (const Dot &dot : dots) {
            // Every dot must have the standard diameter and lie horizontally within the tactile
            // margins, with 0.01 mm of tolerance.
            EXPECT_NEAR(dot.size.width(), BrailleDotDiameter, 0.01);
            EXPECT_NEAR(dot.size.height(), BrailleDotDiameter, 0.01);
            EXPECT_GE(dot.centre.x() - BrailleDotDiameter / 2, TactileMargins.left() - 0.01);
            EXPECT_LE(dot.centre.x() + BrailleDotDiameter / 2, 210 - TactileMargins.right() + 0.01);
        }
        for (const PdfPath &line : page.paths) {
            if (line.stroked) {
                // Any stroked line on either page must be at least 1.0 wide.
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
    // Capitals are marked, so "Spojka" is seven cells, too long for its symbol.
    EXPECT_TRUE(findBraille(symbols, cellsOf(QStringLiteral("Data"))));
    EXPECT_FALSE(findBraille(symbols, cellsOf(QStringLiteral("Spojka"))));
    EXPECT_FALSE(findBraille(symbols, cellsOf(QStringLiteral("Rozhodování"))));
    // The group headings are written in braille on the symbols' page.
    for (const char *heading : {"Datové značky", "Značky zpracování", "Speciální značky"})
        EXPECT_TRUE(findBraille(symbols, cellsOf(QString::fromUtf8(heading)))) << heading;

    // Page 2: the key, one entry after another 10 mm apart, the long one
    // running over with an indent.
    const std::vector<Dot> key = dotsOf((*pages)[1]);
    struct KeyLine {
        const char *text;
        int line;    // after the key's heading
        int indent;  // cells
    };
    // The codes bc, bd, bf, bg and bj are KeyCode 0 to 4, given to the long names in group order.
    // The runover lines of the long name are indented two cells.
    const std::vector<KeyLine> lines = {{"bc Zpracování", 0, 0},
                                        {"bd Rozhodování", 1, 0},
                                        {"bf Předem definované", 2, 0},
                                        {"zpracování, popsané v", 3, 2},
                                        {"jiném diagramu", 4, 2},
                                        {"bg Spojka", 5, 0},
                                        {"bj Mezní značka", 6, 0}};
    // The first entry's position is the anchor against which every other line is measured.
    const std::optional<QPointF> first = findBraille(key, cellsOf(QString::fromUtf8(lines[0].text)));
    ASSERT_TRUE(first.has_value());
    for (const KeyLine &line : lines) {
        SCOPED_TRACE(line.text);
        std::vector<BrailleCell> cells(size_t(line.indent), 0);
        const std::vector<BrailleCell> text = cellsOf(QString::fromUtf8(line.text));
        cells.insert(cells.end(), text.begin(), text.end());
        const std::optional<QPointF> at = findBraille(key, text);
        ASSERT_TRUE(at.has_value());
        // Each line's text must sit its indent times BrailleCellSpacing to the right of the
        // anchor, and its line number times BrailleLineSpacing below it.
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
    // The full catalogue has symbols in all four groups, so every heading appears.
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
    // Each page of symbols is followed by the key to its codes, alone on a
    // page under its heading.
    std::vector<std::vector<Dot>> dots;
    std::vector<bool> isKey;
    for (const PdfPage &page : *pages) {
        dots.push_back(dotsOf(page));
        const std::optional<QPointF> heading = findBraille(dots.back(), cellsOf(QString::fromUtf8("Klíč")));
        // A page counts as a key page when "Klíč" is found with its top dot's centre within the
        // first line: the top margin plus one dot diameter, with 0.4 mm of slack.
        isKey.push_back(heading && heading->y() < TactileMargins.top() + BrailleDotDiameter + 0.4);
    }
    ASSERT_GE(pages->size(), 2u);
    // The symbols come first and the key comes last.
    EXPECT_FALSE(isKey.front());
    EXPECT_TRUE(isKey.back());
    // Every page ends its first line with its number in braille and has it
    // in print as its only text; the symbols' pages are titled.
    for (size_t i = 0; i < dots.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QString number = QString::number(i + 1);
        const std::vector<BrailleCell> cells = cellsOf(number);
        const std::vector<QPointF> places = findAllBraille(dots[i], cells);
        EXPECT_TRUE(std::any_of(places.begin(), places.end(), [&](QPointF at) {
            // The number's top dot edge must lie on the top margin, and its right edge (start plus
            // BrailleWidth of its cells) on the right margin at 210 minus the margin, each within
            // 0.4 mm.
            return std::abs(at.y() - BrailleDotDiameter / 2 - TactileMargins.top()) < 0.4 &&
                   std::abs(at.x() - BrailleDotDiameter / 2 + BrailleWidth(cells.size()) - (210 - TactileMargins.right())) < 0.4;
        }));
        // pdftotext limited to this page must find nothing but the page number as print text.
        EXPECT_EQ(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), number, QStringLiteral("-l"), number, path,
                                                        QStringLiteral("-")})
                      .simplified(),
                  number);
        if (!isKey[i]) {
            // Each symbols' page carries "Značky" on its first line.
            const std::optional<QPointF> title = findBraille(dots[i], cellsOf(QStringLiteral("Značky")));
            ASSERT_TRUE(title.has_value());
            EXPECT_LT(title->y(), TactileMargins.top() + BrailleDotDiameter + 0.4);
        }
    }

    // A name of up to six cells stands under its symbol; a longer one is
    // keyed bc, bd, bf … in the order of the pages, and its key entry starts
    // a line of the key after the symbol's page.
    constexpr int keyLineCells = 28;  // 170 mm between the margins
    // keyed counts the long names in the order groups and pages take them, which is the order
    // KeyCode numbers them.
    int keyed = 0;
    for (const SymbolGroup group : {SymbolGroup::Data, SymbolGroup::Process, SymbolGroup::Lines, SymbolGroup::Special}) {
        for (const CatalogueEntry &entry : SymbolCatalogue()) {
            if (entry.group != group)
                continue;
            SCOPED_TRACE(entry.key);
            const std::vector<BrailleCell> name = cellsOf(QString::fromUtf8(entry.name));
            ASSERT_FALSE(name.empty());
            size_t page = 0;
            // The search starts from the first page for every entry. Key pages are skipped, and a
            // symbols' page is looked for that holds the name, if it is at most six cells, or else
            // the next code.
            while (page < dots.size() && (isKey[page] || findAllBraille(dots[page], name.size() <= 6 ? name : cellsOf(KeyCode(keyed))).empty()))
                ++page;
            ASSERT_LT(page, dots.size()) << "neither the name nor its code under a symbol";
            if (name.size() <= 6)
                continue;
            const QString code = KeyCode(keyed++);
            std::vector<BrailleCell> entryCells = cellsOf(code);
            entryCells.push_back(0);
            // A key entry is the code, one blank cell, then the name. Only its first line is
            // searched below, because the rest of it is indented runover.
            entryCells.insert(entryCells.end(), name.begin(), name.end());
            ASSERT_LT(page + 1, dots.size());
            // The key must follow directly after the page where the symbol stands.
            EXPECT_TRUE(isKey[page + 1]);
            const std::vector<QPointF> at = findAllBraille(dots[page + 1], WrapBraille(entryCells, keyLineCells).front());
            // Each entry's first line must occur exactly once on that key page.
            EXPECT_EQ(at.size(), 1u);
        }
    }
    // The catalogue must hold at least one name too long to stand under its symbol.
    EXPECT_GT(keyed, 0);
}

TEST_F(HandoutPdf, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    ASSERT_TRUE(dir.isValid());
    // Two folder levels are missing, so the file cannot be created.
    const QString path = dir.filePath(QStringLiteral("missing/folder/print.pdf"));
    for (const HandoutKind kind : {HandoutKind::Print, HandoutKind::Tactile}) {
        EXPECT_FALSE(WriteHandoutPdf(path, kind, testCatalogue));
        // For each kind, the failed write must return false and leave no partial file behind.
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
    // Each source line is simplified, so the indentation of the loop body does not count.
    // SkipEmptyParts drops the piece after the final newline.
    for (const QString &line : QString::fromUtf8(exampleSource).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_TRUE(text.contains(simplified(line))) << line.toStdString() << " not in " << text.toStdString();
    // These are texts the chart draws in its symbols, beside the pseudo-code itself.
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
    // At least eight stroked paths stand for the outlined statements, terminals and decision.
    EXPECT_GE(stroked, 8);
}

// Programs with none, one and three subprograms, and the headings of their
// charts after the main program's.
struct WithSubprograms {
    const char *name;
    const char *source;
    QStringList headings;  // "Podprogram …", in order
};
const WithSubprograms withSubprograms[] = {
    {"no subprogram", exampleSource, {}},
    {"one subprogram that calls itself",
     "název: Faktoriál rekurzí\nčti n\nvypiš faktoriál(n)\npodprogram faktoriál(k)\n    když k < 2\n"
     "        vrať 1\n    konec\n    vrať k * faktoriál(k - 1)\nkonec\n",
     {QStringLiteral("Podprogram faktoriál(k)")}},
    {"three subprograms, one with two parameters",
     "název: Tři podprogramy\nčti a, b\nvypiš větší(a, b)\nvypiš dvakrát(a)\nukaž(b)\n"
     "podprogram větší(x, y)\n    když x > y\n        vrať x\n    konec\n    vrať y\nkonec\n"
     "podprogram dvakrát(x)\n    vrať 2 * x\nkonec\npodprogram ukaž(x)\n    vypiš \"x je \", x\nkonec\n",
     {QStringLiteral("Podprogram větší(x, y)"), QStringLiteral("Podprogram dvakrát(x)"),
      QStringLiteral("Podprogram ukaž(x)")}},
};

// Each subprogram's chart under its heading, after the main program's: on
// the page of its heading, from the terminal that names it to "návrat".
TEST_F(ExampleHandoutPdf, EachSubprogramsChartFollowsUnderItsHeading)
{
    ASSERT_TRUE(dir.isValid());
    for (const WithSubprograms &row : withSubprograms) {
        // The tactile kind is left out; only the two printed versions are checked here.
        for (const HandoutKind kind : {HandoutKind::Print, HandoutKind::LargePrint}) {
            SCOPED_TRACE(std::string(row.name) + (kind == HandoutKind::Print ? ", print" : ", large print"));
            const ParsedExample parsed = ReadExample(QByteArray(row.source), QStringLiteral("bez názvu"));
            ASSERT_TRUE(parsed.ok());
            const QString path = dir.filePath(QStringLiteral("subprograms.pdf"));
            ASSERT_TRUE(WriteExampleHandoutPdf(path, kind, parsed.program));
            const int pages = PdfPages(path);
            ASSERT_GE(pages, 1);
            if (kind == HandoutKind::Print) {
                // A print handout takes at most one page per chart: the main program's, plus one
                // for each subprogram.
                EXPECT_LE(pages, 1 + int(row.headings.size()));
            }
            QStringList pageTexts;
            // Each page is extracted on its own and simplified to single spaces, so counts can be
            // taken per page.
            for (int page = 1; page <= pages; ++page)
                pageTexts.append(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page),
                                                                      QStringLiteral("-l"), QString::number(page),
                                                                      path, QStringLiteral("-")})
                                     .simplified());
            const QString text = pageTexts.join(QLatin1Char(' '));
            // The main program is named only beside charts of subprograms.
            EXPECT_EQ(text.count(QStringLiteral("Hlavní program")), row.headings.isEmpty() ? 0 : 1);
            // Each subprogram's chart ends at "návrat", so there is one per heading.
            EXPECT_EQ(text.count(QStringLiteral("návrat")), row.headings.size());
            // For the row without subprograms this is -1, and the loop below does not run.
            qsizetype after = text.indexOf(QStringLiteral("Hlavní program"));
            for (qsizetype k = 0; k < row.headings.size(); ++k) {
                const QString &heading = row.headings[k];
                SCOPED_TRACE(heading.toStdString());
                // Once, and again only over the pieces of a chart that go on
                // on a new page.
                const QString continued = heading + QStringLiteral(" (pokračování)");
                // Continued headings also start with the heading and a space, so subtracting them
                // leaves the first occurrence. For example, a chart split over two pages gives 2 -
                // 1 = 1.
                EXPECT_EQ(text.count(heading + QLatin1Char(' ')) - text.count(continued), 1) << text.toStdString();
                const qsizetype at = text.indexOf(heading);
                // Each heading must stand after the main program's heading and after the heading
                // before it.
                EXPECT_GT(at, after) << "out of order";
                after = at;
                // Its terminal, named with its parameters, stands under it on its page.
                const QString terminal = heading.mid(QStringLiteral("Podprogram ").size());
                for (const QString &page : pageTexts) {
                    // On the page where the chart starts, the signature appears at least twice: in
                    // the heading and in its terminal.
                    if (page.count(heading) > page.count(continued)) {
                        EXPECT_GE(page.count(terminal), 2) << page.toStdString();
                    }
                }
            }
            // Small charts go one below another, not a page each.
            if (kind == HandoutKind::Print && row.headings.size() >= 3) {
                // With three subprograms in print, at least one page must hold two or more
                // headings.
                EXPECT_TRUE(std::any_of(pageTexts.begin(), pageTexts.end(), [](const QString &page) {
                    return page.count(QStringLiteral("Podprogram ")) >= 2;
                }));
            }
        }
    }
}

TEST_F(ExampleHandoutPdf, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    ASSERT_TRUE(dir.isValid());
    const ParsedExample parsed = ReadExample(QByteArray(exampleSource), QStringLiteral("bez názvu"));
    const QString path = dir.filePath(QStringLiteral("missing/folder/example.pdf"));
    for (const HandoutKind kind : {HandoutKind::Print, HandoutKind::Tactile}) {
        // For each kind, the example writer must return false for an unwritable path and leave no
        // partial file behind.
        EXPECT_FALSE(WriteExampleHandoutPdf(path, kind, parsed.program));
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

}  // namespace
