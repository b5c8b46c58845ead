// The examples window set to a teacher's task: the task above the editor,
// the starting text or the pupil's saved solution in it, Zkontrolovat
// (button and Ctrl+Enter) with its result shown and said whole, the
// solution saved beside the task's name, and a task with faults refused.

#include "app/example_editor.h"
#include "app/example_list.h"
#include "app/examples_command_line.h"
#include "app/examples_window.h"
#include "app/task_mode.h"
#include "app/task_panel.h"
#include "platform/announcer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

const QString bundledTask = QStringLiteral(VD_DATA_DIR "/ulohy/3_nejvetsi.vdu");

class ExamplesTaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
        ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("examples"))));
    }
    void TearDown() override
    {
        window.reset();
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_STATE_HOME");
    }
    TaskMode *open(const QString &task)
    {
        window = std::make_unique<ExamplesWindow>(QStringList{home.filePath(QStringLiteral("examples"))});
        window->ask = [this](QMessageBox::Icon, const QString &text, QMessageBox::StandardButtons) {
            asked.append(text);
            return QMessageBox::Cancel;
        };
        window->chooseFile = [](bool, const QString &) { return QString(); };
        window->show();
        window->activateWindow();  // Ctrl+Enter is a shortcut of the active window
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->announcer->setMinimumGap(0);
        return OpenTask(*window, task);
    }
    // The solution as a pupil pastes it over what the editor holds.
    void paste(const QString &text)
    {
        window->code->selectAll();
        window->code->insertPlainText(text);
    }
    static QString fileText(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("(nelze číst)");
    }

    QTemporaryDir home;
    std::unique_ptr<ExamplesWindow> window;
    QStringList asked;
};

TEST_F(ExamplesTaskTest, WrongSolutionIsCheckedThenFixedAndSaved)
{
    TaskMode *task = open(bundledTask);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->panel->title->text(), QStringLiteral("Největší ze tří čísel"));
    EXPECT_EQ(task->panel->assignment->text(), QStringLiteral("Načti tři čísla a\u00A0vypiš to největší z\u00A0nich."));
    EXPECT_EQ(window->code->toPlainText(), QStringLiteral("čti a, b, c"));
    EXPECT_TRUE(task->panel->isVisibleTo(window.get()));
    EXPECT_FALSE(task->panel->results->isVisibleTo(window.get()));  // nothing checked yet

    // Wrong in the visible test: by Ctrl+Enter from the editor.
    paste(QStringLiteral("čti a, b, c\nvypiš a\n"));
    window->code->setFocus();
    QTest::keyClick(window->code, Qt::Key_Return, Qt::ControlModifier);
    const QString wrong = QStringLiteral("Prošlo 3 z 5 testů.\n"
                                         "Test 1 (3, 7, 5): neprošel, očekáváno „7“, vypsáno „3“.\n"
                                         "Skryté testy: prošlo 3 z 4.");
    EXPECT_EQ(task->panel->results->toPlainText(), wrong);
    EXPECT_TRUE(task->panel->results->isVisibleTo(window.get()));
    EXPECT_EQ(window->announcer->text(), QString(wrong).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    EXPECT_EQ(window->code->toPlainText(), QStringLiteral("čti a, b, c\nvypiš a\n"));  // Ctrl+Enter typed no line
    const QString saved = ExamplesWindow::UserFolder() + QStringLiteral("/3_nejvetsi.vdg");
    EXPECT_EQ(task->solutionPath(), saved);
    EXPECT_EQ(fileText(saved), QStringLiteral("čti a, b, c\nvypiš a\n"));

    // Wrong only in a hidden test: its values are not told.
    paste(QStringLiteral("čti a, b, c\nmax := 0\nkdyž a > max\n    max := a\nkonec\nkdyž b > max\n    max := b\nkonec\n"
                         "když c > max\n    max := c\nkonec\nvypiš max\n"));
    task->panel->checkButton->click();
    EXPECT_EQ(task->panel->results->toPlainText(),
              QStringLiteral("Prošlo 4 z 5 testů.\nTest 1 (3, 7, 5): prošel.\nSkryté testy: prošlo 3 z 4."));

    // Fixed: all pass, and the file holds the fix.
    const QString fixed = QStringLiteral("čti a, b, c\nmax := a\nkdyž b > max\n    max := b\nkonec\n"
                                         "když c > max\n    max := c\nkonec\nvypiš max\n");
    paste(fixed);
    task->panel->checkButton->click();
    const QString passed = QStringLiteral("Prošlo 5 z 5 testů. Test 1 (3, 7, 5): prošel. Skryté testy: prošlo 4 z 4.");
    EXPECT_EQ(window->announcer->text(), passed);
    EXPECT_EQ(fileText(saved), fixed);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('\n')).toStdString();

    // Opened again, the task brings back the solution, not the starting text.
    task = open(bundledTask);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(window->code->toPlainText(), fixed);
    EXPECT_EQ(task->check().join(QLatin1Char(' ')), passed);
}

