// The examples window driven as a pupil drives it: the list of a folder,
// Krok through an example with the variables, the output, the running
// symbol and line marked and each step announced; values typed at "čti";
// Spustit to the end; a fault that stops the run; the keys, the focus and
// the names a screen reader meets, and announcements a second apart.

#include "app/example_editor.h"
#include "app/examples_window.h"
#include "algorithm/diagram_drawing.h"
#include "platform/announcer.h"
#include "platform/canvas.h"
#include "probe.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Failures show Czech texts as text.
void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// The texts an announcer told, with when: what a screen reader hears.
class ToldTexts : public QObject {
public:
    explicit ToldTexts(Announcer &announcer) : announcer_(announcer)
    {
        announcer.installEventFilter(this);
        clock.start();
    }
    QStringList texts;
    std::vector<qint64> times;
    QElapsedTimer clock;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &announcer_ && event->type() == QEvent::Show) {
            texts.append(announcer_.text());
            times.push_back(clock.elapsed());
        }
        return false;
    }

private:
    Announcer &announcer_;
};

class ExamplesWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Recovery files of what a test types stay in its own folder.
        qputenv("XDG_STATE_HOME", folder.filePath(QStringLiteral(".state")).toUtf8());
        write("a_nejvetsi.vdg",
              "název: Největší\nvstupy: 3, 7, 5\nčti a, b, c\nmax := a\nkdyž b > max\n  max := b\nkonec\n"
              "vypiš \"největší je \", max\n");
        write("b_ptá_se.vdg", "název: Ptá se\nčti a\nvypiš a * 2\n");
        write("c_nula.vdg", "název: Nula\na := 0\nvypiš 1 / a\n");
        write("d_chyby.vdg", "název: Chyby\nčti\nx := (1\n");
        write("e_cyklus.vdg", "název: Cyklus\npro i od 1 do 60\nkonec\n");
        window = std::make_unique<ExamplesWindow>(QStringList{folder.path()});
        // No question is ever left open: a dialog would wait for a click.
        window->ask = [](QMessageBox::Icon, const QString &text, QMessageBox::StandardButtons) {
            ADD_FAILURE() << "asked: " << text.toStdString();
            return QMessageBox::Discard;
        };
        window->show();
        QApplication::setActiveWindow(window.get());
        // Told at once, to be read after each step; the gap has a test of its own.
        window->announcer->setMinimumGap(0);
        heard();
    }
    // Alt+K as a pupil presses it: a button's key clicks it a moment later.
    void altK()
    {
        QTest::keyClick(window.get(), Qt::Key_K, Qt::AltModifier);
        QTest::qWait(200);
    }
    // What the screen reader was told last, once nothing waits.
    QString heard() const
    {
        QElapsedTimer guard;
        guard.start();
        while (!window->announcer->waiting().isEmpty() && guard.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return window->announcer->text();
    }
    void write(const char *name, const char *text)
    {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QStringList variableRows() const
    {
        QStringList rows;
        for (int row = 0; row < window->variables->rowCount(); ++row) {
            const QTableWidgetItem *name = window->variables->item(row, 0);
            const QTableWidgetItem *value = window->variables->item(row, 1);
            rows.append(name->text() + QLatin1Char('=') + value->text() + (name->font().bold() ? QStringLiteral("*") : QString()));
        }
        return rows;
    }
    // The line of pseudo-code marked as running, 0 for none.
    int markedLine() const
    {
        const auto marks = window->code->extraSelections();
        return marks.isEmpty() ? 0 : marks.front().cursor.block().blockNumber() + 1;
    }
    // Whether the symbol of a grid cell is filled yellow.
    bool yellowAt(int col, int row, int dy = 15, int dx = -28) const
    {
        const Canvas *canvas = window->diagram->canvas();
        // A column past a widened one stands further right.
        int shift = 0;
        for (const PlacedSymbol &symbol : window->diagram->diagram()->symbols)
            if (symbol.col == col)
                shift = symbol.shiftX;
        const int x = 100 + 10 * ExampleGridScale * (col - 1) + shift + dx;
        const int y = 40 + 7 * ExampleGridScale * (row - 1) + dy;
        return colourAt(canvas->image(), x, y) == clYellow;
    }
    void press(QWidget *target, Qt::Key key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &down);
        QApplication::sendEvent(target, &up);
    }

    QTemporaryDir folder;
    std::unique_ptr<ExamplesWindow> window;
};

