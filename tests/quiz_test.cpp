// The quiz: its own uniform choice over the standard Mersenne Twister, the
// questions a fixed seed gives, what every quiz keeps to, and one pass
// through a quiz with its score.

#include "atlas/quiz.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Maps a question's catalogue index to the symbol's key, so the expected rows and failure messages
// read as names. The index must lie within the catalogue.
std::string keyOf(int index)
{
    return SymbolCatalogue()[size_t(index)].key;
}

// mt19937 with its default seed 5489 begins 3499211612, 581869302: the
// C++ standard fixes these, so the choices below are the same with any
// library.
TEST(QuizRandom, TakesTheEnginesOutputAndRejectsTheUnevenTop)
{
    // 3499211612 leaves 12 when divided by 16. Because 16 divides 2^32 evenly, nothing is rejected
    // and the first output is used as it is.
    QuizRandom plain(5489);
    EXPECT_EQ(plain.below(16), 3499211612 % 16);
    // 3 * 2^29 fits 2^32 twice; 3499211612 lies in the uneven rest above
    // 2 * 3 * 2^29 and is thrown away.
    QuizRandom rejecting(5489);
    // The bound is 1610612736, and twice that is 3221225472. The first output exceeds this and is
    // dropped; the second, 581869302, already lies below the bound, so it comes back unchanged.
    EXPECT_EQ(rejecting.below(3 * (1 << 29)), 581869302);
    // With a bound of one, zero is the only possible answer, whatever the seed and however often
    // it is asked.
    QuizRandom one(7);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(one.below(1), 0);
}

TEST(Quiz, FixedSeedGivesTheseQuestions)
{
    using K = QuestionKind;
    struct Row {
        QuestionKind kind;
        const char *subject;
        std::array<const char *, 4> options;
        int correct;
    };
    // Each row's correct index points at its subject among the options; for example, the first
    // question's dashed_line sits at place 2. The table ties MakeQuiz and the catalogue's order
    // together, so changing either one changes these rows.
    const Row expected[] = {
        {K::NameToPicture, "dashed_line", {"punched_tape", "preparation", "dashed_line", "decision"}, 2},
        {K::PictureToName, "ellipsis", {"connector", "ellipsis", "manual_operation", "document"}, 1},
        {K::NameToPicture, "direct_storage", {"direct_storage", "stored_data", "loop_limit_end", "card"}, 0},
        {K::NameToPicture, "internal_storage", {"internal_storage", "decision", "punched_tape", "stored_data"}, 0},
        {K::NameToPicture, "display", {"ellipsis", "document", "display", "terminator"}, 2},
        {K::NameToPicture, "loop_limit_start", {"stored_data", "loop_limit_start", "punched_tape", "display"}, 1},
        {K::PictureToName, "terminator", {"punched_tape", "loop_limit_start", "terminator", "predefined_process"}, 2},
        {K::PictureToName, "manual_operation",
         {"manual_operation", "communication_link", "display", "control_transfer"}, 0},
        {K::NameToPicture, "communication_link", {"preparation", "communication_link", "data", "parallel_mode"}, 1},
        {K::NameToPicture, "stored_data", {"preparation", "predefined_process", "stored_data", "loop_limit_start"}, 2},
    };
    const std::vector<QuizQuestion> quiz = MakeQuiz(2026, SymbolCatalogue());
    ASSERT_EQ(quiz.size(), std::size(expected));
    for (size_t i = 0; i < quiz.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "question " << i + 1);
        EXPECT_EQ(quiz[i].kind, expected[i].kind);
        EXPECT_EQ(keyOf(quiz[i].subject), expected[i].subject);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(keyOf(quiz[i].options[k]), expected[i].options[k]);
        EXPECT_EQ(quiz[i].correct, expected[i].correct);
    }
    // A second quiz from the same seed is compared only by its first subject.
    EXPECT_EQ(MakeQuiz(2026, SymbolCatalogue()).front().subject, quiz.front().subject) << "repeatable";
}

