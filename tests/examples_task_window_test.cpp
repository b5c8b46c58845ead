// The examples window set to a teacher's task: the task above the editor,
// the starting text or the pupil's saved solution in it, Zkontrolovat
// (button and Ctrl+Enter) with its result shown and said whole, the
// solution saved beside the task's name, and a task with faults refused.

#include "app/example_editor.h"
#include "app/examples_command_line.h"
#include "app/examples_window.h"
#include "app/task_mode.h"
#include "app/task_panel.h"
#include "platform/announcer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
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

// --task FILE and a lone .vdu ask for the window on the task.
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
