// The examples window's chart walked and written on by keys: the selection
// and what each move says, Enter to the editor's line, Insert, Delete and
// F2 as single steps of the editor's undo, and what is refused.

#include "app/chart_keys.h"
#include "app/example_chart_chooser.h"
#include "app/example_diagram_view.h"
#include "app/example_editor.h"
#include "app/examples_keys.h"
#include "app/examples_window.h"
#include "algorithm/reader.h"
#include "platform/announcer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Google Test finds this overload when it prints a QString in a failed expectation, so a mismatch
// shows as quoted UTF-8 text instead of raw bytes.
void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

const char *const largest = "název: Největší\nčti a, b\nmax := a\nkdyž b > max\n    max := b\nkonec\nvypiš max\n";

class ChartKeysTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary home holding one example file, a shown and active window,
    // and stubbed dialogs, so that key presses are the only input.
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // Both variables are set before UserFolder() is asked and before the window is built, so
        // anything they read from the environment points into the temporary home.
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
        const QString user = ExamplesWindow::UserFolder();
        ASSERT_TRUE(QDir().mkpath(user));
        QFile file(user + QStringLiteral("/a_nejvetsi.vdg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(largest);
        file.close();
        // The window is given the user folder that now holds a_nejvetsi.vdg, the file whose text
        // is `largest`.
        window = std::make_unique<ExamplesWindow>(QStringList{user});
        window->show();
        window->activateWindow();
        // Key clicks reach only the focused widget of an active window, so the test stops here if
        // the window never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // With no gap required between announcements, the announcer's text can be checked straight
        // after each press.
        window->announcer->setMinimumGap(0);
        // Delete asks about a block's body through askBody. Here the question is recorded in
        // `asked` and the test's preset `answer` is returned, so no dialog opens.
        keys()->askBody = [this](const QString &question) {
            asked.append(question);
            return answer;
        };
        // The template chooser is replaced by the index in chosenTemplate, and the click point is
        // ignored. Tests set chosenTemplate before each Insert or right-click.
        keys()->chooseTemplate = [this](QPoint) { return chosenTemplate; };
        // Keys sent by press() go to the diagram, so it must hold the focus for them to act as
        // chart keys.
        window->diagram->setFocus();
    }
    void TearDown() override
    {
        // The window is destroyed before the environment variables are cleared, while the paths it
        // may still use remain set.
        window.reset();
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_STATE_HOME");
    }
    ChartKeys *keys() const { return window->chartKeys; }
    // Sends a single key click, with its modifiers, to the diagram widget.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window->diagram, Qt::Key(key), modifiers);
    }
    QString text() const { return window->code->toPlainText(); }
    // Walks the named keys from "začátek".
    void walk(std::initializer_list<int> path)
    {
        // Home puts the selection on "začátek", so each path is measured from a known start.
        press(Qt::Key_Home);
        for (int key : path)
            press(key);
    }
    // readTextNow() makes the diagram and the walk follow the restored text at once instead of
    // after the reader's timer.
    void undo()
    {
        window->code->undo();
        window->readTextNow();
    }

    QTemporaryDir home;
    std::unique_ptr<ExamplesWindow> window;
    // Cancel until a test says otherwise, so an unexpected question about a body leaves the text
    // unchanged.
    ChartKeys::BodyChoice answer = ChartKeys::BodyChoice::Cancel;
    // -1 until a test chooses a template.
    int chosenTemplate = -1;
    QStringList asked;
};

// The templates' places in ChartTemplates().
constexpr int assignTemplate = 2;
constexpr int forTemplate = 7;
constexpr int outputTemplate = 1;

