// The trace table over a run's history: its cells, the values a step set,
// the columns chosen, CSV and the copied text byte for byte, the rows
// following the history, and a file written whole or not at all.

#include "algorithm/reader.h"
#include "algorithm/run_history.h"
#include "algorithm/trace_table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Lets gtest print QString values in failure messages as quoted text; it sits outside the
// anonymous namespace, at global scope beside QString, so gtest can find it.
void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

ParsedExample parse(const char *source)
{
    return ReadExample(QByteArray(source), QStringLiteral("příklad"));
}

void runWhole(RunHistory &history)
{
    // Also requires atNewest, so the run is only taken as over when the history stands at its
    // latest step.
    while (!(history.atNewest() && (history.finished() || history.failed())))
        history.forward();
}

// A quote and a ";" in the output, a decimal, a decision and a value set twice.
const char *const largest = "vstupy: 3, 7.5, 5\nčti a, b, c\nmax := a\nkdyž b > max\n    max := b\nkonec\n"
                            "vypiš \"největší; je \", max\n";

TEST(TraceTable, CsvAndCopiedTextByteForByte)
{
    const ParsedExample parsed = parse(largest);
    ASSERT_TRUE(parsed.ok());
    RunHistory history(parsed.program, std::nullopt, false);
    runWhole(history);
    TraceTable table(parsed.program, history);
    table.refresh();

    // Starts with the UTF-8 byte order mark, then uses ";" between fields, CRLF line ends and a
    // decimal comma as in 7,5. A field containing ";" or a quote is wrapped in quotes, with inner
    // quotes doubled, as in row 5's mark and output.
    EXPECT_EQ(TraceTableCsv(table), QByteArray("\xEF\xBB\xBF"
                                               "Krok;Značka;Odpověď;a;b;c;max;Výstup\r\n"
                                               "1;čti a, b, c;;3;7,5;5;;\r\n"
                                               "2;max := a;;3;7,5;5;3;\r\n"
                                               "3;b > max;ano;3;7,5;5;3;\r\n"
                                               "4;max := b;;3;7,5;5;7,5;\r\n"
                                               "5;\"vypiš \"\"největší; je \"\", max\";;3;7,5;5;7,5;\"největší; je 7,5\"\r\n"));
    // The copied text uses tabs and LF line ends, with no byte order mark and no quoting, so the
    // output's quote and ";" appear as they are.
    EXPECT_EQ(TraceTableText(table), QStringLiteral("Krok\tZnačka\tOdpověď\ta\tb\tc\tmax\tVýstup\n"
                                                    "1\tčti a, b, c\t\t3\t7,5\t5\t\t\n"
                                                    "2\tmax := a\t\t3\t7,5\t5\t3\t\n"
                                                    "3\tb > max\tano\t3\t7,5\t5\t3\t\n"
                                                    "4\tmax := b\t\t3\t7,5\t5\t7,5\t\n"
                                                    "5\tvypiš \"největší; je \", max\t\t3\t7,5\t5\t7,5\tnejvětší; je 7,5\n"));

    // The teacher's columns, in the teacher's order; a name never set has none.
    table.showVariables({QStringLiteral("max"), QStringLiteral("x"), QStringLiteral("a")});
    EXPECT_EQ(table.shownVariables(), (QStringList{"max", "a"}));
    // section(…, 0, 1) keeps the heading and the first row; in row 1, max is still empty while a
    // already holds 3.
    EXPECT_EQ(TraceTableText(table).section(QLatin1Char('\n'), 0, 1),
              QStringLiteral("Krok\tZnačka\tOdpověď\tmax\ta\tVýstup\n1\tčti a, b, c\t\t\t3\t"));
    // Showing all variables again gives the three fixed columns, a, b, c, max and the output
    // column: eight in total.
    table.showAllVariables();
    EXPECT_EQ(table.columnCount(), 8);
}

TEST(TraceTable, OfTwoHundredVariablesTheChosenAreShown)
{
    QByteArray source;
    for (int i = 1; i <= 200; ++i)
        source += "v" + QByteArray::number(i) + " := " + QByteArray::number(i) + "\n";
    const ParsedExample parsed = parse(source.constData());
    ASSERT_TRUE(parsed.ok());
    RunHistory history(parsed.program, std::nullopt, false);
    runWhole(history);
    TraceTable table(parsed.program, history);
    EXPECT_EQ(table.rowCount(), 200);
    // One column per variable comes after the fixed columns, and the output column comes last.
    EXPECT_EQ(table.columnCount(), TraceTable::FixedColumns + 200 + 1);
    table.showVariables({QStringLiteral("v200"), QStringLiteral("v7")});
    EXPECT_EQ(table.columnCount(), TraceTable::FixedColumns + 2 + 1);
    const QStringList lines = TraceTableText(table).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("Krok\tZnačka\tOdpověď\tv200\tv7\tVýstup"));
    // At step 7, v200 is not set yet and its cell is empty, while v7 already holds 7.
    EXPECT_EQ(lines.value(7), QStringLiteral("7\tv7 := 7\t\t\t7\t"));
    // At the last step v7 still shows the 7 it was given 193 steps earlier.
    EXPECT_EQ(lines.value(200), QStringLiteral("200\tv200 := 200\t\t200\t7\t"));
}