TEST_F(ExamplesWindowTest, ListsTheFolderAndShowsAFaultyExampleWithoutRunningIt)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Největší[*] – Příklady – vývojové diagramy"));
    QStringList titles;
    for (int i = 0; i < window->list->count(); ++i)
        titles.append(window->list->item(i)->text());
    EXPECT_EQ(titles, QStringList({"Největší", "Ptá se", "Nula", "Chyby (obsahuje chyby)", "Cyklus"}));
    window->list->setCurrentRow(3);
    EXPECT_FALSE(window->stepButton->isEnabled());
    EXPECT_FALSE(window->runButton->isEnabled());
    EXPECT_EQ(window->output->toPlainText(), QStringLiteral("řádek 2: očekávám jméno proměnné, ale je tu konec řádku\n"
                                                           "řádek 3: očekávám „)“, ale je tu konec řádku"));
    // The cursor on the first faulty line, nothing marked as running.
    EXPECT_EQ(window->code->cursorLine(), 2);
    EXPECT_EQ(window->code->runLine(), 0);
    EXPECT_EQ(window->faultLine->text(), QStringLiteral("Řádek 2: očekávám jméno proměnné, ale je tu konec řádku"));
    EXPECT_EQ(window->diagram->canvas(), nullptr);
}

TEST_F(ExamplesWindowTest, KrokRunsOneSymbolAtATime)
{
    struct Step {
        const char *status;
        QStringList variables;  // "*" marks the one just changed
        int line;
        int col, row;           // the yellow symbol
        int dx, dy;             // a point inside it, clear of its texts
        const char *announcement;
    };
    const Step steps[] = {
        {"čti a, b, c: a = 3, b = 7, c = 5", {"a=3*", "b=7*", "c=5*"}, 3, 1, 2, -28, 15,
         "Čtení a, b, c: a je nyní 3, b je nyní 7, c je nyní 5."},
        {"max := a, max je nyní 3", {"a=3", "b=7", "c=5", "max=3*"}, 4, 1, 3, -28, 15,
         "Přiřazení: max dostane hodnotu a. max je nyní 3."},
        {"je b > max? 7 > 3 → ano", {"a=3", "b=7", "c=5", "max=3"}, 5, 1, 4, 10, 12,
         "Podmínka: je b větší než max? Je 7 větší než 3? Ano."},
        {"max := b, max je nyní 7", {"a=3", "b=7", "c=5", "max=7*"}, 6, 1, 5, -28, 15,
         "Přiřazení: max dostane hodnotu b. max je nyní 7."},
        {"Výstup: největší je 7", {"a=3", "b=7", "c=5", "max=7"}, 8, 1, 6, -28, 15, "Výstup: největší je 7."},
    };
    EXPECT_TRUE(yellowAt(1, 1, 8));  // the start terminal, before the first step
    EXPECT_EQ(heard(), QStringLiteral("Příklad „Největší“ je připraven ke spuštění."));
    for (const Step &step : steps) {
        SCOPED_TRACE(step.status);
        window->stepButton->click();
        EXPECT_EQ(window->status->text(), QString::fromUtf8(step.status));
        EXPECT_EQ(variableRows(), step.variables);
        EXPECT_EQ(markedLine(), step.line);
        EXPECT_TRUE(yellowAt(step.col, step.row, step.dy, step.dx));
        EXPECT_FALSE(yellowAt(1, 1, 8));
        EXPECT_EQ(window->announcer->text(), QString::fromUtf8(step.announcement));
    }
    EXPECT_EQ(window->diagram->accessibleDescription(), QStringLiteral("Zvýrazněná značka: výstup největší je, max"));
    EXPECT_EQ(window->output->toPlainText(), QStringLiteral("největší je 7"));
    window->stepButton->click();
    EXPECT_EQ(window->announcer->text(), QStringLiteral("Konec příkladu po 5 krocích."));
    EXPECT_TRUE(yellowAt(1, 7, 8));
    EXPECT_FALSE(window->stepButton->isEnabled());
    EXPECT_FALSE(window->runButton->isEnabled());

    window->restartButton->click();
    EXPECT_TRUE(window->stepButton->isEnabled());
    EXPECT_TRUE(window->output->toPlainText().isEmpty());
    EXPECT_TRUE(variableRows().isEmpty());
    EXPECT_TRUE(yellowAt(1, 1, 8));
}

