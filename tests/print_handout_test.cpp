// The print handouts measured as a reader with low vision needs them: the
// sizes the text is set at, read from the PDF's text operators; the pages a
// large chart takes and their numbers; every symbol's text inside the
// symbol's outline, word boxes from poppler against the drawn outlines.

#include "atlas/catalogue.h"
#include "algorithm/reader.h"
#include "handout/chart_pages.h"
#include "handout/example_handout.h"
#include "handout/handout.h"
#include "pdf_reader.h"
#include "poppler_tools.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace {

// Qt's PDF writer sets font sizes in whole device units, 1/1200 inch.
constexpr double sizeStepPt = 72.0 / 1200;

// Takes the minimum over every text run on all pages. With no text at all it returns infinity,
// which passes any lower bound.
double smallestTextPt(const std::vector<PdfPage> &pages)
{
    double smallest = std::numeric_limits<double>::infinity();
    for (const PdfPage &page : pages)
        for (const PdfTextRun &text : page.texts)
            smallest = std::min(smallest, text.sizePt);
    return smallest;
}

// The text of each page, as pdftotext separates them by form feeds.
QStringList pageTexts(const QString &path)
{
    // With "-" pdftotext writes to standard output and ends each page with a form feed. For
    // example, "a\fb\f" splits into a, b and an empty piece, which is dropped, leaving two pages.
    QStringList pages = RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

void expectNumberedPages(const QString &path, int pages)
{
    // The page count must match first, and then each page must carry the label naming its number
    // and the total, such as 2 and 3.
    const QStringList texts = pageTexts(path);
    ASSERT_EQ(texts.size(), pages);
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(texts[page - 1].contains(QStringLiteral("Strana %1 z %2").arg(page).arg(pages)))
            << "page " << page << ": " << texts[page - 1].left(200).toStdString();
}

// A word as pdftotext -bbox finds it, in mm from the page's top-left corner.
struct Word {
    QString text;
    QRectF box;
};

std::vector<Word> wordsOn(const QString &path, int page)
{
    // -f and -l limit the output to the one page, and -bbox lists each word with its box in
    // points.
    const QString html = RunTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                  QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // 72 points make an inch of 25.4 mm, so a word at 72 pt from the top stands 25.4 mm down.
    constexpr double mmPerPoint = 25.4 / 72;
    std::vector<Word> words;
    for (auto match = word.globalMatch(html); match.hasNext();) {
        const auto m = match.next();
        // poppler's y grows downwards from the page top, so the boxes keep the top-left origin
        // Word states.
        const QPointF topLeft(m.captured(1).toDouble() * mmPerPoint, m.captured(2).toDouble() * mmPerPoint);
        const QPointF bottomRight(m.captured(3).toDouble() * mmPerPoint, m.captured(4).toDouble() * mmPerPoint);
        words.push_back({m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
}

TEST(PrintHandoutSizes, TheCatalogueIsTenPointsOnOnePageAndFourteenInTheLargePrint)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Row {
        const char *name;
        HandoutKind kind;
        double smallestPt;
        bool onePage;
    };
    const Row rows[] = {{"the print handout", HandoutKind::Print, 10, true},
                        {"the large print", HandoutKind::LargePrint, 14, false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row overwrites the same file in the temporary directory.
        const QString path = dir.filePath(QStringLiteral("catalogue.pdf"));
        ASSERT_TRUE(WriteHandoutPdf(path, row.kind, SymbolCatalogue()));
        const auto pages = ReadPdfPages(path);
        ASSERT_TRUE(pages.has_value());
        EXPECT_EQ(pages->size() == 1, row.onePage) << pages->size();
        // One size step below the target is allowed, because sizes are rounded to whole device
        // units: 10 pt may come out about 0.06 pt lower.
        EXPECT_GE(smallestTextPt(*pages), row.smallestPt - sizeStepPt);
        const QString text = PdfText(path);
        // The lesson's own drawing is explained where it differs.
        for (const CatalogueEntry &entry : SymbolCatalogue())
            if (entry.lessonNote) {
                // simplified() collapses the note's own whitespace before it is searched for in
                // the extracted text.
                EXPECT_TRUE(text.contains(QString::fromUtf8(entry.lessonNote).simplified())) << entry.key;
            }
        // No sentence ends on a line of its last word alone.
        const QString layout = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), path,
                                                                     QStringLiteral("-")});
        // DotMatchesEverything lets a line's markup span newlines, and the non-greedy match stops
        // at the first closing line tag.
        const QRegularExpression line(QStringLiteral("<line[^>]*>(.*?)</line>"),
                                      QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpression word(QStringLiteral("<word[^>]*>([^<]*)</word>"));
        int sentenceEnds = 0;
        for (auto lines = line.globalMatch(layout); lines.hasNext();) {
            QStringList words;
            for (auto w = word.globalMatch(lines.next().captured(1)); w.hasNext();)
                words.append(w.next().captured(1));
            // Lines without a last word ending in a full stop are skipped. Any that ends a
            // sentence must hold at least two words.
            if (words.isEmpty() || !words.back().endsWith(QLatin1Char('.')))
                continue;
            ++sentenceEnds;
            EXPECT_GE(words.size(), 2) << "a lone last word: " << words.join(QLatin1Char(' ')).toStdString();
        }
        // At least one sentence end per catalogue entry, so text without sentences cannot pass the
        // check above.
        EXPECT_GE(sentenceEnds, int(SymbolCatalogue().size()));
        // The headings' rules (the only lines 0.2 mm wide) run clear of the
        // descenders of the heading above them.
        int rules = 0;
        for (size_t page = 0; page < pages->size(); ++page) {
            const std::vector<Word> words = wordsOn(path, int(page + 1));
            for (const PdfPath &rule : (*pages)[page].paths) {
                // Rules are the stroked paths whose width is within 0.01 of 0.2.
                if (!rule.stroked || std::abs(rule.lineWidth - 0.2) > 0.01)
                    continue;
                ++rules;
                const QRectF r = rule.bounds();
                // A word counts as the heading above a rule when it overlaps the rule across and
                // its bottom lies between 8 below the rule's top and 1 beyond it. For a rule at 50
                // mm, 0.2 wide, the word must then end by 49.6 mm.
                for (const Word &word : words)
                    if (word.box.right() > r.left() && word.box.left() < r.right() && word.box.bottom() < r.top() + 1
                        && word.box.bottom() > r.top() - 8) {
                        EXPECT_LE(word.box.bottom(), r.top() - rule.lineWidth / 2 - 0.3)
                            << word.text.toStdString() << " touches its heading's rule";
                    }
            }
        }
        // At least four such rules must be found across all pages.
        EXPECT_GE(rules, 4);
        if (!row.onePage) {
            expectNumberedPages(path, int(pages->size()));
            // A group that runs on into the next column says so.
            EXPECT_TRUE(text.contains(QStringLiteral("(pokračování)")));
        }
    }
}

TEST(PrintHandoutSymbols, ThePredefinedProcesssDoubledSidesPrintApart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("catalogue.pdf"));
    ASSERT_TRUE(WriteHandoutPdf(path, HandoutKind::Print, SymbolCatalogue()));
    const auto pages = ReadPdfPages(path);
    ASSERT_TRUE(pages.has_value());
    // Its outline and the box inside it: two stroked rectangles of one
    // height, one inside the other across.
    std::vector<const PdfPath *> boxes;
    // The candidates are stroked, curveless paths with one subpath of four points.
    for (const PdfPath &path : pages->front().paths)
        if (path.stroked && path.curves == 0 && path.subpaths.size() == 1 && path.subpaths[0].size() == 4)
            boxes.push_back(&path);
    // Every ordered pair is tried. A pair counts only when the tops and bottoms agree within 0.01
    // and the inner box lies strictly inside across, so no box pairs with itself.
    int pairs = 0;
    for (const PdfPath *outer : boxes) {
        for (const PdfPath *inner : boxes) {
            const QRectF o = outer->bounds(), i = inner->bounds();
            if (std::abs(o.top() - i.top()) > 0.01 || std::abs(o.bottom() - i.bottom()) > 0.01
                || i.left() <= o.left() + 0.001 || i.right() >= o.right() - 0.001)
                continue;
            ++pairs;
            // On each side, the gap between the two boxes less the outer line width must be at
            // least 0.5.
            EXPECT_GE(i.left() - o.left() - outer->lineWidth, 0.5) << "the doubled sides merge";
            EXPECT_GE(o.right() - i.right() - outer->lineWidth, 0.5) << "the doubled sides merge";
        }
    }
    // Exactly one such doubled box may appear on the page.
    EXPECT_EQ(pairs, 1);
}

// A worked example of `statements` assignments and decisions in a row.
QByteArray longExample(int statements)
{
    // Starts with one statement, and each i from 1 to statements − 1 adds another. For 24 this
    // gives x := 0, then 20 assignments and decisions at i = 6, 12 and 18.
    QByteArray source = "název: Dlouhý příklad\nx := 0\n";
    for (int i = 1; i < statements; ++i) {
        if (i % 6 == 0)
            source += "když x > " + QByteArray::number(i) + "\n    x := x - 1\nkonec\n";
        else
            source += "x := x + " + QByteArray::number(i) + "\n";
    }
    return source;
}

// A loop whose body of `statements` assignments is taller than a page,
// with a decision inside it.
QByteArray tallLoop(int statements)
{
    // The loop body holds statements − 1 assignments, with the decision placed after the one at
    // statements / 2. For 20 that is 19 assignments with the decision after the 10th, followed by
    // n := n − 1.
    QByteArray source = "název: Dlouhý cyklus\nčti n\ns := 0\ndokud n > 0\n";
    for (int i = 1; i < statements; ++i) {
        source += "    s := s + " + QByteArray::number(i) + "\n";
        if (i == statements / 2)
            source += "    když s > 100\n        s := 0\n    konec\n";
    }
    return source + "    n := n - 1\nkonec\nvypiš \"součet je \", s\n";
}

QByteArray exampleOfSize(qsizetype bytes)
{
    QByteArray source = "název: Velký příklad\nx := 0\n";
    // Adds a line only while the source is more than 20 bytes short, and every added line is
    // shorter than 20 bytes, so the result ends within 20 bytes below the target.
    for (int i = 1; source.size() + 20 < bytes; ++i)
        source += "x := x + " + QByteArray::number(i) + "\n";
    return source;
}

TEST(PrintHandoutSizes, ALargeChartContinuesOnNumberedPagesAndNeverShrinksUnderEightPoints)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Row {
        const char *name;
        QByteArray source;
        int fewestPages, mostPages;
    };
    const std::vector<Row> rows = {
        {"a short example stays on one page", "název: Krátký\nčti n\nvypiš n * 2\n", 1, 1},
        {"24 statements", longExample(24), 2, 3},
        {"24 statements, most in one loop", tallLoop(20), 3, 8},
        {"60 KiB", exampleOfSize(60 * 1024), 100, 1000},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const ParsedExample parsed = ReadExample(row.source, QStringLiteral("bez názvu"));
        // On a failed parse the first fault's message is shown.
        ASSERT_TRUE(parsed.ok()) << parsed.faults.front().message.toStdString();
        const QString path = dir.filePath(QStringLiteral("example.pdf"));
        ASSERT_TRUE(WriteExampleHandoutPdf(path, HandoutKind::Print, parsed.program));
        const auto pages = ReadPdfPages(path);
        ASSERT_TRUE(pages.has_value());
        EXPECT_GE(int(pages->size()), row.fewestPages);
        EXPECT_LE(int(pages->size()), row.mostPages);
        // However a chart is laid out, no text may drop under 8 pt less one size step.
        EXPECT_GE(smallestTextPt(*pages), 8 - sizeStepPt);
        if (pages->size() > 1)
            expectNumberedPages(path, int(pages->size()));
    }
}

