// Texts, arrays, subprograms and chance in the pseudo-code: a table of
// small programs and their traces for every statement and fault, the faults
// found by reading, arrays shared between names, the call stack, the Czech
// order of texts, repeatable chance, and the charts of a call and of a
// subprogram.

#include "algorithm/interpreter.h"
#include "algorithm/layout.h"
#include "algorithm/limits.h"
#include "algorithm/reader.h"
#include "example_trace.h"

#include <QDir>

#include <gtest/gtest.h>

#include <ostream>
#include <set>

namespace {

// Unlike the other test file's helper, this takes UTF-8 bytes as a C string, so the tables hold
// plain literals.
ParsedExample parse(const char *source) { return ParseText(QString::fromUtf8(source)); }

struct TraceCase {
    const char *name;
    const char *source;
    QStringList trace;
};

// Rows whose program does not read list that fault as the single line. Texts show quoted in the
// trace but unquoted in output, and arrays are written with commas but shown with semicolons. In
// "two calls in one statement", a[1] is read as 1 before either call changes the shared array, so
// x = 1 + 11 + 21 = 33. The recursion row's 13 steps are four calls, four tests, four returns and
// one output.
const TraceCase traceCases[] = {
    // Texts
    {"a text is a value, + joins texts, délka counts letters",
     "jméno := \"Eva\"\nvypiš \"Ahoj, \", jméno\npozdrav := \"Ahoj, \" + jméno + \"!\"\nvypiš pozdrav, \" \", délka(pozdrav)\n",
     {"1: jméno := \"Eva\" → jméno = \"Eva\"", "výstup: Ahoj, Eva", "3: pozdrav := \"Ahoj, \" + jméno + \"!\" → pozdrav = \"Ahoj, Eva!\"",
      "výstup: Ahoj, Eva! 10", "konec po 4 krocích"}},
    {"Czech quotes, text() as vypiš writes a number",
     "vypiš „Dobrý den“, \" \" + text(2.5) + \" \" + text(1 / 3)\n",
     {"výstup: Dobrý den 2,5 0,3333333333…", "konec po 1 kroku"}},
    {"a text and a number in +", "x := \"a\" + 1\n",
     {"chyba na řádku 1: nelze sečíst text a číslo; číslo převede na text text(x)"}},
    {"a text in another operation", "x := \"a\" * 2\n", {"chyba na řádku 1: „*“ počítá s čísly, ne s texty"}},
    {"texts in vstupy and čti text", "vstupy: \"Eva\", 12\nčti text jméno\nčti věk\nvypiš jméno, \" má \", věk + 1\n",
     {"2: čti text jméno → jméno = \"Eva\"", "3: čti věk → věk = 12", "výstup: Eva má 13", "konec po 3 krocích"}},
    {"čti text takes a prepared number as its text", "vstupy: 2.5\nčti text t\nvypiš t + \"!\"\n",
     {"2: čti text t → t = \"2,5\"", "výstup: 2,5!", "konec po 2 krocích"}},
    {"plain čti refuses a prepared text", "vstupy: \"Eva\"\nčti x\n",
     {"chyba na řádku 2: vstupní hodnota \"Eva\" pro „x“ není číslo; text čte „čti text x“"}},
    {"texts compare in Czech order and letter for letter",
     "když \"chata\" > \"hrad\" a \"čas\" > \"cesta\" a \"Eva\" = \"Eva\" a \"a\" ≠ \"b\"\n  vypiš \"česky\"\nkonec\n",
     {"1: je \"chata\" > \"hrad\" a \"čas\" > \"cesta\" a \"Eva\" = \"Eva\" a \"a\" ≠ \"b\"? "
      "\"chata\" > \"hrad\" a \"čas\" > \"cesta\" a \"Eva\" = \"Eva\" a \"a\" ≠ \"b\" → ano",
      "výstup: česky", "konec po 2 krocích"}},
    {"a text is never equal to a number", "když \"1\" = 1\n  vypiš \"ano\"\njinak\n  vypiš \"ne\"\nkonec\n",
     {"1: je \"1\" = 1? \"1\" = 1 → ne", "výstup: ne", "konec po 2 krocích"}},
    {"a text and a number have no order", "když \"x\" < 1\nkonec\n", {"chyba na řádku 1: nelze porovnat text a číslo"}},
    {"a letter of a text, and one past its end", "t := \"ab\"\nvypiš t[2], t[3]\n",
     {"1: t := \"ab\" → t = \"ab\"", "chyba na řádku 2: index 3 je mimo text t (1 až 2)"}},
    {"a text is not changed letter by letter", "t := \"ab\"\nt[1] := \"x\"\n",
     {"1: t := \"ab\" → t = \"ab\"", "chyba na řádku 2: text t nelze měnit po písmenech; složte nový text"}},
    {"délka of a number", "vypiš délka(7)\n", {"chyba na řádku 1: délka() chce text nebo pole, ne číslo"}},
    {"names of the functions stay names of variables", "délka := 4\ntext := 2\nvypiš délka * text\n",
     {"1: délka := 4 → délka = 4", "2: text := 2 → text = 2", "výstup: 8", "konec po 3 krocích"}},
    // Arrays
    {"an array, its length, its items, an item set",
     "a := [5, 3, 8, 1]\nvypiš a, \" \", délka(a), \" \", a[1] + a[4]\na[2] := 2.5\nvypiš a\n",
     {"1: a := [5, 3, 8, 1] → a = [5; 3; 8; 1]", "výstup: [5; 3; 8; 1] 4 6", "3: a[2] := 2,5 → a[2] = 2,5",
      "výstup: [5; 2,5; 8; 1]", "konec po 4 krocích"}},
    {"commas part the items of an array written without blanks", "a := [1,2]\nvypiš max(1,2)\n"
     "podprogram max(x, y)\n  vrať y\nkonec\n",
     {"1: a := [1, 2] → a = [1; 2]", "2: volání max(1, 2)", "4: vrať y → návrat z max, hodnota 2", "výstup: 2",
      "konec po 4 krocích"}},
    {"přidej to an empty array, a text among numbers", "a := []\npřidej 4 do a\npřidej \"pět\" do a\nvypiš a\n",
     {"1: a := [] → a = []", "2: přidej 4 do a → a[1] = 4", "3: přidej \"pět\" do a → a[2] = \"pět\"",
      "výstup: [4; \"pět\"]", "konec po 4 krocích"}},
    {"pole(n) is n zeros, čti sets an item", "a := pole(3)\nvstupy: 7\nčti a[2]\nvypiš a\n",
     {"1: a := pole(3) → a = [0; 0; 0]", "3: čti a[2] → a[2] = 7", "výstup: [0; 7; 0]", "konec po 3 krocích"}},
    {"an index past the end", "a := [5, 3, 8, 1]\nvypiš a[5]\n",
     {"1: a := [5, 3, 8, 1] → a = [5; 3; 8; 1]", "chyba na řádku 2: index 5 je mimo pole a (1 až 4)"}},
    {"index 0", "a := [1]\na[0] := 2\n", {"1: a := [1] → a = [1]", "chyba na řádku 2: index 0 je mimo pole a (1 až 1)"}},
    {"an index far out of range", "a := [1]\nvypiš a[-9223372036854775807]\n",
     {"1: a := [1] → a = [1]", "chyba na řádku 2: index -9223372036854775807 je mimo pole a (1 až 1)"}},
    {"an index of an empty array", "a := []\nvypiš a[1]\n",
     {"1: a := [] → a = []", "chyba na řádku 2: index 1 je mimo pole a (pole je prázdné)"}},
    {"an index that is not whole", "a := [1, 2]\nvypiš a[1.5]\n",
     {"1: a := [1, 2] → a = [1; 2]", "chyba na řádku 2: index 1,5 není celé číslo"}},
    {"an array in an array", "vypiš [1, [2]]\n", {"chyba na řádku 1: prvek pole je číslo nebo text, ne pole"}},
    {"přidej to a number", "x := 3\npřidej 1 do x\n", {"1: x := 3 → x = 3", "chyba na řádku 2: přidávat lze jen do pole; x je číslo"}},
    {"pole() over its limit", "a := pole(10000000)\n",
     {"chyba na řádku 1: pole(10000000) je příliš velké, pole smí mít nejvýše 1\u00a0000\u00a0000 prvků"}},
    {"pole() of a fraction", "a := pole(2.5)\n", {"chyba na řádku 1: pole() chce počet prvků, celé číslo od 0, ne 2,5"}},
    {"arrays are not compared", "když [1] = [1]\nkonec\n",
     {"chyba na řádku 1: pole nelze porovnávat; porovnávejte jejich prvky"}},
    {"a condition shows the items and functions it used",
     "a := [5, 3]\nj := 1\nkdyž a[j] > a[j + 1] a délka(a) = 2 a -a[2] < 0\n  vypiš \"ano\"\nkonec\n",
     {"1: a := [5, 3] → a = [5; 3]", "2: j := 1 → j = 1",
      "3: je a[j] > a[j + 1] a délka(a) = 2 a -a[2] < 0? 5 > 3 a 2 = 2 a -3 < 0 → ano", "výstup: ano",
      "konec po 4 krocích"}},
    // pro každé
    {"pro každé over an array", "s := 0\npro každé x z [2, 4, 6]\n  s := s + x\nkonec\nvypiš s\n",
     {"1: s := 0 → s = 0", "2: pro každé x z [2, 4, 6] → x = 2 (1. prvek)", "3: s := s + x → s = 2",
      "4: další x → x = 4 (2. prvek)", "3: s := s + x → s = 6", "4: další x → x = 6 (3. prvek)", "3: s := s + x → s = 12",
      "4: další x → žádný další prvek", "výstup: 12", "konec po 9 krocích"}},
    {"pro každé over the letters of a text",
     "n := 0\npro každé p z \"ahoj\"\n  když p = \"a\" nebo p = \"o\"\n    n := n + 1\n  konec\nkonec\nvypiš n\n",
     {"1: n := 0 → n = 0", "2: pro každé p z \"ahoj\" → p = \"a\" (1. znak)",
      "3: je p = \"a\" nebo p = \"o\"? \"a\" = \"a\" nebo \"a\" = \"o\" → ano", "4: n := n + 1 → n = 1",
      "6: další p → p = \"h\" (2. znak)", "3: je p = \"a\" nebo p = \"o\"? \"h\" = \"a\" nebo \"h\" = \"o\" → ne",
      "6: další p → p = \"o\" (3. znak)", "3: je p = \"a\" nebo p = \"o\"? \"o\" = \"a\" nebo \"o\" = \"o\" → ano",
      "4: n := n + 1 → n = 2", "6: další p → p = \"j\" (4. znak)",
      "3: je p = \"a\" nebo p = \"o\"? \"j\" = \"a\" nebo \"j\" = \"o\" → ne", "6: další p → žádný další prvek", "výstup: 2",
      "konec po 13 krocích"}},
    {"pro každé over an empty array", "pro každé x z []\n  vypiš x\nkonec\n",
     {"1: pro každé x z [] → žádný prvek", "konec po 1 kroku"}},
    {"pro každé reaches an item added on the way, as Python does",
     "a := [3, 1]\npro každé x z a\n  když x = 1\n    přidej 4 do a\n  konec\nkonec\nvypiš a\n",
     {"1: a := [3, 1] → a = [3; 1]", "2: pro každé x z a → x = 3 (1. prvek)", "3: je x = 1? 3 = 1 → ne",
      "6: další x → x = 1 (2. prvek)", "3: je x = 1? 1 = 1 → ano", "4: přidej 4 do a → a[3] = 4",
      "6: další x → x = 4 (3. prvek)", "3: je x = 1? 4 = 1 → ne", "6: další x → žádný další prvek", "výstup: [3; 1; 4]",
      "konec po 10 krocích"}},
    {"pro každé over a number", "pro každé x z 5\nkonec\n",
     {"chyba na řádku 1: „pro každé“ prochází pole nebo text, 5 je číslo"}},
    {"a variable named každé still counts in pro", "pro každé od 1 do 2\nkonec\n",
     {"1: pro každé od 1 do 2 → každé = 1; 1 ≤ 2 → ano", "2: další každé → každé = 2; 2 ≤ 2 → ano",
      "2: další každé → každé = 3; 3 ≤ 2 → ne", "konec po 3 krocích"}},
    // Subprograms
    {"a call in an expression returns into it",
     "x := max(3, 7) + 1\nvypiš x\npodprogram max(a, b)\n  když a > b\n    vrať a\n  konec\n  vrať b\nkonec\n",
     {"1: volání max(3, 7)", "4: je a > b? 3 > 7 → ne", "7: vrať b → návrat z max, hodnota 7",
      "1: x := max(3, 7) + 1 → x = 8", "výstup: 8", "konec po 5 krocích"}},
    {"recursion", "vypiš f(3)\npodprogram f(n)\n  když n = 0\n    vrať 1\n  konec\n  vrať n * f(n - 1)\nkonec\n",
     {"1: volání f(3)", "3: je n = 0? 3 = 0 → ne", "6: volání f(2)", "3: je n = 0? 2 = 0 → ne", "6: volání f(1)",
      "3: je n = 0? 1 = 0 → ne", "6: volání f(0)", "3: je n = 0? 0 = 0 → ano", "4: vrať 1 → návrat z f, hodnota 1",
      "6: vrať n * f(n - 1) → návrat z f, hodnota 1", "6: vrať n * f(n - 1) → návrat z f, hodnota 2",
      "6: vrať n * f(n - 1) → návrat z f, hodnota 6", "výstup: 6", "konec po 13 krocích"}},
    {"a call as a statement returns after it, by návrat",
     "pozdrav(\"Jan\")\nvypiš \"konec\"\npodprogram pozdrav(kdo)\n  vypiš \"Ahoj \", kdo\nkonec\n",
     {"1: volání pozdrav(\"Jan\")", "výstup: Ahoj Jan", "5: návrat z pozdrav", "výstup: konec", "konec po 4 krocích"}},
    {"two calls in one statement, the values before them kept",
     "a := [1]\nx := a[1] + f(a) + f(a)\nvypiš x\npodprogram f(p)\n  p[1] := p[1] + 10\n  vrať p[1]\nkonec\n",
     {"1: a := [1] → a = [1]", "2: volání f([1])", "5: p[1] := p[1] + 10 → p[1] = 11", "6: vrať p[1] → návrat z f, hodnota 11",
      "2: volání f([11])", "5: p[1] := p[1] + 10 → p[1] = 21", "6: vrať p[1] → návrat z f, hodnota 21",
      "2: x := a[1] + f(a) + f(a) → x = 33", "výstup: 33", "konec po 9 krocích"}},
    {"a call in a loop's condition runs each time it is tested",
     "i := 0\ndokud dvakrát(i) < 2\n  i := i + 1\nkonec\npodprogram dvakrát(n)\n  vrať 2 * n\nkonec\n",
     {"1: i := 0 → i = 0", "2: volání dvakrát(0)", "6: vrať 2 * n → návrat z dvakrát, hodnota 0",
      "2: je dvakrát(i) < 2? 0 < 2 → ano", "3: i := i + 1 → i = 1", "2: volání dvakrát(1)",
      "6: vrať 2 * n → návrat z dvakrát, hodnota 2", "2: je dvakrát(i) < 2? 2 < 2 → ne", "konec po 8 krocích"}},
    {"a subprogram's value is not a condition", "podprogram malé(n)\n  vrať n < 1\nkonec\n",
     {"chyba na řádku 2: očekávám číslo, ne podmínku"}},
    {"a subprogram sees no variable of its caller", "x := 5\nukaž()\npodprogram ukaž()\n  vypiš x\nkonec\n",
     {"1: x := 5 → x = 5", "2: volání ukaž()", "chyba na řádku 4: proměnná „x“ zatím nemá hodnotu"}},
    {"an array passed to a subprogram is the caller's",
     "a := [1, 2]\nb := a\nb[1] := 9\nvypiš a\nvynuluj(a)\nvypiš b\npodprogram vynuluj(p)\n  p[2] := 0\nkonec\n",
     {"1: a := [1, 2] → a = [1; 2]", "2: b := a → b = [1; 2]", "3: b[1] := 9 → b[1] = 9", "výstup: [9; 2]",
      "5: volání vynuluj([9; 2])", "8: p[2] := 0 → p[2] = 0", "9: návrat z vynuluj", "výstup: [9; 0]",
      "konec po 8 krocích"}},
    {"a number passed to a subprogram is a copy",
     "n := 1\nzvyš(n)\nvypiš n\npodprogram zvyš(n)\n  n := n + 1\nkonec\n",
     {"1: n := 1 → n = 1", "2: volání zvyš(1)", "5: n := n + 1 → n = 2", "6: návrat z zvyš", "výstup: 1",
      "konec po 5 krocích"}},
    {"a value used from a call that ended without vrať",
     "x := f(1)\npodprogram f(n)\n  když n > 5\n    vrať 1\n  konec\nkonec\n",
     {"1: volání f(1)", "3: je n > 5? 1 > 5 → ne",
      "chyba na řádku 6: podprogram f skončil bez „vrať“ s hodnotou, ale jeho hodnota se používá na řádku 1"}},
    // Chance
    {"náhodné with a seed in the file", "náhoda: 7\npro i od 1 do 2\n  vypiš náhodné(1, 6)\nkonec\n",
     {"2: pro i od 1 do 2 → i = 1; 1 ≤ 2 → ano", "výstup: 4", "4: další i → i = 2; 2 ≤ 2 → ano", "výstup: 1",
      "4: další i → i = 3; 3 ≤ 2 → ne", "konec po 5 krocích"}},
    {"náhodné with its bounds the wrong way", "x := náhodné(5, 1)\n",
     {"chyba na řádku 1: náhodné(a, b) chce celá čísla a ≤ b, ne 5 a 1"}},
};

// Each row is either a reading fault or the full trace of a run.
TEST(ExampleValues, ProgramsGiveTheirTrace)
{
    for (const TraceCase &row : traceCases) {
        SCOPED_TRACE(row.name);
        const ParsedExample parsed = parse(row.source);
        // For example, "a subprogram's value is not a condition" has no main statements to run, so
        // its one line must come from reading.
        if (!parsed.ok()) {
            // A row whose program is a fault of reading lists that fault.
            ASSERT_EQ(row.trace.size(), 1);
            // Rebuilt in the same "chyba na řádku N: message" form a run's fault takes, so both
            // kinds of fault are written alike in the table.
            EXPECT_EQ(QStringLiteral("chyba na řádku %1: %2").arg(parsed.faults[0].line).arg(parsed.faults[0].message),
                      row.trace[0]);
            continue;
        }
        EXPECT_EQ(TraceOf(parsed), row.trace);
    }
}

struct FaultCase {
    const char *name;
    const char *source;
    std::vector<std::pair<int, QString>> faults;
};

// What --check finds before anything runs.
const FaultCase faultCases[] = {
    {"a call with too many values", "x := max(1, 2, 3)\npodprogram max(a, b)\n  vrať a\nkonec\n",
     {{1, "podprogram max čeká 2 hodnoty, dostal 3"}}},
    {"a call with one value too few", "x := f()\npodprogram f(a)\n  vrať a\nkonec\n", {{1, "podprogram f čeká 1 hodnotu, dostal 0"}}},
    {"an unknown subprogram", "seřaď(a)\n", {{1, "neznámý podprogram seřaď"}}},
    {"an unknown subprogram inside another", "podprogram f()\n  x := g(1) + 1\n  vrať x\nkonec\n", {{2, "neznámý podprogram g"}}},
    {"vrať outside a subprogram", "vrať 5\n", {{1, "„vrať“ patří jen do podprogramu"}}},
    {"a subprogram defined twice", "podprogram max(a, b)\n  vrať a\nkonec\npodprogram max(a)\nkonec\n",
     {{4, "podprogram max už je definován na řádku 1"}}},
    {"a subprogram named like a keyword", "podprogram když(a)\nkonec\n",
     {{1, "podprogram se nemůže jmenovat „když“, to je slovo jazyka"}}},
    {"a subprogram named like a function", "podprogram délka(a)\nkonec\n",
     {{1, "podprogram se nemůže jmenovat „délka“, tak se jmenuje funkce jazyka"}}},
    {"the value of a subprogram that returns none", "y := tisk(1)\npodprogram tisk(a)\n  vypiš a\nkonec\n",
     {{1, "podprogram tisk nevrací hodnotu (nemá „vrať“ s hodnotou)"}}},
    {"a subprogram inside a block", "když 1 > 0\n  podprogram p()\n  konec\nkonec\nvypiš 1\n",
     {{2, "podprogram se píše mimo ostatní bloky, ne uvnitř nich"}}},
    {"a subprogram without its konec", "podprogram p()\n  vypiš 1\n", {{1, "„podprogram“ z řádku 1 nemá svůj „konec“"}}},
    {"a parameter twice", "podprogram p(a, a)\nkonec\n", {{1, "parametr „a“ je uveden dvakrát"}}},
    {"a function with the wrong number of values", "z := délka(1, 2)\n", {{1, "délka() čeká 1 hodnotu, dostala 2"}}},
    {"a function's value thrown away", "délka(a)\n", {{1, "hodnota délka() se nikam neukládá; napište například „x := délka(…)“"}}},
    {"a call inside čti", "čti a[f(1)]\npodprogram f(x)\n  vrať x\nkonec\n", {{1, "v příkazu „čti“ nelze volat podprogram"}}},
    {"přidej without do", "a := []\npřidej 1 k a\n", {{2, "očekávám „do“ a jméno pole, ale je tu „k“"}}},
    {"an array not closed", "a := [1, 2\n", {{1, "očekávám „,“ nebo „]“, ale je tu konec řádku"}}},
    {"a seed that is no number", "náhoda: -1\n", {{1, "za „náhoda:“ patří celé číslo od 0 do 4\u00a0294\u00a0967\u00a0295"}}},
    {"a level past 3", "úroveň: 4\n", {{1, "za „úroveň:“ patří 1, 2 nebo 3"}}},
    {"a text in vstupy without its end", "vstupy: \"Eva, 3\n", {{1, "v řádku „vstupy:“ text nemá uzavírací uvozovky"}}},
};

TEST(ExampleValues, FaultsFoundByReading)
{
    for (const FaultCase &row : faultCases) {
        SCOPED_TRACE(row.name);
        const ParsedExample parsed = parse(row.source);
        std::vector<std::pair<int, QString>> faults;
        for (const ExampleFault &fault : parsed.faults)
            faults.emplace_back(fault.line, fault.message);
        EXPECT_EQ(faults, row.faults);
    }
}

TEST(ExampleValues, HeaderLinesForTheCollection)
{
    // Header lines fill program fields and are not statements. The only statement is the final
    // vypiš.
    const ParsedExample parsed = parse("název: Kostka\núroveň: 2\nzadání: Hoďte kostkou.\nnáhoda: 42\nvypiš 1\n");
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.program.level, 2);
    EXPECT_EQ(parsed.program.task, QStringLiteral("Hoďte kostkou."));
    // The seed is optional, so a file without "náhoda:" leaves it empty.
    EXPECT_EQ(parsed.program.seed, std::optional<std::uint32_t>(42));
}

