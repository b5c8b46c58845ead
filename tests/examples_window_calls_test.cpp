// The examples window with subprograms: the task above the chart, the
// chart of the call that runs (and one chosen by hand), the running call's
// variables with the calls under it, and Krok přes over a call. Driven
// through the bundled recursive Fibonacci.

#include "app/example_chart_chooser.h"
#include "app/examples_window.h"
#include "platform/announcer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

class ExamplesWindowCallsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(state.isValid());
        qputenv("XDG_STATE_HOME", state.path().toUtf8());
        window = std::make_unique<ExamplesWindow>(QStringList{QStringLiteral(VD_DATA_DIR "/priklady")});
        window->ask = [](QMessageBox::Icon, const QString &text, QMessageBox::StandardButtons) {
            ADD_FAILURE() << "asked: " << text.toStdString();
            return QMessageBox::Discard;
        };
        window->announcer->setMinimumGap(0);
        window->show();
        QApplication::setActiveWindow(window.get());
        const auto found = window->list->findItems(QStringLiteral("Fibonacciho číslo rekurzí"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        window->list->setCurrentItem(found.front());
        ASSERT_TRUE(window->stepButton->isEnabled());
    }
    QStringList variableRows() const
    {
        QStringList rows;
        for (int row = 0; row < window->variables->rowCount(); ++row)
            rows.append(window->variables->item(row, 0)->text() + QLatin1Char('=')
                        + window->variables->item(row, 1)->text());
        return rows;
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

    QTemporaryDir state;
    std::unique_ptr<ExamplesWindow> window;
};

TEST_F(ExamplesWindowCallsTest, TheTaskAndTheChartsAreShownAndAChartCanBeChosenByHand)
{
    EXPECT_EQ(window->taskLine->text(),
              QStringLiteral("Zadání: Spočítejte n-té Fibonacciho číslo podprogramem, který volá sám sebe."));
    EXPECT_TRUE(window->taskLine->isVisible());
    ASSERT_EQ(window->charts->count(), 2);
    EXPECT_EQ(window->charts->itemText(0), QStringLiteral("hlavní program"));
    EXPECT_EQ(window->charts->itemText(1), QStringLiteral("fib(k)"));
    EXPECT_EQ(window->charts->chart(), -1);
    const ExampleLayout *main = window->diagram->diagram();
    ASSERT_NE(main, nullptr);

    // Chosen by hand: the subprogram's chart, its terminal named with the parameter.
    window->charts->setCurrentIndex(1);
    const ExampleLayout *fib = window->diagram->diagram();
    ASSERT_NE(fib, nullptr);
    EXPECT_NE(fib, main);
    EXPECT_FALSE(fib->symbols.empty());
    // Znovu shows the main program again, where a run starts.
    window->restartButton->click();
    EXPECT_EQ(window->charts->chart(), -1);
    EXPECT_EQ(window->diagram->diagram(), main);

    // An example without subprograms has nothing to choose.
    const auto sum = window->list->findItems(QStringLiteral("Součet čísel od 1 do n"), Qt::MatchExactly);
    ASSERT_EQ(sum.size(), 1);
    window->list->setCurrentItem(sum.front());
    EXPECT_EQ(window->charts->count(), 1);
    EXPECT_FALSE(window->charts->isEnabled());
}

TEST_F(ExamplesWindowCallsTest, KrokIntoACallShowsItsChartAndTheCallsVariables)
{
    const ExampleLayout *main = window->diagram->diagram();
    window->stepButton->click();  // čti n: 6
    EXPECT_EQ(variableRows(), QStringList{QStringLiteral("n=6")});
    window->stepButton->click();  // vypiš … fib(n): the call is made
    EXPECT_EQ(window->charts->chart(), 0);
    EXPECT_EQ(window->charts->currentText(), QStringLiteral("fib(k)"));
    EXPECT_NE(window->diagram->diagram(), main);
    EXPECT_EQ(variableRows(), (QStringList{QStringLiteral("k=6"), QStringLiteral("volání=fib(k) ← hlavní program")}));

    // Into the recursion: the inner call's k, two calls under it.
    for (int k = 0; k < 20 && variableRows().last().count(QStringLiteral("fib(k)")) < 2; ++k)
        window->stepButton->click();
    EXPECT_EQ(variableRows(),
              (QStringList{QStringLiteral("k=5"), QStringLiteral("volání=fib(k) ← fib(k) ← hlavní program")}));
    EXPECT_EQ(window->charts->chart(), 0);
}

// The chart brought into view is said once, after the step that brought it:
// not at the steps inside the call, nor at a call of the chart already shown.
TEST_F(ExamplesWindowCallsTest, TheScreenReaderHearsOnceWhenTheShownChartChanges)
{
    const QString intoFib = QStringLiteral("Zobrazen diagram podprogramu fib.");
    const QString intoMain = QStringLiteral("Zobrazen diagram hlavního programu.");
    window->stepButton->click();  // čti n
    EXPECT_EQ(heard(), QStringLiteral("Čtení n: n je nyní 6."));
    window->stepButton->click();  // the call of fib(6)
    EXPECT_EQ(heard(), QStringLiteral("Volání podprogramu fib s hodnotou 6. ") + intoFib);

    // Inside fib and into its own calls, the chart stays: nothing more is said of it.
    QStringList told;
    for (int k = 0; k < 400 && window->charts->chart() == 0; ++k) {
        window->stepButton->click();
        told.append(heard());
    }
    ASSERT_EQ(window->charts->chart(), -1);
    EXPECT_EQ(told.last(), QStringLiteral("Návrat z podprogramu fib, hodnota 8. ") + intoMain);
    told.removeLast();
    EXPECT_TRUE(told.filter(QStringLiteral("Zobrazen diagram")).isEmpty()) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(told.filter(QStringLiteral("Volání podprogramu fib s hodnotou 5.")).isEmpty());

    // A chart chosen by hand: the next step shows the running one again, and says so.
    window->restartButton->click();
    window->stepButton->click();
    window->stepButton->click();  // into fib(6)
    window->charts->setCurrentIndex(0);
    window->stepButton->click();  // k < 2, in fib
    EXPECT_EQ(window->charts->chart(), 0);
    EXPECT_TRUE(heard().endsWith(QStringLiteral(". ") + intoFib)) << heard().toStdString();
    window->stepButton->click();
    EXPECT_FALSE(heard().contains(QStringLiteral("Zobrazen diagram"))) << heard().toStdString();
}

TEST_F(ExamplesWindowCallsTest, KrokPresStepsOverACallBackToTheCallersChart)
{
    const ExampleLayout *main = window->diagram->diagram();
    window->stepButton->click();  // čti n
    // Alt+E is Krok přes, held by nothing else (or Qt would only move the focus).
    QTest::keyClick(window.get(), Qt::Key_E, Qt::AltModifier);
    QTest::qWait(200);
    EXPECT_EQ(window->charts->chart(), -1);
    EXPECT_EQ(window->diagram->diagram(), main);
    EXPECT_EQ(variableRows(), QStringList{QStringLiteral("n=6")});
    EXPECT_TRUE(window->output->toPlainText().isEmpty());
    window->stepButton->click();  // the statement goes on with fib(6)
    EXPECT_EQ(window->output->toPlainText(), QStringLiteral("fib(6) = 8"));

    // Inside a call, Krok přes over the inner calls stays in the call.
    window->restartButton->click();
    window->stepButton->click();
    window->stepButton->click();  // into fib(6)
    ASSERT_EQ(window->charts->chart(), 0);
    // k < 2, then the statement that calls fib(5), stepped over to its return.
    window->stepOverButton->click();
    window->stepOverButton->click();
    EXPECT_EQ(window->charts->chart(), 0);
    EXPECT_EQ(variableRows(), (QStringList{QStringLiteral("k=6"), QStringLiteral("volání=fib(k) ← hlavní program")}));
    // Then fib(4), and the return to the main program.
    for (int k = 0; k < 3 && window->charts->chart() == 0; ++k)
        window->stepOverButton->click();
    EXPECT_EQ(window->charts->chart(), -1);
    EXPECT_EQ(window->diagram->diagram(), main);
    EXPECT_EQ(variableRows(), QStringList{QStringLiteral("n=6")});
}

// An array passed to a subprogram is one row with its items, the item
// just set named beside it; the call under the sorting one is its caller.
TEST_F(ExamplesWindowCallsTest, AnArraysChangedItemIsNamedInTheCall)
{
    const auto sort = window->list->findItems(QStringLiteral("Řazení probubláváním"), Qt::MatchExactly);
    ASSERT_EQ(sort.size(), 1);
    window->list->setCurrentItem(sort.front());
    window->stepButton->click();  // a := [5, 3, 8, 1, 4]
    EXPECT_EQ(variableRows(), QStringList{QStringLiteral("a=[5; 3; 8; 1; 4]")});
    EXPECT_TRUE(window->variables->item(0, 1)->toolTip().isEmpty());
    QString marked;
    for (int k = 0; k < 100 && marked.isEmpty(); ++k) {
        window->stepButton->click();
        for (int row = 0; row < window->variables->rowCount(); ++row)
            marked += window->variables->item(row, 1)->toolTip();
    }
    // The first swap: p[1] := p[2] of 5 and 3.
    EXPECT_EQ(marked, QStringLiteral("právě změněna položka p[1]"));
    EXPECT_EQ(window->charts->currentText(), QStringLiteral("seřaď(p)"));
    const QStringList rows = variableRows();
    EXPECT_TRUE(rows.contains(QStringLiteral("p=[3; 3; 8; 1; 4]"))) << rows.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(rows.last(), QStringLiteral("volání=seřaď(p) ← hlavní program"));
    // p[2] := t moves the mark; the loop's next step sets no item and it goes.
    const auto marks = [this] {
        QString all;
        for (int row = 0; row < window->variables->rowCount(); ++row)
            all += window->variables->item(row, 1)->toolTip();
        return all;
    };
    window->stepButton->click();
    EXPECT_EQ(marks(), QStringLiteral("právě změněna položka p[2]"));
    window->stepButton->click();
    EXPECT_EQ(marks(), QString());
}

}  // namespace
