/*
 * Builds the task's panel once: a bold title, the assignment lines joined into one label, the
 * check button, a read-only result box and a row for step buttons. The result box and the step row
 * stay hidden until showResult fills them. Each showResult call replaces the previous result text
 * and rebuilds the step buttons from `failed`, so only the last check's failures get buttons. A
 * pressed step button calls onStepTest with the test's index from 0.
 */
#include "app/task_panel.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TaskPanel::TaskPanel(const Task &task, QWidget *parent) : QWidget(parent)
{
    title = new QLabel(task.title);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setWordWrap(true);
    title->setAccessibleName(QStringLiteral("Úloha"));
    title->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    assignment = new QLabel(task.assignment.join(QLatin1Char('\n')));
    assignment->setWordWrap(true);
    assignment->setAccessibleName(QStringLiteral("Zadání"));
    assignment->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    checkButton = new QPushButton(QStringLiteral("Zkontrolovat"));
    checkButton->setAccessibleDescription(QStringLiteral("Spustí testy úlohy na řešení v editoru (Ctrl+Enter)"));
    checkButton->setToolTip(QStringLiteral("Ctrl+Enter"));
    results = new QPlainTextEdit;
    results->setReadOnly(true);
    results->setAccessibleName(QStringLiteral("Výsledek kontroly"));
    results->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Caps the result box at seven lines of its font; longer results scroll inside it.
    results->setMaximumHeight(results->fontMetrics().lineSpacing() * 7);
    results->hide();  // until the first check
    stepRow = new QWidget;
    stepRow->setLayout(new QHBoxLayout);
    stepRow->layout()->setContentsMargins(0, 0, 0, 0);
    stepRow->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(assignment);
    layout->addWidget(checkButton);
    layout->addWidget(results);
    layout->addWidget(stepRow);
}

void TaskPanel::showResult(const QStringList &lines, const std::vector<int> &failed)
{
    results->setPlainText(lines.join(QLatin1Char('\n')));
    results->show();
    // Each check drops the previous check's buttons before adding its own, so tests that now pass
    // lose theirs.
    for (QPushButton *button : stepButtons)
        delete button;
    stepButtons.clear();
    for (const int test : failed) {
        // The label counts from 1 and the callback from 0: failed index 2 shows "Krokovat test 3"
        // and calls onStepTest(2).
        auto *button = new QPushButton(QStringLiteral("Krokovat test %1").arg(test + 1));
        button->setAccessibleDescription(
            QStringLiteral("Připraví běh řešení se vstupy testu %1, krok za krokem tlačítkem Krok").arg(test + 1));
        // onStepTest is read at click time, so it may be set after the buttons exist; while it is
        // empty a click does nothing.
        connect(button, &QPushButton::clicked, this, [this, test] {
            if (onStepTest)
                onStepTest(test);
        });
        stepRow->layout()->addWidget(button);
        stepButtons.push_back(button);
    }
    // With no failures the row is hidden, even though it is emptied either way.
    stepRow->setVisible(!failed.empty());
}