TEST(ExampleValues, TheCallStackAndTheVariablesOfTheRunningCall)
{
    const ParsedExample parsed = parse("a := [2, 1]\nx := 3\nseřaď(a)\nvypiš a\n"
                                       "podprogram seřaď(p)\n  když p[1] > p[2]\n    t := p[1]\n"
                                       "    p[1] := p[2]\n    p[2] := t\n  konec\nkonec\n");
    ASSERT_TRUE(parsed.ok());
    ExampleRun run(parsed.program, std::nullopt, false);
    run.step();
    run.step();
    const StepEvent call = run.step();
    EXPECT_EQ(call.kind, StepEvent::Kind::Called);
    EXPECT_EQ(call.callee, QStringLiteral("seřaď"));
    // Depth counts open calls: 1 inside the first call, 0 back in the main program.
    EXPECT_EQ(call.depth, 1);
    ASSERT_EQ(call.arguments.size(), 1u);
    EXPECT_TRUE(call.arguments[0].isArray());
    // The stack lists the running call first and the main program last.
    EXPECT_EQ(run.callStack(), QStringList({"seřaď(p)", "hlavní program"}));
    // The running call's chart is 0. The last test of this file gives that same number to nodes of
    // the first subprogram, and -1 to the main program.
    EXPECT_EQ(run.chart(), 0);
    ASSERT_EQ(run.variables().size(), 1u);  // p only: the caller's x is not seen
    EXPECT_EQ(run.variables()[0].name, QStringLiteral("p"));
    // Four steps: the test and the three assignments. After them t sits beside p, giving two
    // variables.
    for (int k = 0; k < 4; ++k)
        run.step();  // the test and the swap
    EXPECT_EQ(run.variables().size(), 2u);
    // The subprogram's "konec" returns with no value and drops back to depth 0.
    const StepEvent back = run.step();
    EXPECT_EQ(back.kind, StepEvent::Kind::Returned);
    EXPECT_FALSE(back.returned.has_value());
    EXPECT_EQ(back.depth, 0);
    EXPECT_EQ(run.callStack(), QStringList({"hlavní program"}));
    EXPECT_EQ(run.step().output, QStringLiteral("[1; 2]"));  // sorted through the shared array
}