TEST_F(ExamplesWindowTest, ČtiAsksUntilANumberIsTyped)
{
    window->list->setCurrentRow(1);
    EXPECT_FALSE(window->input->isEnabled());
    window->stepButton->setFocus();
    ASSERT_EQ(QApplication::activeWindow(), window.get());
    altK();
    EXPECT_TRUE(window->input->isEnabled());
    EXPECT_FALSE(window->stepButton->isEnabled());
    // What is typed now goes into the field, which says what it waits for.
    EXPECT_EQ(QApplication::focusWidget(), window->input);
    EXPECT_EQ(window->input->accessibleDescription(), QStringLiteral("Zadejte hodnotu proměnné a"));
    EXPECT_EQ(heard(), QStringLiteral("Čtení: zadejte hodnotu proměnné a."));
    window->input->setText(QStringLiteral("pět"));
    QTest::keyClick(window->input, Qt::Key_Return);
    EXPECT_EQ(window->status->text(), QStringLiteral("„pět“ není číslo. Zadejte hodnotu proměnné a znovu"));
    EXPECT_EQ(heard(), QStringLiteral("„pět“ není číslo. Zadejte hodnotu proměnné a znovu."));
    EXPECT_TRUE(window->input->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), window->input);
    QTest::keyClicks(window->input, QStringLiteral("2,5"));
    QTest::keyClick(window->input, Qt::Key_Return);
    EXPECT_EQ(variableRows(), QStringList({"a=2,5*"}));
    EXPECT_EQ(heard(), QStringLiteral("Čtení a: a je nyní 2 celé 5."));
    // The table's value is read in words too.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(window->variables);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    QAccessibleInterface *value = table->tableInterface()->cellAt(0, 1);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text(QAccessible::Name), QStringLiteral("2 celé 5"));
    EXPECT_FALSE(window->input->isEnabled());
    // The value taken, the focus is back on Krok, not on the pseudo-code.
    EXPECT_EQ(QApplication::focusWidget(), window->stepButton);
    QTest::keyClick(window->stepButton, Qt::Key_Space);
    EXPECT_EQ(window->output->toPlainText(), QStringLiteral("5"));
    EXPECT_EQ(heard(), QStringLiteral("Výstup: 5."));
    // At the end the focus is on the output, where one more Space does nothing.
    QTest::keyClick(window->stepButton, Qt::Key_Space);
    EXPECT_EQ(heard(), QStringLiteral("Konec příkladu po 2 krocích."));
    EXPECT_EQ(QApplication::focusWidget(), window->output);
    altK();
    EXPECT_EQ(heard(), QStringLiteral("Příklad skončil. Znovu jej spustíte klávesou Alt+Z."));
}

