// The pseudo-code editor typed into key by key: the indentation Enter
// gives and the closing words take back, Tab and Shift+Tab on lines, undo
// of all of it, faults underlined and said at the cursor, the limit of the
// text's size, and the highlighting that does not rest on colour alone.

#include "app/example_editor.h"
#include "algorithm/limits.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

class ExampleEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor.resize(400, 300);
        editor.show();
    }
    // Types a text key by key; "\n" is Enter.
    void type(const QString &text)
    {
        for (const QChar c : text) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(&editor, Qt::Key_Return);
            else
                typeCharacter(c);
        }
    }
    // Any letter, Czech ones too, as a keyboard sends it: a key and its text.
    void typeCharacter(QChar c)
    {
        const int key = c.isLetter() ? int(c.toUpper().unicode()) : int(c.unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&editor, &press);
        QApplication::sendEvent(&editor, &release);
    }
    QString text() const { return editor.toPlainText(); }

    ExampleEditor editor;
};

TEST_F(ExampleEditorTest, TypingKeepsTheBlocksIndented)
{
    struct Row {
        const char *name;
        const char *typed;
        const char *text;
    };
    const Row rows[] = {
        {"když and konec", "když a > 1\nvypiš a\nkonec\nvypiš 0",
         "když a > 1\n    vypiš a\nkonec\nvypiš 0"},
        {"jinak between", "když a\nx := 1\njinak\nx := 2\nkonec\n",
         "když a\n    x := 1\njinak\n    x := 2\nkonec\n"},
        {"nested loops", "pro i od 1 do 3\ndokud a\na := a - 1\nkonec\nkonec\n",
         "pro i od 1 do 3\n    dokud a\n        a := a - 1\n    konec\nkonec\n"},
        {"opakuj closed by dokud", "opakuj\nn := n - 1\ndokud n > 0\nvypiš n",
         "opakuj\n    n := n - 1\ndokud n > 0\nvypiš n"},
        {"a word that only begins like konec", "když a\nkonečně := 1", "když a\n    konečně := 1"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        editor.clear();
        type(QString::fromUtf8(row.typed));
        EXPECT_EQ(text(), QString::fromUtf8(row.text));
    }
}

TEST_F(ExampleEditorTest, UndoTakesBackTypingAndIndentingAndRedoBringsItBack)
{
    type(QStringLiteral("když a\nx := 1\nkonec"));
    const QString typed = text();
    ASSERT_EQ(typed, QStringLiteral("když a\n    x := 1\nkonec"));
    // The first undo takes back the move of "konec", the next the word.
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), QStringLiteral("když a\n    x := 1\n    konec"));
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), QStringLiteral("když a\n    x := 1\n    "));
    while (editor.document()->isUndoAvailable())
        editor.undo();
    EXPECT_EQ(text(), QString());
    while (editor.document()->isRedoAvailable())
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(text(), typed);
}

