// "Hádej": for a table of programs, the questions asked before the steps
// in order, the verdict on each answer, the answers asked again without
// counting, and the score at the end.

#include "algorithm/guessing.h"
#include "algorithm/reader.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

struct Exchange {
    const char *question;  // asked before the step
    const char *answer;    // typed
    const char *verdict;   // said
};

struct Case {
    const char *name;
    const char *source;
    std::vector<Exchange> exchanges;  // every question of the run, in order
    const char *end;                  // Guessing::endText() after the run
};

const Case cases[] = {
    {"a value, a branch and a wrong value",
     "vstupy: 3, 7\nčti a, b\nmax := a\nkdyž b > max\n  max := b\nkonec\nvypiš max\n",
     {{"Jakou hodnotu bude mít max?", "3", "Správně."},
      {"Kudy se půjde, ano, nebo ne?", "n", "Ne, půjde se větví ano."},
      {"Jakou hodnotu bude mít max?", "5", "Ne, max bude 7."}},
     "Hádání: uhodnuto 1 z\u00a03."},
    {"a decimal comma or point; the letter or word for a branch",
     "x := 5 / 2\ny := x * 2\nkdyž y = 5\n  vypiš y\nkonec\nkdyž y > 9\n  vypiš 9\nkonec\n",
     {{"Jakou hodnotu bude mít x?", "2,5", "Správně."},
      {"Jakou hodnotu bude mít y?", " 5.0 ", "Správně."},
      {"Kudy se půjde, ano, nebo ne?", "ANO", "Správně."},
      {"Kudy se půjde, ano, nebo ne?", "a", "Ne, půjde se větví ne."}},
     "Hádání: uhodnuto 3 z\u00a04."},
    {"what is no number, nor ano or ne, is asked again and not counted",
     "x := 4\nkdyž x > 1\n  vypiš x\nkonec\n",
     {{"Jakou hodnotu bude mít x?", "čtyři", "To není číslo. Napište prosím číslo, třeba 7 nebo 2,5."},
      {"Jakou hodnotu bude mít x?", "", "To není číslo. Napište prosím číslo, třeba 7 nebo 2,5."},
      {"Jakou hodnotu bude mít x?", "4", "Správně."},
      {"Kudy se půjde, ano, nebo ne?", "možná", "Odpovězte prosím ano, nebo ne: klávesa A, nebo N."},
      {"Kudy se půjde, ano, nebo ne?", "n", "Ne, půjde se větví ano."}},
     "Hádání: uhodnuto 1 z\u00a02."},
    {"an array made whole is not asked, its item is",
     "a := [5, 3, 8]\na[2] := a[1] + 4\nvypiš a\n",
     {{"Jakou hodnotu bude mít a[2]?", "8", "Ne, a[2] bude 9."}},
     "Hádání: uhodnuto 0 z\u00a01."},
    {"a text, with or without quotes",
     "jméno := \"Eva\"\njméno := jméno + \"na\"\n",
     {{"Jakou hodnotu bude mít jméno?", "„Eva“", "Správně."},
      {"Jakou hodnotu bude mít jméno?", "Eva", "Ne, jméno bude \"Evana\"."}},
     "Hádání: uhodnuto 1 z\u00a02."},
    {"a value shown rounded is guessed as shown",
     "x := 1 / 3\ny := x * 3\n",
     {{"Jakou hodnotu bude mít x?", "0,3333333333", "Správně."},
      {"Jakou hodnotu bude mít y?", "0,9", "Ne, y bude 1."}},
     "Hádání: uhodnuto 1 z\u00a02."},
    {"a loop's variable at each pass and past its end",
     "pro i od 1 do 2\n  vypiš i\nkonec\n",
     {{"Jakou hodnotu bude mít i?", "1", "Správně."},
      {"Jakou hodnotu bude mít i?", "2", "Správně."},
      {"Jakou hodnotu bude mít i?", "4", "Ne, i bude 3."}},
     "Hádání: uhodnuto 2 z\u00a03."},
    {"nothing asked: the end says nothing", "vypiš 1\n", {}, ""},
};