// Each row is a key path from Home and the description and announcement it must leave. The spoken
// form reads ":=" as "dostane hodnotu" and ">" as "větší než", and turns the decision into a
// question.
TEST_F(ChartKeysTest, KeysMoveTheSelectionAlongTheFlowAndSayWhereItStands)
{
    struct Row {
        const char *name;
        std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;  // after Home
        const char *written;  // the chart's description
        const char *spoken;   // the screen reader's announcement
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, control = Qt::ControlModifier;
    // Three Downs pass the input and "max := a" to reach the decision. From there Right takes the
    // ano branch and Left the ne branch. Two Ctrl+Downs select the second flow line, which runs
    // from the input to "max := a".
    const Row rows[] = {
        {"down to the input", {{Qt::Key_Down, none}}, "Vstup čti a, b, vede na příkaz max := a.",
         "Vstup čti a, b, vede na příkaz max dostane hodnotu a."},
        {"down to the decision",
         {{Qt::Key_Down, none}, {Qt::Key_Down, none}, {Qt::Key_Down, none}},
         "Rozhodování: je b > max. Ano vede na příkaz max := b, ne vede na výstup vypiš max.",
         "Rozhodování: je b větší než max? Ano vede na příkaz max dostane hodnotu b, ne vede na výstup vypiš max."},
        {"right is ano",
         {{Qt::Key_Down, none}, {Qt::Key_Down, none}, {Qt::Key_Down, none}, {Qt::Key_Right, none}},
         "Příkaz max := b, vede na výstup vypiš max.", "Příkaz max dostane hodnotu b, vede na výstup vypiš max."},
        {"left is ne",
         {{Qt::Key_Down, none}, {Qt::Key_Down, none}, {Qt::Key_Down, none}, {Qt::Key_Left, none}},
         "Výstup vypiš max, vede na konec.", "Výstup vypiš max, vede na konec."},
        {"up comes back", {{Qt::Key_Down, none}, {Qt::Key_Down, none}, {Qt::Key_Up, none}},
         "Vstup čti a, b, vede na příkaz max := a.", "Vstup čti a, b, vede na příkaz max dostane hodnotu a."},
        {"end", {{Qt::Key_End, none}}, "Konec.", "Konec."},
        {"a flow line", {{Qt::Key_Down, control}, {Qt::Key_Down, control}},
         "Spojnice ze vstupu čti a, b do příkazu max := a.",
         "Spojnice ze vstupu čti a, b do příkazu max dostane hodnotu a."},
    };
    // Every row starts again from Home, which must select a symbol and not a flow line.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        press(Qt::Key_Home);
        EXPECT_TRUE(keys()->selection().isSymbol());
        for (const auto &[key, modifiers] : row.keys)
            press(key, modifiers);
        EXPECT_EQ(window->diagram->accessibleDescription(), QString::fromUtf8(row.written));
        EXPECT_EQ(window->announcer->text(), QString::fromUtf8(row.spoken));
        // The frame stands where the view draws the place.
        EXPECT_FALSE(window->diagram->selectionBounds().isEmpty());
        // The view's frame must match the bounds computed from the same layout, walk and
        // selection, so the frame drawn and the place selected cannot drift apart.
        EXPECT_EQ(window->diagram->selectionBounds(),
                  ChartPlaceBounds(*window->diagram->diagram(), *keys()->walk(), keys()->selection()));
    }
    EXPECT_EQ(window->diagram->accessibleName(), QStringLiteral("Vývojový diagram"));
}

// In a loop Down goes through the body to the loop's end, and Up there
// returns to the loop's start, not through the body.
TEST_F(ChartKeysTest, UpAtALoopsEndReturnsToItsStart)
{
    // The whole text is replaced and read at once. Five Downs then go "s := 0", the loop start, "s
    // := s + i", "vypiš s" and finally the loop's end.
    window->code->selectAll();
    window->code->insertPlainText(QStringLiteral("název: Součet\ns := 0\npro i od 1 do 3\n    s := s + i\n    vypiš s\nkonec\n"));
    window->readTextNow();
    walk({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down});
    EXPECT_TRUE(window->diagram->accessibleDescription().startsWith(QStringLiteral("Konec cyklu pro i")))
        << window->diagram->accessibleDescription().toStdString();
    // From the loop's end, Up must go back to the loop's start, whose description counts the two
    // body symbols, and not to "vypiš s".
    press(Qt::Key_Up);
    EXPECT_TRUE(window->diagram->accessibleDescription().startsWith(QStringLiteral("Cyklus pro i od 1 do 3, tělo má 2 značky")))
        << window->diagram->accessibleDescription().toStdString();
}

