// The spoken form a screen reader is given: expressions, conditions, numbers
// and free texts in words, with no operator symbol left for a voice to skip
// or misread; and the narrator that tells each step of a run in them.

#include "algorithm/narrator.h"
#include "algorithm/reader.h"
#include "algorithm/spoken.h"

#include <gtest/gtest.h>

#include <ostream>

// Failures show Czech texts as text.
void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// The symbols a voice skips or misreads; none may reach it.
const QStringList symbols = {":=", "<", ">", "≤", "≥", "≠", "=", "+", "-", "−", "*", "/", "(", ")", "\"", "…"};

// Each symbol is searched for as a substring, so a plain hyphen or equals sign anywhere in the
// words fails the check. The typographic quotes „ and “ are not in the list and pass.
void expectNoSymbol(const QString &words)
{
    for (const QString &symbol : symbols)
        EXPECT_FALSE(words.contains(symbol)) << words.toStdString() << " holds " << symbol.toStdString();
}

// The expression of the first statement of `source`: an assignment's value
// or a condition.
struct Parsed {
    ParsedExample example;
    // Reads the first statement's expression, so it only makes sense once parsing succeeded; the
    // tests check ok() before calling it.
    int expr() const { return example.program.statements.front().expr; }
};

Parsed parse(const char *source)
{
    Parsed parsed{ReadExample(QByteArray(source), QStringLiteral("příklad"))};
    // This is a non-fatal expectation: the failure is recorded and the result is still returned,
    // which is why every caller checks ok() and skips the row.
    EXPECT_TRUE(parsed.example.ok()) << source;
    return parsed;
}

TEST(SpokenTest, ExpressionsAreSaidInWords)
{
    struct Row {
        const char *source;
        const char *words;
    };
    // For a "když" source the first statement is the condition, so its expression is what gets
    // spoken. The rows show brackets said as "závorka … konec závorky" followed by a comma, and
    // mod said with both operands named. They also show "z" before 16 but "ze" before s and before
    // a bracket.
    const Row rows[] = {
        {"x := a - 5", "a mínus 5"},
        {"x := a + b * 2", "a plus b krát 2"},
        {"x := (a + b) * 2", "závorka a plus b, konec závorky, krát 2"},
        {"x := a / (b - 1)", "a děleno závorka b mínus 1, konec závorky"},
        {"x := a div 2", "a celočíselně děleno 2"},
        {"x := n mod 2", "zbytek po dělení n číslem 2"},
        {"x := -a", "mínus a"},
        {"x := -5", "mínus 5"},
        {"x := 3.5", "3 celé 5"},
        {"x := odmocnina(16)", "odmocnina z 16"},
        {"x := odmocnina(s)", "odmocnina ze s"},
        {"x := odmocnina(a + b)", "odmocnina ze závorka a plus b, konec závorky"},
        {"x := abs(a - b)", "absolutní hodnota závorka a mínus b, konec závorky"},
        {"když c > max\nkonec\n", "c je větší než max"},
        {"když a < b\nkonec\n", "a je menší než b"},
        {"když a ≤ b\nkonec\n", "a je menší nebo rovno b"},
        {"když a ≥ b\nkonec\n", "a je větší nebo rovno b"},
        {"když a = 0\nkonec\n", "a se rovná 0"},
        {"když a ≠ 0\nkonec\n", "a se nerovná 0"},
        {"když a > 0 a b > 0 nebo c = 1\nkonec\n", "a je větší než 0 a b je větší než 0 nebo c se rovná 1"},
        {"když ne a > 0\nkonec\n", "není pravda, že a je větší než 0"},
        {"když a - 1 > -2\nkonec\n", "a mínus 1 je větší než mínus 2"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.source);
        const Parsed parsed = parse(row.source);
        if (!parsed.example.ok())
            continue;
        // The rows are UTF-8 literals, so they are converted with fromUtf8 before being compared
        // with the spoken QString.
        const QString words = SpokenExpression(parsed.example.program, parsed.expr());
        EXPECT_EQ(words, QString::fromUtf8(row.words));
        expectNoSymbol(words);
    }
}