TEST_F(ExamplesWindowTest, SpustitRunsToTheEndAndPozastavitStops)
{
    window->speed->setValue(window->speed->maximum());
    window->runButton->click();
    EXPECT_EQ(window->runButton->text(), QStringLiteral("Poza&stavit"));
    window->runButton->click();  // paused after its first step
    EXPECT_EQ(window->runButton->text(), QStringLiteral("&Spustit"));
    EXPECT_EQ(variableRows().size(), 3);
    window->runButton->click();
    QElapsedTimer guard;
    guard.start();
    while (window->runTimer->isActive() && guard.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(heard(), QStringLiteral("Konec příkladu po 5 krocích."));
    EXPECT_EQ(window->output->toPlainText(), QStringLiteral("největší je 7"));
    EXPECT_EQ(window->runButton->text(), QStringLiteral("&Spustit"));
}

TEST_F(ExamplesWindowTest, AFaultStopsTheRunAtItsSymbol)
{
    window->list->setCurrentRow(2);
    window->stepButton->click();
    window->stepButton->click();
    EXPECT_EQ(window->status->text(), QStringLiteral("Chyba na řádku 3: dělení nulou"));
    EXPECT_EQ(window->announcer->text(), QStringLiteral("Chyba na řádku 3: dělení nulou."));
    EXPECT_TRUE(yellowAt(1, 3));
    EXPECT_EQ(markedLine(), 3);
    EXPECT_FALSE(window->stepButton->isEnabled());
    EXPECT_TRUE(window->restartButton->isEnabled());
}

TEST_F(ExamplesWindowTest, KeysAndNamesForAScreenReader)
{
    // Space on the focused Krok steps; Tab runs through the controls in order.
    window->activateWindow();
    window->stepButton->setFocus();
    press(window->stepButton, Qt::Key_Space);
    EXPECT_EQ(variableRows().size(), 3);
    struct Named {
        QWidget *widget;
        const char *name;
    };
    const Named named[] = {
        {window->list, "Příklady"},       {window->diagram, "Vývojový diagram"},
        {window->code, "Pseudokód"},      {window->variables, "Proměnné"},
        {window->output, "Výstup"},       {window->input, "Vstup"},
        {window->speed, "Rychlost (kroků za sekundu)"}, {window->status, "Stav"},
    };
    for (const Named &row : named)
        EXPECT_EQ(row.widget->accessibleName(), QString::fromUtf8(row.name));
    EXPECT_EQ(window->stepButton->text(), QStringLiteral("&Krok"));
    EXPECT_EQ(window->restartButton->text(), QStringLiteral("&Znovu"));
    QWidget *next = window->list;
    QStringList order;
    // What Tab reaches: a control hidden (the tab not chosen, the answer
    // of no question) is passed over.
    const auto reached = [this](QWidget *w) { return w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(window.get()); };
    for (int i = 0; i < 17; ++i) {
        next = next->nextInFocusChain();
        while (!reached(next))
            next = next->nextInFocusChain();
        order.append(next->accessibleName().isEmpty() ? next->property("text").toString() : next->accessibleName());
    }
    // The chart, then the run's controls and the history's (back, the
    // steps, the counts, the guessing), the trace table after the variables.
    EXPECT_EQ(order, QStringList({"Diagram", "Vývojový diagram", "Vložit značku", "&Krok", "Krok př&es", "&Spustit",
                                  "&Znovu", "Krok zpět", "Krok běhu", "Počty &běhů", "&Hádej",
                                  "Rychlost (kroků za sekundu)", "Vstup", "Pseudokód", "Proměnné a trasovací tabulka",
                                  "Proměnné", "Výstup"}));
}

TEST_F(ExamplesWindowTest, AFaultyExampleSaysItsFaultsWhenChosenAndAtAltK)
{
    const QString faults = QStringLiteral("Příklad „Chyby“ obsahuje 2 chyby, nelze jej spustit. Řádek 2: očekávám jméno "
                                          "proměnné, ale je tu konec řádku. Všechny jsou ve výstupu programu, Alt+G.");
    window->list->setFocus();
    QTest::keyClick(window->list, Qt::Key_End);
    QTest::keyClick(window->list, Qt::Key_Up);
    EXPECT_EQ(heard(), faults);
    window->announcer->announce(QStringLiteral("jiný text"));
    altK();
    EXPECT_EQ(heard(), faults);
    QTest::keyClick(window->list, Qt::Key_Home);
    EXPECT_EQ(heard(), QStringLiteral("Příklad „Největší“ je připraven ke spuštění."));
    // Krok on, Alt+K steps as before.
    altK();
    EXPECT_EQ(variableRows().size(), 3);
}

TEST_F(ExamplesWindowTest, EveryAltKeyIsOnlyOnce)
{
    window->speed->setValue(window->speed->maximum());
    window->runButton->click();  // "Pozastavit" while running
    QStringList keys;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        const QString text = widget->property("text").toString();
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < text.size())
            keys.append(text.mid(amp + 1, 1).toLower() + QStringLiteral(" (") + text + QLatin1Char(')'));
    }
    window->runButton->click();
    keys.sort();
    for (int i = 1; i < keys.size(); ++i)
        EXPECT_NE(keys[i].front(), keys[i - 1].front()) << keys[i - 1].toStdString() << ", " << keys[i].toStdString();
    EXPECT_GE(keys.size(), 11);
}

