// A teacher's tasks without a window: the task file's reader and every
// fault it reports, the output-matching rule, and solutions graded test by
// test with the reason each failed.

#include "algorithm/limits.h"
#include "tasks/grade_report.h"
#include "tasks/grading.h"
#include "tasks/task_file.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

ParsedTask readTask(const QString &text)
{
    return ReadTask(text.toUtf8());
}

QStringList faultLines(const std::vector<ExampleFault> &faults)
{
    QStringList lines;
    for (const ExampleFault &fault : faults)
        lines.append(QStringLiteral("%1: %2").arg(fault.line).arg(fault.message));
    return lines;
}

const char *const largestTask =
    "úloha: Největší ze tří čísel\n"
    "zadání: Načti tři čísla a vypiš to největší z nich.\n"
    "začátek:\n"
    "    čti a, b, c\n"
    "    # sem patří řešení\n"
    "test: 3, 7, 5 -> 7          # vidí žák\n"
    "test skrytý: 9, 2, 9 -> 9\n"
    "test skrytý: -1, -5, -3 -> -1\n"
    "nejvýše kroků: 50\n";

TEST(TaskFile, ReadsEveryPartOfATask)
{
    const ParsedTask parsed = readTask(QString::fromUtf8(largestTask));
    ASSERT_TRUE(parsed.ok()) << faultLines(parsed.faults).join(QLatin1Char('\n')).toStdString();
    const Task &task = parsed.task;
    EXPECT_EQ(task.title, QStringLiteral("Největší ze tří čísel"));
    EXPECT_EQ(task.assignment, QStringList{QStringLiteral("Načti tři čísla a vypiš to největší z nich.")});
    EXPECT_EQ(task.startingText, QStringLiteral("čti a, b, c\n# sem patří řešení"));
    EXPECT_EQ(task.maxSteps, 50);
    ASSERT_EQ(task.tests.size(), 3u);
    EXPECT_FALSE(task.tests[0].hidden);
    EXPECT_TRUE(task.tests[1].hidden);
    EXPECT_EQ(task.tests[1].line, 7);
    ASSERT_EQ(task.tests[2].inputs.size(), 3u);
    EXPECT_EQ(task.tests[2].inputs[1].toText(), QStringLiteral("-5"));
    EXPECT_EQ(task.tests[0].expected, QStringList{QStringLiteral("7")});
}

TEST(TaskFile, ReadsBlocksSeveralLinesAndTheDefaults)
{
    const ParsedTask parsed = readTask(QStringLiteral(
        "\uFEFFÚloha: Součet\r\n"
        "zadání: Načti dvě čísla\r\n"
        "  a vypiš jejich součet.\r\n"
        "zadání: Pak vypiš „hotovo“.\r\n"
        "začátek:\r\n"
        "\tčti a\r\n"
        "\tkdyž a > 0\r\n"
        "\t    vypiš a\r\n"
        "\r\n"
        "\tkonec\r\n"
        "\r\n"
        "test: -> 0 | hotovo\r\n"
        "test: 1.5, 2 -> 3,5 | hotovo\r\n"
        "test: -> \"a # b\" | „x | y“ | “ c ” | \"\" | 5 \"kusů\" # poznámka\r\n"));
    ASSERT_TRUE(parsed.ok()) << faultLines(parsed.faults).join(QLatin1Char('\n')).toStdString();
    const Task &task = parsed.task;
    EXPECT_EQ(task.title, QStringLiteral("Součet"));
    EXPECT_EQ(task.assignment, (QStringList{QStringLiteral("Načti dvě čísla a vypiš jejich součet."),
                                            QStringLiteral("Pak vypiš „hotovo“.")}));
    EXPECT_EQ(task.startingText, QStringLiteral("čti a\nkdyž a > 0\n    vypiš a\n\nkonec"));
    EXPECT_EQ(task.maxSteps, ExampleLimits::MaxSteps);
    ASSERT_EQ(task.tests.size(), 3u);
    EXPECT_TRUE(task.tests[0].inputs.empty());
    EXPECT_EQ(task.tests[2].expected, (QStringList{QStringLiteral("a # b"), QStringLiteral("x | y"), QStringLiteral(" c "),
                                                   QString(), QStringLiteral("5 \"kusů\"")}));
    EXPECT_EQ(task.tests[0].expected, (QStringList{QStringLiteral("0"), QStringLiteral("hotovo")}));
    ASSERT_EQ(task.tests[1].inputs.size(), 2u);
    EXPECT_EQ(task.tests[1].inputs[0].toText(), QStringLiteral("1,5"));
}