TEST(ExampleValues, RecursionStopsAtItsDepthAsAFault)
{
    // f calls itself with no end, each call one level deeper.
    const ParsedExample parsed = parse("podprogram f(n)\n  vrať f(n + 1)\nkonec\nvypiš f(1)\n");
    ASSERT_TRUE(parsed.ok());
    const QStringList trace = TraceOf(parsed);
    // The trace holds MaxCallDepth call lines and then the fault line.
    EXPECT_EQ(trace.size(), ExampleLimits::MaxCallDepth + 1);
    // Index 0 is the call f(1), so index k calls f(k + 1). Index MaxCallDepth - 1 is the deepest
    // call that is still allowed, f(1000), and the next call faults.
    EXPECT_EQ(trace.value(ExampleLimits::MaxCallDepth - 1), QStringLiteral("2: volání f(1000)"));
    EXPECT_EQ(trace.last(), QStringLiteral("chyba na řádku 2: příliš mnoho vnořených volání (víc než 1\u00a0000)"));
}

TEST(ExampleValues, LongTextsAndLargeArraysStayWithinTheirLimits)
{
    // 2^16 letters is a text like any other; doubling past the limit is a fault.
    const ParsedExample text = parse("t := \"a\"\npro i od 1 do 16\n  t := t + t\nkonec\nvypiš délka(t)\n"
                                     "pro i od 1 do 10\n  t := t + t\nkonec\n");
    ASSERT_TRUE(text.ok());
    const QStringList trace = TraceOf(text);
    EXPECT_TRUE(trace.contains(QStringLiteral("výstup: 65536")));
    EXPECT_EQ(trace.last(), QStringLiteral("chyba na řádku 7: text je příliš dlouhý (víc než 1\u00a0000\u00a0000 znaků)"));

    // An array of exactly 1 000 000 items, the most pole() allows according to the "pole() over
    // its limit" row, and its last index.
    const ParsedExample array = parse("a := pole(1000000)\na[1000000] := 5\nvypiš a[1000000] + délka(a)\n");
    ASSERT_TRUE(array.ok());
    const QStringList arrayTrace = TraceOf(array);
    // A long array is shown by its first ten items, then "…" and the count.
    EXPECT_EQ(arrayTrace.value(0), QStringLiteral("1: a := pole(1000000) → a = [0; 0; 0; 0; 0; 0; 0; 0; 0; 0; …] (1000000 prvků)"));
    EXPECT_EQ(arrayTrace.value(2), QStringLiteral("výstup: 1000005"));

    // A chain of items is bounded like any expression, so no walk over it runs out of stack.
    const ParsedExample chain = ReadExample("a := [1]\nvypiš a" + QByteArray("[1]").repeated(20000) + "\n",
                                            QStringLiteral("řetěz"));
    ASSERT_EQ(chain.faults.size(), 1u);
    EXPECT_EQ(chain.faults[0].message, QStringLiteral("výraz je příliš složitý (víc než 256 operací)"));

    // Many large arrays, one after another, are refused before the memory runs out.
    const ParsedExample many = parse("pro i od 1 do 100\n  a := pole(1000000)\nkonec\n");
    ASSERT_TRUE(many.ok());
    EXPECT_EQ(TraceOf(many).last(),
              QStringLiteral("chyba na řádku 2: příklad vytvořil příliš mnoho prvků polí (víc než 3\u00a0000\u00a0000)"));
}

