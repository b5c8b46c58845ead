#pragma once

#include "algorithm/program.h"
#include "algorithm/run_history.h"

#include <QString>

#include <optional>

// "Hádej": before a step that sets a variable or takes a branch the pupil
// is asked what comes ("Jakou hodnotu bude mít max?", "Kudy se půjde, ano,
// nebo ne?"), then the step runs and the guess is judged ("Správně.", "Ne,
// max bude 7."). The outcome is read from the history by making the step
// and going back, so the question is known exactly before the step is shown.
class Guessing {
public:
    struct Question {
        QString text;      // as asked: "Jakou hodnotu bude mít max?"
        QString variable;  // the name asked about, "a[3]" for an item; empty for a branch
        bool branch = false;
        int taken = -1;            // a branch: 1 "ano", 0 "ne"
        std::optional<Value> value;  // a value: what it will be
    };
    struct Verdict {
        enum class Kind { Right, Wrong, AskAgain };
        Kind kind;
        QString said;    // "Správně.", "Ne, max bude 7.", or why the answer is asked again
        QString spoken;  // the same for a screen reader's voice: "Ne, x bude 2 celé 5."
    };

    // The question before the next step of `history`, which is left where
    // it was; nullopt when that step is not guessed (a "čti", a call, the
    // end, a step that sets nothing and takes no branch, a whole array).
    static std::optional<Question> Ask(RunHistory &history, const ExampleProgram &program);

    // Judges an answer typed (or the key A or N for a branch) and counts it;
    // an answer that cannot be judged (not a number where a number comes,
    // neither "ano" nor "ne") is asked again and not counted.
    Verdict judge(const Question &question, const QString &answer);

    int right() const { return right_; }
    int asked() const { return asked_; }
    void reset() { right_ = asked_ = 0; }
    // "Uhodnuto 5 z 7"
    QString scoreText() const;
    // What the end of the run says: "Hádání: uhodnuto 5 z 7."; empty when nothing was asked.
    QString endText() const;

private:
    int right_ = 0;
    int asked_ = 0;
};
