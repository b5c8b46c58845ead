// The examples window driven as a pupil drives it: the list of a folder,
// Krok through an example with the variables, the output, the running
// symbol and line marked and each step announced; values typed at "čti";
// Spustit to the end; a fault that stops the run; the keys and the names a
// screen reader meets.

#include "app/example_editor.h"
#include "app/examples_window.h"
#include "examples/diagram_drawing.h"
#include "platform/announcer.h"
#include "platform/canvas.h"
#include "probe.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ExamplesWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        write("a_nejvetsi.vdg",
              "název: Největší\nvstupy: 3, 7, 5\nčti a, b, c\nmax := a\nkdyž b > max\n  max := b\nkonec\n"
              "vypiš \"největší je \", max\n");
        write("b_ptá_se.vdg", "název: Ptá se\nčti a\nvypiš a * 2\n");
        write("c_nula.vdg", "název: Nula\na := 0\nvypiš 1 / a\n");
        write("d_chyby.vdg", "název: Chyby\nčti\nx := (1\n");
        window = std::make_unique<ExamplesWindow>(QStringList{folder.path()});
        window->show();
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
        const int x = 100 + 10 * ExampleGridScale * (col - 1) + dx;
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
    EXPECT_EQ(titles, QStringList({"Největší", "Ptá se", "Nula", "Chyby (obsahuje chyby)"}));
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
         "Vstup a, b, c. a je nyní 3. b je nyní 7. c je nyní 5."},
        {"max := a, max je nyní 3", {"a=3", "b=7", "c=5", "max=3*"}, 4, 1, 3, -28, 15, "Příkaz max := a. max je nyní 3."},
        {"je b > max? 7 > 3 → ano", {"a=3", "b=7", "c=5", "max=3"}, 5, 1, 4, 10, 12, "Podmínka b > max: 7 > 3, ano."},
        {"max := b, max je nyní 7", {"a=3", "b=7", "c=5", "max=7*"}, 6, 1, 5, -28, 15, "Příkaz max := b. max je nyní 7."},
        {"Výstup: největší je 7", {"a=3", "b=7", "c=5", "max=7"}, 8, 1, 6, -28, 15, "Výstup: největší je 7."},
    };
    EXPECT_TRUE(yellowAt(1, 1, 8));  // the start terminal, before the first step
    EXPECT_EQ(window->announcer->text(), QStringLiteral("Příklad Největší připraven."));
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
    EXPECT_EQ(window->diagram->accessibleDescription(), QStringLiteral("Zvýrazněný symbol: vypiš \"největší je \", max"));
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
    window->stepButton->click();
    EXPECT_TRUE(window->input->isEnabled());
    EXPECT_FALSE(window->stepButton->isEnabled());
    EXPECT_EQ(window->announcer->text(), QStringLiteral("Čtení. Zadejte hodnotu proměnné a."));
    window->input->setText(QStringLiteral("pět"));
    press(window->input, Qt::Key_Return);
    EXPECT_EQ(window->status->text(), QStringLiteral("„pět“ není číslo. Zadejte hodnotu proměnné a znovu"));
    EXPECT_TRUE(window->input->isEnabled());
    window->input->setText(QStringLiteral("2,5"));
    press(window->input, Qt::Key_Return);
    EXPECT_EQ(variableRows(), QStringList({"a=2,5*"}));
    EXPECT_FALSE(window->input->isEnabled());
    window->stepButton->click();
    EXPECT_EQ(window->output->toPlainText(), QStringLiteral("5"));
}

TEST_F(ExamplesWindowTest, SpustitRunsToTheEndAndPozastavitStops)
{
    window->speed->setValue(window->speed->maximum());
    window->runButton->click();
    EXPECT_EQ(window->runButton->text(), QStringLiteral("&Pozastavit"));
    window->runButton->click();  // paused after its first step
    EXPECT_EQ(window->runButton->text(), QStringLiteral("&Spustit"));
    EXPECT_EQ(variableRows().size(), 3);
    window->runButton->click();
    QElapsedTimer guard;
    guard.start();
    while (window->runTimer->isActive() && guard.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(window->announcer->text(), QStringLiteral("Konec příkladu po 5 krocích."));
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
        {window->list, "Příklady"},       {window->diagram, "Vývojový diagram příkladu"},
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
    for (int i = 0; i < 8; ++i) {
        next = next->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        order.append(next->accessibleName().isEmpty() ? next->property("text").toString() : next->accessibleName());
    }
    EXPECT_EQ(order, QStringList({"&Krok", "&Spustit", "&Znovu", "Rychlost (kroků za sekundu)", "Vstup", "Pseudokód",
                                  "Proměnné", "Výstup"}));
}

}  // namespace