TEST(ExampleValues, TextsAreOrderedAsCzechDictionariesOrderThem)
{
    // Each pair is in ascending order. "ch" sorts after "h" and before "i", and č, ř, š and ž
    // follow their plain letters. The accent of "Ábel" counts for less than the later b against d.
    // "eva" sorts before "Eva", and the empty text sorts before "a".
    const std::pair<const char *, const char *> ascending[] = {
        {"cesta", "čas"}, {"hrad", "chata"}, {"chata", "i"}, {"rak", "řeka"}, {"sova", "šachy"},
        {"zima", "žába"}, {"Ábel", "Adam"}, {"eva", "Eva"}, {"Eva", "Filip"}, {"", "a"},
    };
    for (const auto &[before, after] : ascending) {
        SCOPED_TRACE(std::string(before) + " < " + after);
        // Each pair is tested both ways in one condition, so both < and > must agree.
        const QByteArray source = QStringLiteral("když \"%1\" < \"%2\" a \"%2\" > \"%1\"\n  vypiš \"ano\"\nkonec\n")
                                      .arg(QString::fromUtf8(before), QString::fromUtf8(after))
                                      .toUtf8();
        const ParsedExample parsed = ReadExample(source, QStringLiteral("pořadí"));
        ASSERT_TRUE(parsed.ok());
        // Trace index 1 is the output only when the condition is true; otherwise it is "konec".
        EXPECT_EQ(TraceOf(parsed).value(1), QStringLiteral("výstup: ano"));
    }
}

