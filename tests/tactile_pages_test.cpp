// A worked example's tactile pages as a reader's fingers meet them: the
// PDF read back from its drawing operators, the braille found by its dots,
// every distance measured on the page.

#include "braille_dots.h"
#include "algorithm/reader.h"
#include "handout/braille.h"
#include "handout/example_handout.h"
#include "handout/page_geometry.h"
#include "handout/tactile_handout.h"
#include "handout/tactile_symbols.h"
#include "pdf_reader.h"
#include "poppler_tools.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

std::vector<BrailleCell> cellsOf(const QString &text)
{
    return BrailleCells(text).value_or(std::vector<BrailleCell>{});
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double length2 = d.x() * d.x() + d.y() * d.y();
    double t = length2 > 0 ? ((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return distance(p, a + d * t);
}

double distanceToLine(QPointF p, const std::vector<QPointF> &line)
{
    double nearest = 1e9;
    for (size_t i = 0; i + 1 < line.size(); ++i)
        nearest = std::min(nearest, distanceToSegment(p, line[i], line[i + 1]));
    return nearest;
}

// The raised lines of a page, each subpath of a stroked path.
struct RaisedLines {
    std::vector<std::vector<QPointF>> lines;
    double width = 0;
    int filledOther = 0;  // filled paths that are no braille dots
};

RaisedLines raisedLinesOf(const PdfPage &page)
{
    RaisedLines raised;
    for (const PdfPath &path : page.paths) {
        if (path.stroked) {
            raised.width = std::max(raised.width, path.lineWidth);
            for (const auto &sub : path.subpaths)
                raised.lines.push_back(sub);
        } else if (path.filled && !(path.subpaths.size() == 1 && path.curves == 4)) {
            ++raised.filledOther;
        }
    }
    return raised;
}

// An arrowhead: an open V of two 6.1 mm barbs meeting at its tip.
bool isArrowhead(const std::vector<QPointF> &line)
{
    return line.size() == 3 && std::abs(distance(line[0], line[1]) - distance(line[2], line[1])) < 0.01 &&
           std::abs(distance(line[0], line[1]) - std::hypot(5.0, 3.5)) < 0.05;
}

// A program of more statements than two-letter codes, choices among them,
// nested in a loop: longer codes, more connectors than nine.
const std::string &manyStatements()
{
    static const std::string source = [] {
        std::string text = "název: Sto příkazů\nčti n\ndokud n > 0\n";
        for (int i = 0; i < 100; ++i)
            text += i % 25 == 0 ? "    když n > " + std::to_string(i) + "\n        n := n - 1\n    konec\n"
                                : "    n := n + " + std::to_string(i) + "\n";
        return text + "    n := n - 1000\nkonec\nvypiš n\n";
    }();
    return source;
}

// Programs whose charts show every kind of symbol and line.
struct Example {
    const char *name;
    std::string source;
    int decisions;
};
const Example examples[] = {
    {"a loop tested before its body",
     "název: Faktoriál\nčti n\nf := 1\ndokud n > 1\n    f := f * n\n    n := n - 1\nkonec\n"
     "vypiš \"faktoriál je \", f\n", 1},
    {"a choice of two blocks",
     "název: Sudé, nebo liché\nčti n\nkdyž n mod 2 = 0\n    vypiš n, \" je sudé\"\njinak\n"
     "    vypiš n, \" je liché\"\nkonec\n", 1},
    {"a loop tested after its body",
     "název: Dělitel\nčti a, b\nopakuj\n    z := a mod b\n    a := b\n    b := z\ndokud b ≠ 0\nvypiš a\n", 1},
    {"a loop longer than a page",
     "název: Dlouhý cyklus\nčti n\ns := 0\ndokud n > 0\n    s := s + n\n    s := s + 1\n    s := s + 2\n"
     "    s := s + 3\n    s := s + 4\n    s := s + 5\n    s := s + 6\n    s := s + 7\n    n := n - 1\nkonec\nvypiš s\n", 1},
    {"a counted loop and a long line",
     "název: Součet\nčti n\ns := 0\npro i od 1 do n\n    s := s + i\nkonec\n"
     "vypiš \"součet všech čísel od jedné až po zadané číslo je \", s, \" a to je vše\"\n", 0},
    {"choices nested in a loop, more statements than codes of two letters", manyStatements(), 5},
    {"a subprogram called twice, its chart after the main program's",
     "název: Větší\nčti a, b\nvypiš větší(a, b)\nvypiš větší(b, a)\npodprogram větší(x, y)\n    když x > y\n"
     "        vrať x\n    konec\n    vrať y\nkonec\n", 1},
};

class TactilePages : public ::testing::Test {
protected:
    std::vector<PdfPage> write(const Example &example)
    {
        const ParsedExample parsed = ReadExample(QByteArray::fromStdString(example.source), QStringLiteral("bez názvu"));
        EXPECT_TRUE(parsed.ok());
        program = parsed.program;
        const QString path = dir.filePath(QStringLiteral("tactile.pdf"));
        EXPECT_TRUE(WriteExampleHandoutPdf(path, HandoutKind::Tactile, parsed.program));
        const auto pages = ReadPdfPages(path);
        EXPECT_TRUE(pages.has_value());
        return pages.value_or(std::vector<PdfPage>{});
    }
    // The page the key starts on, under its title; the chart's are before it.
    static size_t keyPageOf(const std::vector<PdfPage> &pages)
    {
        for (size_t i = 0; i < pages.size(); ++i) {
            const std::optional<QPointF> title = findBraille(dotsOf(pages[i]), cellsOf(QStringLiteral("Klíč")));
            if (title && std::abs(title->y() - (TactileMargins.top() + BrailleDotDiameter / 2)) < 0.4)
                return i;
        }
        return pages.size();
    }
    QTemporaryDir dir;
    ExampleProgram program;
};

TEST_F(TactilePages, EveryPageHasATitleAndItsNumberInBraille)
{
    for (const Example &example : examples) {
        SCOPED_TRACE(example.name);
        const std::vector<PdfPage> pages = write(example);
        ASSERT_GE(pages.size(), 2u);
        // Qt puts the margins on whole points: within 0.4 mm of their size.
        const double top = TactileMargins.top(), left = TactileMargins.left(), right = 210 - TactileMargins.right();
        for (size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const std::vector<Dot> dots = dotsOf(pages[i]);
            ASSERT_FALSE(dots.empty());
            // The number ends the first line at the right margin.
            const std::vector<BrailleCell> number = cellsOf(QString::number(i + 1));
            const std::vector<QPointF> places = findAllBraille(dots, number);
            EXPECT_TRUE(std::any_of(places.begin(), places.end(), [&](QPointF at) {
                return std::abs(at.y() - BrailleDotDiameter / 2 - top) < 0.4 &&
                       std::abs(at.x() - BrailleDotDiameter / 2 + BrailleWidth(number.size()) - right) < 0.4;
            }));
            // A title starts the first line at the left margin: the
            // example's, the key's or the pseudo-code's.
            const QRectF firstCell(left - 0.4, top - 0.4, BrailleCellWidth + 0.8, BrailleCellHeight + 0.8);
            EXPECT_TRUE(std::any_of(dots.begin(), dots.end(), [&](const Dot &d) { return firstCell.contains(d.centre); }));
            // The page's number in print, its only text, for a sighted helper.
            const QString page = QString::number(i + 1);
            EXPECT_EQ(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), page, QStringLiteral("-l"), page,
                                                            dir.filePath(QStringLiteral("tactile.pdf")), QStringLiteral("-")})
                          .simplified(),
                      page);
        }
        EXPECT_TRUE(findBraille(dotsOf(pages[0]), cellsOf(program.title)).has_value());
    }
}