TEST(ChartPages, PagesKeepTheScaleAndTheirConnectorsPairUp)
{
    // Area in mm for the chart, scale in mm per diagram pixel and a line width that is taken off
    // the area on both axes.
    const QSizeF area(173, 250);
    constexpr double mmPerPixel = 0.35, line = 0.3;
    const std::vector<std::pair<const char *, QByteArray>> rows = {
        {"columns side by side", longExample(60)},
        {"a loop taller than a page", tallLoop(40)},
        {"a loop in a loop, both taller than a page",
         "název: Vnořené\ni := 0\ndokud i < 3\n" + tallLoop(30).mid(tallLoop(30).indexOf("čti")) + "i := i + 1\nkonec\n"},
    };
    for (const auto &[name, source] : rows) {
        SCOPED_TRACE(name);
        const ParsedExample parsed = ReadExample(source, QStringLiteral("bez názvu"));
        ASSERT_TRUE(parsed.ok()) << parsed.faults.front().message.toStdString();
        const std::vector<ChartPage> pages = ChartPages(parsed.program, area, mmPerPixel, line);
        EXPECT_GT(pages.size(), 1u);
        // Where each connector number stands: page by page, an "in" (the
        // flow leaves), an "out" (it resumes) or a cut's (on both sides).
        std::map<int, std::vector<std::pair<size_t, char>>> connectors;
        std::vector<int> nodePages(parsed.program.nodes.size(), 0);
        for (size_t page = 0; page < pages.size(); ++page) {
            SCOPED_TRACE(page);
            // Printed at the scale asked for, the page fits the area.
            EXPECT_LE(pages[page].shown.width() * mmPerPixel, area.width() - line + 1e-9);
            EXPECT_LE(pages[page].shown.height() * mmPerPixel, area.height() - line + 1e-9);
            const DrawnDiagram drawn(pages[page]);
            for (size_t i = 0; i < drawn.layout.symbols.size(); ++i) {
                const PlacedSymbol &symbol = drawn.layout.symbols[i];
                const QPointF c = drawn.centres[i];
                // A symbol whose centre lies outside this page's height belongs to another page
                // and is skipped.
                if (c.y() < 0 || c.y() >= drawn.size().height())
                    continue;
                if (symbol.shape == Shape::ConnectorIn || symbol.shape == Shape::ConnectorOut)
                    connectors[symbol.number].push_back({page, symbol.shape == Shape::ConnectorIn ? 'i' : 'o'});
                // Counts the pages showing each node; every node must end up on exactly one page.
                if (drawn.shows(i))
                    ++nodePages[size_t(symbol.node)];
            }
            // A cut's connector counts only when its centre lies in the shown area, and is
            // recorded as 'c'.
            for (const CutConnector &cut : pages[page].connectors)
                if (pages[page].shown.contains(cut.centre))
                    connectors[cut.number].push_back({page, 'c'});
        }
        for (size_t node = 0; node < nodePages.size(); ++node)
            EXPECT_EQ(nodePages[node], 1) << "node " << node << " shown on " << nodePages[node] << " pages";
        ASSERT_FALSE(connectors.empty());
        for (const auto &[number, places] : connectors) {
            SCOPED_TRACE(number);
            // Each connector number must stand exactly twice. Places are gathered in page order,
            // so the first one is on the earlier page or the same page.
            ASSERT_EQ(places.size(), 2u);
            const auto [fromPage, from] = places[0];
            const auto [toPage, to] = places[1];
            if (from == 'c') {
                // A cut: the bottom of one page and the top of the next.
                EXPECT_EQ(to, 'c');
                EXPECT_EQ(toPage, fromPage + 1);
            } else {
                // A column's end and the next column's start, on the same
                // page or the next.
                EXPECT_EQ(from, 'i');
                EXPECT_EQ(to, 'o');
                // The page difference is unsigned and is never negative here, given that order, so
                // this allows the same page or the next.
                EXPECT_LE(toPage - fromPage, 1u);
            }
        }
    }
}