TEST(ExampleValues, TypedTextsAreTakenAsTyped)
{
    const ParsedExample parsed = parse("čti text jméno, příjmení\nvypiš \"[\" + jméno + \"|\" + příjmení + \"]\"\n");
    ASSERT_TRUE(parsed.ok());
    ExampleRun run(parsed.program, std::nullopt, true);
    const StepEvent ask = run.step();
    EXPECT_EQ(ask.kind, StepEvent::Kind::AwaitingInput);
    // wantsText tells the asking side that a text is read, not a number.
    EXPECT_TRUE(ask.wantsText);
    EXPECT_EQ(ask.detail, QStringLiteral("Zadejte text proměnné jméno"));
    // The spaces are kept as typed, unlike a typed number, whose spaces are dropped.
    EXPECT_EQ(run.provideInput(QStringLiteral("  Eva ")).kind, StepEvent::Kind::AwaitingInput);
    // An empty entry is taken as an empty text, where a number read this way would be asked for
    // again.
    const StepEvent read = run.provideInput(QString());  // nothing typed is an empty text
    EXPECT_EQ(read.trace, QStringLiteral("1: čti text jméno, příjmení → jméno = \"  Eva \", příjmení = \"\""));
    EXPECT_EQ(run.step().output, QStringLiteral("[  Eva |]"));
}