TEST(SpokenTest, ConditionsAreAskedWithTheirValues)
{
    struct Row {
        const char *source;
        const char *question;
        const char *withValues;  // c = 5, max = -7, a = 2.5
    };
    // Without values, a "je" comparison becomes a question by moving "je" to the front, as in "je
    // c větší než max?". "se rovná" and compound conditions keep their word order and only gain a
    // question mark.
    const Row rows[] = {
        {"když c > max\nkonec\n", "je c větší než max?", "je 5 větší než mínus 7?"},
        {"když a ≤ c\nkonec\n", "je a menší nebo rovno c?", "je 2 celé 5 menší nebo rovno 5?"},
        {"když a = c\nkonec\n", "a se rovná c?", "2 celé 5 se rovná 5?"},
        {"když a > 0 a c > 0\nkonec\n", "a je větší než 0 a c je větší než 0?",
         "2 celé 5 je větší než 0 a 5 je větší než 0?"},
    };
    // Gives each variable's shown text: c is 5, max is -7 and any other name is 2,5. The filled
    // question must therefore also put the minus and the decimal comma into words, as in "mínus 7"
    // and "2 celé 5".
    const ValueText values = [](const QString &name) {
        return name == QStringLiteral("c") ? QStringLiteral("5")
               : name == QStringLiteral("max") ? QStringLiteral("-7")
                                               : QStringLiteral("2,5");
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.source);
        const Parsed parsed = parse(row.source);
        if (!parsed.example.ok())
            continue;
        EXPECT_EQ(SpokenQuestion(parsed.example.program, parsed.expr()), QString::fromUtf8(row.question));
        // The call with values puts each variable's text in place of its name before the question
        // is worded.
        const QString filled = SpokenQuestion(parsed.example.program, parsed.expr(), values);
        EXPECT_EQ(filled, QString::fromUtf8(row.withValues));
        expectNoSymbol(filled);
    }
}

TEST(SpokenTest, NumbersAreSaidAsCzechReadsThem)
{
    struct Row {
        const char *shown;
        const char *words;
    };
    // These rows pin the agreement of the whole part: 0 and 1 take "celá", 2 to 4 take "celé", and
    // 5 or more take "celých", so 4 in -4,25 gives "celé" and 136 gives "celých". Fractional parts
    // 5, 25 and 125 are said as one number, while 01, 0625 and 1416 are said digit by digit. A
    // trailing "…" adds "přibližně" in front.
    const Row rows[] = {
        {"7", "7"},
        {"-5", "mínus 5"},
        {"−5", "mínus 5"},
        {"0,5", "0 celá 5"},
        {"1,5", "1 celá 5"},
        {"3,5", "3 celé 5"},
        {"-4,25", "mínus 4 celé 25"},
        {"5,125", "5 celých 125"},
        {"136,01", "136 celých 0 1"},
        {"2,0625", "2 celé 0 6 2 5"},
        {"3,1416", "3 celé 1 4 1 6"},
        {"0,3333333333…", "přibližně 0 celá 3 3 3 3 3 3 3 3 3 3"},
        {"-1,6666666667…", "přibližně mínus 1 celá 6 6 6 6 6 6 6 6 6 7"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.shown);
        // The wording works on the shown text and accepts both the hyphen and the U+2212 minus as
        // a sign.
        const QString words = SpokenNumberText(QString::fromUtf8(row.shown));
        EXPECT_EQ(words, QString::fromUtf8(row.words));
        expectNoSymbol(words);
    }
    const std::optional<Number> third = Number::fraction(1, 3);
    ASSERT_TRUE(third);
    // A Number is worded through its own shown text, so the fraction 1/3 must be said exactly as
    // its text reads.
    EXPECT_EQ(SpokenNumber(*third), SpokenNumberText(third->toText()));
}