// The object the file's last cross-reference section places as its
// catalogue, read the way a PDF reader finds it: from startxref.
QByteArray catalogueOf(const QByteArray &pdf)
{
    // Anchored at the end of the file, so only the last startxref counts; its number is the byte
    // offset of the last cross-reference section. fromLatin1 maps each byte to one character, so
    // offsets stay byte offsets.
    const auto startxref = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"))
                               .match(QString::fromLatin1(pdf));
    if (!startxref.hasMatch())
        return {};
    const QByteArray section = pdf.mid(startxref.captured(1).toLongLong());
    // /Root is searched for from that section onwards, which takes in its trailer.
    const auto root = QRegularExpression(QStringLiteral("/Root (\\d+) 0 R")).match(QString::fromLatin1(section));
    // The section's subsections: "first count", then 20-byte entries.
    const auto entries = QRegularExpression(QStringLiteral("^xref\\n(\\d+) (\\d+)\\n")).match(QString::fromLatin1(section));
    if (!root.hasMatch() || !entries.hasMatch())
        return {};
    const int wanted = root.captured(1).toInt(), first = entries.captured(1).toInt();
    const int count = entries.captured(2).toInt();
    if (wanted < first || wanted >= first + count)
        return {};
    // Entries are 20 bytes each, with the object's byte offset in the first ten. With first 0 and
    // Root 5, the entry starts 100 bytes after the header line.
    const QByteArray entry = section.mid(entries.capturedEnd() + 20 * (wanted - first), 20);
    const QByteArray object = pdf.mid(entry.left(10).toLongLong());
    // The object at that offset must open with its own number and generation 0; otherwise nothing
    // is returned.
    if (!object.startsWith(QByteArray::number(wanted) + " 0 obj"))
        return {};
    return object.left(object.indexOf("endobj"));
}

