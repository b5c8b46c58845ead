// The Python reader seen from the program: every bundled example written
// out to Python and read back draws the same symbols and prints the same;
// a break and a continue are drawn as numbered connector pairs; Python's
// floats are written as Python writes them; and the examples window opens
// a .py file as Python and writes an example out to a .py of the pupil's
// choice, saying when it cannot.

#include "app/example_editor.h"
#include "app/example_list.h"
#include "app/examples_window.h"
#include "algorithm/chart_narrator.h"
#include "algorithm/chart_walk.h"
#include "algorithm/interpreter.h"
#include "algorithm/layout.h"
#include "algorithm/program_text.h"
#include "algorithm/python_values.h"
#include "algorithm/python_writer.h"
#include "algorithm/reader.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <ostream>

void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// The writer's helpers at the top of its file (text(), čti_číslo(),
// abecedně() and the names they use) are not the pupil's program: they are
// left out, and their calls read as Python's own str(), int(input()) and
// the text itself. What the reader then reads is the example's program.
QString withoutHelpers(const QString &written)
{
    static const QStringList helpers = {QStringLiteral("text"), QStringLiteral("čti_číslo"), QStringLiteral("abecedně")};
    static const QRegularExpression definition(QStringLiteral("^def (\\w+)\\("),
                                                QRegularExpression::UseUnicodePropertiesOption);
    QStringList kept;
    bool inHelper = false;
    for (const QString &line : written.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = definition.match(line);
        if (match.hasMatch())
            inHelper = helpers.contains(match.captured(1));
        else if (!line.isEmpty() && !line.startsWith(QLatin1Char(' ')))
            inHelper = false;
        // The names the helpers use, and what the recursion of the written
        // subprograms asks of Python.
        const bool setting = line.startsWith(QStringLiteral("ABECEDA =")) || line.startsWith(QStringLiteral("BEZ_ČÁREK ="))
                             || line == QLatin1String("import sys") || line.startsWith(QLatin1String("sys.setrecursionlimit("));
        kept.append(inHelper || setting ? QString() : line);  // blank, so that lines keep their numbers
    }
    return kept.join(QLatin1Char('\n'))
        .replace(QStringLiteral("čti_číslo()"), QStringLiteral("int(input())"))
        .replace(QRegularExpression(QStringLiteral("\\btext\\("), QRegularExpression::UseUnicodePropertiesOption), QStringLiteral("str("))
        .replace(QRegularExpression(QStringLiteral("\\babecedně\\("), QRegularExpression::UseUnicodePropertiesOption), QStringLiteral("("));
}

// The kinds of the symbols of every chart, in the order they are drawn. A
// run of input and output symbols counts once: "čti a, b" is one symbol,
// its Python two input() lines.
QString shapesOf(const ExampleProgram &program)
{
    QString shapes;
    for (int chart = -1; chart < int(program.subprograms.size()); ++chart) {
        for (const PlacedSymbol &symbol : LayOutExample(program, 1000, {}, chart).symbols) {
            const QString shape = QString::number(int(symbol.shape));
            if (symbol.shape != Shape::InputOutput || !shapes.endsWith(shape))
                shapes += shape;
        }
        shapes += QLatin1Char('|');
    }
    return shapes;
}

QStringList outputOf(const ExampleProgram &program)
{
    ExampleRun run(program, program.inputs, false, 1);
    while (!run.finished() && !run.failed())
        run.step();
    return run.output() + QStringList{run.failed() ? QStringLiteral("(chyba)") : QStringLiteral("(konec)")};
}

// An array as Python writes it: [1, 'Eva'] where the pseudo-code writes [1; "Eva"].
QStringList asPythonWritesArrays(QStringList lines)
{
    for (QString &line : lines) {
        if (line.startsWith(QLatin1Char('[')))
            line.replace(QStringLiteral("; "), QStringLiteral(", ")).replace(QLatin1Char('"'), QLatin1Char('\''));
    }
    return lines;
}

