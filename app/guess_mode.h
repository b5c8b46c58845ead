#pragma once

#include "algorithm/guessing.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

// The row "Hádej" of the examples window: the checkbox that turns the
// guessing on, the question asked before a step and the line the pupil
// answers in (Enter, or the key A or N for a branch). The questions and
// verdicts are the room's (algorithm/guessing.h); the window asks and
// makes the step.
class GuessMode : public QWidget {
    Q_OBJECT
public:
    explicit GuessMode(QWidget *parent = nullptr);

    bool isOn() const;
    // Shows a question and moves the focus to the answer.
    void ask(const Guessing::Question &question);
    // The question waiting for an answer, if any.
    const std::optional<Guessing::Question> &pending() const { return pending_; }
    // Forgets the question (the run was started anew, the guessing turned off).
    void drop();

    Guessing guessing;
    QCheckBox *toggle = nullptr;
    QLabel *question = nullptr;
    QLineEdit *answer = nullptr;

signals:
    void answered(const QString &answer);
    void toggled(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<Guessing::Question> pending_;
};
