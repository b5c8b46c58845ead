// The examples window's run as a history, driven as a teacher drives it:
// Krok forward and Krok zpět (Alt+Left) back show at every step exactly
// what the run showed when it first stood there (the variables with the
// calls under way, the output, the marked line, the yellow symbol, the
// chart), for a table of programs; the slider jumps; a value typed at
// "čti" is kept going back and forward, one typed anew changes the run;
// the trace table follows, is copied and saved (a folder that cannot be
// written is said); "Hádej" asks and judges; F9 stops Spustit; the counts.
// What the window first shows at each step is checked against the
// interpreter alone stopped there.

#include "app/chart_keys.h"
#include "app/example_chart_chooser.h"
#include "app/example_editor.h"
#include "app/examples_window.h"
#include "app/guess_mode.h"
#include "app/handout_actions.h"
#include "app/trace_table_panel.h"
#include "algorithm/reader.h"
#include "platform/announcer.h"
#include "platform/canvas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDevice>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// What the window shows of a run at one step.
struct Shown {
    QStringList variables;  // "name=value", the calls under way the last row
    QString output;
    int line = 0;
    QString symbol;  // the yellow symbol, as a screen reader is told it
    QString chart;
    QString slider;
    bool operator==(const Shown &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Shown &s)
{
    return os << "{" << s.variables.join(QStringLiteral(", ")).toStdString() << "} output {"
              << s.output.toStdString() << "} line " << s.line << " symbol {" << s.symbol.toStdString()
              << "} chart " << s.chart.toStdString() << " " << s.slider.toStdString();
}

struct Program {
    const char *name;
    const char *file;
    const char *source;
};

// Every construct the history keeps: values typed (prepared), a decision,
// loops, arrays set item by item, texts, a subprogram and recursion, a fault.
const Program programs[] = {
    {"input and decision", "a.vdg",
     "název: Největší\nvstupy: 3, 7, 5\nčti a, b, c\nmax := a\nkdyž b > max\n  max := b\nkonec\n"
     "když c > max\n  max := c\nkonec\nvypiš \"největší je \", max\n"},
    {"loops and output", "b.vdg",
     "název: Cykly\ns := 0\npro i od 1 do 4\n  s := s + i\n  vypiš s\nkonec\nk := 3\ndokud k > 0\n  k := k - 1\nkonec\n"},
    {"an array sorted in place", "c.vdg",
     "název: Pole\na := [4, 1, 3]\npro i od 1 do 2\n  pro j od 1 do 3 - i\n    když a[j] > a[j + 1]\n"
     "      t := a[j]\n      a[j] := a[j + 1]\n      a[j + 1] := t\n    konec\n  konec\nkonec\nvypiš a\n"},
    {"a recursive subprogram", "d.vdg",
     "název: Faktoriál\nx := f(4)\nvypiš x\n\npodprogram f(n)\n  když n < 2\n    vrať 1\n  konec\n"
     "  vrať n * f(n - 1)\nkonec\n"},
    {"texts", "e.vdg", "název: Texty\njméno := \"Eva\"\npozdrav := \"Ahoj, \" + jméno\nvypiš pozdrav\n"},
    {"a fault ends it", "f.vdg", "název: Nula\na := 2\na := a - 2\nvypiš 1 / a\n"},
};

class ExamplesWindowHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        qputenv("XDG_STATE_HOME", folder.filePath(QStringLiteral(".state")).toUtf8());
        for (const Program &program : programs)
            write(program.file, program.source);
        write("g_ptá_se.vdg", "název: Ptá se\nčti a\nb := a * 2\nvypiš b\n");
        window = std::make_unique<ExamplesWindow>(QStringList{folder.path()});
        window->ask = [](QMessageBox::Icon, const QString &text, QMessageBox::StandardButtons) {
            ADD_FAILURE() << "asked: " << text.toStdString();
            return QMessageBox::Discard;
        };
        window->show();
        QApplication::setActiveWindow(window.get());
        window->announcer->setMinimumGap(0);
    }
    void write(const char *name, const char *text)
    {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The file of a program of the table, by its title.
    QString fileOf(const char *title) const
    {
        for (const Program &program : programs)
            if (QString::fromUtf8(program.source).startsWith(QStringLiteral("název: ") + QString::fromUtf8(title) + QLatin1Char('\n')))
                return folder.filePath(QString::fromUtf8(program.file));
        return QString();
    }
    void choose(const char *title)
    {
        const auto items = window->list->findItems(QString::fromUtf8(title), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << title;
        window->list->setCurrentItem(items.front());
    }
    Shown shown() const
    {
        Shown s;
        for (int row = 0; row < window->variables->rowCount(); ++row)
            s.variables.append(window->variables->item(row, 0)->text() + QLatin1Char('=')
                               + window->variables->item(row, 1)->text());
        s.output = window->output->toPlainText();
        s.line = window->code->runLine();
        s.symbol = window->diagram->accessibleDescription();
        s.chart = window->charts->currentText();
        s.slider = window->stepSliderLabel->text();
        return s;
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
    void altLeft() { QTest::keyClick(window.get(), Qt::Key_Left, Qt::AltModifier); }

    QTemporaryDir folder;
    std::unique_ptr<ExamplesWindow> window;
};

// The slider's label shows the step after the one gone to, of all made.
QString sliderText(int position, int steps)
{
    return QStringLiteral("Krok %1 z\u00a0%2").arg(position).arg(steps);
}

TEST_F(ExamplesWindowHistoryTest, BackAndForwardShowEachStepAsItWasFirstShown)
{
    const char *titles[] = {"Největší", "Cykly", "Pole", "Faktoriál", "Texty", "Nula"};
    for (const char *title : titles) {
        SCOPED_TRACE(title);
        choose(title);
        std::vector<Shown> first{shown()};
        for (int k = 0; k < 500 && window->stepButton->isEnabled(); ++k) {
            window->stepButton->click();
            first.push_back(shown());
        }
        const int steps = int(first.size()) - 1;
        ASSERT_GE(steps, 3);
        // What was first shown is what the interpreter alone has at each step.
        const ParsedExample parsed = ReadExampleFile(fileOf(title));
        ExampleRun fresh(parsed.program, std::nullopt, false);
        QStringList written;
        for (int k = 0; k <= steps; ++k) {
            if (k > 0) {
                const StepEvent event = fresh.step();
                if (event.kind == StepEvent::Kind::Output)
                    written.append(event.output);
            }
            QStringList rows;
            for (const ExampleRun::Variable &variable : fresh.variables())
                rows.append(variable.name + QLatin1Char('=') + variable.value.toText());
            if (fresh.depth() > 0)
                rows.append(QStringLiteral("volání=") + fresh.callStack().join(QStringLiteral(" ← ")));
            ASSERT_EQ(first[size_t(k)].variables, rows) << "step " << k;
            ASSERT_EQ(first[size_t(k)].output, written.join(QLatin1Char('\n'))) << "step " << k;
        }
        ASSERT_EQ(window->history()->position(), steps);
        // The slider's label is the one thing that changes: of all the steps made.
        for (int k = 0; k <= steps; ++k)
            first[size_t(k)].slider = sliderText(k, steps);
        // N back by Alt+Left: each step as it was.
        for (int k = steps - 1; k >= 0; --k) {
            altLeft();
            ASSERT_EQ(shown(), first[size_t(k)]) << "back to step " << k;
        }
        EXPECT_FALSE(window->backButton->isEnabled());
        // Forward again over the steps made: the same, no value asked.
        for (int k = 1; k <= steps; ++k) {
            window->stepButton->click();
            ASSERT_EQ(shown(), first[size_t(k)]) << "forward again to step " << k;
        }
        // The slider to any step and back to the end, the trace table shown.
        window->sideTabs->setCurrentWidget(window->traceTable);
        for (int k : {steps / 2, 1, steps - 1, 0, steps}) {
            window->stepSlider->setValue(k);
            ASSERT_EQ(shown(), first[size_t(k)]) << "slider to step " << k;
            // The trace table's row of that step is chosen.
            const QModelIndex current = window->traceTable->view->currentIndex();
            EXPECT_EQ(current.isValid() ? current.row() : -1,
                      std::min(k, window->traceTable->table()->rowCount()) - 1);
        }
        window->sideTabs->setCurrentWidget(window->variables);
    }
}

TEST_F(ExamplesWindowHistoryTest, BackIsSaidAndAtTheStartSaysSo)
{
    choose("Největší");
    window->stepButton->click();  // čti a, b, c
    window->stepButton->click();  // max := a
    altLeft();
    EXPECT_EQ(heard(), QStringLiteral("Zpět: krok 1 z\u00a02, čtení a, b, c."));
    altLeft();
    EXPECT_EQ(heard(), QStringLiteral("Zpět: začátek příkladu."));
    altLeft();
    EXPECT_EQ(heard(), QStringLiteral("Příklad je na začátku, zpět už nelze."));
    // Backspace on the chart goes back as well.
    window->stepButton->click();
    window->stepButton->click();
    window->diagram->setFocus();
    QTest::keyClick(window->diagram, Qt::Key_Backspace);
    EXPECT_EQ(window->history()->position(), 1);
    window->stepSlider->setValue(2);
    EXPECT_EQ(heard(), QStringLiteral("Krok 2 z\u00a02: max dostane hodnotu a."));
}

// Krok přes tells the step it ends at; a step it made inside the call,
// gone over again, is told by its number and symbol.
TEST_F(ExamplesWindowHistoryTest, AStepMadeInsideKrokPřesIsToldByItsSymbolGoneOverAgain)
{
    choose("Faktoriál");
    heard();
    window->stepOverButton->click();  // x := f(4), to its return
    EXPECT_EQ(heard(), QStringLiteral("Návrat z podprogramu f, hodnota 24."));
    const int steps = window->history()->size();
    ASSERT_GT(steps, 10);
    altLeft();
    altLeft();
    window->stepButton->click();
    const QString said = QStringLiteral("Krok %1 z\u00a0%2: ").arg(steps - 1).arg(steps);
    EXPECT_TRUE(heard().startsWith(said)) << heard().toStdString();
    EXPECT_TRUE(window->status->text().startsWith(said)) << window->status->text().toStdString();
    window->stepButton->click();  // back on the main program's chart, which is said
    EXPECT_EQ(heard(), QStringLiteral("Návrat z podprogramu f, hodnota 24. Zobrazen diagram hlavního programu."));
}

TEST_F(ExamplesWindowHistoryTest, ATypedValueIsKeptAndAnotherOneChangesTheRun)
{
    choose("Ptá se");
    window->stepButton->click();
    ASSERT_TRUE(window->input->isEnabled());
    window->input->setText(QStringLiteral("4"));
    QTest::keyClick(window->input, Qt::Key_Return);
    window->stepButton->click();
    window->stepButton->click();
    EXPECT_EQ(window->output->toPlainText(), QStringLiteral("8"));
    window->stepSlider->setValue(0);
    // The value typed before is offered; Krok goes on with it, nothing typed.
    EXPECT_TRUE(window->input->isEnabled());
    EXPECT_EQ(window->input->text(), QStringLiteral("4"));
    for (int k = 0; k < 3; ++k)
        window->stepButton->click();
    EXPECT_EQ(window->output->toPlainText(), QStringLiteral("8"));
    EXPECT_EQ(window->stepSliderLabel->text(), sliderText(3, 3));
    // Back past the "čti", another value: the run goes on from there.
    window->stepSlider->setValue(0);
    window->input->setText(QStringLiteral("5"));
    QTest::keyClick(window->input, Qt::Key_Return);
    EXPECT_EQ(window->stepSliderLabel->text(), sliderText(1, 1));
    window->stepButton->click();
    window->stepButton->click();
    EXPECT_EQ(window->output->toPlainText(), QStringLiteral("10"));
    EXPECT_EQ(window->traceTable->table()->rowCount(), 3);
}

TEST_F(ExamplesWindowHistoryTest, TheTraceTableIsCopiedAndSavedAndAFolderNotWritableIsSaid)
{
    choose("Cykly");
    for (int k = 0; k < 6; ++k)
        window->stepButton->click();
    TraceTablePanel &panel = *window->traceTable;
    ASSERT_EQ(panel.table()->rowCount(), 6);
    // Hidden, it chooses no row (a screen reader would be told of a cell it
    // cannot see); shown, the row of the step it stands at.
    EXPECT_FALSE(panel.view->currentIndex().isValid());
    window->sideTabs->setCurrentWidget(&panel);
    // A value the step set: bold and marked by more than colour.
    const QModelIndex set = panel.view->model()->index(0, TraceTable::FixedColumns);
    EXPECT_EQ(set.data().toString(), QStringLiteral("• 0"));
    EXPECT_TRUE(set.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(panel.view->currentIndex().row(), 5);

    QTest::keyClick(panel.view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), TraceTableText(*panel.table()));
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Krok\t")));

    QStringList faults;
    panel.showFault = [&faults](const QString &message) { faults.append(message); };
    const QString saved = folder.filePath(QStringLiteral("tabulka.csv"));
    panel.chooseCsvFile = [&saved](const QString &) { return saved; };
    ASSERT_TRUE(panel.saveCsv());
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), TraceTableCsv(*panel.table()));
    EXPECT_TRUE(faults.isEmpty());

    // A folder nobody may write in; as root, where permissions do not
    // hold, /proc, where no file can be made.
    const QString locked = folder.filePath(QStringLiteral("zamceno"));
    ASSERT_TRUE(QDir().mkdir(locked));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile probe(locked + QStringLiteral("/zkouska"));
    const QString target = probe.open(QIODevice::WriteOnly) ? QStringLiteral("/proc/tabulka.csv")
                                                            : locked + QStringLiteral("/tabulka.csv");
    probe.close();
    probe.remove();
    panel.chooseCsvFile = [&target](const QString &) { return target; };
    EXPECT_FALSE(panel.saveCsv());
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults.front().startsWith(QStringLiteral("Soubor „%1“ nelze zapsat: ").arg(target))) << faults.front().toStdString();
    EXPECT_FALSE(QFile::exists(target));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The teacher's columns, from the menu "Sloupce": i unchecked, then
    // checked again in the order the run set them.
    QMenu *menu = panel.columnsButton->menu();
    const auto action = [menu](const char *name) {
        emit menu->aboutToShow();
        for (QAction *each : menu->actions())
            if (each->text() == QString::fromUtf8(name))
                return each;
        return static_cast<QAction *>(nullptr);
    };
    ASSERT_NE(action("i"), nullptr);
    EXPECT_TRUE(action("i")->isChecked());
    action("i")->toggle();
    EXPECT_EQ(panel.table()->shownVariables(), QStringList{QStringLiteral("s")});
    EXPECT_TRUE(panel.copiedText().startsWith(QStringLiteral("Krok\tZnačka\tOdpověď\ts\tVýstup\n")));
    EXPECT_FALSE(action("i")->isChecked());
    action("i")->toggle();
    EXPECT_EQ(panel.table()->shownVariables(), (QStringList{QStringLiteral("s"), QStringLiteral("i")}));

    // Its pages through the handout room, titled as the table.
    EXPECT_EQ(panel.handout->document().title, QStringLiteral("Cykly – trasovací tabulka"));
    const QString pdf = folder.filePath(QStringLiteral("tabulka.pdf"));
    panel.handout->setFileChooser([&pdf](HandoutKind) { return pdf; });
    for (HandoutKind kind : {HandoutKind::Print, HandoutKind::Tactile}) {
        QFile::remove(pdf);
        ASSERT_TRUE(panel.handout->saveAsPdf(kind));
        QFile written(pdf);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.read(5) == "%PDF-");
    }
}

