// The pseudo-code as a pupil writes it: the traps a Czech pupil falls into
// (a decimal comma, English quotes, a keyword without its diacritics, an
// indented header), the keywords taught elsewhere ("pokud", "opakuj dokud"),
// what a "pro" loop does at its edges, "a" and "nebo" that stop at the side
// that decides, and square roots checked against an exact integer root.

#include "algorithm/interpreter.h"
#include "algorithm/limits.h"
#include "algorithm/reader.h"
#include "example_trace.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Sources here contain characters such as ≠, š and typographic quotes, so each one is decoded from
// UTF-8 before ParseText reads it.
ParsedExample parse(const char *source) { return ParseText(QString::fromUtf8(source)); }

// One program and the exact trace it must produce. The name goes to SCOPED_TRACE so that a failing
// row can be identified.
struct TraceCase {
    const char *name;
    const char *source;
    // Expected lines in order. They are compared joined by newlines, so the count, the order and
    // every character must match.
    QStringList trace;
};

// In each trace the outputs count as steps, so "pokud is když" ends after 3 steps: the assignment,
// the test and the output. The first row divides by zero only on its right side, and the trace
// shows no error, unlike the third row. A "pro" at the 64-bit limit shows the comparison with
// 9223372036854775808 while i stays at 9223372036854775807, so vypiš prints the limit instead of
// one past it. odmocnina(1000000000000000001) is 1000000000 plus about 5·10⁻¹⁰, which rounds to a
// whole number but keeps its ≈ mark.
const TraceCase traceCases[] = {
    {"a stops at a left side that is false",
     "x := 0\nkdyž x ≠ 0 a 10 / x > 1\n  vypiš \"velké\"\nkonec\n",
     {"1: x := 0 → x = 0", "2: je x ≠ 0 a 10 / x > 1? 0 ≠ 0 a 10 / 0 > 1 → ne", "konec po 2 krocích"}},
    {"nebo stops at a left side that is true",
     "x := 0\ndokud x = 0 nebo 10 / x > 1\n  x := 20\nkonec\n",
     {"1: x := 0 → x = 0", "2: je x = 0 nebo 10 / x > 1? 0 = 0 nebo 10 / 0 > 1 → ano", "3: x := 20 → x = 20",
      "2: je x = 0 nebo 10 / x > 1? 20 = 0 nebo 10 / 20 > 1 → ne", "konec po 4 krocích"}},
    {"a tests its right side when the left holds", "x := 0\nkdyž x = 0 a 1 / x > 0\nkonec\n",
     {"1: x := 0 → x = 0", "chyba na řádku 2: dělení nulou"}},
    {"pokud is když", "x := 2\npokud x > 1\n  vypiš \"ano\"\njinak\n  vypiš \"ne\"\nkonec\n",
     {"1: x := 2 → x = 2", "2: je x > 1? 2 > 1 → ano", "výstup: ano", "konec po 3 krocích"}},
    {"opakuj dokud tests before the body",
     "n := 0\nopakuj dokud n < 2\n  n := n + 1\nkonec\nvypiš n\n",
     {"1: n := 0 → n = 0", "2: je n < 2? 0 < 2 → ano", "3: n := n + 1 → n = 1", "2: je n < 2? 1 < 2 → ano",
      "3: n := n + 1 → n = 2", "2: je n < 2? 2 < 2 → ne", "výstup: 2", "konec po 7 krocích"}},
    {"opakuj dokud with no pass", "n := 5\nopakuj dokud n < 2\n  vypiš n\nkonec\n",
     {"1: n := 5 → n = 5", "2: je n < 2? 5 < 2 → ne", "konec po 2 krocích"}},
    {"opakuj dokud inside opakuj … dokud", "n := 0\nopakuj\n  opakuj dokud n < 1\n    n := n + 1\n  konec\ndokud n > 5\n",
     {"1: n := 0 → n = 0", "3: je n < 1? 0 < 1 → ano", "4: n := n + 1 → n = 1", "3: je n < 1? 1 < 1 → ne",
      "6: je n > 5? 1 > 5 → ne", "konec po 5 krocích"}},
    {"pro ends at the 64-bit upper bound",
     "pro i od 9223372036854775805 do 9223372036854775807\nkonec\nvypiš i\n",
     {"1: pro i od 9223372036854775805 do 9223372036854775807 → i = 9223372036854775805; "
      "9223372036854775805 ≤ 9223372036854775807 → ano",
      "2: další i → i = 9223372036854775806; 9223372036854775806 ≤ 9223372036854775807 → ano",
      "2: další i → i = 9223372036854775807; 9223372036854775807 ≤ 9223372036854775807 → ano",
      "2: další i → i = 9223372036854775807; 9223372036854775808 ≤ 9223372036854775807 → ne",
      "výstup: 9223372036854775807", "konec po 5 krocích"}},
    {"pro ends at the 64-bit lower bound",
     "pro i od -9223372036854775806 do -9223372036854775807 krok -1\nkonec\n",
     {"1: pro i od -9223372036854775806 do -9223372036854775807 krok -1 → i = -9223372036854775806; "
      "-9223372036854775806 ≥ -9223372036854775807 → ano",
      "2: další i → i = -9223372036854775807; -9223372036854775807 ≥ -9223372036854775807 → ano",
      "2: další i → i = -9223372036854775807; -9223372036854775808 ≥ -9223372036854775807 → ne",
      "konec po 3 krocích"}},
    {"after pro its variable holds the first value past the limit", "pro i od 1 do 3\nkonec\nvypiš i\n",
     {"1: pro i od 1 do 3 → i = 1; 1 ≤ 3 → ano", "2: další i → i = 2; 2 ≤ 3 → ano", "2: další i → i = 3; 3 ≤ 3 → ano",
      "2: další i → i = 4; 4 ≤ 3 → ne", "výstup: 4", "konec po 5 krocích"}},
    {"after a pro with no pass its variable holds the start", "pro i od 5 do 1\nkonec\nvypiš i\n",
     {"1: pro i od 5 do 1 → i = 5; 5 ≤ 1 → ne", "výstup: 5", "konec po 2 krocích"}},
    {"the bounds are read once", "n := 2\npro i od 1 do n\n  n := 10\nkonec\nvypiš i, \" \", n\n",
     {"1: n := 2 → n = 2", "2: pro i od 1 do n → i = 1; 1 ≤ 2 → ano", "3: n := 10 → n = 10",
      "4: další i → i = 2; 2 ≤ 2 → ano", "3: n := 10 → n = 10", "4: další i → i = 3; 3 ≤ 2 → ne", "výstup: 3 10",
      "konec po 7 krocích"}},
    {"an assignment to the loop variable moves the loop on", "pro i od 1 do 10\n  i := i * 5\nkonec\n",
     {"1: pro i od 1 do 10 → i = 1; 1 ≤ 10 → ano", "2: i := i * 5 → i = 5", "3: další i → i = 6; 6 ≤ 10 → ano",
      "2: i := i * 5 → i = 30", "3: další i → i = 31; 31 ≤ 10 → ne", "konec po 5 krocích"}},
    {"zeros after the decimal point that change nothing",
     "vypiš 1.00000000000000000000 + 0.500000000000000000000000000000000000000000\n",
     {"výstup: 1,5", "konec po 1 kroku"}},
    {"texts in English quotes", "vypiš “ahoj ”, „světe“, \"!\", “a“\n", {"výstup: ahoj světe!a", "konec po 1 kroku"}},
    {"an inexact root is marked", "vypiš odmocnina(2), \" \", odmocnina(2) * odmocnina(2), \" \", odmocnina(2) * 0\n",
     {"výstup: 1,414213562… 1,9999999989… 0", "konec po 1 kroku"}},
    {"a whole value from an inexact root says ≈",
     "vypiš odmocnina(2) / odmocnina(2), \" \", odmocnina(1000000000000000001)\n",
     {"výstup: ≈1 ≈1000000000", "konec po 1 kroku"}},
    {"an exact root is not marked", "vypiš odmocnina(9223372030926249001), \" \", odmocnina(0.0625)\n",
     {"výstup: 3037000499 0,25", "konec po 1 kroku"}},
};

