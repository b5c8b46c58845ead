#pragma once

#include "atlas/quiz.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class Announcer;
class HandoutActions;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class WindowZoom;

// The window "Přehled značek – vývojové diagramy": every symbol of the
// catalogue in its group with its name and sentence, and the quiz. A
// screen reader hears the selected symbol's name and sentence, and every
// picture of the quiz in words.
class AtlasWindow : public QWidget {
    Q_OBJECT
public:
    // Without a seed each quiz is drawn from a fresh random seed; with one,
    // the first quiz uses it and each further quiz the next number.
    explicit AtlasWindow(std::optional<std::uint32_t> seed = std::nullopt, QWidget *parent = nullptr);
    ~AtlasWindow() override;

    QListWidget *symbolList() const { return list_; }
    // The catalogue index of the selected symbol, or -1.
    int selectedSymbol() const;

    void startQuiz();
    void showAtlas();
    // 0 .. 3, as keys 1 to 4 and the option buttons do.
    void answer(int option);
    void nextQuestion();
    const QuizSession *quiz() const { return session_.get(); }

    QPushButton *optionButton(int option) const { return options_[size_t(option)]; }
    // The question, which takes the focus; its accessible name is what a
    // screen reader says: the question, what is shown and the options.
    QLabel *questionLabel() const { return prompt_; }
    QLabel *feedbackLabel() const { return feedback_; }
    Announcer &announcer() const { return *announcer_; }
    HandoutActions *handoutActions() const { return handout_; }
    // Full screen and the zoom of every text and picture (F11, Ctrl+plus …).
    WindowZoom *zoom() const { return zoom_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildAtlasPage();
    QWidget *buildQuizPage();
    void showQuestion();
    void showAnswer();
    void showScore();
    void drawPictures();
    std::uint32_t nextSeed();
    void applyZoom(double factor);

    QStackedWidget *pages_ = nullptr;
    QListWidget *list_ = nullptr;
    QPushButton *quizButton_ = nullptr;

    QLabel *progress_ = nullptr;
    QLabel *prompt_ = nullptr;
    QLabel *subject_ = nullptr;
    std::array<QPushButton *, optionsPerQuestion> options_{};
    QLabel *feedback_ = nullptr;
    QPushButton *nextButton_ = nullptr;
    QPushButton *againButton_ = nullptr;
    QPushButton *backButton_ = nullptr;
    Announcer *announcer_ = nullptr;
    HandoutActions *handout_ = nullptr;

    WindowZoom *zoom_ = nullptr;
    int unit_ = 7;           // the pictures' grid unit at the zoom; 7 at zoom 1
    int picturesScale_ = 0;  // the display scale the list's pictures are drawn at
    int picturesUnit_ = 0;   // and their unit
    bool screenWatched_ = false;
    std::optional<std::uint32_t> seed_;
    std::unique_ptr<QuizSession> session_;
};
