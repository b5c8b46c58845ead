// The spoken form a screen reader is given: expressions, conditions, numbers
// and free texts in words, with no operator symbol left for a voice to skip
// or misread.

#include "examples/reader.h"
#include "examples/spoken.h"

#include <gtest/gtest.h>

#include <ostream>

// Failures show Czech texts as text.
void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// The symbols a voice skips or misreads; none may reach it.
const QString symbols = QStringLiteral(":=<>≤≥≠+-−*/()\"…");

void expectNoSymbol(const QString &words)
{
    for (const QChar symbol : symbols)
        EXPECT_FALSE(words.contains(symbol)) << words.toStdString() << " holds " << QString(symbol).toStdString();
}

// The expression of the first statement of `source`: an assignment's value
// or a condition.
struct Parsed {
    ParsedExample example;
    int expr() const { return example.program.statements.front().expr; }
};

Parsed parse(const char *source)
{
    Parsed parsed{ReadExample(QByteArray(source), QStringLiteral("příklad"))};
    EXPECT_TRUE(parsed.example.ok()) << source;
    return parsed;
}

TEST(SpokenTest, ExpressionsAreSaidInWords)
{
    struct Row {
        const char *source;
        const char *words;
    };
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
    const Row rows[] = {
        {"když c > max\nkonec\n", "je c větší než max?", "je 5 větší než mínus 7?"},
        {"když a ≤ c\nkonec\n", "je a menší nebo rovno c?", "je 2 celé 5 menší nebo rovno 5?"},
        {"když a = c\nkonec\n", "a se rovná c?", "2 celé 5 se rovná 5?"},
        {"když a > 0 a c > 0\nkonec\n", "a je větší než 0 a c je větší než 0?",
         "2 celé 5 je větší než 0 a 5 je větší než 0?"},
    };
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
        const QString words = SpokenNumberText(QString::fromUtf8(row.shown));
        EXPECT_EQ(words, QString::fromUtf8(row.words));
        expectNoSymbol(words);
    }
    const std::optional<Number> third = Number::fraction(1, 3);
    ASSERT_TRUE(third);
    EXPECT_EQ(SpokenNumber(*third), SpokenNumberText(third->toText()));
}

TEST(SpokenTest, FreeTextsKeepTheirWordsAndSayTheirNumbers)
{
    struct Row {
        const char *text;
        const char *words;
    };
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

}  // namespace