TEST(PythonRoundTrip, EveryExampleWrittenOutAndReadBackDrawsAndPrintsTheSame)
{
    // Where the way back cannot be the same, and why; the test checks that
    // the difference is still there, so that the list stays true.
    // Exact fractions and the program's own generator of chance are the
    // writer's helpers, which Python's numbers cannot be: refused.
    const QStringList refusedOnPurpose = {QStringLiteral("kostka.vdg"), QStringLiteral("prumer.vdg")};
    // "opakuj … dokud" has no Python of its own: it comes back as while
    // True with an if and a break, drawn as those.
    const QStringList otherSymbols = {QStringLiteral("nsd.vdg")};
    // Python orders texts by their letters' codes, not by the Czech alphabet.
    const QStringList otherOrder = {QStringLiteral("razeni_jmen.vdg")};
    const QDir folder(QStringLiteral(VD_DATA_DIR "/priklady"));
    const QStringList files = folder.entryList({QStringLiteral("*.vdg")}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 20);
    QStringList refused;
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const ParsedExample example = ReadExampleFile(folder.filePath(file));
        ASSERT_TRUE(example.ok());
        const QString python = withoutHelpers(WritePython(example.program));
        const ParsedExample back = ReadPython(python.toUtf8(), example.program.title);
        if (!back.ok()) {
            refused.append(file);
            continue;
        }
        if (otherSymbols.contains(file))
            EXPECT_NE(shapesOf(back.program), shapesOf(example.program));
        else
            EXPECT_EQ(shapesOf(back.program), shapesOf(example.program)) << python.toStdString();
        ExampleProgram withInputs = back.program;
        withInputs.inputs = example.program.inputs;
        if (otherOrder.contains(file))
            EXPECT_NE(outputOf(withInputs), asPythonWritesArrays(outputOf(example.program)));
        else
            EXPECT_EQ(outputOf(withInputs), asPythonWritesArrays(outputOf(example.program))) << python.toStdString();
    }
    EXPECT_EQ(refused, refusedOnPurpose);
}

// A break leaves the loop and a continue goes on to its test: each an "in"
// connector where it stands, its "out" connector with the same number where
// the flow goes on, and the run takes those ways.
TEST(PythonReader, BreakAndContinueAreConnectorPairs)
{
    const ParsedExample parsed = ReadPython("for i in range(5):\n"
                                            "    if i == 1:\n"
                                            "        continue\n"
                                            "    if i == 3:\n"
                                            "        break\n"
                                            "    print(i)\n"
                                            "print(\"konec\", i)\n",
                                            QStringLiteral("skoky"));
    ASSERT_TRUE(parsed.ok());
    const ExampleLayout layout = LayOutExample(parsed.program, 1000);
    QList<int> ins, outs;
    QStringList texts;
    for (const PlacedSymbol &symbol : layout.symbols) {
        if (symbol.shape == Shape::ConnectorIn) {
            ins.append(symbol.number);
            texts.append(symbol.lines[0]);
        } else if (symbol.shape == Shape::ConnectorOut) {
            outs.append(symbol.number);
        }
    }
    EXPECT_EQ(texts, QStringList({QStringLiteral("continue"), QStringLiteral("break")}));
    EXPECT_EQ(ins, QList<int>({1, 2}));
    EXPECT_EQ(outs, QList<int>({1, 2}));  // continue's before the loop end, break's after it
    EXPECT_EQ(outputOf(parsed.program), QStringList({"0", "2", "konec 3", "(konec)"}));
    // The symbols show Python's own text.
    QStringList shown;
    for (const PlacedSymbol &symbol : layout.symbols) {
        if (symbol.node >= 0 && symbol.shape != Shape::TerminalStart && symbol.shape != Shape::TerminalEnd)
            shown.append(NodeText(parsed.program, symbol.node));
    }
    EXPECT_EQ(shown, QStringList({"for i in range(5)", "i == 1", "continue", "i == 3", "break", "print(i)", "další i",
                                  "print(\"konec\", i)"}));
    // Walked on the chart, the loop's body is entered, and the lines from a
    // break and a continue lead where the flow goes on.
    const ChartWalk walk(parsed.program);
    const auto nodeShowing = [&](const QString &text) {
        for (size_t node = 0; node < parsed.program.nodes.size(); ++node) {
            if (parsed.program.nodes[node].statement >= 0 && NodeText(parsed.program, int(node)) == text)
                return int(node);
        }
        return -1;
    };
    const auto lineFrom = [&](int node) {
        for (const ChartLine &line : walk.lines()) {
            if (line.from == node)
                return line.to;
        }
        return -2;
    };
    EXPECT_EQ(lineFrom(nodeShowing(QStringLiteral("for i in range(5)"))), nodeShowing(QStringLiteral("i == 1")));
    EXPECT_EQ(lineFrom(nodeShowing(QStringLiteral("break"))), nodeShowing(QStringLiteral("print(\"konec\", i)")));
    EXPECT_EQ(lineFrom(nodeShowing(QStringLiteral("continue"))), nodeShowing(QStringLiteral("další i")));
    const QString told = ChartPlaceText(walk, {nodeShowing(QStringLiteral("break")), -1}, ChartWords::Written);
    EXPECT_TRUE(told.startsWith(QStringLiteral("Spojka break"))) << told.toStdString();
}