struct FaultCase {
    const char *name;
    QByteArray file;
    QStringList faults;  // "LINE: message"
};

const QByteArray head = "úloha: Ú\nzadání: Z\n";

QByteArray manyTests(int count)
{
    QByteArray file = head;
    for (int i = 0; i < count; ++i)
        file += "test: -> 1\n";
    return file;
}

const FaultCase faultCases[] = {
    {"an empty file lacks all three", "",
     {"1: úloze chybí řádek „úloha:“ s názvem", "1: úloze chybí řádek „zadání:“ s textem pro žáka",
      "1: úloha nemá žádný test („test:“ nebo „test skrytý:“)"}},
    {"unknown line and one without a colon", head + "testy: 1 -> 2\nvypiš 1\ntest: -> 1\n",
     {"3: neznámý řádek „testy: 1 -> 2“: úloha má řádky „úloha:“, „zadání:“, „začátek:“, „test:“, „test skrytý:“, "
      "„nejvýše kroků:“ nebo „bez:“",
      "4: neznámý řádek „vypiš 1“: úloha má řádky „úloha:“, „zadání:“, „začátek:“, „test:“, „test skrytý:“, "
      "„nejvýše kroků:“ nebo „bez:“"}},
    {"statements not allowed that are no statements", head + "test: -> 1\nbez:\nbez: pro, vypiš\n",
     {"4: za „bez:“ chybí příkaz, který úloha nedovoluje",
      "5: „bez:“ zná jen příkazy když, dokud, opakuj a pro, ne „vypiš“"}},
    {"a key without its diacritics is read as meant", "uloha: Ú\nzadani: Z\ntest skryty: -> 1\nnejvyse kroku: 5\n",
     {"1: „uloha:“ se píše „úloha:“", "2: „zadani:“ se píše „zadání:“", "3: „test skryty:“ se píše „test skrytý:“",
      "4: „nejvyse kroku:“ se píše „nejvýše kroků:“"}},
    {"empty title and assignment", "úloha:\nzadání:   # nic\ntest: -> 1\n",
     {"1: za „úloha:“ chybí název úlohy", "2: za „zadání:“ chybí text zadání"}},
    {"lines given twice", head + "úloha: Jiná\nzačátek:\n  x := 1\nzačátek:\nnejvýše kroků: 5\nnejvýše kroků: 6\ntest: -> 1\n",
     {"3: řádek „úloha:“ je v úloze podruhé", "6: řádek „začátek:“ je v úloze podruhé",
      "8: řádek „nejvýše kroků:“ je v úloze podruhé"}},
    {"an indented line outside a block", head + "test: -> 1\n  test: -> 2\n",
     {"4: odsazený řádek patří jen pod „zadání:“ nebo „začátek:“"}},
    {"tests that cannot be read",
     head + "test: 1, 2\ntest: 1, 2 ->\ntest: 1,5 -> 1\ntest: 1, x -> 1\ntest: 1,, 2 -> 1\n"
            "test: 99999999999999999999 -> 1\n",
     {"3: v testu chybí „->“ mezi vstupními hodnotami a očekávaným výstupem", "4: za „->“ chybí očekávaný výstup",
      "5: desetinná čísla se ve vstupních hodnotách testu píší s tečkou: 1.5",
      "6: ve vstupních hodnotách testu je „x“, což není číslo",
      "7: ve vstupních hodnotách testu chybí mezi čárkami hodnota",
      "8: ve vstupních hodnotách testu je číslo 99999999999999999999, které je příliš velké"}},
    {"only faulty tests: no second fault for the missing test", head + "test: 1\n",
     {"3: v testu chybí „->“ mezi vstupními hodnotami a očekávaným výstupem"}},
    {"step limits out of range",
     head + "test: -> 1\nnejvýše kroků: 0\n", {"4: „nejvýše kroků:“ čeká celé číslo od 1 do 100000"}},
    {"step limit that is no number", head + "test: -> 1\nnejvýše kroků: mnoho\n",
     {"4: „nejvýše kroků:“ čeká celé číslo od 1 do 100000"}},
    {"step limit above the program's", head + "test: -> 1\nnejvýše kroků: 100001\n",
     {"4: „nejvýše kroků:“ čeká celé číslo od 1 do 100000"}},
    {"an expected output over 4 KiB", head + "test: -> " + QByteArray(4097, 'x') + "\n",
     {"3: očekávaný výstup testu je delší než 4 KiB"}},
    {"10 000 tests: one fault where the limit is passed", manyTests(10000),
     {"203: úloha má víc než 200 testů"}},
    {"a file over 256 KiB", head + "test: -> 1\n" + QByteArray(256 * 1024, '#'),
     {"1: soubor je větší než 256 KiB"}},
    {"not UTF-8, on its line", head + "test: -> 1\ntest: -> \xE9\n", {"4: soubor není v kódování UTF-8"}},
    {"binary", head + QByteArray("test: -> 1\n\0\x01\x02", 14), {"1: soubor není text (obsahuje nulové bajty)"}},
};

