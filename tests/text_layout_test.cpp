// Text laid out as the window system the program was made for lays it out:
// line metrics from the font's Windows ascent and descent, opaque text
// boxes and baselines on the canvas, the text panel's line pitch and caret,
// Tab in the panel, the Tahoma fallback, and the lesson files in the panel.

#include "lesson/lesson_file.h"
#include "lesson/startup_screen.h"
#include "platform/fonts.h"
#include "platform/text_panel.h"
#include "platform/text_style.h"
#include "probe.h"
#include "window_fixture.h"

#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

namespace {

TEST(LineMetrics, TahomaLinesAreItsWindowsAscentPlusDescent)
{
    ASSERT_EQ(UiFontFamily(), QStringLiteral("Tahoma")) << "Wine's Tahoma (fonts-wine) is needed";
    struct Row {
        int pixelSize;
        int ascent;
        int descent;
    };
    // usWinAscent 2049 and usWinDescent 423 of 2048 units, scaled and rounded.
    const Row rows[] = {{11, 11, 2}, {13, 13, 3}, {15, 15, 3}, {24, 24, 5}};
    for (const Row &row : rows) {
        for (bool bold : {false, true}) {
            SCOPED_TRACE(QString("%1 px%2").arg(row.pixelSize).arg(bold ? " bold" : "").toStdString());
            const LineMetrics metrics = LineMetricsOf(UiFont(row.pixelSize, bold));
            EXPECT_EQ(metrics.ascent, row.ascent);
            EXPECT_EQ(metrics.descent, row.descent);
            EXPECT_EQ(metrics.height(), row.ascent + row.descent);
        }
    }
}

TEST(LineMetrics, WindowsMetricsRoundToTheNearestPixelAHalfUp)
{
    struct Row {
        const char *name;
        int winAscent, winDescent, unitsPerEm, pixelSize;
        int ascent, descent;
    };
    const Row rows[] = {
        {"Tahoma 15 px: 15.01 and 3.10", 2049, 423, 2048, 15, 15, 3},
        {"Tahoma 24 px: 24.01 and 4.96", 2049, 423, 2048, 24, 24, 5},
        {"DejaVu Sans 15 px: 13.92 and 3.54", 1901, 483, 2048, 15, 14, 4},
        {"exact halves go up", 1024, 3072, 2048, 3, 2, 5},
        {"just under a half goes down", 1023, 1023, 2048, 1, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const LineMetrics metrics = ScaleWindowsMetrics(row.winAscent, row.winDescent, row.unitsPerEm, row.pixelSize);
        EXPECT_EQ(metrics.ascent, row.ascent);
        EXPECT_EQ(metrics.descent, row.descent);
    }
}

// The rows of `image` within `area` that hold dark ink.
std::vector<int> inkRows(const QImage &image, const QRect &area)
{
    std::vector<int> rows;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                rows.push_back(y);
                break;
            }
    return rows;
}

// The rows of `image` within `area` that hold a pixel of `colour`.
std::vector<int> rowsWith(const QImage &image, const QRect &area, QRgb colour, bool equal)
{
    std::vector<int> rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((image.pixel(x, y) == colour) == equal) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

// "ne" has no descender and no accent: its ink ends on the row above the
// baseline and starts at the x-height.
TEST(CanvasText, BoxIsOneLineHighAndTheBaselineAscentBelowItsTop)
{
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        Canvas canvas(QSize(60, 40), scale);
        canvas.setBrushColor(clYellow);
        const int left = 5, top = 7;
        const QString text = QStringLiteral("ne");
        canvas.TextOut(left, top, text);

        const LineMetrics metrics = LineMetricsOf(canvas.font());
        ASSERT_EQ(metrics.height(), 13);
        const QImage &shown = canvas.displayImage();
        const QRect whole = shown.rect();
        const std::vector<int> boxRows = rowsWith(shown, whole, toQRgb(clWhite), false);
        ASSERT_FALSE(boxRows.empty());
        EXPECT_EQ(boxRows.front(), top * scale);
        EXPECT_EQ(boxRows.back(), (top + metrics.height()) * scale - 1);
        EXPECT_EQ(int(boxRows.size()), metrics.height() * scale);

        const QRect box((QPoint(left, top)) * scale, QSize(QFontMetrics(canvas.font()).horizontalAdvance(text),
                                                              metrics.height()) * scale);
        const std::vector<int> ink = inkRows(shown, box);
        ASSERT_FALSE(ink.empty());
        EXPECT_EQ(ink.back(), (top + metrics.ascent) * scale - 1) << "the baseline";
        EXPECT_GT(ink.front(), top * scale + 3 * scale) << "no ink above the x-height";
    }
}

// A panel of the designed size showing `lines` at `points`.
struct ShownPanel {
    explicit ShownPanel(const QStringList &lines, int points = 11, QFont font = UiFont(13, true))
    {
        panel.setFont(font);
        panel.setFocusPolicy(Qt::NoFocus);  // no caret in the pictures
        panel.setGeometry(0, 0, 289, 512);
        panel.setFontPointSize(points);
        panel.setLines(lines);
        panel.show();
        QApplication::processEvents();
    }
    // Top of the line that holds text position `position`, in the viewport.
    int lineTop(int position)
    {
        QTextCursor cursor(panel.document());
        cursor.setPosition(position);
        return panel.cursorRect(cursor).top();
    }
    TextPanel panel;
};

TEST(TextPanelLines, LinesAreOneLineHeightApartAtEverySize)
{
    struct Row {
        int points;
        int pitch;
    };
    for (const Row row : {Row{11, 18}, Row{18, 29}}) {
        SCOPED_TRACE(row.points);
        // Two paragraphs, the first wrapped over several lines, then an
        // empty line and a last one.
        const QString paragraph = QStringLiteral("Vývojový diagram je grafickým vyjádřením vytvořeného algoritmu.");
        ShownPanel shown({paragraph, QString(), QStringLiteral("Konec")}, row.points);
        ASSERT_EQ(LineMetricsOf(shown.panel.font()).height(), row.pitch);
        const QTextBlock first = shown.panel.document()->firstBlock();
        const int wrapped = first.layout()->lineCount();
        ASSERT_GE(wrapped, 2) << "the first paragraph wraps";

        std::vector<int> starts;
        for (int i = 0; i < wrapped; ++i)
            starts.push_back(first.layout()->lineAt(i).textStart());
        starts.push_back(first.next().position());
        starts.push_back(first.next().next().position());
        const int firstTop = shown.lineTop(starts[0]);
        for (size_t i = 0; i < starts.size(); ++i)
            EXPECT_EQ(shown.lineTop(starts[i]) - firstTop, int(i) * row.pitch) << "line " << i;
    }
}

// Runs of consecutive rows: their first and last row.
std::vector<std::pair<int, int>> bands(const std::vector<int> &rows)
{
    std::vector<std::pair<int, int>> found;
    for (int row : rows) {
        if (found.empty() || row != found.back().second + 1)
            found.push_back({row, row});
        else
            found.back().second = row;
    }
    return found;
}

TEST(TextPanelLines, RenderedBaselinesAreALineApartAndAccentsClearTheLineAbove)
{
    // "ne" has neither accents nor descenders: its ink ends on the row above
    // the baseline, which lies the ascent (15) below the line's top.
    ShownPanel plain({QStringLiteral("ne"), QStringLiteral("ne"), QStringLiteral("ne")});
    const QImage plainRows = plain.panel.viewport()->grab().toImage();
    const auto lines = bands(inkRows(plainRows, plainRows.rect()));
    ASSERT_EQ(lines.size(), 3u);
    const int margin = int(plain.panel.document()->documentMargin());
    EXPECT_EQ(lines[0].second, margin + 15 - 1);
    EXPECT_EQ(lines[1].second - lines[0].second, 18);
    EXPECT_EQ(lines[2].second - lines[1].second, 18);

    // Háčky and čárky under a line with descenders.
    ShownPanel accented({QStringLiteral("Ďáblova půlnoc je tmavá"), QStringLiteral("čárka a háček: ř í ů ě ž")});
    const QImage accentedRows = accented.panel.viewport()->grab().toImage();
    EXPECT_EQ(bands(inkRows(accentedRows, accentedRows.rect())).size(), 2u) << "the lines touch";
}

TEST_F(WindowTest, CaretIsAsTallAsALine)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    window->Memo1->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(window->Memo1->hasFocus());
    QTextCursor cursor = window->Memo1->textCursor();
    cursor.setPosition(3);  // in the heading's leading blanks: nothing but the caret there
    window->Memo1->setTextCursor(cursor);
    QApplication::processEvents();