TEST(ExampleValues, ChanceRepeatsWithItsSeedOnly)
{
    const ParsedExample parsed = parse("pro i od 1 do 300\n  vypiš náhodné(1, 6)\nkonec\n");
    ASSERT_TRUE(parsed.ok());
    // Runs the 300 rolls to the end with the given seed as the fourth argument and returns all
    // outputs.
    const auto outputs = [&parsed](std::optional<std::uint32_t> seed) {
        ExampleRun run(parsed.program, std::nullopt, false, seed);
        while (!run.finished() && !run.failed())
            run.step();
        return run.output();
    };
    const QStringList first = outputs(12345);
    // The same seed must give the same 300 outputs, and another seed different ones.
    EXPECT_EQ(outputs(12345), first);
    EXPECT_NE(outputs(54321), first);
    // 300 rolls of a six-sided range are expected to show every face.
    const std::set<QString> faces(first.begin(), first.end());
    EXPECT_EQ(faces, std::set<QString>({"1", "2", "3", "4", "5", "6"}));
    // The widest range there is draws too.
    const ParsedExample wide = parse("x := náhodné(-9223372036854775807, 9223372036854775807)\nvypiš x - x\n");
    ASSERT_TRUE(wide.ok());
    EXPECT_EQ(TraceOf(wide, 1).value(1), QStringLiteral("výstup: 0"));
    // Two runs with no seed argument and no "náhoda:" line each pick their own seed, and seed()
    // reports it.
    ExampleRun drawn(parsed.program, std::nullopt, false);
    ExampleRun again(parsed.program, std::nullopt, false);
    EXPECT_NE(drawn.seed(), again.seed()) << "without a seed each run draws anew";
}