TEST_F(ChartKeysTest, EnterTakesTheEditorToTheSymbolsLine)
{
    // Three Downs reach the decision and Right takes its ano branch to "max := b". Enter must put
    // the editor's cursor on that symbol's line, 5, and move the focus there.
    walk({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right});  // max := b
    press(Qt::Key_Return);
    EXPECT_EQ(window->code->cursorLine(), 5);
    EXPECT_TRUE(window->code->hasFocus());
}

TEST_F(ChartKeysTest, AClickSelectsASymbolOrAFlowLineAndARightClickInsertsThere)
{
    const ExampleLayout &layout = *window->diagram->diagram();
    const QRect line = ChartPlaceBounds(layout, *keys()->walk(), {-1, 1});
    ASSERT_FALSE(line.isEmpty());
    // viewPointOf maps the chart's coordinates to the widget's, so the click lands on the centre
    // of the place.
    QTest::mouseClick(window->diagram, Qt::LeftButton, Qt::NoModifier, window->diagram->viewPointOf(line.center()));
    EXPECT_EQ(keys()->selection(), (ChartPlace{-1, 1}));
    const QRect symbol = ChartPlaceBounds(layout, *keys()->walk(), {1, -1});
    QTest::mouseClick(window->diagram, Qt::LeftButton, Qt::NoModifier, window->diagram->viewPointOf(symbol.center()));
    EXPECT_EQ(keys()->selection(), (ChartPlace{1, -1}));
    chosenTemplate = outputTemplate;
    QTest::mouseClick(window->diagram, Qt::RightButton, Qt::NoModifier, window->diagram->viewPointOf(line.center()));
    EXPECT_EQ(text(), QStringLiteral("název: Největší\nčti a, b\nvypiš x\nmax := a\nkdyž b > max\n    max := b\nkonec\nvypiš max\n"));
    // The button "Vložit značku" on a line selected.
    undo();
    keys()->select({-1, 0});
    chosenTemplate = assignTemplate;
    window->insertSymbolButton->click();
    EXPECT_EQ(text(), QStringLiteral("název: Největší\nx := 0\nčti a, b\nmax := a\nkdyž b > max\n    max := b\nkonec\nvypiš max\n"));
}

TEST_F(ChartKeysTest, InsertPutsATemplateOnTheLineAsOneStepOfUndo)
{
    struct Row {
        const char *name;
        // Each Ctrl+Down selects the next flow line, so the count picks the line where the
        // template goes.
        int lineDowns;  // Ctrl+Down from "začátek"
        int kind;
        const char *text;
        // The part of the inserted text left selected in the editor for the user to fill in.
        const char *toFill;
        const char *selected;  // the new symbol, written
    };
    const Row rows[] = {
        {"a statement before the first", 1, assignTemplate,
         "název: Největší\nx := 0\nčti a, b\nmax := a\nkdyž b > max\n    max := b\nkonec\nvypiš max\n", "x",
         "Příkaz x := 0, vede na vstup čti a, b."},
        {"a loop on the decision's ne, with a jinak", 6, forTemplate,
         "název: Největší\nčti a, b\nmax := a\nkdyž b > max\n    max := b\njinak\n    pro i od 1 do 10\n    konec\nkonec\n"
         "vypiš max\n",
         "i", "Cyklus pro i od 1 do 10, tělo je prázdné, konec cyklu vede na výstup vypiš max."},
    };
    // Each row inserts its template on the chosen line. It then checks the new text, the
    // placeholder left selected in the editor, and the new symbol selected in the chart, and that
    // the chart is not dimmed, before undoing.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        press(Qt::Key_Home);
        for (int i = 0; i < row.lineDowns; ++i)
            press(Qt::Key_Down, Qt::ControlModifier);
        chosenTemplate = row.kind;
        press(Qt::Key_Insert);
        // Six line steps reach the decision's ne line. A loop inserted there also needs a "jinak"
        // before it, and the whole change is still one edit.
        EXPECT_EQ(text(), QString::fromUtf8(row.text));
        EXPECT_EQ(window->code->textCursor().selectedText(), QString::fromUtf8(row.toFill));
        EXPECT_EQ(keys()->selectionText(), QString::fromUtf8(row.selected));
        EXPECT_FALSE(window->diagram->dimmed());
        undo();
        EXPECT_EQ(text(), QString::fromUtf8(largest));
        // With nothing left to undo, the insertion, including any "jinak" it added, was a single
        // step of the editor's undo.
        EXPECT_FALSE(window->code->document()->isUndoAvailable());
    }
}

