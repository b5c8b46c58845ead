// The worked examples without a window: small programs and the trace each
// gives, the reader's faults by line, typed input, the reader's limits and
// the numbers as the window shows them.

#include "algorithm/interpreter.h"
#include "algorithm/limits.h"
#include "algorithm/reader.h"
#include "example_trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

ParsedExample parse(const QString &source) { return ParseText(source); }

// Runs as --trace does: the prepared values only, one line a step.
QStringList traceOf(const ParsedExample &parsed)
{
    QStringList lines;
    // The third argument false makes a read with no prepared value left a fault, as the "no value
    // left to read" row shows. The typed-input test passes true, and there step() stops with
    // AwaitingInput instead. So this loop only ever meets Ran, Output, Called, Returned, Finished
    // or Fault events.
    ExampleRun run(parsed.program, std::nullopt, false);
    // The guard only stops a run that never ends from hanging the test. The step limit faults at
    // exactly MaxSteps steps (see TheStepLimitStopsAtItsCount), so every run ends by Finished or
    // Fault inside the bound. The extra two leave room for the event after the last counted step.
    for (int guard = 0; guard <= ExampleLimits::MaxSteps + 2; ++guard) {
        const StepEvent event = run.step();
        // A fault ends the trace and is always kept, even past the 60-line cap. That is how the
        // "an endless loop" row can compare its single expected fault line.
        if (event.kind == StepEvent::Kind::Fault) {
            lines.append(event.trace);
            break;
        }
        // Once more than 60 lines are kept, ordinary step lines are dropped but outputs and the
        // final line still go in. The "an endless loop" row would otherwise build a list of about
        // 100 000 lines only to compare its last.
        if (event.kind != StepEvent::Kind::Output && event.kind != StepEvent::Kind::Fault
            && event.kind != StepEvent::Kind::Finished && lines.size() > 60)
            continue;  // long runs: only their end is compared
        lines.append(event.trace);
        if (event.kind == StepEvent::Kind::Finished)
            break;
    }
    return lines;
}

// One program with the trace it must give, a line per step. A row with a single expected line is
// compared with the trace's last line only, so rows that fault after some steps list just the
// fault.
struct TraceCase {
    const char *name;
    const char *source;
    QStringList trace;
};