TEST_F(ExamplesTaskTest, SolutionWithFaultsGetsItsFaultsAsTheResult)
{
    TaskMode *task = open(bundledTask);
    ASSERT_NE(task, nullptr);
    paste(QStringLiteral("čti a, b, c\nkdyž a >\nvypiš a\n"));
    const QStringList result = task->check();
    ASSERT_EQ(result.size(), 1);
    EXPECT_TRUE(result[0].contains(QStringLiteral("řádek 2"))) << result[0].toStdString();
    EXPECT_EQ(window->announcer->text(), result[0]);
}

TEST_F(ExamplesTaskTest, TaskWithFaultsIsRefusedByLine)
{
    const QString path = home.filePath(QStringLiteral("chybna.vdu"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("úloha: Chybná\nzadání: Nic.\ntest: 1 -> \nnejvýše kroků: nula\n");
    file.close();
    EXPECT_EQ(open(path), nullptr);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("řádek 3:"))) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].contains(QStringLiteral("řádek 4:"))) << asked[0].toStdString();
    EXPECT_EQ(window->findChild<TaskPanel *>(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(ExamplesWindow::UserFolder() + QStringLiteral("/chybna.vdg")));
}

// The result is what is heard first and whole: the save that comes with
// the check is said in the status line only, so it is neither told before
// the result nor joined to it.
TEST_F(ExamplesTaskTest, CheckThatSavesIsHeardAsItsResultAlone)
{
    TaskMode *task = open(bundledTask);
    ASSERT_NE(task, nullptr);
    paste(QStringLiteral("čti a, b, c\nvypiš a\n"));
    // The texts that come now wait, in turn, to be told together; the
    // cursor line's symbol, said after a pause, waits already.
    window->announcer->setMinimumGap(60000);
    window->announcer->announce(QStringLiteral("Řádek 2: výstup a"));
    const QString result = task->check().join(QLatin1Char(' '));
    EXPECT_EQ(window->announcer->waiting(), result);
    EXPECT_TRUE(window->status->text().startsWith(QStringLiteral("Příklad uložen do "))) << window->status->text().toStdString();
}

// "Krokovat test N" for each failed visible test: the window's run takes
// that test's values for "čti" (the solution has no "vstupy:", so without
// them the run would wait for typed ones) and steps to the test's output.
TEST_F(ExamplesTaskTest, KrokovatTestStepsTheFailedTestWithItsValues)
{
    TaskMode *task = open(bundledTask);
    ASSERT_NE(task, nullptr);
    paste(QStringLiteral("čti a, b, c\nvypiš a\n"));
    window->readTextNow();
    task->check();
    ASSERT_EQ(task->panel->stepButtons.size(), 1u);
    QPushButton *stepTest = task->panel->stepButtons.front();
    EXPECT_EQ(stepTest->text(), QStringLiteral("Krokovat test 1"));
    EXPECT_TRUE(stepTest->isVisibleTo(window.get()));
    stepTest->click();
    const QString prepared = QStringLiteral("Test 1 je připraven ke krokování se vstupy 3; 7; 5.");
    EXPECT_EQ(window->status->text(), prepared);
    EXPECT_EQ(window->announcer->text(), prepared);
    EXPECT_TRUE(window->stepButton->hasFocus());
    window->step();  // čti a, b, c: nothing is asked
    EXPECT_EQ(window->status->text(), QStringLiteral("čti a, b, c: a = 3, b = 7, c = 5"));
    window->step();  // vypiš a
    EXPECT_EQ(window->output->toPlainText(), QStringLiteral("3"));

    // Fixed, nothing is left to step; the run takes the test's values still.
    paste(QStringLiteral("čti a, b, c\nmax := a\nkdyž b > max\n    max := b\nkonec\n"
                         "když c > max\n    max := c\nkonec\nvypiš max\n"));
    task->check();
    EXPECT_TRUE(task->panel->stepButtons.empty());
    EXPECT_FALSE(task->panel->stepRow->isVisibleTo(window.get()));
}