TEST(ExampleValues, ACallIsAPredefinedProcessAndASubprogramHasItsChart)
{
    const ParsedExample parsed = parse("čti n\nukaž(faktoriál(n))\n"
                                       "podprogram faktoriál(n)\n  f := 1\n  pro i od 2 do n\n    f := f * i\n  konec\n"
                                       "  vrať f\nkonec\npodprogram ukaž(x)\n  vypiš x\nkonec\n");
    ASSERT_TRUE(parsed.ok());
    // The main chart has four symbols. The one at index 2 holds the call ukaž(faktoriál(n)) and is
    // drawn as a predefined process, not expanded.
    const ExampleLayout main = LayOutExample(parsed.program);
    ASSERT_EQ(main.symbols.size(), 4u);
    EXPECT_EQ(main.symbols[2].shape, Shape::PredefinedProcess);
    EXPECT_EQ(main.symbols[2].lines[1].trimmed(), QStringLiteral("ukaž(faktoriál(n))"));

    // The last argument chooses the chart: 0 is the first subprogram, faktoriál. Its "pro" loop
    // becomes a loop start and a loop end around f := f * i.
    const ExampleLayout chart = LayOutExample(parsed.program, DefaultRowsPerColumn, {}, 0);
    std::vector<Shape> shapes;
    for (const PlacedSymbol &symbol : chart.symbols)
        shapes.push_back(symbol.shape);
    EXPECT_EQ(shapes, std::vector<Shape>({Shape::TerminalStart, Shape::Process, Shape::LoopStart, Shape::Process,
                                          Shape::LoopEnd, Shape::Process, Shape::TerminalEnd}));
    // A subprogram's chart opens with its name and parameters and ends with "návrat" instead of
    // the main program's end.
    EXPECT_EQ(chart.symbols.front().lines[0].trimmed(), QStringLiteral("faktoriál(n)"));
    EXPECT_EQ(chart.symbols.back().lines[0], QStringLiteral("návrat"));
    EXPECT_EQ(chart.symbols[5].lines[1].trimmed(), QStringLiteral("vrať f"));
    // Every node is drawn in the chart it belongs to, and only there.
    const ExampleLayout other = LayOutExample(parsed.program, DefaultRowsPerColumn, {}, 1);
    // A node's chart field is -1 for the main program, or the index of its subprogram. Each node
    // must have a symbol in exactly the layout of that chart.
    for (size_t node = 0; node < parsed.program.nodes.size(); ++node) {
        const int chartOf = parsed.program.nodes[node].chart;
        EXPECT_EQ(main.symbolOfNode[node] >= 0, chartOf == -1) << node;
        EXPECT_EQ(chart.symbolOfNode[node] >= 0, chartOf == 0) << node;
        EXPECT_EQ(other.symbolOfNode[node] >= 0, chartOf == 1) << node;
    }
}

}  // namespace