TEST(SpokenTest, FreeTextsKeepTheirWordsAndSayTheirNumbers)
{
    struct Row {
        const char *text;
        const char *words;
    };
    // Free text keeps its words, the Czech word "a" and the commas of a list. Numbers and
    // operators inside it are put into words, and names with digits such as x1 and k2 stay as
    // written.
    const Row rows[] = {
        {"největší je 7", "největší je 7"},
        {"průměr je 3,5", "průměr je 3 celé 5"},
        {"1, 2, 3", "1, 2, 3"},
        {"teplota -5 stupňů", "teplota mínus 5 stupňů"},
        {"max := b", "max dostane hodnotu b"},
        {"a - 5 > 7", "a mínus 5 je větší než 7"},
        {"n * 2 / 3 ≠ 1", "n krát 2 děleno 3 se nerovná 1"},
        {"x1 a k2", "x1 a k2"},
        {"„mod“ počítá jen s celými čísly, ne s 2,5 a 2", "„mod“ počítá jen s celými čísly, ne s 2 celé 5 a 2"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(SpokenText(QString::fromUtf8(row.text)), QString::fromUtf8(row.words));
    }
}

// Runs `source` to its end, typing `typed` one by one whenever it waits, and
// gives what each step is told in.
QStringList toldSteps(const char *source, Telling telling, QStringList typed = {})
{
    // A source that fails to parse gives an empty list, which then fails the comparison with the
    // expected steps.
    const Parsed parsed = parse(source);
    QStringList told;
    if (!parsed.example.ok())
        return told;
    const ExampleProgram &program = parsed.example.program;
    ExampleRun run(program, std::nullopt, true);
    // The guard of 100 events ends a run that neither finishes nor fails. Every event, including
    // input prompts and refused values, is told as a step of its own.
    for (int guard = 0; guard < 100 && !run.finished() && !run.failed(); ++guard) {
        // While the run waits and a typed value remains, that value is handed over; otherwise the
        // run takes a step. A row's " " entry types nothing and is told as "Nic jste nezadali".
        const StepEvent event = run.awaitingInput() && !typed.isEmpty() ? run.provideInput(typed.takeFirst()) : run.step();
        told.append(SpokenStep(program, run, event, telling));
        // Stops with the run still waiting once the typed values are used up, instead of stepping
        // again past the prompt.
        if (run.awaitingInput() && typed.isEmpty())
            break;
    }
    return told;
}

TEST(NarratorTest, EachStepIsToldInWords)
{
    struct Row {
        const char *name;
        const char *source;
        QStringList typed;
        QStringList step;     // stepped by Krok
        QStringList running;  // run by Spustit
    };
    // Each list ends with one text more than the steps counted, so "Konec příkladu po 4 krocích."
    // follows four steps in the first row. A run ending in an error closes with its line and
    // reason instead. The Running telling shortens assignments, conditions and loop checks, but
    // tells prompts, calls, returns and output the same as Krok.
    const Row rows[] = {
        {"read, assign, decide and write",
         "vstupy: 3, 7, 5\nčti a, b, c\nmax := b\nkdyž c > max\n  max := c\nkonec\nvypiš \"největší je \", max\n",
         {},
         {"Čtení a, b, c: a je nyní 3, b je nyní 7, c je nyní 5.", "Přiřazení: max dostane hodnotu b. max je nyní 7.",
          "Podmínka: je c větší než max? Je 5 větší než 7? Ne.", "Výstup: největší je 7.",
          "Konec příkladu po 4 krocích."},
         {"Čtení: a je 3, b je 7, c je 5.", "max dostane hodnotu b: 7.", "Je c větší než max? Ne.",
          "Výstup: největší je 7.", "Konec příkladu po 4 krocích."}},
        {"a counted loop", "s := 0\npro i od 1 do 2\n  s := s - i * 1.5\nkonec\n", {},
         {"Přiřazení: s dostane hodnotu 0. s je nyní 0.",
          "Cyklus pro i od 1 do 2: i je nyní 1. Je 1 menší nebo rovno 2? Ano.",
          "Přiřazení: s dostane hodnotu s mínus i krát 1 celá 5. s je nyní mínus 1 celá 5.",
          "Konec cyklu pro i: i je nyní 2. Je 2 menší nebo rovno 2? Ano.",
          "Přiřazení: s dostane hodnotu s mínus i krát 1 celá 5. s je nyní mínus 4 celé 5.",
          "Konec cyklu pro i: i je nyní 3. Je 3 menší nebo rovno 2? Ne.", "Konec příkladu po 6 krocích."},
         {"s dostane hodnotu 0: 0.", "Cyklus pro i: i je 1, ano.",
          "s dostane hodnotu s mínus i krát 1 celá 5: mínus 1 celá 5.", "Konec cyklu pro i: i je 2, ano.",
          "s dostane hodnotu s mínus i krát 1 celá 5: mínus 4 celé 5.", "Konec cyklu pro i: i je 3, ne.",
          "Konec příkladu po 6 krocích."}},
        {"a loop counting down", "pro i od 2 do 1 krok -1\nkonec\n", {},
         {"Cyklus pro i od 2 do 1 krok mínus 1: i je nyní 2. Je 2 větší nebo rovno 1? Ano.",
          "Konec cyklu pro i: i je nyní 1. Je 1 větší nebo rovno 1? Ano.",
          "Konec cyklu pro i: i je nyní 0. Je 0 větší nebo rovno 1? Ne.", "Konec příkladu po 3 krocích."},
         {"Cyklus pro i: i je 2, ano.", "Konec cyklu pro i: i je 1, ano.", "Konec cyklu pro i: i je 0, ne.",
          "Konec příkladu po 3 krocích."}},
        {"values typed, a wrong one and none", "čti n\nvypiš n / 2\n", {"pět", " ", "7"},
         {"Čtení: zadejte hodnotu proměnné n.", "„pět“ není číslo. Zadejte hodnotu proměnné n znovu.",
          "Nic jste nezadali. Zadejte hodnotu proměnné n.", "Čtení n: n je nyní 7.", "Výstup: 3 celé 5.",
          "Konec příkladu po 2 krocích."},
         {"Čtení: zadejte hodnotu proměnné n.", "„pět“ není číslo. Zadejte hodnotu proměnné n znovu.",
          "Nic jste nezadali. Zadejte hodnotu proměnné n.", "Čtení: n je 7.", "Výstup: 3 celé 5.",
          "Konec příkladu po 2 krocích."}},
        {"a number too large typed", "čti n\n", {"99999999999999999999", "-0,5"},
         {"Čtení: zadejte hodnotu proměnné n.",
          "Číslo 99999999999999999999 je příliš velké. Zadejte hodnotu proměnné n znovu.",
          "Čtení n: n je nyní mínus 0 celá 5.", "Konec příkladu po 1 kroku."},
         {"Čtení: zadejte hodnotu proměnné n.",
          "Číslo 99999999999999999999 je příliš velké. Zadejte hodnotu proměnné n znovu.", "Čtení: n je mínus 0 celá 5.",
          "Konec příkladu po 1 kroku."}},
        {"a loop at the end of the numbers", "pro i od 9223372036854775806 do 9223372036854775807\nkonec\n", {},
         {"Cyklus pro i od 9223372036854775806 do 9223372036854775807: i je nyní 9223372036854775806. Je 9223372036854775806 "
          "menší nebo rovno 9223372036854775807? Ano.",
          "Konec cyklu pro i: i je nyní 9223372036854775807. Je 9223372036854775807 menší nebo rovno "
          "9223372036854775807? Ano.",
          "Konec cyklu pro i: i je nyní 9223372036854775807. Další hodnota by byla mimo rozsah čísel. Ne.",
          "Konec příkladu po 3 krocích."},
         {"Cyklus pro i: i je 9223372036854775806, ano.", "Konec cyklu pro i: i je 9223372036854775807, ano.",
          "Konec cyklu pro i: i je 9223372036854775807, ne.", "Konec příkladu po 3 krocích."}},
        {"a call, its return with a value, an array added to and gone through",
         "a := [4]\npřidej f(3) do a\npro každé x z a\nkonec\npodprogram f(n)\n  vrať n * 2\nkonec\n", {},
         {"Přiřazení: a dostane hodnotu pole 4. a je nyní pole 4.", "Volání podprogramu f s hodnotou 3.",
          "Návrat z podprogramu f, hodnota 6.", "Přidání podprogram f s hodnotou 3 do a. a má nyní 2 prvky.",
          "Cyklus pro každé x z a: x je nyní 4.", "Konec cyklu pro každé x: x je nyní 6.",
          "Konec cyklu pro každé x: další prvek není, cyklus končí.", "Konec příkladu po 7 krocích."},
         {"a dostane hodnotu pole 4: pole 4.", "Volání podprogramu f s hodnotou 3.", "Návrat z podprogramu f, hodnota 6.",
          "Přidání podprogram f s hodnotou 3 do a. a má nyní 2 prvky.", "Cyklus pro každé x z a: x je nyní 4.",
          "Konec cyklu pro každé x: x je nyní 6.", "Konec cyklu pro každé x: další prvek není, cyklus končí.",
          "Konec příkladu po 7 krocích."}},
        {"an item set", "a := pole(2)\na[2] := 1.5\n", {},
         {"Přiřazení: a dostane hodnotu pole 2. a je nyní pole 0, 0.",
          "Přiřazení: a na místě 2 dostane hodnotu 1 celá 5. a[2] je nyní 1 celá 5.", "Konec příkladu po 2 krocích."},
         {"a dostane hodnotu pole 2: pole 0, 0.", "a na místě 2 dostane hodnotu 1 celá 5: 1 celá 5.",
          "Konec příkladu po 2 krocích."}},
        {"an item set at a place held by a variable, a call with one value and its return",
         "a := [1, 2, 3]\ni := 3\na[i] := 8\nvypiš faktoriál(4)\npodprogram faktoriál(n)\n  vrať n * (n - 1) * (n - 2)\n"
         "konec\n",
         {},
         {"Přiřazení: a dostane hodnotu pole 1, 2, 3. a je nyní pole 1, 2, 3.", "Přiřazení: i dostane hodnotu 3. i je nyní 3.",
          "Přiřazení: a na místě i dostane hodnotu 8. a[3] je nyní 8.", "Volání podprogramu faktoriál s hodnotou 4.",
          "Návrat z podprogramu faktoriál, hodnota 24.", "Výstup: 24.", "Konec příkladu po 6 krocích."},
         {"a dostane hodnotu pole 1, 2, 3: pole 1, 2, 3.", "i dostane hodnotu 3: 3.", "a na místě i dostane hodnotu 8: 8.",
          "Volání podprogramu faktoriál s hodnotou 4.", "Návrat z podprogramu faktoriál, hodnota 24.", "Výstup: 24.",
          "Konec příkladu po 6 krocích."}},
        {"a text, a call without a value", "jméno := \"Eva\"\nukaž(jméno)\npodprogram ukaž(t)\n  vypiš t\nkonec\n", {},
         {"Přiřazení: jméno dostane hodnotu text „Eva“. jméno je nyní text „Eva“.",
          "Volání podprogramu ukaž s hodnotou text „Eva“.", "Výstup: Eva.", "Návrat z podprogramu ukaž.",
          "Konec příkladu po 4 krocích."},
         {"jméno dostane hodnotu text „Eva“: text „Eva“.", "Volání podprogramu ukaž s hodnotou text „Eva“.", "Výstup: Eva.",
          "Návrat z podprogramu ukaž.", "Konec příkladu po 4 krocích."}},
        {"a fault", "a := 0\nvypiš 1 / a\n", {},
         {"Přiřazení: a dostane hodnotu 0. a je nyní 0.", "Chyba na řádku 2: dělení nulou."},
         {"a dostane hodnotu 0: 0.", "Chyba na řádku 2: dělení nulou."}},
    };
    // The row at the top of the number range shows the last pass telling that the next value would
    // be out of range, followed by "Ne.", where other loops tell a comparison.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each telling gets its own run from a fresh parse and its own copy of the typed values,
        // because toldSteps takes the list by value and uses it up.
        const QStringList step = toldSteps(row.source, Telling::Step, row.typed);
        EXPECT_EQ(step, row.step);
        EXPECT_EQ(toldSteps(row.source, Telling::Running, row.typed), row.running);
        // Only the Krok texts are checked for symbols. A text beginning with „ quotes the pupil's
        // own input, such as „pět“, and may hold anything.
        for (const QString &told : step) {
            // Only the texts a pupil wrote may keep a symbol.
            if (!told.startsWith(QStringLiteral("„")))
                expectNoSymbol(told);
        }
    }
}

}  // namespace