TEST(PdfLanguage, EveryHandoutNamesCzechAsItsLanguageAndStillReads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ParsedExample parsed = ReadExample("název: Krátký\nčti n\nvypiš n * 2\n", QStringLiteral("bez názvu"));
    ASSERT_TRUE(parsed.ok());
    // Three kinds times two contents give six files, and the trace numbers them kind * 2 +
    // example.
    for (const HandoutKind kind : {HandoutKind::Print, HandoutKind::LargePrint, HandoutKind::Tactile}) {
        for (const bool example : {false, true}) {
            SCOPED_TRACE(int(kind) * 2 + int(example));
            const QString path = dir.filePath(QStringLiteral("handout.pdf"));
            ASSERT_TRUE(example ? WriteExampleHandoutPdf(path, kind, parsed.program)
                                : WriteHandoutPdf(path, kind, SymbolCatalogue()));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray catalogue = catalogueOf(file.readAll());
            EXPECT_TRUE(catalogue.contains("/Type /Catalog")) << catalogue.toStdString();
            EXPECT_TRUE(catalogue.contains("/Lang (cs)")) << catalogue.toStdString();
            // poppler reads the updated file without complaint.
            QProcess pdfinfo;
            pdfinfo.start(QStringLiteral("pdfinfo"), {path});
            // pdfinfo must finish within 30 seconds, exit with 0 and write nothing to standard
            // error.
            ASSERT_TRUE(pdfinfo.waitForFinished(30000));
            EXPECT_EQ(pdfinfo.exitCode(), 0);
            EXPECT_EQ(pdfinfo.readAllStandardError(), QByteArray());
            EXPECT_GE(PdfPages(path), 1);
        }
    }
}