const TraceCase traceCases[] = {
    {"read, assign and write",
     "vstupy: 3, 7.5\nčti a, b\nc := a + b\nvypiš \"součet \", c, \"!\"\n",
     {"2: čti a, b → a = 3, b = 7,5", "3: c := a + b → c = 10,5", "výstup: součet 10,5!", "konec po 3 krocích"}},
    {"if taken", "x := 5\nkdyž x > 3\n  x := 0\nkonec\n",
     {"1: x := 5 → x = 5", "2: je x > 3? 5 > 3 → ano", "3: x := 0 → x = 0", "konec po 3 krocích"}},
    {"if not taken", "x := 1\nkdyž x > 3\n  x := 0\nkonec\n",
     {"1: x := 1 → x = 1", "2: je x > 3? 1 > 3 → ne", "konec po 2 krocích"}},
    {"else taken", "x := 1\nkdyž x ≥ 3\n  vypiš \"velké\"\njinak\n  vypiš \"malé\"\nkonec\nvypiš x\n",
     {"1: x := 1 → x = 1", "2: je x ≥ 3? 1 ≥ 3 → ne", "výstup: malé", "výstup: 1", "konec po 4 krocích"}},
    {"else skipped", "x := 3\nkdyž x >= 3\n  vypiš \"velké\"\njinak\n  vypiš \"malé\"\nkonec\n",
     {"1: x := 3 → x = 3", "2: je x ≥ 3? 3 ≥ 3 → ano", "výstup: velké", "konec po 3 krocích"}},
    {"while with no pass", "n := 0\ndokud n > 0\n  n := n - 1\nkonec\n",
     {"1: n := 0 → n = 0", "2: je n > 0? 0 > 0 → ne", "konec po 2 krocích"}},
    {"while with one pass", "n := 1\ndokud n > 0\n  n := n - 1\nkonec\n",
     {"1: n := 1 → n = 1", "2: je n > 0? 1 > 0 → ano", "3: n := n - 1 → n = 0", "2: je n > 0? 0 > 0 → ne",
      "konec po 4 krocích"}},
    {"while with many passes", "n := 3\ndokud n > 0\n  n := n - 1\nkonec\nvypiš n\n",
     {"1: n := 3 → n = 3", "2: je n > 0? 3 > 0 → ano", "3: n := n - 1 → n = 2", "2: je n > 0? 2 > 0 → ano",
      "3: n := n - 1 → n = 1", "2: je n > 0? 1 > 0 → ano", "3: n := n - 1 → n = 0", "2: je n > 0? 0 > 0 → ne",
      "výstup: 0", "konec po 9 krocích"}},
    {"repeat runs once before its test", "n := 5\nopakuj\n  n := n + 1\ndokud n < 3\n",
     {"1: n := 5 → n = 5", "3: n := n + 1 → n = 6", "4: je n < 3? 6 < 3 → ne", "konec po 3 krocích"}},
    {"repeat with many passes", "n := 0\nopakuj\n  n := n + 1\ndokud n < 3\n",
     {"1: n := 0 → n = 0", "3: n := n + 1 → n = 1", "4: je n < 3? 1 < 3 → ano", "3: n := n + 1 → n = 2",
      "4: je n < 3? 2 < 3 → ano", "3: n := n + 1 → n = 3", "4: je n < 3? 3 < 3 → ne", "konec po 7 krocích"}},
    {"for with no pass", "pro i od 3 do 1\n  vypiš i\nkonec\nvypiš \"hotovo\"\n",
     {"1: pro i od 3 do 1 → i = 3; 3 ≤ 1 → ne", "výstup: hotovo", "konec po 2 krocích"}},
    {"for with one pass", "pro i od 1 do 1\n  vypiš i\nkonec\n",
     {"1: pro i od 1 do 1 → i = 1; 1 ≤ 1 → ano", "výstup: 1", "3: další i → i = 2; 2 ≤ 1 → ne",
      "konec po 3 krocích"}},
    {"for with many passes and a step down", "pro i od 5 do 1 krok -2\n  vypiš i\nkonec\n",
     {"1: pro i od 5 do 1 krok -2 → i = 5; 5 ≥ 1 → ano", "výstup: 5", "3: další i → i = 3; 3 ≥ 1 → ano",
      "výstup: 3", "3: další i → i = 1; 1 ≥ 1 → ano", "výstup: 1", "3: další i → i = -1; -1 ≥ 1 → ne",
      "konec po 7 krocích"}},
    {"for with a decimal step", "pro x od 0 do 1 krok 0.5\nkonec\n",
     {"1: pro x od 0 do 1 krok 0,5 → x = 0; 0 ≤ 1 → ano", "2: další x → x = 0,5; 0,5 ≤ 1 → ano",
      "2: další x → x = 1; 1 ≤ 1 → ano", "2: další x → x = 1,5; 1,5 ≤ 1 → ne", "konec po 4 krocích"}},
    {"exact division and the decimal comma",
     "vypiš 9 / 2, \" \", 1 / 3, \" \", 2 / 3, \" \", -1 / 8, \" \", 1 / 3 * 3\n",
     {"výstup: 4,5 0,3333333333… 0,6666666667… -0,125 1", "konec po 1 kroku"}},
    {"an endless value never shows as whole",
     "vypiš -1 / 300000000000, \" \", 1 - 1 / 30000000000000, \" \", -1 - 1 / 300000000000\n",
     {"výstup: -0,000000000003… 0,99999999999997… -1,000000000003…", "konec po 1 kroku"}},
    {"whole division rounds down", "vypiš 7 div 2, \" \", 7 mod 2, \" \", -7 div 2, \" \", -7 mod 2, \" \", 7 mod -2\n",
     {"výstup: 3 1 -4 1 -1", "konec po 1 kroku"}},
    {"functions", "vypiš odmocnina(16), \" \", odmocnina(2.25), \" \", odmocnina(2), \" \", abs(-3.5)\n",
     {"výstup: 4 1,5 1,414213562… 3,5", "konec po 1 kroku"}},
    {"precedence and parentheses", "vypiš 2 + 3 * 4, \" \", (2 + 3) * 4, \" \", 10 - 4 - 3, \" \", -2 * -3\n",
     {"výstup: 14 20 3 6", "konec po 1 kroku"}},
    {"every comparison and the logical operators",
     "a := 2\nkdyž a = 2 a a ≠ 3 a a <> 4 a a < 3 a a <= 2 a a > 1 a a ≥ 2\nkonec\n"
     "když ne a > 1 nebo a < 0\nkonec\n",
     {"1: a := 2 → a = 2", "2: je a = 2 a a ≠ 3 a a ≠ 4 a a < 3 a a ≤ 2 a a > 1 a a ≥ 2? "
                           "2 = 2 a 2 ≠ 3 a 2 ≠ 4 a 2 < 3 a 2 ≤ 2 a 2 > 1 a 2 ≥ 2 → ano",
      "4: je ne a > 1 nebo a < 0? ne 2 > 1 nebo 2 < 0 → ne", "konec po 3 krocích"}},
    {"Czech names and a comment", "# komentář\nžluťoučký_kůň1 := 2 # dva\nvypiš žluťoučký_kůň1 * 2\n",
     {"2: žluťoučký_kůň1 := 2 → žluťoučký_kůň1 = 2", "výstup: 4", "konec po 2 krocích"}},
    {"empty program", "název: nic\n", {"konec po 0 krocích"}},
    {"division by zero", "a := 0\nvypiš 1 / a\n", {"1: a := 0 → a = 0", "chyba na řádku 2: dělení nulou"}},
    {"mod by zero", "vypiš 1 mod 0\n", {"chyba na řádku 1: dělení nulou"}},
    {"div of a decimal", "vypiš 2.5 div 2\n",
     {"chyba na řádku 1: „div“ počítá jen s celými čísly; 2,5 není celé číslo"}},
    {"mod of two decimals", "vypiš 2.5 mod 0.5\n",
     {"chyba na řádku 1: „mod“ počítá jen s celými čísly; 2,5 ani 0,5 nejsou celá čísla"}},
    {"unknown variable", "když b > 1\nkonec\n", {"chyba na řádku 1: proměnná „b“ zatím nemá hodnotu"}},
    {"a number too large", "f := 1\npro i od 1 do 30\n  f := f * i\nkonec\n",
     {"chyba na řádku 3: číslo je příliš velké"}},
    {"a sum too large", "vypiš 9223372036854775807 + 1\n", {"chyba na řádku 1: číslo je příliš velké"}},
    {"square root of a negative number", "vypiš odmocnina(1 - 2)\n",
     {"chyba na řádku 1: odmocnina ze záporného čísla -1"}},
    {"a zero step", "pro i od 1 do 2 krok 0\nkonec\n",
     {"chyba na řádku 1: krok cyklu „pro“ je nula, cyklus by neskončil"}},
    {"no value left to read", "vstupy: 1\nčti a, b\n", {"chyba na řádku 2: pro „b“ nezbyla žádná vstupní hodnota"}},
    {"an endless loop", "x := 0\ndokud 1 = 1\n  x := x + 1\nkonec\n",
     {"chyba na řádku 3: příklad se nejspíš zacyklil (víc než 100\u00A0000 kroků)"}},
};