// Every row runs in one test. SCOPED_TRACE labels each failure with the row's name.
TEST(ExampleLanguage, ProgramsGiveTheirTrace)
{
    for (const TraceCase &row : traceCases) {
        SCOPED_TRACE(row.name);
        const ParsedExample parsed = parse(row.source);
        // The streamed message is evaluated only when the assertion fails. It then reports the
        // first fault's line and text.
        ASSERT_TRUE(parsed.ok()) << parsed.faults.front().line << ": " << parsed.faults.front().message.toStdString();
        // Both sides become std::string so that a mismatch prints the whole trace as readable
        // text.
        EXPECT_EQ(TraceOf(parsed).join(QLatin1Char('\n')).toStdString(), row.trace.join(QLatin1Char('\n')).toStdString());
    }
}

TEST(ExampleLanguage, HeaderLinesMayBeIndented)
{
    const ParsedExample parsed = parse("  název: Odsazený\n\tvstupy: 4, 5\nčti a, b\nvypiš a + b\n");
    ASSERT_TRUE(parsed.ok()) << parsed.faults.front().message.toStdString();
    EXPECT_EQ(parsed.program.title, QStringLiteral("Odsazený"));
    EXPECT_EQ(TraceOf(parsed), QStringList({"3: čti a, b → a = 4, b = 5", "výstup: 9", "konec po 2 krocích"}));
}