TEST(PrintHandoutSymbols, EveryTextStaysInsideItsSymbolsOutline)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const char *const sources[] = {
        "název: Faktoriál\nčti n\nf := 1\ndokud n > 1\n    f := f * n\n    n := n - 1\nkonec\n"
        "vypiš \"faktoriál je \", f\n",
        "název: Sudé, nebo liché\nčti n\nkdyž n mod 2 = 0\n    vypiš n, \" je sudé\"\njinak\n"
        "    vypiš n, \" je liché\"\nkonec\n",
        "název: Dlouhé texty\nčti x\nkdyž x ≠ 0 a 10 / x > 1 nebo x < -100\n"
        "    vypiš \"hodnota je v pořádku, pokračujeme dál\", x\nkonec\n"
        "pro počítadlo od 1 do 1000000 krok 25\n    součet := součet + počítadlo * počítadlo\nkonec\n",
    };
    for (const char *source : sources) {
        SCOPED_TRACE(source);
        const ParsedExample parsed = ReadExample(QByteArray(source), QStringLiteral("bez názvu"));
        ASSERT_TRUE(parsed.ok()) << parsed.faults.front().message.toStdString();
        const QString path = dir.filePath(QStringLiteral("example.pdf"));
        ASSERT_TRUE(WriteExampleHandoutPdf(path, HandoutKind::Print, parsed.program));
        const auto pages = ReadPdfPages(path);
        ASSERT_TRUE(pages.has_value());
        // The outlines: closed stroked polygons (boxes, parallelograms,
        // diamonds, hexagons).
        std::vector<QPolygonF> outlines;
        // Every stroked subpath without curves that has four or more points is taken as an
        // outline.
        for (const PdfPath &line : pages->front().paths) {
            if (!line.stroked || line.curves > 0)
                continue;
            for (const auto &sub : line.subpaths)
                if (sub.size() >= 4)
                    outlines.emplace_back(QPolygonF(QList<QPointF>(sub.begin(), sub.end())));
        }
        ASSERT_FALSE(outlines.empty());
        // No box is filled behind a text to cut the outlines it touches:
        // every filled rectangle is a symbol's, outlined too.
        for (const PdfPath &area : pages->front().paths)
            if (area.filled && area.curves == 0 && area.subpaths.size() == 1 && area.subpaths[0].size() == 4) {
                EXPECT_TRUE(area.stroked) << "a box behind a text";
            }
        int inside = 0;
        for (const Word &word : wordsOn(path, 1)) {
            if (word.text == QStringLiteral("ano") || word.text == QStringLiteral("ne"))
                continue;  // the decision's exits, beside it by design
            for (const QPolygonF &outline : outlines) {
                // Only outlines whose bounding rectangle meets the word's box are checked. The
                // word, shrunk by 0.1 on each side, must then lie inside each of them.
                if (!outline.boundingRect().intersects(word.box))
                    continue;
                ++inside;
                // Its box within the outline, a tenth of a mm allowed.
                const QRectF box = word.box.adjusted(0.1, 0.1, -0.1, -0.1);
                for (const QPointF corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
                    EXPECT_TRUE(outline.containsPoint(corner, Qt::OddEvenFill))
                        << "\"" << word.text.toStdString() << "\" leaves its symbol";
            }
        }
        // At least four word and outline pairs must have been checked, so a page where nothing
        // matches cannot pass.
        EXPECT_GE(inside, 4);
    }
}

}  // namespace
