#include "atlas/quiz.h"

#include <algorithm>
#include <numeric>

int QuizRandom::below(int n)
{
    const std::uint64_t range = std::uint64_t(std::mt19937::max()) + 1;  // 2^32
    const std::uint64_t limit = range - range % std::uint64_t(n);
    std::uint64_t value = engine_();
    while (value >= limit)
        value = engine_();
    return int(value % std::uint64_t(n));
}

std::vector<QuizQuestion> MakeQuiz(std::uint32_t seed, std::span<const CatalogueEntry> catalogue, int count)
{
    QuizRandom random(seed);
    const int size = int(catalogue.size());
    count = std::min(count, size);

    // The subjects: the first `count` places of a shuffle of the catalogue.
    std::vector<int> order(static_cast<size_t>(size));
    std::iota(order.begin(), order.end(), 0);
    for (int i = 0; i < count; ++i)
        std::swap(order[size_t(i)], order[size_t(i + random.below(size - i))]);

    std::vector<QuizQuestion> questions;
    for (int i = 0; i < count; ++i) {
        QuizQuestion question{};
        question.subject = order[size_t(i)];
        question.kind = random.below(2) == 0 ? QuestionKind::PictureToName : QuestionKind::NameToPicture;
        // Three wrong answers: a shuffle of the other symbols, cut short.
        std::vector<int> others;
        for (int k = 0; k < size; ++k)
            if (k != question.subject)
                others.push_back(k);
        for (int k = 0; k < optionsPerQuestion - 1; ++k)
            std::swap(others[size_t(k)], others[size_t(k + random.below(int(others.size()) - k))]);
        question.correct = random.below(optionsPerQuestion);
        for (int k = 0, wrong = 0; k < optionsPerQuestion; ++k)
            question.options[size_t(k)] = k == question.correct ? question.subject : others[size_t(wrong++)];
        questions.push_back(question);
    }
    return questions;
}

const char *QuestionPrompt(QuestionKind kind)
{
    return kind == QuestionKind::PictureToName ? "Jak se tato značka jmenuje?" : "Která značka to je?";
}

bool QuizSession::answer(int option)
{
    if (finished_ || answered() || option < 0 || option >= optionsPerQuestion)
        return false;
    chosen_ = option;
    const bool right = option == current().correct;
    score_ += right;
    return right;
}

void QuizSession::next()
{
    if (finished_ || !answered())
        return;
    if (index_ + 1 >= count()) {
        finished_ = true;
        return;
    }
    ++index_;
    chosen_ = -1;
}