TEST(TaskFile, ReportsEveryFaultByLine)
{
    for (const FaultCase &row : faultCases) {
        SCOPED_TRACE(row.name);
        const ParsedTask parsed = ReadTask(row.file);
        EXPECT_EQ(faultLines(parsed.faults), row.faults);
    }
}

TEST(TaskFile, MissingFileIsAFaultOfLineZero)
{
    EXPECT_EQ(faultLines(ReadTaskFile(QStringLiteral("/nonexistent/úloha.vdu")).faults),
              QStringList{QStringLiteral("0: soubor neexistuje")});
}

struct MatchCase {
    const char *name;
    const char *written;
    const char *expected;
    bool matches;
};

const MatchCase matchCases[] = {
    {"the same", "7", "7", true},
    {"blanks at the ends", "  7 ", "7  ", true},
    {"decimal point expected, comma written", "2,5", "2.5", true},
    {"decimal comma expected", "průměr je 2,5", "průměr je 2,5", true},
    {"a point in a sentence stays a point", "Hotovo.", "Hotovo,", false},
    {"a point after a digit at the end", "je 7.", "je 7,", false},
    {"a comma between items is not a point", "1, 2", "1. 2", false},
    {"blanks inside count", "největší je 7", "největší je  7", false},
    {"letters count", "Ano", "ano", false},
    {"another number", "7", "8", false},
    {"a rounded value as the program shows it", "0,6666666667…", "0.6666666667…", true},
    {"the mark of the rounding counts", "0,6666666667…", "0.6666666667", false},
};

TEST(Grading, MatchesOutputLinesAsATeacherWould)
{
    for (const MatchCase &row : matchCases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(OutputLineMatches(QString::fromUtf8(row.written), QString::fromUtf8(row.expected)), row.matches);
    }
}

struct GradeCase {
    const char *name;
    const char *task;
    const char *solution;
    QStringList verdicts;  // one a test: "ok" or the reason
};

const char *const largestSolution =
    "čti a, b, c\nmax := a\nkdyž b > max\n  max := b\nkonec\nkdyž c > max\n  max := c\nkonec\nvypiš max\n";