// Each subprogram's chart starts a page of its own under its name, after the
// main program's, and the key names each chart before its codes.
TEST_F(TactilePages, EachSubprogramsChartStartsAPageUnderItsName)
{
    struct Row {
        const char *name;
        std::string source;
        QStringList headings;  // "Podprogram …", in order
    };
    const Row rows[] = {
        {"no subprogram", examples[0].source, {}},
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
    // Where a heading, which may wrap, starts among `dots`: its first word,
    // with every other word on the lines just below.
    const auto headingAt = [](const std::vector<Dot> &dots, const QString &heading) -> std::optional<QPointF> {
        const QStringList words = heading.split(QLatin1Char(' '));
        for (const QPointF at : findAllBraille(dots, cellsOf(words.front()))) {
            const bool rest = std::all_of(words.begin() + 1, words.end(), [&](const QString &word) {
                const std::vector<QPointF> found = findAllBraille(dots, cellsOf(word));
                return std::any_of(found.begin(), found.end(), [&](QPointF w) {
                    return w.y() > at.y() - 0.1 && w.y() < at.y() + 2 * BrailleLineSpacing + 0.1;
                });
            });
            if (rest)
                return at;
        }
        return std::nullopt;
    };
    // Whether `text` begins page `page`, as its title.
    const auto titled = [&](const PdfPage &page, const QString &text) {
        const std::optional<QPointF> at = headingAt(dotsOf(page), text);
        return at && std::abs(at->y() - (TactileMargins.top() + BrailleDotDiameter / 2)) < 0.4
               && std::abs(at->x() - (TactileMargins.left() + BrailleDotDiameter / 2)) < 0.4;
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<PdfPage> pages = write({row.name, row.source, 0});
        const size_t keyPage = keyPageOf(pages);
        ASSERT_LT(keyPage, pages.size());
        ASSERT_TRUE(titled(pages[0], program.title));
        // The chart pages: the main program's under the title, then each
        // subprogram's from a page that it is the title of.
        size_t after = 0;
        for (const QString &heading : row.headings) {
            SCOPED_TRACE(heading.toStdString());
            size_t first = after + 1;
            while (first < keyPage && !titled(pages[first], heading))
                ++first;
            ASSERT_LT(first, keyPage) << "no chart page under its name after the previous chart";
            after = first;
        }
        // No other chart: the pages after the last heading's are its own.
        for (size_t p = after + 1; p < keyPage; ++p)
            EXPECT_TRUE(row.headings.isEmpty() ? titled(pages[p], program.title) : titled(pages[p], row.headings.last()));
        // The key names each chart before its codes, the main program first.
        std::vector<Dot> key;
        for (size_t p = keyPage; p < pages.size(); ++p) {
            for (Dot dot : dotsOf(pages[p])) {
                dot.centre.ry() += 1000.0 * double(p);
                key.push_back(dot);
            }
        }
        const std::optional<QPointF> main = headingAt(key, QStringLiteral("Hlavní program"));
        EXPECT_EQ(main.has_value(), !row.headings.isEmpty());
        double below = main ? main->y() : 0;
        for (const QString &heading : row.headings) {
            const std::optional<QPointF> named = headingAt(key, heading);
            ASSERT_TRUE(named.has_value()) << heading.toStdString();
            EXPECT_GT(named->y(), below);
            below = named->y();
        }
    }
}

TEST_F(TactilePages, BrailleStandsClearOfTheLinesAndArrowsStopShortOfTheirTargets)
{
    for (const Example &example : examples) {
        SCOPED_TRACE(example.name);
        const std::vector<PdfPage> pages = write(example);
        const size_t chartPages = keyPageOf(pages);
        ASSERT_GE(chartPages, 1u);
        ASSERT_LT(chartPages, pages.size());
        int arrowheads = 0;
        for (size_t p = 0; p < chartPages; ++p) {
            SCOPED_TRACE(p + 1);
            const RaisedLines raised = raisedLinesOf(pages[p]);
            EXPECT_EQ(raised.filledOther, 0) << "a solid arrowhead or shape";
            const double w = raised.width;
            EXPECT_NEAR(w, TactileLineWidth, 0.01);
            // Codes, numbers, labels and titles: no dot nearer a line than
            // the tactile gap, edge to edge.
            for (const Dot &dot : dotsOf(pages[p]))
                for (const auto &line : raised.lines)
                    ASSERT_GE(distanceToLine(dot.centre, line) - w / 2 - BrailleDotDiameter / 2,
                              TactileDetailGap - 1e-6)
                        << "dot at " << dot.centre.x() << ", " << dot.centre.y();
            // Every arrowhead is an open V whose tip keeps the tactile gap
            // to every line but its own shaft.
            for (const auto &head : raised.lines) {
                if (!isArrowhead(head))
                    continue;
                ++arrowheads;
                const QPointF tip = head[1];
                for (const auto &line : raised.lines) {
                    if (&line == &head || distance(line.back(), tip) < 0.01)
                        continue;
                    EXPECT_GE(distanceToLine(tip, line) - w, TactileDetailGap - 1e-6)
                        << "arrow at " << tip.x() << ", " << tip.y();
                }
            }
            // No line ends in the open: each end meets another line, or is
            // an arrow's tip or the end of a barb.
            for (const auto &line : raised.lines) {
                if (isArrowhead(line) || distance(line.front(), line.back()) < 0.01)
                    continue;
                for (const QPointF end : {line.front(), line.back()}) {
                    bool meets = false;
                    for (const auto &other : raised.lines) {
                        if (&other == &line)
                            continue;
                        if (isArrowhead(other) && distance(other[1], end) < 0.01)
                            meets = true;  // the arrow's tip
                        else if (!isArrowhead(other) && distanceToLine(end, other) < 0.01)
                            meets = true;
                    }
                    EXPECT_TRUE(meets) << "a stub ends at " << end.x() << ", " << end.y();
                }
            }
        }
        EXPECT_GT(arrowheads, 0);
    }
}

TEST_F(TactilePages, EachDecisionNamesItsExitsOnTheSameSides)
{
    for (const Example &example : examples) {
        SCOPED_TRACE(example.name);
        const std::vector<PdfPage> pages = write(example);
        const size_t chartPages = keyPageOf(pages);
        int decisions = 0;
        for (size_t p = 0; p < chartPages; ++p) {
            const std::vector<Dot> dots = dotsOf(pages[p]);
            const std::vector<QPointF> yes = findAllBraille(dots, cellsOf(QStringLiteral("ano")));
            const std::vector<QPointF> no = findAllBraille(dots, cellsOf(QStringLiteral("ne")));
            for (const auto &line : raisedLinesOf(pages[p]).lines) {
                // A diamond: four corners and back to the first, its top
                // and bottom straight above each other.
                if (line.size() != 5 || std::abs(line[1].x() - line[3].x()) > 0.01 ||
                    std::abs(line[0].y() - line[2].y()) > 0.01)
                    continue;
                ++decisions;
                const QPointF right = line[2], bottom = line[3];
                // One word right of the right corner and above it, the other
                // left of the line below and under the bottom corner.
                auto side = [&](const std::vector<QPointF> &words) {
                    return std::count_if(words.begin(), words.end(), [&](QPointF at) {
                        return at.x() > right.x() && at.x() < right.x() + 10 && at.y() < right.y() &&
                               at.y() > right.y() - 12;
                    });
                };
                auto below = [&](const std::vector<QPointF> &words) {
                    return std::count_if(words.begin(), words.end(), [&](QPointF at) {
                        return at.x() < bottom.x() && at.x() > bottom.x() - 25 && at.y() > bottom.y() &&
                               at.y() < bottom.y() + 10;
                    });
                };
                EXPECT_EQ(side(yes) + side(no), 1);
                EXPECT_EQ(below(yes) + below(no), 1);
                EXPECT_EQ(side(yes) + below(yes), 1) << "one exit says ano";
            }
        }
        EXPECT_EQ(decisions, example.decisions);
    }
}

TEST_F(TactilePages, CodesAndConnectorNumbersAreRaisedAndKeyedOnAPageOfTheKeysOwn)
{
    for (const Example &example : examples) {
        SCOPED_TRACE(example.name);
        const std::vector<PdfPage> pages = write(example);
        const size_t keyPage = keyPageOf(pages);
        ASSERT_LT(keyPage, pages.size());
        // A key shorter than a page stays on one: the page after it is the
        // pseudo-code's (or the key ends the page with the pseudo-code's heading).
        if (program.nodes.size() < 16 && keyPage + 1 < pages.size()) {
            EXPECT_EQ(keyPageOf({pages[keyPage + 1]}), 1u) << "the key runs on";
        }
        std::vector<Dot> chart;
        for (size_t p = 0; p < keyPage; ++p) {
            for (Dot dot : dotsOf(pages[p])) {
                dot.centre.ry() += 1000.0 * double(p);  // pages one under another
                chart.push_back(dot);
            }
        }
        // The key's pages: the first, and any it runs on to under its title.
        std::vector<Dot> key;
        for (size_t p = keyPage; p < pages.size(); ++p) {
            if (p > keyPage && keyPageOf({pages[p]}) != 0)
                break;
            for (Dot dot : dotsOf(pages[p])) {
                dot.centre.ry() += 1000.0 * double(p);
                key.push_back(dot);
            }
        }
        // A code in every symbol that shows a statement, and the start and end.
        const int symbols = int(program.nodes.size());
        auto startsLine = [](const std::vector<QPointF> &places) {
            return std::any_of(places.begin(), places.end(), [](QPointF at) {
                return std::abs(at.x() - (TactileMargins.left() + BrailleDotDiameter / 2)) < 0.4;
            });
        };
        for (int n = 0; n < symbols; ++n) {
            SCOPED_TRACE(KeyCode(n).toStdString());
            EXPECT_EQ(findAllBraille(chart, cellsOf(KeyCode(n))).size(), 1u);
            EXPECT_TRUE(startsLine(findAllBraille(key, cellsOf(KeyCode(n)))));
        }
        EXPECT_TRUE(findAllBraille(chart, cellsOf(KeyCode(symbols))).empty());
        // Connectors come in pairs, where the chart runs on in another
        // column or a page cuts a column: each number in two circles on the
        // chart's pages (and as the number of a page) and in the key. The
        // factorial's chart runs on; the long loop's is cut.
        int pairs = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE(n);
            const size_t found = findAllBraille(chart, cellsOf(QString::number(n))).size();
            const size_t pageNumbers = size_t(n) <= keyPage ? 1 : 0;
            if (found == pageNumbers)
                break;
            EXPECT_EQ(found, 2 + pageNumbers);
            EXPECT_TRUE(startsLine(findAllBraille(key, cellsOf(QString::number(n) + QStringLiteral(" spojka")))));
            ++pairs;
        }
        if (&example == &examples[0]) {
            EXPECT_GE(pairs, 1);
        }
        if (&example == &examples[3]) {
            EXPECT_GE(pairs, 4) << "a column and three lines cut";
        }
    }
}

