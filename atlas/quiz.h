#pragma once

#include "atlas/catalogue.h"

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

// A repeatable source of choices: the 32-bit Mersenne Twister, whose output
// the C++ standard fixes, and a uniform choice of its own, since the
// standard's distributions differ between libraries.
class QuizRandom {
public:
    explicit QuizRandom(std::uint32_t seed) : engine_(seed) {}

    // Uniform in 0 .. n - 1 (n > 0): rejects the top of the range that would
    // favour the low values.
    int below(int n);

private:
    std::mt19937 engine_;
};

enum class QuestionKind {
    PictureToName,  // "Jak se tato značka jmenuje?": a picture, four names
    NameToPicture,  // "Která značka to je?": a name, four pictures
};

inline constexpr int optionsPerQuestion = 4;
inline constexpr int questionsPerQuiz = 10;

struct QuizQuestion {
    QuestionKind kind;
    int subject;                                   // index into the catalogue
    std::array<int, optionsPerQuestion> options;   // catalogue indices, subject among them
    int correct;                                   // 0 .. 3: where the subject is
};

// Ten questions on ten different symbols, each with three other symbols as
// wrong answers, all chosen from `seed`. The same seed gives the same quiz.
std::vector<QuizQuestion> MakeQuiz(std::uint32_t seed, std::span<const CatalogueEntry> catalogue,
                                   int count = questionsPerQuiz);

// The prompt of a question's kind (UTF-8).
const char *QuestionPrompt(QuestionKind kind);

// One pass through a quiz: each question is answered once, then the right
// answer is shown until the pupil moves on; the score counts right answers.
class QuizSession {
public:
    explicit QuizSession(std::vector<QuizQuestion> questions) : questions_(std::move(questions)) {}

    const QuizQuestion &current() const { return questions_[size_t(index_)]; }
    int number() const { return index_ + 1; }  // 1-based, for "Otázka 3 z 10"
    int count() const { return int(questions_.size()); }
    bool answered() const { return chosen_ >= 0; }
    int chosen() const { return chosen_; }
    bool finished() const { return finished_; }
    int score() const { return score_; }

    // Takes the first answer to the current question; a second one, or an
    // option outside 0 .. 3, is ignored. Returns whether the answer taken
    // now is right.
    bool answer(int option);
    // To the next question once this one is answered; after the last one
    // the quiz is finished.
    void next();

private:
    std::vector<QuizQuestion> questions_;
    int index_ = 0;
    int chosen_ = -1;
    int score_ = 0;
    bool finished_ = false;
};