const GradeCase gradeCases[] = {
    {"the model solution passes all", largestTask, largestSolution, {"ok", "ok", "ok"}},
    {"a wrong solution fails a hidden test", largestTask,
     "čti a, b, c\nmax := 0\nkdyž a > max\n  max := a\nkonec\nkdyž b > max\n  max := b\nkonec\n"
     "když c > max\n  max := c\nkonec\nvypiš max\n",
     {"ok", "ok", "očekáváno „-1“, vypsáno „0“"}},
    {"several lines expected", "úloha: U\nzadání: Z\ntest: 2 -> 2 | 4 | hotovo\n",
     "čti n\nvypiš n\nvypiš n * 2\nvypiš \"hotovo\"\n", {"ok"}},
    {"a line missing, then one too many", "úloha: U\nzadání: Z\ntest: 1 -> 1 | 2\ntest: 2 -> 2\n",
     "čti n\nvypiš n\nkdyž n = 2\n  vypiš n\nkonec\n",
     {"řádek 2: očekáváno „2“, nevypsáno nic", "řádek 2: navíc vypsáno „2“"}},
    {"nothing written", "úloha: U\nzadání: Z\ntest: -> 1\n", "x := 1\n", {"očekáváno „1“, nevypsáno nic"}},
    {"decimal point in the expected value", "úloha: U\nzadání: Z\ntest: 1, 2 -> průměr je 1.5\n",
     "čti a, b\nvypiš \"průměr je \", (a + b) / 2\n", {"ok"}},
    {"an endless loop stops at the task's limit", "úloha: U\nzadání: Z\ntest: -> 1\nnejvýše kroků: 50\n",
     "x := 1\ndokud x > 0\n  x := x + 1\nkonec\n", {"víc než 50 kroků, řešení se nejspíš zacyklilo"}},
    {"an endless loop stops at the program's limit", "úloha: U\nzadání: Z\ntest: -> 1\n",
     "x := 1\ndokud x > 0\n  x := x + 1\nkonec\n", {"víc než 100\u00a0000 kroků, řešení se nejspíš zacyklilo"}},
    {"exactly the limit is enough", "úloha: U\nzadání: Z\ntest: -> 3\nnejvýše kroků: 3\n",
     "x := 1\nx := x + 2\nvypiš x\n", {"ok"}},
    {"division by zero", "úloha: U\nzadání: Z\ntest: 0 -> 1\ntest: 2 -> 0,5\n", "čti a\nvypiš 1 / a\n",
     {"chyba na řádku 2: dělení nulou", "ok"}},
    {"more input than the test gives", "úloha: U\nzadání: Z\ntest: 1 -> 1\ntest: -> 1\n", "čti a, b\nvypiš a\n",
     {"čte víc vstupních hodnot, než test dává (1)", "čte vstupní hodnotu, ale test žádnou nedává"}},
    {"the test's values replace the solution's own", "úloha: U\nzadání: Z\ntest: 4 -> 4\n",
     "vstupy: 9\nčti a\nvypiš a\n", {"ok"}},
    {"a variable without a value", "úloha: U\nzadání: Z\ntest: -> 1\n", "vypiš y\n",
     {"chyba na řádku 1: proměnná „y“ zatím nemá hodnotu"}},
    {"a text among the values", "úloha: U\nzadání: Z\ntest: \"Eva\", 2 -> Ahoj, Eva | Ahoj, Eva\n",
     "čti text jméno\nčti n\npro i od 1 do n\n  vypiš \"Ahoj, \", jméno\nkonec\n", {"ok"}},
    {"a text where the solution reads a number", "úloha: U\nzadání: Z\ntest: \"Eva\" -> 1\n", "čti n\nvypiš n\n",
     {"chyba na řádku 1: vstupní hodnota \"Eva\" pro „n“ není číslo; text čte „čti text n“"}},
    {"a statement not forbidden runs", "úloha: U\nzadání: Z\ntest: 3 -> 6\nbez: pro\n",
     "čti n\ns := 0\ndokud n > 0\n  s := s + n\n  n := n - 1\nkonec\nvypiš s\n", {"ok"}},
};