// A source and every fault expected from it, each as a line number with its message.
struct FaultCase {
    const char *name;
    const char *source;
    // The whole vector is compared, so an extra fault, a missing one or a different order all fail
    // the row.
    std::vector<std::pair<int, QString>> faults;
};

// The value list "2, -10,25, 3" is still caught: the comma inside -10,25 is reported as 10.25,
// without its sign. A single expected entry also means no follow-on fault is reported. For
// example, the "konec" after an unknown "kdyz" still closes the block without a second fault. The
// 41-digit decimal is rejected, while a trace row with 42 trailing zeros passes.
const FaultCase faultCases[] = {
    {"a decimal comma in vypiš", "vypiš 1,5\n", {{1, "desetinná čísla se v souboru píší s tečkou: 1.5"}}},
    {"a decimal comma in an expression", "x := 2\nx := 3,14 * x\n", {{2, "desetinná čísla se v souboru píší s tečkou: 3.14"}}},
    {"a decimal comma in vstupy", "vstupy: 1,5\n", {{1, "desetinná čísla se v souboru píší s tečkou: 1.5"}}},
    {"a decimal comma among values", "vstupy: 2, -10,25, 3\n", {{1, "desetinná čísla se v souboru píší s tečkou: 10.25"}}},
    {"an empty vstupy", "vstupy:\nčti a\n", {{1, "za „vstupy:“ chybí hodnoty; bez hodnot řádek vynechte a okno se na ně zeptá"}}},
    {"a prepared value too large", "vstupy: 1, 99999999999999999999\n",
     {{1, "v řádku „vstupy:“ je číslo 99999999999999999999, které je příliš velké"}}},
    {"a written number with too many decimals", "x := 0.12345678901234567890123456789012345678901\n",
     {{1, "číslo 0.12345678901234567890123456789012345678901 má příliš mnoho desetinných míst"}}},
    {"a written number one above the 64-bit limit", "x := 9223372036854775808\n",
     {{1, "číslo 9223372036854775808 je příliš velké"}}},
    {"an English text without its end", "vypiš “ahoj\n", {{1, "text nemá uzavírací uvozovky"}}},
    {"vypiš without its caron", "vypis \"ahoj\"\n", {{1, "neznámý příkaz „vypis“. Nemysleli jste „vypiš“?"}}},
    {"čti without its caron", "cti a\nvypiš a\n", {{1, "neznámý příkaz „cti“. Nemysleli jste „čti“?"}}},
    {"když without its diacritics, its block still closes", "kdyz 1 < 2\n  x := 1\nkonec\nvypiš 1\n",
     {{1, "neznámý příkaz „kdyz“. Nemysleli jste „když“?"}}},
    {"konec with a capital", "když 1 < 2\n  x := 1\nKonec\n", {{3, "neznámý příkaz „Konec“. Nemysleli jste „konec“?"}}},
    {"dokud closing opakuj with a capital", "opakuj\n  x := 1\nDokud x > 2\n",
     {{3, "neznámý příkaz „Dokud“. Nemysleli jste „dokud“?"}}},
    {"název without its accent", "nazev: Součet\n", {{1, "neznámý úvodní řádek „nazev:“. Nemysleli jste „název:“?"}}},
    {"an open pokud", "pokud 1 > 2\n", {{1, "„pokud“ z řádku 1 nemá svůj „konec“"}}},
    {"an open opakuj dokud", "opakuj dokud 1 > 2\n  x := 1\n", {{1, "„opakuj dokud“ z řádku 1 nemá svůj „konec“"}}},
    {"opakuj dokud without its condition", "opakuj dokud\nkonec\n",
     {{1, "očekávám číslo, proměnnou nebo „(“, ale je tu konec řádku"}}},
};