// A subprogram's chart is walked and written on as the main program's: the
// walk follows the chart the chooser shows, and the chart stays shown
// after an edit on it.
TEST_F(ChartKeysTest, ASubprogramsChartIsWalkedAndWrittenOn)
{
    // A main program that calls one subprogram. It is written outside the user folder and opened
    // by its path.
    const char *const source = "název: Dvakrát\nvypiš dvakrát(3)\n\npodprogram dvakrát(x)\n    y := 2 * x\n"
                               "    vrať y\nkonec\n";
    const QString path = home.filePath(QStringLiteral("dvakrat.vdg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(source);
    file.close();
    ASSERT_TRUE(window->openFile(path));
    // The chooser's second entry must be chart 0, the subprogram; the first entry is the main
    // program.
    window->charts->setCurrentIndex(1);
    ASSERT_EQ(window->charts->chart(), 0);
    // The focus is put back on the diagram after changing the chooser, so the keys act on the
    // chart.
    window->diagram->setFocus();
    press(Qt::Key_Home);
    EXPECT_EQ(keys()->selectionText(), QStringLiteral("Začátek podprogramu dvakrát(x), vede na příkaz y := 2 * x."));
    EXPECT_FALSE(window->diagram->selectionBounds().isEmpty());
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(keys()->selectionText(), QStringLiteral("Příkaz vrať y, vede na návrat."));
    press(Qt::Key_End);
    EXPECT_EQ(keys()->selectionText(), QStringLiteral("Návrat."));

    // Between its two statements, a "vypiš" one step in from its first line.
    press(Qt::Key_Home);
    // Down reaches "y := 2 * x", and Ctrl+Down then selects its line to "vrať y". The output
    // inserted there takes the body's four-space indent.
    press(Qt::Key_Down);
    press(Qt::Key_Down, Qt::ControlModifier);
    chosenTemplate = outputTemplate;
    press(Qt::Key_Insert);
    EXPECT_EQ(text(), QStringLiteral("název: Dvakrát\nvypiš dvakrát(3)\n\npodprogram dvakrát(x)\n    y := 2 * x\n"
                                     "    vypiš x\n    vrať y\nkonec\n"));
    // Re-reading the text after the edit must not switch the chooser back to the main program.
    EXPECT_EQ(window->charts->chart(), 0) << "the chart written on stays shown";
    EXPECT_EQ(keys()->selectionText(), QStringLiteral("Výstup vypiš x, vede na příkaz vrať y."));
    EXPECT_FALSE(window->diagram->selectionBounds().isEmpty());
    // Delete acts on the new output, which the insertion left selected, and must bring back the
    // exact original source.
    press(Qt::Key_Delete);
    EXPECT_EQ(text(), QString::fromUtf8(source));

    // The main program's chart again: the walk follows it.
    window->charts->setCurrentIndex(0);
    window->diagram->setFocus();
    press(Qt::Key_Home);
    press(Qt::Key_Down);
    EXPECT_EQ(keys()->selectionText(), QStringLiteral("Výstup vypiš dvakrát(3), vede na konec."));
}

// Deleting a plain statement asks nothing. Deleting the když asks about its body: WithBody removes
// the body too, KeepBody leaves "max := b" unindented in its place, and Cancel changes nothing.
// The start is never deleted.
TEST_F(ChartKeysTest, DeleteRemovesAStatementAndAsksAboutABlocksBody)
{
    struct Row {
        const char *name;
        std::initializer_list<int> path;
        ChartKeys::BodyChoice answer;
        bool asks;
        const char *text;
    };
    const Row rows[] = {
        {"a statement", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right}, ChartKeys::BodyChoice::Cancel, false,
         "název: Největší\nčti a, b\nmax := a\nkdyž b > max\nkonec\nvypiš max\n"},
        {"a block with its body", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, ChartKeys::BodyChoice::WithBody, true,
         "název: Největší\nčti a, b\nmax := a\nvypiš max\n"},
        {"a block keeping its body", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, ChartKeys::BodyChoice::KeepBody, true,
         "název: Největší\nčti a, b\nmax := a\nmax := b\nvypiš max\n"},
        {"a block, cancelled", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, ChartKeys::BodyChoice::Cancel, true, largest},
        {"the start stays", {}, ChartKeys::BodyChoice::Cancel, false, largest},
    };
    // Each row clears the record of questions and sets the answer before its Delete. A changed
    // text must come back in one undo. An unchanged one must leave nothing to undo.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        asked.clear();
        answer = row.answer;
        walk(row.path);
        press(Qt::Key_Delete);
        EXPECT_EQ(text(), QString::fromUtf8(row.text));
        EXPECT_EQ(!asked.isEmpty(), row.asks);
        if (text() != QString::fromUtf8(largest)) {
            undo();
            EXPECT_EQ(text(), QString::fromUtf8(largest));
        }
        EXPECT_FALSE(window->code->document()->isUndoAvailable());
    }
    // The start row runs last, so the status still holds its refusal.
    EXPECT_EQ(window->status->text(), QStringLiteral("Začátek a konec diagramu smazat nelze."));
}