TEST(Grading, AStatementTheTaskDoesNotAllowIsAFaultOfItsLine)
{
    const ParsedTask task = readTask(QStringLiteral("úloha: U\nzadání: Z\ntest: 3 -> 6\nbez: pro, Dokud\nbez: pro\n"));
    ASSERT_TRUE(task.ok()) << faultLines(task.faults).join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(task.task.forbidden.size(), 2u);
    const SolutionGrade grade = GradeSolutionBytes(
        task.task, QByteArray("čti n\ns := 0\npro i od 1 do n\n  s := s + i\nkonec\nopakuj dokud s < 0\n  s := 0\nkonec\n"
                              "vypiš s\n"));
    EXPECT_EQ(grade.status, SolutionGrade::Status::Faults);
    EXPECT_EQ(faultLines(grade.faults), (QStringList{QStringLiteral("3: úloha nedovoluje příkaz „pro“"),
                                                     QStringLiteral("6: úloha nedovoluje příkaz „dokud“")}));
    EXPECT_TRUE(grade.tests.empty());
}

TEST(Grading, GivesEachTestItsVerdict)
{
    for (const GradeCase &row : gradeCases) {
        SCOPED_TRACE(row.name);
        const ParsedTask task = readTask(QString::fromUtf8(row.task));
        ASSERT_TRUE(task.ok()) << faultLines(task.faults).join(QLatin1Char('\n')).toStdString();
        const SolutionGrade grade = GradeSolutionBytes(task.task, QByteArray(row.solution));
        ASSERT_EQ(grade.status, SolutionGrade::Status::Graded) << faultLines(grade.faults).join(QLatin1Char('\n')).toStdString();
        QStringList verdicts;
        for (const TestVerdict &test : grade.tests)
            verdicts.append(test.passed() ? QStringLiteral("ok") : test.reason);
        EXPECT_EQ(verdicts, row.verdicts);
    }
}

TEST(Grading, NamesTheKindOfEachFailure)
{
    const ParsedTask task = readTask(QStringLiteral("úloha: U\nzadání: Z\ntest: 0 -> 1\ntest: 1 -> 1\ntest: 2 -> 1\n"
                                                    "test: 3 -> 1\ntest: -> 1\nnejvýše kroků: 20\n"));
    ASSERT_TRUE(task.ok());
    const SolutionGrade grade = GradeSolutionBytes(task.task, QByteArray("čti a\nkdyž a = 0\n  vypiš 1 / a\nkonec\n"
                                                                         "když a = 1\n  vypiš 1\nkonec\n"
                                                                         "když a = 2\n  vypiš 2\nkonec\n"
                                                                         "dokud a = 3\n  a := 3\nkonec\n"));
    using Kind = TestVerdict::Kind;
    const Kind expected[] = {Kind::RunFault, Kind::Passed, Kind::WrongOutput, Kind::TooManySteps, Kind::MissingInput};
    ASSERT_EQ(grade.tests.size(), std::size(expected));
    for (size_t i = 0; i < grade.tests.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(grade.tests[i].kind, expected[i]);
    }
    EXPECT_EQ(grade.passed(), 1);
    EXPECT_EQ(grade.firstFailed(), 0);
    EXPECT_EQ(grade.tests[3].steps, 20);
    EXPECT_EQ(grade.tests[1].output, QStringList{QStringLiteral("1")});
}

struct BadSolutionCase {
    const char *name;
    QByteArray solution;
    SolutionGrade::Status status;
    QStringList faults;
};

const BadSolutionCase badSolutions[] = {
    {"faults of the solution, every one", "čti\nvypiš (1\n", SolutionGrade::Status::Faults,
     {"1: očekávám jméno proměnné, ale je tu konec řádku", "2: očekávám „)“, ale je tu konec řádku"}},
    {"not UTF-8", "vypiš \"\xE9\"\n", SolutionGrade::Status::Unreadable, {"0: soubor není v kódování UTF-8"}},
    {"binary", QByteArray("\x7F" "ELF\0\0\x01", 7), SolutionGrade::Status::Unreadable,
     {"0: soubor není text (obsahuje nulové bajty)"}},
    {"huge", QByteArray(64 * 1024 + 1, '#'), SolutionGrade::Status::Unreadable, {"0: soubor je větší než 64 KiB"}},
};