namespace {

struct BundledCase {
    const char *file;
    // The expected lines follow from each file's own prepared values and seed, so changing either
    // file means changing its row.
    QStringList output;  // with the file's own "vstupy:" and "náhoda:"
};

// kostka's counts add up to 100 rolls (22 + 13 + 20 + 13 + 16 + 16). They come from the file's own
// seed.
const BundledCase bundledCases[] = {
    {"pozdrav.vdg", {"Ahoj, Eva!", "Počet písmen ve jménu: 3"}},
    {"nejvetsi.vdg", {"největší je 7"}},
    {"soucet.vdg", {"součet je 15"}},
    {"faktorial.vdg", {"faktoriál je 120"}},
    {"prumer.vdg", {"průměr je 1,75"}},
    {"sude_liche.vdg", {"7 je liché"}},
    {"ciferny_soucet.vdg", {"ciferný součet je 19"}},
    {"fibonacci_cyklem.vdg", {"0", "1", "1", "2", "3", "5", "8", "13", "21", "34"}},
    {"nsd.vdg", {"největší společný dělitel je 12"}},
    {"prvocislo.vdg", {"91 je dělitelné 7", "91 není prvočíslo"}},
    {"dvojkova_soustava.vdg", {"ve dvojkové soustavě: 100101"}},
    {"nejvetsi_v_poli.vdg", {"největší je 45 na místě 2"}},
    {"linearni_hledani.vdg", {"8 je na místě 3"}},
    {"samohlasky.vdg", {"samohlásek je 7"}},
    {"kostka.vdg", {"1: 22krát", "2: 13krát", "3: 20krát", "4: 13krát", "5: 16krát", "6: 16krát"}},
    {"euklid_podprogram.vdg", {"nsd(48, 36) = 12", "nsd(17, 5) = 1"}},
    {"fibonacci_rekurzi.vdg", {"fib(6) = 8"}},
    {"bublinkove_razeni.vdg", {"[1; 3; 4; 5; 8]"}},
    {"razeni_vyberem.vdg", {"[10; 13; 14; 29; 37]"}},
    {"binarni_hledani.vdg", {"23 je na místě 6"}},
    {"razeni_jmen.vdg", {"Adam", "Cyril", "Čeněk", "Hana", "Chrudoš", "Šárka"}},
};

TEST(BundledExamples, EachIsGradedHasItsTaskAndGivesItsOutput)
{
    // VD_DATA_DIR is given by the build and points at the data folder holding the bundled
    // examples.
    const QDir folder(QStringLiteral(VD_DATA_DIR "/priklady"));
    // Every .vdg file in the folder, sorted by name. Each row removes its own file so that files
    // with no row are left over.
    QStringList files = folder.entryList({QStringLiteral("*.vdg")}, QDir::Files, QDir::Name);
    for (const BundledCase &row : bundledCases) {
        SCOPED_TRACE(row.file);
        files.removeOne(QString::fromUtf8(row.file));
        const ParsedExample parsed = ReadExampleFile(folder.filePath(QString::fromUtf8(row.file)));
        ASSERT_TRUE(parsed.ok()) << parsed.faults.front().message.toStdString();
        // Every bundled example must carry a level from 1 to 3 and a non-empty task.
        EXPECT_GE(parsed.program.level, 1);
        EXPECT_LE(parsed.program.level, 3);
        EXPECT_FALSE(parsed.program.task.isEmpty());
        ExampleRun run(parsed.program, std::nullopt, false);
        while (!run.finished() && !run.failed())
            run.step();
        // The run must end by finishing, not by a fault, before its output is compared.
        EXPECT_TRUE(run.finished());
        EXPECT_EQ(run.output(), row.output);
    }
    // A file added to the folder without a row here fails the test and is named in the message.
    EXPECT_TRUE(files.isEmpty()) << "bundled without a row here: " << files.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
