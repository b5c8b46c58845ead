/*
 * Builds the guessing row: a checkbox, a question label and an answer line. ask shows a question
 * and keeps it as pending; drop hides and forgets it. Answers leave through the answered signal,
 * either on Enter or, for a branch question, on a single A or N key caught by the event filter.
 */
#include "app/guess_mode.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

GuessMode::GuessMode(QWidget *parent) : QWidget(parent)
{
    toggle = new QCheckBox(QStringLiteral("&Hádej"));
    toggle->setAccessibleDescription(QStringLiteral("Před každým krokem se zeptá, co se stane"));
    question = new QLabel;
    question->setWordWrap(true);
    answer = new QLineEdit;
    answer->setAccessibleName(QStringLiteral("Odpověď"));
    question->setBuddy(answer);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(toggle);
    row->addWidget(question, 1);
    row->addWidget(answer);
    answer->installEventFilter(this);
    connect(answer, &QLineEdit::returnPressed, this, [this] {
        // Enter gives an answer only while a question is pending.
        if (pending_)
            emit answered(answer->text());
    });
    connect(toggle, &QCheckBox::toggled, this, [this](bool on) {
        // Dropping before toggled is emitted means listeners already see no pending question when
        // the guessing goes off.
        if (!on)
            drop();
        emit toggled(on);
    });
    drop();
}

bool GuessMode::isOn() const
{
    return toggle->isChecked();
}

void GuessMode::ask(const Guessing::Question &asked)
{
    pending_ = asked;
    question->setText(asked.text);
    // For a branch, the screen reader's description also names the A and N keys.
    answer->setAccessibleDescription(asked.branch ? QStringLiteral("%1 Klávesa A, nebo N.").arg(asked.text) : asked.text);
    answer->clear();
    answer->setEnabled(true);
    question->setVisible(true);
    answer->setVisible(true);
    answer->setFocus();
}

void GuessMode::drop()
{
    pending_.reset();
    question->clear();
    answer->clear();
    answer->setEnabled(false);
    question->setVisible(false);
    answer->setVisible(false);
}

// A branch is answered by one key: A for "ano", N for "ne".
bool GuessMode::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == answer && event->type() == QEvent::KeyPress && pending_ && pending_->branch) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A key with any modifier other than Shift or keypad, such as Ctrl+A, reaches the line
        // edit as usual and is not taken as an answer.
        if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
            return false;
        if (key->key() == Qt::Key_A || key->key() == Qt::Key_N) {
            // Sends lowercase "a" or "n" whether or not Shift is held; every other key is typed
            // into the line.
            emit answered(key->key() == Qt::Key_A ? QStringLiteral("a") : QStringLiteral("n"));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