TEST(TraceTable, AnArraysItemsSetInPlaceShowInEveryRowReadInAnyOrder)
{
    const ParsedExample parsed = parse("a := [5, 3]\na[1] := 1\nb := a\npřidej 9 do b\nb[2] := 4\n");
    ASSERT_TRUE(parsed.ok());
    RunHistory history(parsed.program, std::nullopt, false);
    runWhole(history);
    TraceTable table(parsed.program, history);
    // b names the same array as a, so a changes with it.
    const QStringList a{"[5; 3]", "[1; 3]", "[1; 3]", "[1; 3; 9]", "[1; 4; 9]"};
    const QStringList b{"", "", "[1; 3]", "[1; 3; 9]", "[1; 4; 9]"};
    ASSERT_EQ(table.rowCount(), 5);
    // Reading the rows forward and then backward checks that a cell's text does not depend on
    // which row was read before it.
    for (const bool backwards : {false, true}) {
        for (int i = 0; i < 5; ++i) {
            const int row = backwards ? 4 - i : i;
            SCOPED_TRACE(row);
            EXPECT_EQ(table.cellText(row, TraceTable::FixedColumns), a[row]);
            EXPECT_EQ(table.cellText(row, TraceTable::FixedColumns + 1), b[row]);
        }
    }
}

TEST(TraceTable, TheValuesAStepSetAreMarked)
{
    const ParsedExample parsed = parse(largest);
    ASSERT_TRUE(parsed.ok());
    RunHistory history(parsed.program, std::nullopt, false);
    runWhole(history);
    TraceTable table(parsed.program, history);
    struct Row {
        int row;
        const char *set;  // the variables it set: a, b, c, max as 1, 2, 3, 4
    };
    // Row 0, the read, sets a, b and c; rows 1 and 3 set max; the decision and the output set
    // nothing.
    const Row rows[] = {{0, "123"}, {1, "4"}, {2, ""}, {3, "4"}, {4, ""}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.row);
        for (int variable = 0; variable < 4; ++variable) {
            const bool set = QByteArray(row.set).contains(char('1' + variable));
            // Columns 3 to 6 hold a, b, c and max here, after Krok, Značka and Odpověď.
            EXPECT_EQ(table.data(table.index(row.row, 3 + variable), TraceTable::ChangedRole).toBool(), set)
                << "variable " << variable;
        }
        EXPECT_FALSE(table.data(table.index(row.row, 1), TraceTable::ChangedRole).toBool());
    }
    EXPECT_EQ(table.headerData(6, Qt::Horizontal).toString(), QStringLiteral("max"));
    EXPECT_EQ(table.data(table.index(3, 6)).toString(), QStringLiteral("7,5"));
}

TEST(TraceTable, AFaultIsTheLastRowAndTheRowsFollowTheHistory)
{
    const ParsedExample parsed = parse("čti a\nvypiš 1 / a\n");
    ASSERT_TRUE(parsed.ok());
    RunHistory history(parsed.program, std::nullopt, true);
    // The table is built before any step, so it starts with no rows.
    TraceTable table(parsed.program, history);
    int inserted = 0, resets = 0;
    QObject::connect(&table, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(&table, &QAbstractItemModel::modelReset, [&] { ++resets; });
    EXPECT_EQ(table.rowCount(), 0);

    history.forward();
    history.provideInput(QStringLiteral("0"));
    table.refresh();  // a new variable: a column of its own
    EXPECT_EQ(resets, 1);
    history.forward();
    table.refresh();
    // The second step adds no column, so only a row insertion is signalled and resets stays at 1.
    EXPECT_EQ(inserted, 1);
    // The division by zero appears as the last row, with the fault's text in the output column.
    EXPECT_EQ(TraceTableText(table), QStringLiteral("Krok\tZnačka\tOdpověď\ta\tVýstup\n"
                                                    "1\tčti a\t\t0\t\n"
                                                    "2\tvypiš 1 / a\t\t0\tchyba: dělení nulou\n"));

    // Back past the "čti" and a value typed anew: the table starts afresh.
    history.goTo(0);
    // Going back to step 0 and discarding the steps ahead removes the recorded steps, so the next
    // refresh empties the table.
    history.discardAhead();
    table.refresh();
    EXPECT_EQ(table.rowCount(), 0);
    history.forward();
    history.provideInput(QStringLiteral("4"));
    history.forward();
    history.forward();
    table.refresh();
    // With the new input of 4, the output is 1 / 4, written with a decimal comma as 0,25.
    EXPECT_EQ(TraceTableText(table), QStringLiteral("Krok\tZnačka\tOdpověď\ta\tVýstup\n"
                                                    "1\tčti a\t\t4\t\n"
                                                    "2\tvypiš 1 / a\t\t4\t0,25\n"));
}

TEST(TraceTable, AFileIsWrittenWholeOrItsFaultSaid)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tabulka.csv"));
    // WriteWholeFile returns no fault when the write succeeds; the second call replaces the first
    // file's content.
    EXPECT_FALSE(WriteWholeFile(path, "první"));
    EXPECT_FALSE(WriteWholeFile(path, "druhá"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("druhá"));

    const QString missing = dir.filePath(QStringLiteral("nic/tabulka.csv"));
    // For a missing folder the fault names the full path and that folder, in Czech and in English.
    const std::optional<FileWriteFault> noFolder = WriteWholeFile(missing, "x");
    ASSERT_TRUE(noFolder);
    EXPECT_EQ(noFolder->czech,
              QStringLiteral("Soubor „%1“ nelze zapsat: složka „%2“ neexistuje.").arg(missing, dir.filePath("nic")));
    EXPECT_EQ(noFolder->english,
              QStringLiteral("The file '%1' cannot be written: the folder '%2' does not exist.").arg(missing, dir.filePath("nic")));
    // A path that is itself a folder is reported as a folder and not written.
    const std::optional<FileWriteFault> folder = WriteWholeFile(dir.path(), "x");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->czech, QStringLiteral("Soubor „%1“ nelze zapsat: je to složka.").arg(dir.path()));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"tabulka.csv"});  // no copy left behind
}

}  // namespace