TEST(ExampleTrace, ProgramsGiveTheirTrace)
{
    for (const TraceCase &row : traceCases) {
        // Names the failing row in gtest's output, since every row runs inside this one test.
        SCOPED_TRACE(row.name);
        const ParsedExample parsed = parse(QString::fromUtf8(row.source));
        // A row whose program does not read stops here, printing the first reading fault's line
        // and message, rather than running a broken program.
        ASSERT_TRUE(parsed.ok()) << parsed.faults.front().line << ": " << parsed.faults.front().message.toStdString();
        QStringList trace = traceOf(parsed);
        // A run stopped after many steps is compared by its last line.
        if (row.trace.size() == 1 || trace.size() > 60)
            trace = trace.mid(trace.size() - row.trace.size());
        // Both lists are joined with newlines and compared as std::string, so a failure prints the
        // two traces as readable text rather than list objects.
        EXPECT_EQ(trace.join(QLatin1Char('\n')).toStdString(), row.trace.join(QLatin1Char('\n')).toStdString());
    }
}

// A run told in fewer words (grading: none, --trace: its line) takes the
// same steps with the same facts; only the words left out are empty, and a
// fault's and the end's are made still. Every kind of statement runs in
// these programs: reading, items set and added, both loops over items,
// "dokud", "opakuj", "pro" downward, calls that return and one that does not,
// recursion, a fault.
TEST(ExampleRun, WordsLeftOutChangeNothingElse)
{
    // The first program touches every kind of statement and ends with a[9] on a four-item array,
    // the fault. The second sorts an array inside a subprogram through its parameter, so the runs
    // take well over 20 steps with nested "pro" loops and calls.
    const char *const programs[] = {
        "vstupy: 3, \"Eva\"\nčti n\nčti text jméno\na := [5, 3, 8]\npřidej n do a\ns := 0\npro každé x z a\n"
        "  když x > 4\n    s := s + x\n  jinak\n    s := s - 1\n  konec\nkonec\npro každé z z jméno\n  vypiš z\nkonec\n"
        "i := 1\ndokud i < 3\n  a[i] := a[i] * 2\n  i := i + 1\nkonec\nopakuj\n  i := i - 1\ndokud i > 0\n"
        "pro k od 3 do 1 krok -1\n  s := s + k\nkonec\nvypiš \"s = \", s, \" \", a\nvypiš fakt(4)\npozdrav(jméno)\n"
        "vypiš a[9]\npodprogram fakt(n)\n  když n ≤ 1\n    vrať 1\n  konec\n  vrať n * fakt(n - 1)\nkonec\n"
        "podprogram pozdrav(kdo)\n  vypiš \"Ahoj, \" + kdo\nkonec\n",
        "a := pole(6)\npro i od 1 do 6\n  a[i] := (i * 7) mod 6\nkonec\nseřaď(a)\nvypiš a\n"
        "podprogram seřaď(p)\n  pro k od 1 do délka(p) - 1\n    pro j od 1 do délka(p) - k\n"
        "      když p[j] > p[j + 1]\n        t := p[j]\n        p[j] := p[j + 1]\n        p[j + 1] := t\n      konec\n"
        "    konec\n  konec\nkonec\n",
    };
    // Each setting is checked against a run left with its constructor's words, whose trace and
    // detail texts are the reference.
    const StepWords settings[] = {StepWords::Trace, StepWords::Detail, StepWords::None};
    for (const char *source : programs) {
        const ParsedExample parsed = parse(QString::fromUtf8(source));
        ASSERT_TRUE(parsed.ok()) << parsed.faults.front().line << ": " << parsed.faults.front().message.toStdString();
        for (const StepWords words : settings) {
            SCOPED_TRACE(int(words));
            // Both runs get the same fourth argument, the seed, so any chance in them draws alike
            // and the pair stays step for step equal.
            ExampleRun whole(parsed.program, std::nullopt, false, 1);
            ExampleRun fewer(parsed.program, std::nullopt, false, 1);
            fewer.setWords(words);
            // These flags say which text the setting keeps; the other must come back empty except
            // on the final event.
            const bool trace = words == StepWords::Trace, detail = words == StepWords::Detail;
            int steps = 0;
            for (;; ++steps) {
                // A mismatch that keeps Finished or Fault from arriving would loop forever. 5000
                // steps is far above what these programs take.
                ASSERT_LT(steps, 5000);
                const StepEvent a = whole.step();
                const StepEvent b = fewer.step();
                // Every expectation that fails in this step shows the reference run's trace line,
                // which names the statement.
                SCOPED_TRACE(a.trace.toStdString());
                EXPECT_EQ(b.kind, a.kind);
                EXPECT_EQ(b.node, a.node);
                EXPECT_EQ(b.line, a.line);
                EXPECT_EQ(b.changed, a.changed);
                EXPECT_EQ(b.output, a.output);
                EXPECT_EQ(b.taken, a.taken);
                EXPECT_EQ(b.fault, a.fault);
                EXPECT_EQ(b.callee, a.callee);
                EXPECT_EQ(b.item, a.item);
                EXPECT_EQ(b.depth, a.depth);
                // Only whether a value came back is compared, not the value itself.
                EXPECT_EQ(b.returned.has_value(), a.returned.has_value());
                const bool last = a.kind == StepEvent::Kind::Finished || a.kind == StepEvent::Kind::Fault;
                // Under None, trace is empty on every step but the last, where it equals the
                // reference. Under Trace it always equals the reference.
                EXPECT_EQ(b.trace, trace || last ? a.trace : QString());
                EXPECT_EQ(b.detail, detail || last ? a.detail : QString());
                // After each step both runs must stand at the same next node, so fewer words never
                // changes where a run goes next.
                ASSERT_EQ(fewer.nextNode(), whole.nextNode());
                if (last)
                    break;
            }
            // Over 20 steps shows the programs really ran their loops and calls instead of
            // stopping early at a fault.
            EXPECT_GT(steps, 20);
            EXPECT_EQ(fewer.output(), whole.output());
            EXPECT_EQ(fewer.steps(), whole.steps());
        }
    }
}