// Over many seeds: ten different subjects, four different options with the
// subject at the right place, both kinds and every answer place in use.
TEST(Quiz, EveryQuizAsksTenSymbolsWithFourDifferentAnswers)
{
    std::set<QuestionKind> kinds;
    std::set<int> places, subjects;
    // Holds each quiz's subjects in the order they are asked; its distinct entries count how many
    // seeds gave a quiz of their own.
    std::set<std::vector<int>> firstSubjects;
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        SCOPED_TRACE(seed);
        const std::vector<QuizQuestion> quiz = MakeQuiz(seed, SymbolCatalogue());
        ASSERT_EQ(quiz.size(), size_t(questionsPerQuiz));
        std::set<int> asked;
        std::vector<int> order;
        for (const QuizQuestion &q : quiz) {
            EXPECT_TRUE(asked.insert(q.subject).second) << "asked twice: " << keyOf(q.subject);
            ASSERT_GE(q.correct, 0);
            ASSERT_LT(q.correct, 4);
            // The bounds checked just above let correct index the options without reading outside
            // them.
            EXPECT_EQ(q.options[size_t(q.correct)], q.subject);
            EXPECT_EQ(std::set<int>(q.options.begin(), q.options.end()).size(), 4u);
            for (int option : q.options) {
                EXPECT_GE(option, 0);
                EXPECT_LT(option, int(SymbolCatalogue().size()));
            }
            kinds.insert(q.kind);
            places.insert(q.correct);
            subjects.insert(q.subject);
            order.push_back(q.subject);
        }
        firstSubjects.insert(order);
    }
    EXPECT_EQ(kinds.size(), 2u);
    EXPECT_EQ(places.size(), 4u);
    EXPECT_EQ(subjects.size(), SymbolCatalogue().size()) << "every symbol comes up";
    // More than 190 of the 200 seeds must give their own subject order; a few repeats are
    // tolerated.
    EXPECT_GT(firstSubjects.size(), 190u) << "seeds give different quizzes";
}

TEST(Quiz, Prompts)
{
    // EXPECT_STREQ compares the C strings byte by byte, so the prompt text and these literals must
    // use the same encoding.
    EXPECT_STREQ(QuestionPrompt(QuestionKind::PictureToName), "Jak se tato značka jmenuje?");
    EXPECT_STREQ(QuestionPrompt(QuestionKind::NameToPicture), "Která značka to je?");
}

// A pass through a quiz of three questions whose right answers are at
// places 0, 1 and 2.
TEST(QuizSession, AnswersOnceThenMovesOnAndCounts)
{
    std::vector<QuizQuestion> questions;
    for (int i = 0; i < 3; ++i)
        questions.push_back({QuestionKind::PictureToName, i, {i, 10, 11, 12}, 0});
    for (int i = 0; i < 3; ++i) {
        // Moving each subject from place 0 to place i puts the right answers at 0, 1 and 2. For
        // example, question 2 becomes {11, 10, 2, 12} with correct set to 2.
        std::swap(questions[size_t(i)].options[0], questions[size_t(i)].options[size_t(i)]);
        questions[size_t(i)].correct = i;
    }
    QuizSession session(questions);

    session.next();  // not yet answered: stays
    EXPECT_EQ(session.number(), 1);
    // A place outside the four options is refused without marking the question answered.
    EXPECT_FALSE(session.answer(4)) << "no fifth option";
    EXPECT_FALSE(session.answered());
    EXPECT_TRUE(session.answer(0));
    // answer returns false both for a wrong choice and for any choice after the first, so the
    // score stays at 1.
    EXPECT_FALSE(session.answer(1)) << "the first answer stands";
    EXPECT_EQ(session.chosen(), 0);
    EXPECT_EQ(session.score(), 1);

    session.next();
    EXPECT_EQ(session.number(), 2);
    EXPECT_FALSE(session.answered());
    // Place 3 is wrong for the second question. A wrong answer still counts as answered, which is
    // why the next call moves on.
    EXPECT_FALSE(session.answer(3));
    EXPECT_EQ(session.score(), 1);
    session.next();

    EXPECT_TRUE(session.answer(2));
    // Answering the last question does not finish the quiz; only the next call past it does, and
    // number then stays at 3.
    EXPECT_FALSE(session.finished());
    session.next();
    EXPECT_TRUE(session.finished());
    EXPECT_EQ(session.number(), 3);
    EXPECT_EQ(session.score(), 2);
    EXPECT_FALSE(session.answer(0)) << "nothing after the end";
    EXPECT_EQ(session.score(), 2);
}

}  // namespace