TEST_F(ExamplesWindowHistoryTest, HádejAsksBeforeAStepAndJudgesTheAnswer)
{
    choose("Největší");
    heard();
    window->guess->toggle->click();
    EXPECT_EQ(heard(), QStringLiteral("Hádání zapnuto: před každým krokem, který mění proměnnou nebo volí cestu, "
                                      "se zeptám, co se stane."));
    window->stepButton->click();  // čti: typed, not guessed
    EXPECT_EQ(window->history()->position(), 1);
    window->stepButton->click();
    EXPECT_EQ(heard(), QStringLiteral("Jakou hodnotu bude mít max?"));
    EXPECT_EQ(window->history()->position(), 1);  // the step waits for the answer
    EXPECT_FALSE(window->stepButton->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), window->guess->answer);
    window->guess->answer->setText(QStringLiteral("tři"));
    QTest::keyClick(window->guess->answer, Qt::Key_Return);
    EXPECT_EQ(heard(), QStringLiteral("To není číslo. Napište prosím číslo, třeba 7 nebo 2 celé 5. Jakou hodnotu bude mít max?"));
    EXPECT_EQ(window->status->text(), QStringLiteral("To není číslo. Napište prosím číslo, třeba 7 nebo 2,5."));
    window->guess->answer->setText(QStringLiteral("3"));
    QTest::keyClick(window->guess->answer, Qt::Key_Return);
    EXPECT_TRUE(heard().startsWith(QStringLiteral("Správně. Přiřazení: max dostane hodnotu a.")));
    EXPECT_EQ(window->history()->position(), 2);
    EXPECT_EQ(window->runInfo->text(), QStringLiteral("Kroků celkem: 2 · Uhodnuto 1 z\u00a01"));
    window->stepButton->click();
    EXPECT_EQ(heard(), QStringLiteral("Kudy se půjde, ano, nebo ne? Klávesa A, nebo N."));
    QTest::keyClick(window->guess->answer, Qt::Key_N);  // b > max: 7 > 3, ano
    EXPECT_TRUE(heard().startsWith(QStringLiteral("Ne, půjde se větví ano. Podmínka:"))) << heard().toStdString();
    EXPECT_EQ(window->runInfo->text(), QStringLiteral("Kroků celkem: 3 · Uhodnuto 1 z\u00a02"));
    // Spustit with the guessing on: each question halts it, the answer goes on.
    for (int k = 0; k < 20 && !window->history()->finished(); ++k) {
        if (window->guess->pending()) {
            const Guessing::Question question = *window->guess->pending();
            QString answer = question.branch ? (question.taken == 1 ? QStringLiteral("a") : QStringLiteral("n"))
                                             : question.value->toText();
            window->guess->answer->setText(answer);
            QTest::keyClick(window->guess->answer, Qt::Key_Return);
        } else {
            window->stepButton->click();
        }
    }
    ASSERT_TRUE(window->history()->finished());
    EXPECT_TRUE(heard().endsWith(QStringLiteral("Hádání: uhodnuto 3 z\u00a04."))) << heard().toStdString();
}