TEST(Grading, ABadSolutionGetsItsFaultsNotAVerdict)
{
    const ParsedTask task = readTask(QString::fromUtf8(largestTask));
    for (const BadSolutionCase &row : badSolutions) {
        SCOPED_TRACE(row.name);
        const SolutionGrade grade = GradeSolutionBytes(task.task, row.solution);
        EXPECT_EQ(grade.status, row.status);
        EXPECT_EQ(faultLines(grade.faults), row.faults);
        EXPECT_TRUE(grade.tests.empty());
        EXPECT_FALSE(grade.allPassed());
    }
}

TEST(GradeReport, SaysEachSolutionAndTheClass)
{
    const ParsedTask task = readTask(QString::fromUtf8(largestTask));
    const std::vector<GradedFile> graded = {
        {QStringLiteral("jana.vdg"), GradeSolutionBytes(task.task, QByteArray(largestSolution))},
        {QStringLiteral("petr;2.vdg"), GradeSolutionBytes(task.task, QByteArray("čti a, b, c\nvypiš b\n"))},
        {QStringLiteral("eva.vdg"), GradeSolutionBytes(task.task, QByteArray("čti\n"))},
        {QStringLiteral("obr.vdg"), GradeSolutionBytes(task.task, QByteArray("\0", 1))},
    };
    QStringList lines;
    for (const GradedFile &file : graded)
        lines.append(GradeLine(task.task, file));
    lines.append(GradeSummary(graded));
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("jana.vdg: prošlo 3 z 3 testů, 16 kroků"),
                         QStringLiteral("petr;2.vdg: prošlo 1 z 3 testů, 6 kroků, neprošel test 2: očekáváno „9“, "
                                        "vypsáno „2“"),
                         QStringLiteral("eva.vdg: prošlo 0 z 3 testů, řešení má 1 chybu: řádek 1: očekávám jméno "
                                        "proměnné, ale je tu konec řádku"),
                         QStringLiteral("obr.vdg: nelze přečíst: soubor není text (obsahuje nulové bajty)"),
                         QStringLiteral("celkem 4 řešení: všemi testy prošlo 1, některým neprošlo 1, s chybami 1, "
                                        "nelze přečíst 1"),
                     }));
    EXPECT_EQ(GradeCsv(task.task, graded),
              QByteArray("\xEF\xBB\xBF"
                         "soubor;prošlo;testů;kroků;výsledek;test 1;test 2 (skrytý);test 3 (skrytý)\r\n"
                         "jana.vdg;3;3;16;prošlo vše;ano;ano;ano\r\n"
                         "\"petr;2.vdg\";1;3;6;neprošel test 2: očekáváno „9“, vypsáno „2“;ano;ne;ne\r\n"
                         "eva.vdg;0;3;;řešení má 1 chybu: řádek 1: očekávám jméno proměnné, ale je tu konec řádku;;;\r\n"
                         "obr.vdg;0;3;;nelze přečíst: soubor není text (obsahuje nulové bajty);;;\r\n"));
}

TEST(GradeReport, ThePupilHearsTheVisibleTestsAndOnlyTheCountOfHiddenOnes)
{
    const ParsedTask task = readTask(QStringLiteral("úloha: U\nzadání: Z\ntest: 3, 7, 5 -> 7\ntest: 1.5, 2, 1 -> 2\n"
                                                    "test skrytý: 9, 2, 9 -> 9\ntest skrytý: 1, 1, 8 -> 8\n"
                                                    "test: -> 0\n"));
    ASSERT_TRUE(task.ok());
    const struct {
        const char *name;
        const char *solution;
        QStringList result;
    } rows[] = {
        {"the second value written", "čti a, b, c\nvypiš b\n",
         {"Prošlo 2 z 5 testů.", "Test 1 (3, 7, 5): prošel.", "Test 2 (1,5; 2; 1): prošel.",
          "Test 5: neprošel, čte vstupní hodnotu, ale test žádnou nedává.", "Skryté testy: prošlo 0 z 2."}},
        {"faults", "čti\n", {"Řešení má 1 chybu: řádek 1: očekávám jméno proměnné, ale je tu konec řádku."}},
        {"not UTF-8", "vypi\xb9 1\n", {"Nelze přečíst: soubor není v kódování UTF-8."}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PupilResult(task.task, GradeSolutionBytes(task.task, QByteArray(row.solution))), row.result);
    }
}