// Alt+K steps; letting Alt go must not put the focus into the menu bar,
// where a screen reader would say "Soubor" at every step.
TEST_F(ExamplesWindowTest, AltLetGoAfterAShortcutLeavesTheFocusWhereTheStepPutIt)
{
    window->activateWindow();
    window->stepButton->setFocus();
    QWidget *before = QApplication::focusWidget();
    ASSERT_NE(before, nullptr);
    QTest::keyPress(before, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(before, Qt::Key_K, Qt::AltModifier);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
    QWidget *after = QApplication::focusWidget();
    EXPECT_EQ(qobject_cast<QMenuBar *>(after), nullptr);
    const QMenuBar *bar = window->findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->activeAction(), nullptr);
    // Alt pressed and let go alone does not enter it either.
    QTest::keyPress(after, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(after, Qt::Key_Alt);
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), after);
}

TEST_F(ExamplesWindowTest, ThePseudoCodeAndTheFaultsAreReadLineByLine)
{
    struct Pane {
        const char *name;
        int row;
        QPlainTextEdit *edit;
    };
    const Pane panes[] = {{"pseudo-code", 0, window->code}, {"faults", 3, window->output}};
    for (const Pane &pane : panes) {
        SCOPED_TRACE(pane.name);
        window->list->setCurrentRow(pane.row);
        pane.edit->setFocus();
        QTest::keyClick(pane.edit, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(pane.edit->textCursor().blockNumber(), 0);
        QTest::keyClick(pane.edit, Qt::Key_Down);
        EXPECT_EQ(pane.edit->textCursor().blockNumber(), 1);
        // The pseudo-code is the editor, the faults are only read.
        const QString line = pane.edit->textCursor().block().text();
        QTest::keyClick(pane.edit, Qt::Key_A);
        const bool editor = pane.edit == window->code;
        EXPECT_EQ(pane.edit->textCursor().block().text(), editor ? QStringLiteral("a") + line : line);
        EXPECT_EQ(pane.edit->isReadOnly(), !editor);
        if (editor)
            window->code->undo();
    }
}

// A screen reader keeps only the newest of texts told close together and
// queues what it cannot say yet: told a second apart at least, and while
// running never a step behind, ending with the end.
TEST_F(ExamplesWindowTest, AnnouncementsComeASecondApartAndARunIsNeverBehind)
{
    const int gap = 1000;
    window->announcer->setMinimumGap(gap);
    ToldTexts told(*window->announcer);
    const QString firstTwo = QStringLiteral("Čtení a, b, c: a je nyní 3, b je nyní 7, c je nyní 5. "
                                            "Přiřazení: max dostane hodnotu a. max je nyní 3.");
    window->stepButton->click();
    window->stepButton->click();  // sooner than a second: both are told, together
    EXPECT_EQ(window->announcer->waiting(), firstTwo);
    heard();
    told.texts.clear();
    told.times.clear();
    window->list->setCurrentRow(4);  // 61 steps
    heard();
    told.texts.clear();
    told.times.clear();
    window->speed->setValue(window->speed->maximum());
    window->runButton->click();
    QElapsedTimer guard;
    guard.start();
    qint64 ended = -1;
    while ((window->runTimer->isActive() || !window->announcer->waiting().isEmpty()) && guard.elapsed() < 20000) {
        if (ended < 0 && !window->runTimer->isActive())
            ended = told.clock.elapsed();
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    ASSERT_GE(told.texts.size(), 3) << told.texts.join(QStringLiteral(" | ")).toStdString() << " in "
                                    << told.clock.elapsed() << " ms";
    // Each text tells one step, the newest when it could be told.
    for (int i = 0; i + 1 < told.texts.size(); ++i) {
        EXPECT_TRUE(told.texts[i].contains(QStringLiteral("cyklu")) || told.texts[i].startsWith(QStringLiteral("Cyklus")));
        EXPECT_FALSE(told.texts[i].contains(QStringLiteral(". "))) << told.texts[i].toStdString();
    }
    // The last step of the run with the end, heard about when the run ends.
    EXPECT_EQ(told.texts.back(), QStringLiteral("Konec cyklu pro i: i je 61, ne. Konec příkladu po 61 krocích."));
    EXPECT_LE(told.times.back() - ended, 3500);
    for (size_t i = 1; i < told.times.size(); ++i)
        EXPECT_GE(told.times[i] - told.times[i - 1], gap - 20) << told.texts[int(i)].toStdString();
    // 61 steps at ten a second: most are left out rather than queued.
    EXPECT_LE(told.texts.size(), 7);
}

}  // namespace