TEST_F(ExamplesWindowHistoryTest, SpustitHaltsAtAStopAndGoesPastItWhenStartedAgain)
{
    choose("Cykly");
    window->code->moveToLine(5);  // vypiš s
    window->toggleStop();
    EXPECT_EQ(heard(), QStringLiteral("Zarážka na řádku 5: výstup s. Spustit se na ní zastaví."));
    EXPECT_EQ(window->code->stopLines(), std::vector<int>{5});
    const std::vector<bool> &stops = window->diagram->marks().stops;
    const auto stopped = std::count(stops.begin(), stops.end(), true);
    EXPECT_EQ(stopped, 1);
    window->speed->setValue(window->speed->maximum());
    const auto runToHalt = [this] {
        window->runButton->click();
        QElapsedTimer guard;
        guard.start();
        while (window->runTimer->isActive() && guard.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    };
    runToHalt();
    EXPECT_EQ(heard(), QStringLiteral("Zastaveno na zarážce, řádek 5: výstup s."));
    EXPECT_EQ(window->output->toPlainText(), QString());
    runToHalt();  // past the stop it stood at, to the next pass
    EXPECT_EQ(window->output->toPlainText(), QStringLiteral("1"));
    window->toggleStop();  // cleared: to the end
    EXPECT_EQ(heard(), QStringLiteral("Zarážka na řádku 5 zrušena."));
    runToHalt();
    EXPECT_TRUE(window->history()->finished());
    EXPECT_EQ(window->output->toPlainText(), QStringLiteral("1\n3\n6\n10"));

    // Each symbol's count beside it, hidden by the toggle; the total below.
    const ExampleProgram *program = nullptr;
    int body = -1;
    const std::vector<int> &counts = window->diagram->marks().counts;
    for (size_t n = 0; n < counts.size(); ++n)
        if (counts[n] == 4 && body < 0)
            body = int(n);
    (void)program;
    EXPECT_GE(body, 0) << "a symbol of the loop's body ran 4 times";
    EXPECT_EQ(window->runInfo->text(), QStringLiteral("Kroků celkem: %1").arg(window->history()->runSteps()));
    const QImage withCounts = window->diagram->canvas()->displayImage();
    window->countsToggle->click();
    EXPECT_TRUE(window->diagram->marks().counts.empty());
    EXPECT_NE(window->diagram->canvas()->displayImage(), withCounts);

    // F9 on the chart sets the stop on its selected symbol's line, not the editor's.
    const ParsedExample parsed = ReadExampleFile(fileOf("Cykly"));
    int sum = -1;  // s := s + i, line 4
    for (size_t n = 0; n < parsed.program.nodes.size(); ++n)
        if (parsed.program.nodes[n].line == 4)
            sum = int(n);
    ASSERT_GE(sum, 0);
    window->code->moveToLine(1);
    window->diagram->setFocus();
    window->chartKeys->select({sum, -1});
    heard();
    QTest::keyClick(window->diagram, Qt::Key_F9);
    EXPECT_EQ(window->code->stopLines(), std::vector<int>{4});
    EXPECT_TRUE(heard().startsWith(QStringLiteral("Zarážka na řádku 4: "))) << heard().toStdString();
    EXPECT_TRUE(window->diagram->marks().stops.at(size_t(sum)));
}

}  // namespace