TEST(ExampleTrace, TheStepLimitStopsAtItsCount)
{
    // A single loop with an empty body and a condition that never turns false, so only the step
    // limit can end it.
    const ParsedExample parsed = parse(QStringLiteral("dokud 1 = 1\nkonec\n"));
    ASSERT_TRUE(parsed.ok());
    ExampleRun run(parsed.program, std::nullopt, false);
    // The event starts as Ran so the loop is entered, and it stops at the first event of any other
    // kind.
    StepEvent event{StepEvent::Kind::Ran};
    while (event.kind == StepEvent::Kind::Ran)
        event = run.step();
    EXPECT_EQ(event.kind, StepEvent::Kind::Fault);
    // The fault arrives on the step that reaches the limit, not one later, so steps() equals
    // MaxSteps exactly.
    EXPECT_EQ(run.steps(), ExampleLimits::MaxSteps);
    EXPECT_EQ(event.node, parsed.program.statements[0].node);  // the symbol where it stopped
}

// The faults a source must give, as pairs of line and message in the order the reader reports
// them.
struct FaultCase {
    const char *name;
    const char *source;
    std::vector<std::pair<int, QString>> faults;
};

const FaultCase faultCases[] = {
    {"missing name after čti", "čti\n", {{1, "očekávám jméno proměnné, ale je tu konec řádku"}}},
    {"names without a comma", "čti a b\n", {{1, "očekávám „,“ mezi jmény proměnných, ale je tu „b“"}}},
    {"assignment without :=", "x = 1\n", {{1, "očekávám „:=“ za jménem „x“, ale je tu „=“"}}},
    {"a lone colon", "x : 1\n", {{1, "„:“ samo nic neznamená; přiřazení se píše „:=“"}}},
    {"an unfinished expression", "x := (1 +\n", {{1, "očekávám číslo, proměnnou nebo „(“, ale je tu konec řádku"}}},
    {"an unclosed parenthesis", "x := (1 + 2\n", {{1, "očekávám „)“, ale je tu konec řádku"}}},
    {"a number as a condition", "když 1\nkonec\n", {{1, "očekávám podmínku (například a > b), ne číslo"}}},
    {"a condition as a number", "x := 1 < 2\n", {{1, "očekávám číslo, ne podmínku"}}},
    {"chained comparisons", "když 1 < 2 < 3\nkonec\n", {{1, "„<“ počítá s čísly, ne s podmínkami"}}},
    {"and between numbers", "když 1 a 2\nkonec\n", {{1, "„a“ spojuje podmínky, ne čísla"}}},
    {"text without its end", "vypiš \"ahoj\n", {{1, "text nemá uzavírací uvozovky"}}},
    {"decimal point without digits", "x := 1.\n", {{1, "za desetinnou tečkou chybí číslice"}}},
    {"unknown sign", "x := 1 ^ 2\n", {{1, "neznámý znak „^“"}}},
    {"a control character named by its code", "x := 1\x01\n", {{1, "neznámý znak U+0001"}}},
    {"a lone carriage return ends a line", "x := 1\ry := (\n", {{2, "očekávám číslo, proměnnou nebo „(“, ale je tu konec řádku"}}},
    {"number too long", "x := 99999999999999999999\n", {{1, "číslo 99999999999999999999 je příliš velké"}}},
    {"a stray konec", "x := 1\nkonec\n", {{2, "„konec“ tu nemá co ukončit"}}},
    {"a stray jinak", "jinak\n", {{1, "„jinak“ patří jen do „když“"}}},
    {"an open if", "x := 1\nkdyž x > 0\n  x := 2\n", {{2, "„když“ z řádku 2 nemá svůj „konec“"}}},
    {"a repeat closed by konec", "opakuj\nkonec\n",
     {{1, "„opakuj“ z řádku 1 nemá svůj „dokud“"}, {2, "„opakuj“ z řádku 1 se uzavírá „dokud“, ne „konec“"}}},
    {"for without do", "pro i od 1\nkonec\n", {{1, "očekávám „do“, ale je tu konec řádku"}}},
    {"a keyword as a name", "čti konec\n", {{1, "očekávám jméno proměnné, ale je tu „konec“"}}},
    {"a bad prepared value", "vstupy: 1, 2.5, dva\n",
     {{1, "v řádku „vstupy:“ je „dva“, což není číslo"}}},
    {"an empty prepared value", "vstupy: 1,,2\n", {{1, "v řádku „vstupy:“ chybí mezi čárkami hodnota"}}},
    {"two titles", "název: a\nnázev: b\n", {{2, "řádek „název:“ smí být v souboru jen jednou"}}},
    {"two input lines", "vstupy: 1\nvstupy: 2\n", {{2, "řádek „vstupy:“ smí být v souboru jen jednou"}}},
    {"every fault of a file, one a line",
     "čti\nx := 1 +\nvypiš \"a\", )\nx := 1\nkdyž x\n  y := 2\nkonec\nkonec\n",
     {{1, "očekávám jméno proměnné, ale je tu konec řádku"},
      {2, "očekávám číslo, proměnnou nebo „(“, ale je tu konec řádku"},
      {3, "očekávám číslo, proměnnou nebo „(“, ale je tu „)“"},
      {5, "očekávám podmínku (například a > b), ne číslo"},
      {8, "„konec“ tu nemá co ukončit"}}},
};