TEST(PythonValues, FloatsAreWrittenAsPythonWritesThem)
{
    const struct {
        double value;
        const char *text;
    } rows[] = {
        {0.1 + 0.2, "0.30000000000000004"}, {1e16, "1e+16"}, {2.0, "2.0"}, {1e15, "1000000000000000.0"},
        {1e-5, "1e-05"}, {0.0001, "0.0001"}, {-0.0, "-0.0"}, {1.5e300, "1.5e+300"}, {123.456, "123.456"},
        {1.0 / 3, "0.3333333333333333"}, {5e-324, "5e-324"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(PythonFloatText(row.value), QString::fromLatin1(row.text));
    }
}

class PythonWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
        QDir().mkpath(ExamplesWindow::UserFolder());
        window = std::make_unique<ExamplesWindow>(QStringList{QStringLiteral(VD_DATA_DIR "/priklady")});
        window->ask = [this](QMessageBox::Icon, const QString &text, QMessageBox::StandardButtons) {
            asked.append(text);
            return QMessageBox::Ok;
        };
        window->chooseFile = [this](bool, const QString &suggested) {
            suggestions.append(suggested);
            return chosen;
        };
    }
    void TearDown() override
    {
        window.reset();
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_STATE_HOME");
    }
    QTemporaryDir home;
    std::unique_ptr<ExamplesWindow> window;
    QStringList asked, suggestions;
    QString chosen;
};

TEST_F(PythonWindowTest, APythonFileIsReadAsPythonAndStepped)
{
    const QString path = home.filePath(QStringLiteral("program.py"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x = 7 / 2\nprint(x, end=\"!\")\n");
    file.close();
    ASSERT_TRUE(window->openFile(path));
    EXPECT_TRUE(window->code->faults().empty());
    ASSERT_NE(window->diagram->diagram(), nullptr);
    QStringList texts;
    for (const PlacedSymbol &symbol : window->diagram->diagram()->symbols)
        texts.append((symbol.lines[0] + QLatin1Char(' ') + symbol.lines[1] + QLatin1Char(' ') + symbol.lines[2]).simplified());
    EXPECT_TRUE(texts.contains(QStringLiteral("x = 7 / 2"))) << texts.join(QLatin1Char('|')).toStdString();
    for (int k = 0; k < 3; ++k)
        window->stepButton->click();
    EXPECT_EQ(window->output->toPlainText(), QStringLiteral("3.5!"));
}

// A Python program in the user's folder is listed beside the examples, by
// its file's name, and chosen from there it is read as Python.
TEST_F(PythonWindowTest, APythonProgramInTheUsersFolderIsListed)
{
    const QString path = QDir(ExamplesWindow::UserFolder()).filePath(QStringLiteral("můj_program.py"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("n = 3\nprint(n // 2)\n");
    file.close();
    window = std::make_unique<ExamplesWindow>(
        QStringList{QStringLiteral(VD_DATA_DIR "/priklady"), ExamplesWindow::UserFolder()});
    ExampleList *list = window->list;
    int row = -1;
    for (int k = 0; k < list->count(); ++k)
        if (list->item(k)->text() == QStringLiteral("můj_program"))
            row = k;
    ASSERT_GE(row, 0);
    list->setCurrentRow(row);
    EXPECT_TRUE(window->code->faults().empty());
    for (int k = 0; k < 3; ++k)
        window->stepButton->click();
    EXPECT_EQ(window->output->toPlainText(), QStringLiteral("1\n"));
}

TEST_F(PythonWindowTest, PřevéstDoPythonuWritesTheExampleOrSaysWhyNot)
{
    window->list->setCurrentRow(0);
    chosen = home.filePath(QStringLiteral("vystup"));
    ASSERT_TRUE(window->exportPython());
    QFile written(chosen + QStringLiteral(".py"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("print("));
    EXPECT_TRUE(suggestions.last().endsWith(QLatin1String(".py")));
    EXPECT_TRUE(asked.isEmpty());
    // A folder that is not there: said, and nothing written.
    chosen = home.filePath(QStringLiteral("soubor/tam/není.py"));
    QFile blocker(home.filePath(QStringLiteral("soubor")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    EXPECT_FALSE(window->exportPython());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().startsWith(QStringLiteral("Program v Pythonu nelze uložit do "))) << asked.first().toStdString();
}

}  // namespace