    const QRect caret = window->Memo1->cursorRect();
    const QImage grabbed = window->Memo1->viewport()->grab().toImage();
    // The caret's column, from the bottom of Qt's caret (the line's bottom)
    // up to the top of the line's slot.
    const int x = caret.left(), bottom = caret.bottom();
    const QRgb ink = grabbed.pixel(x, bottom);
    ASSERT_NE(ink, grabbed.pixel(x + 3, bottom)) << "the caret is shown";
    EXPECT_EQ(grabbed.pixel(x, bottom + 1), grabbed.pixel(x + 3, bottom + 1));
    int height = 0;
    while (bottom - height >= 0 && grabbed.pixel(x, bottom - height) == ink)
        ++height;
    EXPECT_EQ(height, 18);
    EXPECT_EQ(bottom - height + 1, int(window->Memo1->document()->documentMargin())) << "the first line's top";
}

TEST_F(WindowTest, TabMovesTheFocusAndNeverInsertsATab)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    const QString shown = window->Memo1->toPlainText();
    struct Press {
        QWidget *from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget *to;
    };
    const Press presses[] = {
        {window->Button1, Qt::Key_Tab, Qt::NoModifier, window->Memo1},
        {window->Memo1, Qt::Key_Tab, Qt::NoModifier, window->Button1},
        {window->Memo1, Qt::Key_Backtab, Qt::ShiftModifier, window->Button1},
    };
    for (const Press &press : presses) {
        press.from->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(press.from->hasFocus());
        QKeyEvent down(QEvent::KeyPress, press.key, press.modifiers);
        QApplication::sendEvent(press.from, &down);
        QKeyEvent up(QEvent::KeyRelease, press.key, press.modifiers);
        QApplication::sendEvent(QApplication::focusWidget(), &up);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), press.to);
        EXPECT_EQ(window->Memo1->toPlainText(), shown);
    }
}