TEST_F(ChartKeysTest, F2WritesTheSymbolsTextBackToItsLine)
{
    // F2 on "max := b" opens a line editor with the symbol's own text, and the editor takes the
    // focus.
    walk({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right});  // max := b
    press(Qt::Key_F2);
    QLineEdit *editor = keys()->renameEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("max := b"));
    EXPECT_TRUE(editor->hasFocus());
    // A text that would not read is refused, the line editor left open.
    editor->setText(QStringLiteral("max :="));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(text(), QString::fromUtf8(largest));
    EXPECT_TRUE(window->status->text().startsWith(QStringLiteral("Takový text značky nelze použít: řádek 5: ")));
    ASSERT_EQ(keys()->renameEditor(), editor);
    // An accepted text closes the editor. The line keeps its indent, the selection describes the
    // new text, and the focus goes back to the diagram; one undo reverts it.
    editor->setText(QStringLiteral("max := b + 1"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(keys()->renameEditor(), nullptr);
    EXPECT_EQ(text(), QStringLiteral("název: Největší\nčti a, b\nmax := a\nkdyž b > max\n    max := b + 1\nkonec\nvypiš max\n"));
    EXPECT_EQ(keys()->selectionText(), QStringLiteral("Příkaz max := b + 1, vede na výstup vypiš max."));
    EXPECT_TRUE(window->diagram->hasFocus());
    undo();
    EXPECT_EQ(text(), QString::fromUtf8(largest));
    // Escape leaves the text as it was.
    press(Qt::Key_F2);
    ASSERT_NE(keys()->renameEditor(), nullptr);
    keys()->renameEditor()->setText(QStringLiteral("max := 7"));
    QTest::keyClick(keys()->renameEditor(), Qt::Key_Escape);
    EXPECT_EQ(keys()->renameEditor(), nullptr);
    EXPECT_EQ(text(), QString::fromUtf8(largest));
}

TEST_F(ChartKeysTest, EditsAreRefusedWhileTheTextHasFaultsOrCannotBeChanged)
{
    // A template is chosen beforehand, so the refusals below cannot come from a missing choice.
    chosenTemplate = assignTemplate;
    window->code->moveCursor(QTextCursor::End);
    // A bare "když" at the end keeps the text from reading, and the chart is shown dimmed.
    window->code->insertPlainText(QStringLiteral("když"));
    window->readTextNow();
    ASSERT_TRUE(window->diagram->dimmed());
    const QString faulty = text();
    // Insert, Delete and F2 are each refused with the same status, and the announcer's text ends
    // with that status, so a screen reader hears the refusal too.
    for (int key : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F2}) {
        window->status->clear();
        press(key);
        EXPECT_EQ(text(), faulty);
        EXPECT_EQ(window->status->text(),
                  QStringLiteral("Text obsahuje chyby, diagram nelze upravit. Nejdřív je opravte v\u00a0pseudokódu."));
        EXPECT_TRUE(window->announcer->text().endsWith(window->status->text())) << window->announcer->text().toStdString();
    }
    // While the chart is dimmed, no selection frame is drawn.
    EXPECT_TRUE(window->diagram->selectionBounds().isEmpty());
    // Undoing the "když" lets the text read again; read-only is then set, to check the second kind
    // of refusal.
    window->code->undo();
    window->readTextNow();
    ASSERT_FALSE(window->diagram->dimmed());
    window->code->setReadOnly(true);
    walk({Qt::Key_Down});
    press(Qt::Key_Insert);
    EXPECT_EQ(text(), QString::fromUtf8(largest));
    EXPECT_EQ(window->status->text(), QStringLiteral("Příklad je jen pro čtení, diagram nelze upravit."));
}