TEST(Guessing, AsksBeforeEachStepThatSetsOrChoosesAndJudgesTheAnswer)
{
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        const ParsedExample parsed = ReadExample(QByteArray(row.source), QStringLiteral("příklad"));
        ASSERT_TRUE(parsed.ok()) << parsed.faults.front().message.toStdString();
        RunHistory history(parsed.program, std::nullopt, false);
        Guessing guessing;
        size_t next = 0;
        std::optional<Guessing::Question> pending;
        for (int steps = 0; steps < 1000 && !history.finished() && !history.failed(); ++steps) {
            if (!pending)
                pending = Guessing::Ask(history, parsed.program);
            if (pending) {
                ASSERT_LT(next, row.exchanges.size()) << "asked more: " << pending->text.toStdString();
                const Exchange &exchange = row.exchanges[next++];
                EXPECT_EQ(pending->text, QString::fromUtf8(exchange.question));
                // The question leaves the history where it was.
                EXPECT_EQ(history.position(), steps);
                const Guessing::Verdict verdict = guessing.judge(*pending, QString::fromUtf8(exchange.answer));
                EXPECT_EQ(verdict.said, QString::fromUtf8(exchange.verdict));
                if (verdict.kind == Guessing::Verdict::Kind::AskAgain) {
                    --steps;
                    continue;  // the same question, the step not made
                }
                pending.reset();
            }
            history.forward();
        }
        EXPECT_TRUE(history.finished());
        EXPECT_EQ(next, row.exchanges.size());
        EXPECT_EQ(guessing.endText(), QString::fromUtf8(row.end));
    }
}

// The question is the same whether the step is made for the first time or
// gone over again after going back.
TEST(Guessing, AsksTheSameOverStepsGoneBackOver)
{
    const ParsedExample parsed =
        ReadExample(QByteArray("x := 2\npro i od 1 do 3\n  x := x * i\nkonec\n"), QStringLiteral("příklad"));
    ASSERT_TRUE(parsed.ok());
    RunHistory history(parsed.program, std::nullopt, false);
    QStringList first, again;
    std::vector<QString> values;
    while (!history.finished()) {
        const auto question = Guessing::Ask(history, parsed.program);
        first.append(question ? question->text : QStringLiteral("-"));
        values.push_back(question && question->value ? question->value->toText() : QString());
        history.forward();
    }
    history.goTo(0);
    for (size_t k = 0; !history.finished(); ++k) {
        const auto question = Guessing::Ask(history, parsed.program);
        again.append(question ? question->text : QStringLiteral("-"));
        EXPECT_EQ(question && question->value ? question->value->toText() : QString(), values[k]);
        history.forward();
    }
    EXPECT_EQ(again, first);
    EXPECT_TRUE(first.contains(QStringLiteral("Jakou hodnotu bude mít x?")));
}

TEST(Guessing, TheScoreCountsJudgedAnswersOnly)
{
    Guessing guessing;
    EXPECT_EQ(guessing.scoreText(), QStringLiteral("Uhodnuto 0 z\u00a00"));
    Guessing::Question branch{QStringLiteral("Kudy se půjde, ano, nebo ne?"), {}, true, 0, std::nullopt};
    guessing.judge(branch, QStringLiteral("x"));
    guessing.judge(branch, QStringLiteral("N"));
    guessing.judge(branch, QStringLiteral("ano"));
    EXPECT_EQ(guessing.scoreText(), QStringLiteral("Uhodnuto 1 z\u00a02"));
    guessing.reset();
    EXPECT_EQ(guessing.asked(), 0);
}

}  // namespace

namespace {

// The verdict a screen reader hears says a number in words, as the steps do.
TEST(Guessing, TheSpokenVerdictSaysTheValueInWords)
{
    const ParsedExample parsed = ReadExample(QByteArray("x := -5 / 2\n"), QStringLiteral("příklad"));
    ASSERT_TRUE(parsed.ok());
    RunHistory history(parsed.program, std::nullopt, false);
    const auto question = Guessing::Ask(history, parsed.program);
    ASSERT_TRUE(question);
    Guessing guessing;
    const Guessing::Verdict verdict = guessing.judge(*question, QStringLiteral("2"));
    EXPECT_EQ(verdict.said, QStringLiteral("Ne, x bude -2,5."));
    EXPECT_EQ(verdict.spoken, QStringLiteral("Ne, x bude mínus 2 celé 5."));
}

}  // namespace