// All faults are collected as (line, message) pairs so they can be compared with the table in one
// expectation.
TEST(ExampleLanguage, TrapsAreFaultsOfTheirLine)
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

// "vypis" and "Když" are only assignment targets here, so they stay variables: vypis = 2, Když =
// 3.
TEST(ExampleLanguage, NamesLikeKeywordsStayNames)
{
    // A name that only looks like a keyword is a name where it is assigned.
    const ParsedExample parsed = parse("vypis := 2\nKdyž := vypis + 1\nvypiš vypis * Když, \" \", 1, 5\n");
    ASSERT_TRUE(parsed.ok()) << parsed.faults.front().message.toStdString();
    // The third trace line follows the two assignments. 2 · 3 gives 6, and "1, 5" with a blank is
    // two values printed side by side as "15". Without the blank, "vypiš 1,5" is a decimal-comma
    // fault.
    EXPECT_EQ(TraceOf(parsed).value(2), QStringLiteral("výstup: 6 15"));
}

TEST(ExampleLanguage, TypedValuesThatAreNoNumberSayWhy)
{
    // With no "vstupy" line, the value for "čti" must be typed in while the program runs.
    const ParsedExample parsed = parse("čti počet\nvypiš počet\n");
    ASSERT_TRUE(parsed.ok());
    ExampleRun run(parsed.program, std::nullopt, true);
    // The first step does not run "čti". It asks for the value of počet.
    EXPECT_EQ(run.step().detail, QStringLiteral("Zadejte hodnotu proměnné počet"));
    // Each rejected entry leaves the run still waiting, so one run takes every row in turn.
    const std::pair<const char *, const char *> rows[] = {
        {"", "Nic jste nezadali. Zadejte hodnotu proměnné počet."},
        {"   ", "Nic jste nezadali. Zadejte hodnotu proměnné počet."},
        {"pět", "„pět“ není číslo. Zadejte hodnotu proměnné počet znovu."},
        {"99999999999999999999", "Číslo 99999999999999999999 je příliš velké. Zadejte hodnotu proměnné počet znovu."},
        {"0,123456789012345678901234567890123456789",
         "Číslo 0,123456789012345678901234567890123456789 má příliš mnoho desetinných míst. "
         "Zadejte hodnotu proměnné počet znovu."},
    };
    for (const auto &[typed, said] : rows) {
        SCOPED_TRACE(typed);
        const StepEvent event = run.provideInput(QString::fromUtf8(typed));
        EXPECT_EQ(event.kind, StepEvent::Kind::InvalidInput);
        // The detail carries no final full stop, so one is appended before comparing.
        EXPECT_EQ(event.detail + QLatin1Char('.'), QString::fromUtf8(said));
    }
    // Typed input accepts a decimal comma, and trailing zeros do not count as decimal places,
    // unlike the 39 significant digits above.
    EXPECT_EQ(run.provideInput(QStringLiteral("1,000000000000000000000000")).kind, StepEvent::Kind::Ran);
    // The next step is the vypiš, which prints the typed value with its zeros dropped.
    EXPECT_EQ(run.step().output, QStringLiteral("1"));
}