TEST_F(WindowTest, ButtonCaptionBaselineFollowsThePlatformsMetrics)
{
    // In the 25 px button, Tahoma bold 11 px: a 13-row box centred from row
    // 6, its baseline at row 17; Qt would centre its 11 rows with the
    // baseline at 16.
    EXPECT_EQ(CaptionBaselineShift(window->Button1->font(), 25), 1);

    window->show();
    QApplication::processEvents();
    QPushButton plain(window->Button1->text());
    plain.setFont(window->Button1->font());
    plain.resize(window->Button1->size());
    const QImage ours = window->Button1->grab().toImage();
    const QImage qts = plain.grab().toImage();
    auto lowestInk = [](const QImage &image) {
        int lowest = -1;
        for (int y = 0; y < image.height() - 3; ++y)
            for (int x = 40; x < image.width() - 40; ++x)
                if (qGray(image.pixel(x, y)) < 80)
                    lowest = y;
        return lowest;
    };
    ASSERT_GT(lowestInk(qts), 0);
    EXPECT_EQ(lowestInk(ours), lowestInk(qts) + 1);
}

TEST(TahomaFallback, NamesTheMissingFontAndItsPackageOnce)
{
    testing::internal::CaptureStderr();
    const UiFace fallback = LoadUiFace(QStringLiteral("/nonexistent/tahoma.ttf"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fallback.isTahoma);
    EXPECT_EQ(fallback.family, QStringLiteral("DejaVu Sans"));
    EXPECT_NE(said.find("Tahoma"), std::string::npos) << said;
    EXPECT_NE(said.find("fonts-wine"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_LT(fallback.panelPixelSize(15), 15);
}

// Whether the panel shows the whole of its text: its last line lies inside
// the viewport, unscrolled, and ink is rendered there.
void expectWholeTextShown(TextPanel &panel)
{
    ASSERT_EQ(panel.verticalScrollBar()->value(), 0) << "scrolled";
    QTextBlock last = panel.document()->lastBlock();
    while (last.isValid() && last.text().trimmed().isEmpty())
        last = last.previous();
    ASSERT_TRUE(last.isValid());
    const QTextLayout *layout = last.layout();
    QTextCursor lastLine(panel.document());
    lastLine.setPosition(last.position() + layout->lineAt(layout->lineCount() - 1).textStart());
    const int top = panel.cursorRect(lastLine).top();
    const int bottom = top + LineMetricsOf(panel.font()).height() - 1;
    EXPECT_LT(bottom, panel.viewport()->height()) << "the last line is cut off";
    const QImage grabbed = panel.viewport()->grab().toImage();
    EXPECT_FALSE(inkRows(grabbed, QRect(0, top, grabbed.width(), bottom - top + 1).intersected(grabbed.rect())).empty())
        << "no ink on the last line";
}

QStringList introduction()
{
    TextPanel panel;
    ShowIntroText(panel);
    return panel.lines();
}

TEST(TahomaFallback, IntroductionStillFitsThePanel)
{
    const UiFace fallback = LoadUiFace(QStringLiteral("/nonexistent/tahoma.ttf"));
    QFont font(fallback.family);
    font.setBold(true);
    font.setPixelSize(fallback.panelPixelSize(PointsToPixels(11)));
    ShownPanel shown(introduction(), 11);
    shown.panel.setFont(font);  // as the panel shows 11 points without Tahoma
    QApplication::processEvents();
    expectWholeTextShown(shown.panel);
}

QStringList lessonFiles()
{
    return QDir(QStringLiteral(VD_DATA_DIR)).entryList({QStringLiteral("t12_*.txt")}, QDir::Files, QDir::Name);
}

TEST(LessonFilesInThePanel, EveryFileFitsWithoutScrolling)
{
    ASSERT_EQ(lessonFiles().size(), 8);
    for (const QString &name : lessonFiles()) {
        SCOPED_TRACE(name.toStdString());
        const LessonText text = LoadLessonFile(QStringLiteral(VD_DATA_DIR "/") + name);
        ASSERT_TRUE(text.ok()) << text.error.toStdString();
        ShownPanel shown(text.lines);
        expectWholeTextShown(shown.panel);
    }
}

TEST(LessonFilesInThePanel, HeadingsAreCentred)
{
    for (const QString &name : lessonFiles()) {
        SCOPED_TRACE(name.toStdString());
        const LessonText text = LoadLessonFile(QStringLiteral(VD_DATA_DIR "/") + name);
        ASSERT_TRUE(text.ok());
        ShownPanel shown(text.lines);
        const QString heading = text.lines.value(0);
        const QString title = heading.trimmed();
        ASSERT_FALSE(title.isEmpty());
        const QFontMetrics metrics(shown.panel.font());
        const qsizetype blanks = heading.indexOf(title);
        const double margin = shown.panel.document()->documentMargin();
        const double room = shown.panel.viewport()->width() - 2 * margin;
        const double centre = metrics.horizontalAdvance(heading.left(blanks)) + metrics.horizontalAdvance(title) / 2.0;
        const double blank = metrics.horizontalAdvance(QLatin1Char(' '));
        EXPECT_LE(std::abs(centre - room / 2), blank / 2 + 0.5)
            << "centred with " << std::lround(blanks + (room / 2 - centre) / blank) << " blanks, not " << blanks;
    }
}

TEST(LessonFilesInThePanel, NoOneLetterWordEndsALine)
{
    // Czech typesetting joins a one-letter preposition or conjunction to
    // the next word with a no-break space.
    const QRegularExpression loneLetter(QStringLiteral("(^|[^\\w\\x{00A0}])([kKsSvVzZoOuUaAiI]) "),
                                        QRegularExpression::UseUnicodePropertiesOption);
    for (const QString &name : lessonFiles()) {
        SCOPED_TRACE(name.toStdString());
        const LessonText text = LoadLessonFile(QStringLiteral(VD_DATA_DIR "/") + name);
        for (const QString &line : text.lines) {
            EXPECT_FALSE(loneLetter.match(line).hasMatch()) << line.toStdString();
            EXPECT_FALSE(line.contains(QStringLiteral(" ?"))) << line.toStdString();
        }
    }
}

TEST(LessonFilesInThePanel, QuotationsUseCzechMarksInPairs)
{
    // Czech quotes open low („) and close high (“); a straight quote or a
    // quote left open is a typing slip.
    const QChar opening(0x201E);
    const QChar closing(0x201C);
    for (const QString &name : lessonFiles()) {
        SCOPED_TRACE(name.toStdString());
        const LessonText text = LoadLessonFile(QStringLiteral(VD_DATA_DIR "/") + name);
        ASSERT_TRUE(text.ok());
        for (const QString &line : text.lines) {
            EXPECT_FALSE(line.contains(QLatin1Char('"'))) << line.toStdString();
            bool open = false;
            for (const QChar c : line) {
                if (c == opening) {
                    EXPECT_FALSE(open) << "a quotation opened twice: " << line.toStdString();
                    open = true;
                } else if (c == closing || c == QChar(0x201D)) {
                    EXPECT_TRUE(open && c == closing) << "a quotation closed wrongly: " << line.toStdString();
                    open = false;
                }
            }
            EXPECT_FALSE(open) << "a quotation left open: " << line.toStdString();
        }
    }
}

}  // namespace