// F1 lists the keys, the chart's among them, in one box however often it
// is pressed, and the window stays usable meanwhile.
TEST_F(ChartKeysTest, F1ListsTheKeysOfTheWindowAndItsChart)
{
    // Gathers the window's visible message boxes, so a second F1 that opened another box would be
    // seen.
    const auto boxes = [this] {
        QList<QMessageBox *> shown;
        for (QMessageBox *box : window->findChildren<QMessageBox *>())
            if (box->isVisible())
                shown.append(box);
        return shown;
    };
    // F1 pressed in the code editor and again in the diagram must leave one box, non-modal so the
    // window stays usable.
    QTest::keyClick(window->code, Qt::Key_F1);
    QTest::keyClick(window->diagram, Qt::Key_F1);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes().front()->text(), ExamplesKeyList());
    EXPECT_EQ(boxes().front()->windowModality(), Qt::NonModal);
    // The chart's keys must be listed in the same text the box shows.
    for (const char *key : {"Insert: ", "Delete: ", "F2: ", "Enter: ", "Home, End: ", "Ctrl+šipka dolů, nahoru: "})
        EXPECT_TRUE(ExamplesKeyList().contains(QString::fromUtf8(key))) << key;
}

// Fifty inserts and deletes one after another, no pause for the reader's
// timer: the text reads after each, and undo goes back to the start.
TEST_F(ChartKeysTest, FiftyFastEditsLeaveATextThatReadsAndUndoGoesBack)
{
    // Counts only the presses that changed the text, which is what undo must walk back.
    int made = 0;
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        const QString before = text();
        // Every third press (i % 3 == 2) deletes the symbol the last insertion selected. If that
        // symbol is a block, the answer alternates: for i = 2 it is KeepBody, for i = 5 WithBody.
        if (i % 3 == 2) {
            answer = i % 2 ? ChartKeys::BodyChoice::WithBody : ChartKeys::BodyChoice::KeepBody;
            press(Qt::Key_Delete);  // the symbol the last insertion selected
        } else {
            // The other presses insert template i % 8 after i % 7 line steps from Home. For i = 10
            // that is three Ctrl+Downs and template 2, the assignment.
            press(Qt::Key_Home);
            for (int down = 0; down < i % 7; ++down)
                press(Qt::Key_Down, Qt::ControlModifier);
            chosenTemplate = i % 8;
            press(Qt::Key_Insert);
        }
        made += text() != before;
        // The text is checked right after each press without readTextNow(), so every edit must
        // leave text that reads.
        EXPECT_TRUE(ReadExample(text().toUtf8(), QString()).ok()) << text().toStdString();
    }
    // More than 40 of the 50 presses must have changed the text, which allows for a few refused or
    // empty ones.
    EXPECT_GT(made, 40);
    int undone = 0;
    // The loop stops at 100 in case undo never runs out. The number of undos must equal the number
    // of changes, which shows each edit was one step.
    while (window->code->document()->isUndoAvailable() && undone < 100) {
        window->code->undo();
        ++undone;
    }
    EXPECT_EQ(undone, made);
    EXPECT_EQ(text(), QString::fromUtf8(largest));
}

}  // namespace