// odmocnina(n) for n beside large squares, against the definition of the
// correctly rounded root k / 10^9: (2k - 1)^2 <= 4 n 10^18 < (2k + 1)^2.
TEST(ExampleNumber, SquareRootsAreCorrectlyRoundedBesideLargeSquares)
{
    // 3037000499 is the largest integer whose square fits in a signed 64-bit value, and 2147483647
    // is 2³¹ − 1.
    const std::int64_t roots[] = {3037000499, 3037000498, 2414827668, 2147483647, 1000000000, 999999999,
                                  123456789, 99999, 2};
    // This is (10⁹)², the scale of k² when the root is k / 10⁹.
    const WideUnsigned scaleSquared = WideUnsigned(1000000000000000000ULL);
    int checked = 0;
    for (const std::int64_t m : roots) {
        // The square is formed in WideInt because m · m for m near 3·10⁹ approaches the 64-bit
        // limit.
        const WideInt square = WideInt(m) * m;
        // Every offset from −m to +2m lies strictly between (m − 1)² = m² − 2m + 1 and (m + 1)² =
        // m² + 2m + 1. None of these n is a perfect square, so each root must be marked
        // approximate.
        for (const WideInt n : {square - m, square - 1, square + 1, square + m, square + m + 1, square + 2 * m}) {
            // Candidates that do not fit std::int64_t are skipped. For m = 3037000499, m² + 2m =
            // 9223372037000249999 exceeds the maximum.
            if (n < 0 || n > std::numeric_limits<std::int64_t>::max())
                continue;
            SCOPED_TRACE(static_cast<long long>(n));
            const std::optional<Number> root = Number::squareRoot(Number::whole(std::int64_t(n)));
            ASSERT_TRUE(root);
            // A denominator dividing 10⁹ means the root is a decimal with at most nine places, so
            // it can be rescaled to k / 10⁹.
            ASSERT_EQ(1000000000 % root->denominator(), 0);
            const WideUnsigned k = WideUnsigned(root->numerator()) * WideUnsigned(1000000000 / root->denominator());
            // 4 n 10¹⁸ reaches about 3.7·10³⁷, far beyond 64 bits, hence the wide unsigned type.
            const WideUnsigned fourN = 4 * WideUnsigned(n) * scaleSquared;
            // The root is nearest to √n exactly when (2k − 1)/(2·10⁹) ≤ √n < (2k + 1)/(2·10⁹).
            // Squaring and multiplying by 4·10¹⁸ gives these two checks.
            EXPECT_LE((2 * k - 1) * (2 * k - 1), fourN);
            EXPECT_LT(fourN, (2 * k + 1) * (2 * k + 1));
            EXPECT_TRUE(root->isApproximate());
            ++checked;
        }
    }
    // 9 roots give 54 candidates, of which those past the 64-bit limit are skipped.
    EXPECT_GT(checked, 45);
    // The text has nine decimals, a decimal comma and a trailing … for an inexact root.
    EXPECT_EQ(Number::squareRoot(Number::whole(5831392667303369830))->toText(), QStringLiteral("2414827668,241228726…"));
    EXPECT_EQ(Number::squareRoot(*Number::fraction(1, 3))->toText(), QStringLiteral("0,577350269…"));
    // 49/4 has the exact root 7/2, printed "3,5" with no mark.
    EXPECT_EQ(Number::squareRoot(*Number::fraction(49, 4))->toText(), QStringLiteral("3,5"));
}

}  // namespace