// The list: graded examples under their levels, the others after them,
// the tasks of the "ulohy" folder beside the examples' in a section of
// their own. Headings are never chosen; the arrows step over them and
// Page Down goes to the next group. A task chosen opens in the task mode,
// and an example chosen after it leaves the task mode.
TEST_F(ExamplesTaskTest, ListGroupsByLevelWithTheTasksInTheirOwnSection)
{
    const auto write = [this](const QString &name, const QByteArray &text) {
        QFile file(home.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("ulohy"))));
    write(QStringLiteral("examples/a.vdg"), "název: Bez úrovně\nvypiš 1\n");
    write(QStringLiteral("examples/b.vdg"), "název: Těžší\núroveň: 2\nvypiš 2\n");
    write(QStringLiteral("examples/c.vdg"), "název: Lehký\núroveň: 1\nvypiš 3\n");
    write(QStringLiteral("examples/d.vdg"), "název: Také lehký\núroveň: 1\nvypiš 4\n");
    QFile::copy(bundledTask, home.filePath(QStringLiteral("ulohy/3_nejvetsi.vdu")));
    window = std::make_unique<ExamplesWindow>(QStringList{home.filePath(QStringLiteral("examples"))});
    window->ask = [this](QMessageBox::Icon, const QString &text, QMessageBox::StandardButtons) {
        asked.append(text);
        return QMessageBox::Discard;
    };
    window->show();
    ExampleList *list = window->list;

    QStringList rows;
    for (int row = 0; row < list->count(); ++row)
        rows.append((ExampleList::isHeading(list->item(row)) ? QStringLiteral("# ") : QString()) + list->item(row)->text());
    EXPECT_EQ(rows, (QStringList{"# Úroveň 1", "Lehký", "Také lehký", "# Úroveň 2", "Těžší", "# Další příklady",
                                 "Bez úrovně", "# Úlohy", "Největší ze tří čísel"}));
    EXPECT_EQ(list->currentRow(), 1);  // the first example, not the heading
    EXPECT_EQ(window->code->toPlainText(), QStringLiteral("název: Lehký\núroveň: 1\nvypiš 3\n"));
    EXPECT_EQ(list->item(1)->data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("Úroveň 1"));
    EXPECT_EQ(list->item(8)->data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("Úlohy"));

    const struct {
        const char *name;
        Qt::Key key;
        int row;
    } moves[] = {
        {"Up at the first example stays", Qt::Key_Up, 1},
        {"Down", Qt::Key_Down, 2},
        {"Down over the heading", Qt::Key_Down, 4},
        {"Up over the heading", Qt::Key_Up, 2},
        {"Page Down to the next group", Qt::Key_PageDown, 4},
        {"Page Down again", Qt::Key_PageDown, 6},
        {"Page Up to the group before", Qt::Key_PageUp, 4},
        {"Home", Qt::Key_Home, 1},
    };
    list->setFocus();
    for (const auto &move : moves) {
        SCOPED_TRACE(move.name);
        QTest::keyClick(list, move.key);
        EXPECT_EQ(list->currentRow(), move.row);
    }
    EXPECT_EQ(OpenedTask(*window), nullptr);

    QTest::keyClick(list, Qt::Key_End);  // the task
    TaskMode *task = OpenedTask(*window);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->panel->title->text(), QStringLiteral("Největší ze tří čísel"));
    EXPECT_EQ(window->code->toPlainText(), QStringLiteral("čti a, b, c"));
    // The task's item stands for its solution, whose own item is hidden.
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Největší ze tří čísel"));
    int hidden = 0;
    for (int row = 0; row < list->count(); ++row)
        hidden += list->item(row)->isHidden() ? 1 : 0;
    EXPECT_EQ(hidden, 1);
    QTest::keyClick(list, Qt::Key_Up);  // over the hidden solution to "Bez úrovně"
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Bez úrovně"));
    EXPECT_EQ(OpenedTask(*window), nullptr);
    QTest::keyClick(list, Qt::Key_End);  // the task again
    ASSERT_NE(OpenedTask(*window), nullptr);
    QTest::keyClick(list, Qt::Key_Home);  // an example again: the task is left (its starting text discarded)
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(OpenedTask(*window), nullptr);
    EXPECT_EQ(window->findChild<TaskPanel *>(), nullptr);
    EXPECT_EQ(window->code->toPlainText(), QStringLiteral("název: Lehký\núroveň: 1\nvypiš 3\n"));
}

// --task FILE and a lone .vdu ask for the window on the task; a lone .vdg
// or .py for the window on that file.
TEST(ExamplesTaskCommandLine, TaskArgumentsOpenTheWindowOnTheTask)
{
    const struct {
        QStringList arguments;
        QString task;
        QString file;
    } cases[] = {
        {{"vd", "--task", "u.vdu"}, "u.vdu", ""},
        {{"vd", "u.VDU"}, "u.VDU", ""},
        {{"vd", "p.vdg"}, "", "p.vdg"},
        {{"vd", "prog.py"}, "", "prog.py"},
    };
    for (const auto &row : cases) {
        QStringList arguments = row.arguments;
        const ExamplesWindowRequest request = TakeExamplesWindowRequest(arguments);
        EXPECT_TRUE(request.open) << row.arguments.join(' ').toStdString();
        EXPECT_EQ(request.task, row.task);
        EXPECT_EQ(request.file, row.file);
        EXPECT_EQ(arguments, QStringList{"vd"});
    }
}

}  // namespace