TEST(ExampleReader, FaultsNameTheirLines)
{
    for (const FaultCase &row : faultCases) {
        SCOPED_TRACE(row.name);
        const ParsedExample parsed = parse(QString::fromUtf8(row.source));
        std::vector<std::pair<int, QString>> faults;
        // Gathered as pairs so one EXPECT_EQ checks the count, the order, the lines and the
        // messages together.
        for (const ExampleFault &fault : parsed.faults)
            faults.emplace_back(fault.line, fault.message);
        EXPECT_EQ(faults, row.faults);
    }
}

TEST(ExampleReader, FileLimitsAndEncodings)
{
    const QByteArray line = "x := 1\n";
    // Whole 7-byte lines are repeated as often as they fit, then spaces pad the file to exactly
    // MaxFileBytes. For a limit of 65536, that is 9362 lines, 65534 bytes, and 2 spaces.
    QByteArray atLimit = line.repeated(int(ExampleLimits::MaxFileBytes / line.size()));
    atLimit.append(QByteArray(int(ExampleLimits::MaxFileBytes - atLimit.size()), ' '));
    // Exactly at the limit the file reads without a fault. One byte more gives a single fault and
    // nothing else.
    EXPECT_TRUE(ReadExample(atLimit, QString()).ok());
    const ParsedExample tooLarge = ReadExample(atLimit + ' ', QString());
    ASSERT_EQ(tooLarge.faults.size(), 1u);
    EXPECT_EQ(tooLarge.faults[0].message, QStringLiteral("soubor je větší než 64 KiB"));

    const ParsedExample latin2 = ReadExample("x := 1\nvypi\xb9 x\n", QString());
    ASSERT_EQ(latin2.faults.size(), 1u);
    EXPECT_EQ(latin2.faults[0].line, 2);
    EXPECT_EQ(latin2.faults[0].message, QStringLiteral("soubor není v kódování UTF-8"));

    // A byte-order mark, CR LF line ends and a letter written as a base
    // and a combining caron.
    const ParsedExample marked = ReadExample("\xef\xbb\xbfvstupy: 2\r\nc\xcc\x8cti a\r\nvypi\xc5\xa1 a\r\n", QString());
    // The byte-order mark adds no character, CR LF ends a line once, and c with the combining
    // caron reads as the keyword. The trace line shows the composed "čti".
    ASSERT_TRUE(marked.ok()) << marked.faults[0].message.toStdString();
    EXPECT_EQ(traceOf(marked), QStringList({"2: čti a → a = 2", "výstup: 2", "konec po 2 krocích"}));
}