TEST_F(ExampleEditorTest, TabAndShiftTabMoveTheSelectedLines)
{
    editor.setPlainText(QStringLiteral("a := 1\n  b := 2\n\nc := 3\nd := 4"));
    QTextCursor cursor(editor.document()->findBlockByNumber(0));
    cursor.setPosition(editor.document()->findBlockByNumber(3).position(), QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);  // lines 1 to 3: the selection ends at line 4's start
    QTest::keyClick(&editor, Qt::Key_Tab);
    EXPECT_EQ(text(), QStringLiteral("    a := 1\n    b := 2\n\nc := 3\nd := 4"));
    QTest::keyClick(&editor, Qt::Key_Tab);
    EXPECT_EQ(text(), QStringLiteral("        a := 1\n        b := 2\n\nc := 3\nd := 4"));
    QTest::keyClick(&editor, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(text(), QStringLiteral("    a := 1\n    b := 2\n\nc := 3\nd := 4"));
    QTest::keyClick(&editor, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(&editor, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(text(), QStringLiteral("a := 1\nb := 2\n\nc := 3\nd := 4"));
    // Without a selection, the cursor's line.
    editor.moveToLine(5);
    QTest::keyClick(&editor, Qt::Key_Tab);
    EXPECT_EQ(text(), QStringLiteral("a := 1\nb := 2\n\nc := 3\n    d := 4"));
}

TEST_F(ExampleEditorTest, FaultsAreUnderlinedOnTheirLinesAndSaidAtTheCursor)
{
    editor.setPlainText(QStringLiteral("čti a\nkdyž\n  vypiš a\nx := (1"));
    QSignalSpy said(&editor, &ExampleEditor::faultAtCursorChanged);
    editor.setFaults({{2, QStringLiteral("za „když“ chybí podmínka")}, {4, QStringLiteral("očekávám „)“")}});
    editor.setRunLine(1);
    QList<int> underlined;
    for (const QTextEdit::ExtraSelection &mark : editor.extraSelections())
        if (mark.format.underlineStyle() == QTextCharFormat::WaveUnderline) {
            underlined.append(mark.cursor.block().blockNumber() + 1);
            EXPECT_TRUE(mark.cursor.hasSelection());
        }
    EXPECT_EQ(underlined, QList<int>({2, 4}));
    EXPECT_EQ(editor.extraSelections().front().format.background().color(), QColor(255, 255, 0));
    EXPECT_EQ(said.count(), 0);  // the cursor stands on line 1
    editor.moveToLine(2);
    EXPECT_EQ(editor.faultAtCursor(), QStringLiteral("Řádek 2: za „když“ chybí podmínka"));
    ASSERT_EQ(said.count(), 1);
    editor.moveToLine(3);
    EXPECT_EQ(said.count(), 2);
    EXPECT_EQ(said.last().at(0).toString(), QString());
    editor.moveToLine(4);
    editor.setFaults({});
    EXPECT_EQ(said.last().at(0).toString(), QString());
    for (const QTextEdit::ExtraSelection &mark : editor.extraSelections())
        EXPECT_NE(mark.format.underlineStyle(), QTextCharFormat::WaveUnderline);
}

TEST_F(ExampleEditorTest, TheTextNeverGrowsPastTheLimit)
{
    const QString almost(int(ExampleLimits::MaxFileBytes) - 3, QLatin1Char('#'));
    editor.setPlainText(almost);
    editor.moveCursor(QTextCursor::End);
    QSignalSpy refused(&editor, &ExampleEditor::refused);
    type(QStringLiteral("ab"));
    EXPECT_EQ(refused.count(), 0);
    type(QStringLiteral("č"));  // two bytes, one is left
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.first().at(0).toString(), QStringLiteral("Příklad může mít nejvýš 64 KiB, další text nelze přidat."));
    type(QStringLiteral("ee"));
    EXPECT_EQ(text(), almost + QStringLiteral("abe"));
    EXPECT_EQ(refused.count(), 2);
    QApplication::clipboard()->setText(QStringLiteral("x"));
    editor.paste();
    EXPECT_EQ(text(), almost + QStringLiteral("abe"));
    EXPECT_EQ(refused.count(), 3);
    // Room made, typing goes on.
    QTest::keyClick(&editor, Qt::Key_Backspace);
    type(QStringLiteral("f"));
    EXPECT_EQ(text(), almost + QStringLiteral("abf"));
}

TEST_F(ExampleEditorTest, KeywordsAreBoldCommentsItalicAndTextsLeftAlone)
{
    editor.setPlainText(QStringLiteral("když x > 10 # když jinak\nvypiš \"když 5\", 2,5\nčti a"));
    QApplication::processEvents();
    auto formatAt = [&](int line, int column) {
        const QTextBlock block = editor.document()->findBlockByNumber(line - 1);
        for (const QTextLayout::FormatRange &range : block.layout()->formats())
            if (column >= range.start && column < range.start + range.length)
                return range.format;
        return QTextCharFormat();
    };
    struct Row {
        const char *name;
        int line, column;
        bool bold, italic, coloured;
    };
    const Row rows[] = {
        {"keyword", 1, 0, true, false, true},   {"name", 1, 5, false, false, false},
        {"number", 1, 9, false, false, true},   {"comment", 1, 14, false, true, true},
        {"keyword in a comment", 1, 15, false, true, true},
        {"vypiš", 2, 0, true, false, true},     {"keyword in a text", 2, 7, false, false, true},
        {"decimal number", 2, 16, false, false, true},
        {"the name a, also the word for and", 3, 4, false, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QTextCharFormat format = formatAt(row.line, row.column);
        EXPECT_EQ(format.fontWeight() == QFont::Bold, row.bold);
        EXPECT_EQ(format.fontItalic(), row.italic);
        EXPECT_EQ(format.hasProperty(QTextFormat::ForegroundBrush), row.coloured);
    }
    EXPECT_NE(formatAt(1, 9).foreground(), formatAt(2, 7).foreground());
}

}  // namespace