TEST(GradeReport, CountsInCzech)
{
    const ParsedTask task = readTask(QStringLiteral("úloha: U\nzadání: Z\ntest: -> 1\n"));
    const GradedFile one{QStringLiteral("a.vdg"), GradeSolutionBytes(task.task, QByteArray("vypiš 1\n"))};
    EXPECT_EQ(GradeLine(task.task, one), QStringLiteral("a.vdg: prošlo 1 z 1 testu, 1 krok"));
    const GradedFile two{QStringLiteral("b.vdg"), GradeSolutionBytes(task.task, QByteArray("x := 1\nvypiš x\n"))};
    EXPECT_EQ(GradeLine(task.task, two), QStringLiteral("b.vdg: prošlo 1 z 1 testu, 2 kroky"));
    const GradedFile loops{QStringLiteral("d.vdg"),
                           GradeSolutionBytes(task.task, QByteArray("dokud 1 = 1\n  x := 1\nkonec\n"))};
    EXPECT_EQ(GradeLine(task.task, loops), QStringLiteral("d.vdg: prošlo 0 z 1 testu, 100\u00a0000 kroků, neprošel test 1: "
                                                          "víc než 100\u00a0000 kroků, řešení se nejspíš zacyklilo"));
    const GradedFile faults{QStringLiteral("c.vdg"), GradeSolutionBytes(task.task, QByteArray("čti\nčti\n"))};
    EXPECT_TRUE(GradeLine(task.task, faults).startsWith(QStringLiteral("c.vdg: prošlo 0 z 1 testu, řešení má 2 chyby: řádek 1: ")));
}

}  // namespace

namespace {

// The bundled tasks, easiest first: each one's model solution passes every
// test, and a wrong one passes the visible tests but fails a hidden one.
struct BundledCase {
    const char *name;  // of the task and of its solutions in tests/ulohy
    int tests;
    int failedHidden;  // the hidden test, from 1, the wrong solution fails first
};

const BundledCase bundled[] = {
    {"1_soucet", 4, 3},     {"2_sude_liche", 5, 3},     {"3_nejvetsi", 5, 4},
    {"4_faktorial", 4, 2},  {"5_ciferny_soucet", 5, 4}, {"6_delitele", 5, 2},
};

TEST(BundledTasks, ModelSolutionsPassAndWrongOnesFailAHiddenTest)
{
    const QString tasks = QStringLiteral(VD_DATA_DIR "/ulohy/");
    const QString solutions = QStringLiteral(VD_TASK_SOLUTIONS_DIR "/");
    for (const BundledCase &row : bundled) {
        SCOPED_TRACE(row.name);
        const QString name = QString::fromUtf8(row.name);
        const ParsedTask task = ReadTaskFile(tasks + name + QStringLiteral(".vdu"));
        ASSERT_TRUE(task.ok()) << faultLines(task.faults).join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(task.task.title.isEmpty());
        EXPECT_FALSE(task.task.assignment.isEmpty());
        ASSERT_EQ(int(task.task.tests.size()), row.tests);

        const SolutionGrade model = GradeSolutionFile(task.task, solutions + name + QStringLiteral(".vdg"));
        EXPECT_TRUE(model.allPassed()) << GradeLine(task.task, {name, model}).toStdString();

        const SolutionGrade wrong = GradeSolutionFile(task.task, solutions + name + QStringLiteral("_chybne.vdg"));
        ASSERT_EQ(wrong.status, SolutionGrade::Status::Graded);
        EXPECT_EQ(wrong.firstFailed() + 1, row.failedHidden) << GradeLine(task.task, {name, wrong}).toStdString();
        for (size_t i = 0; i < task.task.tests.size(); ++i) {
            if (!task.task.tests[i].hidden) {
                EXPECT_TRUE(wrong.tests[i].passed()) << "visible test " << i + 1;
            }
        }
        ASSERT_GT(wrong.firstFailed(), -1);
        EXPECT_TRUE(task.task.tests[size_t(wrong.firstFailed())].hidden);
    }
}

}  // namespace