// Nested blocks of every kind, `depth` deep, each closed: a "když" with a
// "jinak" innermost, so skipping a block too deep meets every closer.
QString nestedBlocks(int depth)
{
    // Six openers with their closers. "opakuj" is closed by "dokud", so skipping blocks must know
    // each closer, not just "konec".
    const std::pair<const char *, const char *> kinds[] = {
        {"když 1 = 1", "konec"}, {"dokud 1 > 2", "konec"}, {"pro i od 1 do 2", "konec"},
        {"opakuj", "dokud 1 > 2"}, {"opakuj dokud 1 > 2", "konec"}, {"pokud 1 = 1", "konec"},
    };
    QStringList lines;
    for (int i = 0; i < depth; ++i)
        lines.append(QString::fromUtf8(kinds[i % 6].first));
    // The innermost "když" with "jinak" is five lines, placed after all the openers.
    lines.append(QStringLiteral("když 1 = 1\nx := 1\njinak\nx := 2\nkonec"));
    // Closers come in reverse order, so each one closes the opener on the same index.
    for (int i = depth - 1; i >= 0; --i)
        lines.append(QString::fromUtf8(kinds[i % 6].second));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString repeated(const QString &first, const QString &each, int times)
{
    QString text = first;
    // Reserving once keeps the 29 990 appends of the longest row from growing the string over and
    // over.
    text.reserve(first.size() + each.size() * times);
    // `each` is added `times` times after `first`. For example, "vypiš 0" followed by 256 copies
    // of " + 1" has 256 additions and prints 256.
    for (int i = 0; i < times; ++i)
        text += each;
    return text;
}

TEST(ExampleReader, APastLimitIsOneFaultOfItsLineNotACrash)
{
    const QString tooComplex = QStringLiteral("výraz je příliš složitý (víc než 256 operací)");
    struct Row {
        const char *name;
        QString source;
        std::vector<std::pair<int, QString>> faults;
    };
    const Row rows[] = {
        {"parentheses 1000 deep", QStringLiteral("x := ") + QString(1000, QLatin1Char('(')) + QStringLiteral("1\n"),
         {{1, "výraz je příliš složitý (příliš mnoho do sebe vnořených částí)"}}},
        {"64 parentheses", QStringLiteral("x := ") + QString(64, QLatin1Char('(')) + QStringLiteral("1") + QString(64, QLatin1Char(')')),
         {{1, "výraz je příliš složitý (příliš mnoho do sebe vnořených částí)"}}},
        // About 60 KiB of one sum: the expression tree is not built past the
        // limit, so nothing walks 30 000 levels down.
        {"a sum of 30 000 ones", repeated(QStringLiteral("x := 1"), QStringLiteral("+1"), 29990) + QLatin1Char('\n'),
         {{1, tooComplex}}},
        {"257 operations", repeated(QStringLiteral("vypiš 1"), QStringLiteral(" - 1"), 257) + QLatin1Char('\n'),
         {{1, tooComplex}}},
        {"a long condition on line 2", QStringLiteral("x := 1\n")
                                           + repeated(QStringLiteral("když x > 0"), QStringLiteral(" a x > 0"), 7000)
                                           + QStringLiteral("\n  x := 2\nkonec\n"),
         {{2, tooComplex}}},
        {"a sum in a function's argument", repeated(QStringLiteral("x := abs(1"), QStringLiteral(" + 1"), 300) + QStringLiteral(")\n"),
         {{1, tooComplex}}},
        {"blocks 40 deep, each closed", nestedBlocks(40), {{33, "příliš mnoho do sebe vnořených bloků (nejvýše 32)"}}},
        {"blocks 2000 deep", nestedBlocks(2000), {{33, "příliš mnoho do sebe vnořených bloků (nejvýše 32)"}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Every source stays within the file limit, so the fault compared is the complexity fault
        // and not the file-size one.
        ASSERT_LE(row.source.toUtf8().size(), ExampleLimits::MaxFileBytes);
        const ParsedExample parsed = parse(row.source);
        std::vector<std::pair<int, QString>> faults;
        for (const ExampleFault &fault : parsed.faults)
            faults.emplace_back(fault.line, fault.message);
        EXPECT_EQ(faults, row.faults);
    }
}

TEST(ExampleReader, AtTheLimitsAProgramRunsAndIsWritten)
{
    struct Row {
        const char *name;
        QString source;
        QString output;
    };
    // The largest nesting, operation count and block depth that still read. Each program ends with
    // a vypiš whose output is compared.
    const Row rows[] = {
        {"63 parentheses", QStringLiteral("vypiš ") + QString(63, QLatin1Char('(')) + QStringLiteral("1") + QString(63, QLatin1Char(')')),
         QStringLiteral("1")},
        {"256 operations", repeated(QStringLiteral("vypiš 0"), QStringLiteral(" + 1"), 256), QStringLiteral("256")},
        {"blocks 32 deep", repeated(QString(), QStringLiteral("když 1 = 1\n"), 32) + QStringLiteral("x := 1\n")
                               + repeated(QString(), QStringLiteral("konec\n"), 32) + QStringLiteral("vypiš x"),
         QStringLiteral("1")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const ParsedExample parsed = parse(row.source);
        ASSERT_TRUE(parsed.ok()) << parsed.faults.front().message.toStdString();
        const QStringList trace = traceOf(parsed);
        // The last trace line is "konec po …", so the output is second to last. value() gives an
        // empty string for a missing index, so a short trace fails the comparison instead of
        // crashing.
        EXPECT_EQ(trace.value(trace.size() - 2), QStringLiteral("výstup: ") + row.output);
    }
}

TEST(ExampleRun, TypedValuesTakeACommaOrAPointAndANonNumberIsAskedAgain)
{
    const ParsedExample parsed = parse(QStringLiteral("čti a, b\nvypiš a + b\n"));
    ASSERT_TRUE(parsed.ok());
    // With true, each read stops the run until provideInput() gives a value for the named
    // variable.
    ExampleRun run(parsed.program, std::nullopt, true);
    StepEvent event = run.step();
    EXPECT_EQ(event.kind, StepEvent::Kind::AwaitingInput);
    EXPECT_EQ(event.prompt, QStringLiteral("a"));
    // Spaces around a value are ignored and a decimal comma is accepted. The run then asks for b.
    event = run.provideInput(QStringLiteral(" 4,5 "));
    EXPECT_EQ(event.kind, StepEvent::Kind::AwaitingInput);
    EXPECT_EQ(event.prompt, QStringLiteral("b"));
    // A non-number does not fault the run. It gives InvalidInput and keeps asking for the same
    // variable.
    event = run.provideInput(QStringLiteral("dvě"));
    EXPECT_EQ(event.kind, StepEvent::Kind::InvalidInput);
    EXPECT_EQ(event.detail, QStringLiteral("„dvě“ není číslo. Zadejte hodnotu proměnné b znovu"));
    // A blank entry has its own message and leaves b still to be read.
    EXPECT_EQ(run.provideInput(QStringLiteral("  ")).detail, QStringLiteral("Nic jste nezadali. Zadejte hodnotu proměnné b"));
    // A decimal point works as well. Once every name has a value, the read finishes as one Ran
    // step listing both names.
    event = run.provideInput(QStringLiteral("0.25"));
    EXPECT_EQ(event.kind, StepEvent::Kind::Ran);
    EXPECT_EQ(event.changed, QStringList({"a", "b"}));
    EXPECT_EQ(event.detail, QStringLiteral("čti a, b: a = 4,5, b = 0,25"));
    event = run.step();
    EXPECT_EQ(event.output, QStringLiteral("4,75"));
    EXPECT_EQ(run.step().kind, StepEvent::Kind::Finished);
    // Two steps: the read and the vypiš. Waiting and asking again add none.
    EXPECT_EQ(run.steps(), 2);
}

TEST(ExampleNumber, RoundingOfLongDecimals)
{
    struct Row {
        const char *name;
        const char *written;
        const char *shown;
    };
    // At most ten decimal places are shown, rounded half up, with "…" wherever places were
    // dropped, as with 0.00048828125 even though it is finite. A value that would round to a whole
    // number keeps all its places: 0.99999999999 would become 1, and -0.00000000001 would become
    // -0, so both are shown in full.
    const Row rows[] = {
        {"whole", "12", "12"},
        {"ten places are exact", "0.0000000001", "0,0000000001"},
        {"eleven places round up", "0.00000000005", "0,0000000001…"},
        {"half rounds up", "0.12345678905", "0,1234567891…"},
        {"eleven places, finite, rounded", "0.00048828125", "0,0004882813…"},
        {"what would round to 1 keeps its places", "0.99999999999", "0,99999999999"},
        {"what would round to 2 keeps its places", "1.99999999996", "1,99999999996"},
        {"what would round to 1 keeps its places, one more", "0.999999999995", "0,999999999995"},
        {"what would round to a whole above", "1.00000000004", "1,00000000004"},
        {"what would round to -0 keeps its places", "-0.00000000001", "-0,00000000001"},
        {"negative", "-2.50", "-2,5"},
        {"trailing zeros do not count", "1.00000000000000000000", "1"},
        {"leading zeros do not count", "000000000000000000000000012.5", "12,5"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The second argument false accepts only a decimal point. The checks below show true also
        // takes a comma.
        const std::optional<Number> number = Number::parse(QString::fromUtf8(row.written), false);
        ASSERT_TRUE(number);
        EXPECT_EQ(number->toText(), QString::fromUtf8(row.shown));
    }
    EXPECT_FALSE(Number::parse(QStringLiteral("1,5"), false));
    EXPECT_EQ(Number::parse(QStringLiteral("1,5"), true)->toText(), QStringLiteral("1,5"));
    // Two separators fail whichever form is allowed.
    EXPECT_FALSE(Number::parse(QStringLiteral("1.5.2"), true));
}

}  // namespace
