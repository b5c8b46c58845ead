// The print handouts measured as a reader with low vision needs them: the
// sizes the text is set at, read from the PDF's text operators; the pages a
// large chart takes and their numbers; every symbol's text inside the
// symbol's outline, word boxes from poppler against the drawn outlines.

#include "atlas/catalogue.h"
#include "examples/reader.h"
#include "handout/example_handout.h"
#include "handout/handout.h"
#include "pdf_reader.h"
#include "poppler_tools.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Qt's PDF writer sets font sizes in whole device units, 1/1200 inch.
constexpr double sizeStepPt = 72.0 / 1200;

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
    QStringList pages = RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

void expectNumberedPages(const QString &path, int pages)
{
    const QStringList texts = pageTexts(path);
    ASSERT_EQ(texts.size(), pages);
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(texts[page - 1].contains(QStringLiteral("Strana %1 z %2").arg(page).arg(pages)))
            << "page " << page << ": " << texts[page - 1].left(200).toStdString();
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
        const QString path = dir.filePath(QStringLiteral("catalogue.pdf"));
        ASSERT_TRUE(WriteHandoutPdf(path, row.kind, SymbolCatalogue()));
        const auto pages = ReadPdfPages(path);
        ASSERT_TRUE(pages.has_value());
        EXPECT_EQ(pages->size() == 1, row.onePage) << pages->size();
        EXPECT_GE(smallestTextPt(*pages), row.smallestPt - sizeStepPt);
        const QString text = PdfText(path);
        // The lesson's own drawing is explained where it differs.
        for (const CatalogueEntry &entry : SymbolCatalogue())
            if (entry.lessonNote)
                EXPECT_TRUE(text.contains(QString::fromUtf8(entry.lessonNote).simplified())) << entry.key;
        if (!row.onePage) {
            expectNumberedPages(path, int(pages->size()));
            // A group that runs on into the next column says so.
            EXPECT_TRUE(text.contains(QStringLiteral("(pokračování)")));
        }
    }
}

// A worked example of `statements` assignments and decisions in a row.
QByteArray longExample(int statements)
{
    QByteArray source = "název: Dlouhý příklad\nx := 0\n";
    for (int i = 1; i < statements; ++i) {
        if (i % 6 == 0)
            source += "když x > " + QByteArray::number(i) + "\n    x := x - 1\nkonec\n";
        else
            source += "x := x + " + QByteArray::number(i) + "\n";
    }
    return source;
}

QByteArray exampleOfSize(qsizetype bytes)
{
    QByteArray source = "název: Velký příklad\nx := 0\n";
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
        {"60 KiB", exampleOfSize(60 * 1024), 100, 1000},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const ParsedExample parsed = ReadExample(row.source, QStringLiteral("bez názvu"));
        ASSERT_TRUE(parsed.ok()) << parsed.faults.front().message.toStdString();
        const QString path = dir.filePath(QStringLiteral("example.pdf"));
        ASSERT_TRUE(WriteExampleHandoutPdf(path, HandoutKind::Print, parsed.program));
        const auto pages = ReadPdfPages(path);
        ASSERT_TRUE(pages.has_value());
        EXPECT_GE(int(pages->size()), row.fewestPages);
        EXPECT_LE(int(pages->size()), row.mostPages);
        EXPECT_GE(smallestTextPt(*pages), 8 - sizeStepPt);
        if (pages->size() > 1)
            expectNumberedPages(path, int(pages->size()));
    }
}

// A word as pdftotext -bbox finds it, in mm from the page's top-left corner.
struct Word {
    QString text;
    QRectF box;
};

std::vector<Word> wordsOn(const QString &path, int page)
{
    const QString html = RunTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                  QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    constexpr double mmPerPoint = 25.4 / 72;
    std::vector<Word> words;
    for (auto match = word.globalMatch(html); match.hasNext();) {
        const auto m = match.next();
        const QPointF topLeft(m.captured(1).toDouble() * mmPerPoint, m.captured(2).toDouble() * mmPerPoint);
        const QPointF bottomRight(m.captured(3).toDouble() * mmPerPoint, m.captured(4).toDouble() * mmPerPoint);
        words.push_back({m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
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
        for (const PdfPath &line : pages->front().paths) {
            if (!line.stroked || line.curves > 0)
                continue;
            for (const auto &sub : line.subpaths)
                if (sub.size() >= 4)
                    outlines.emplace_back(QPolygonF(QList<QPointF>(sub.begin(), sub.end())));
        }
        ASSERT_FALSE(outlines.empty());
        int inside = 0;
        for (const Word &word : wordsOn(path, 1)) {
            if (word.text == QStringLiteral("ano") || word.text == QStringLiteral("ne"))
                continue;  // the decision's exits, beside it by design
            for (const QPolygonF &outline : outlines) {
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
        EXPECT_GE(inside, 4);
    }
}

}  // namespace