TEST_F(TactilePages, PseudoCodeIsInWordsWhereBrailleWouldMisreadItsSigns)
{
    // Each line as the pseudo-code page has it, back from braille exactly;
    // no sign that the literary table shares with letters or quotes.
    struct Row {
        const char *line;
        const char *words;
        bool text = false;  // a text in quotes, which stays as the program writes it
    };
    const std::vector<Row> rows = {
        {"max := b", "max dostane hodnotu b"},
        {"když b > max", "když b je větší než max"},
        {"dokud n < 10", "dokud n je menší než 10"},
        {"když n mod 2 = 0", "když n mod 2 se rovná 0"},
        {"dokud b ≠ 0", "dokud b se nerovná 0"},
        {"dokud b <> 0", "dokud b se nerovná 0"},
        {"když a ≤ b", "když a je menší nebo rovno b"},
        {"když a<=b", "když a je menší nebo rovno b"},
        {"když a ≥ b", "když a je větší nebo rovno b"},
        {"když a >= b", "když a je větší nebo rovno b"},
        {"vypiš \"a := b > c\", x", "vypiš \"a := b > c\", x", true},
        {"vypiš „x = 1“, x", "vypiš „x = 1“, x", true},
        {"x := \"=\" ", "x dostane hodnotu \"=\" ", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.line);
        const QString words = OperatorsInWords(QString::fromUtf8(row.line));
        EXPECT_EQ(words, QString::fromUtf8(row.words));
        if (row.text)
            continue;
        const std::optional<QString> braille = BrailleText(words);
        ASSERT_TRUE(braille.has_value());
        const std::optional<QString> back = TextOfBraille(*braille);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, words);
    }
    // The signs as literary braille would take them: they come back as
    // something else, which is why they are spelled out.
    for (const char *sign : {"a := b", "a > b", "a = b"}) {
        SCOPED_TRACE(sign);
        const std::optional<QString> braille = BrailleText(QString::fromUtf8(sign));
        ASSERT_TRUE(braille.has_value());
        EXPECT_NE(TextOfBraille(*braille).value_or(QString()), QString::fromUtf8(sign));
    }

    // On the pages: the pseudo-code's lines in words; a wrapped line runs
    // on four cells further in, a nested statement two.
    const std::vector<PdfPage> pages = write(examples[4]);
    std::vector<Dot> dots;
    for (size_t p = keyPageOf(pages); p < pages.size(); ++p) {
        const std::vector<Dot> page = dotsOf(pages[p]);
        for (Dot dot : page) {
            dot.centre.ry() += 1000.0 * double(p);  // pages one under another
            dots.push_back(dot);
        }
    }
    const std::optional<QPointF> heading = findBraille(dots, cellsOf(QStringLiteral("Pseudokód")));
    ASSERT_TRUE(heading.has_value());
    std::vector<Dot> code;
    for (const Dot &dot : dots)
        if (dot.centre.y() > heading->y() + 1)
            code.push_back(dot);
    const std::optional<QPointF> loop = findBraille(code, cellsOf(QStringLiteral("pro i od 1 do n")));
    const std::optional<QPointF> body = findBraille(code, cellsOf(QStringLiteral("s dostane hodnotu s + i")));
    ASSERT_TRUE(loop && body);
    EXPECT_NEAR(body->x() - loop->x(), 2 * BrailleCellSpacing, 0.01);
    EXPECT_NEAR(body->y() - loop->y(), BrailleLineSpacing, 0.01);
    const std::optional<QPointF> output = findBraille(code, cellsOf(QStringLiteral("vypiš")));
    ASSERT_TRUE(output.has_value());
    EXPECT_NEAR(output->x(), loop->x(), 0.01);
    // The line after the output's first is its runover.
    std::vector<Dot> next;
    for (const Dot &dot : code)
        if (std::abs(dot.centre.y() - (output->y() + BrailleLineSpacing)) < 3)
            next.push_back(dot);
    ASSERT_FALSE(next.empty());
    double leftmost = 1e9;
    for (const Dot &dot : next)
        leftmost = std::min(leftmost, dot.centre.x());
    EXPECT_GE(leftmost - output->x(), 4 * BrailleCellSpacing - 0.01);
    EXPECT_LT(leftmost - output->x(), 5 * BrailleCellSpacing);
}

}  // namespace
