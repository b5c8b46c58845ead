// The atlas window driven by keys as a pupil drives it: the arrows through
// the symbols over the groups' headings, the selection in yellow, what a
// screen reader is given, and a whole quiz by keys 1 to 4.

#include "app/atlas_window.h"
#include "atlas/quiz.h"
#include "platform/announcer.h"
#include "probe.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

class AtlasWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<AtlasWindow>(seed);
        window->show();
        QApplication::processEvents();
    }

    // A key pressed and released on whatever has the focus.
    void press(int key)
    {
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, key < 0x100 ? QString(QChar(key)).toLower() : QString());
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, down.text());
        QApplication::sendEvent(focus, &down);
        QApplication::sendEvent(focus, &up);
        QApplication::processEvents();
    }

    std::string selectedKey() const
    {
        const int index = window->selectedSymbol();
        return index < 0 ? "(heading)" : SymbolCatalogue()[size_t(index)].key;
    }

    static constexpr std::uint32_t seed = 2026;
    std::unique_ptr<AtlasWindow> window;
};

TEST_F(AtlasWindowTest, ArrowKeysStepThroughTheSymbolsOverTheHeadings)
{
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Přehled značek – vývojové diagramy"));
    // The hint names both ways the keys go.
    const auto labels = window->findChildren<QLabel *>();
    const auto hint = std::find_if(labels.begin(), labels.end(),
                                   [](const QLabel *label) { return label->text().startsWith(QStringLiteral("Šipky")); });
    ASSERT_NE(hint, labels.end());
    EXPECT_EQ((*hint)->text(), QString::fromUtf8("Šipky: předchozí a\u00a0další značka · Page Up, Page Down: "
                                                 "předchozí a\u00a0další skupina · K: kvíz"));
    QListWidget *list = window->symbolList();
    ASSERT_EQ(QApplication::focusWidget(), list);
    // Four headings and every symbol.
    EXPECT_EQ(list->count(), int(SymbolCatalogue().size()) + 4);
    EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("Datové značky"));

    struct Step {
        int key;
        const char *selected;
    };
    const Step steps[] = {
        {Qt::Key_Up, "data"},                 // the first symbol stays selected
        {Qt::Key_End, "ellipsis"},
        {Qt::Key_Down, "ellipsis"},           // and the last
        {Qt::Key_Home, "data"},
        {Qt::Key_PageDown, "process"},        // the next group's first symbol
        {Qt::Key_Up, "display"},              // over the heading "Značky zpracování"
        {Qt::Key_Down, "process"},
        {Qt::Key_PageDown, "flow_line"},
        {Qt::Key_PageUp, "process"},
        {Qt::Key_PageUp, "data"},
        {Qt::Key_Right, "stored_data"},
        {Qt::Key_Left, "data"},
    };
    for (const Step &step : steps) {
        press(step.key);
        SCOPED_TRACE(step.selected);
        EXPECT_EQ(selectedKey(), step.selected);
    }
}

// A screen reader gets the name and the sentence as the item's name, the
// picture in words (and the lesson's note) as its description.
TEST_F(AtlasWindowTest, ScreenReaderGetsNameSentenceAndPicture)
{
    press(Qt::Key_PageDown);
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Down);  // preparation, the fourth process symbol
    ASSERT_EQ(selectedKey(), "preparation");
    const CatalogueEntry &entry = SymbolCatalogue()[size_t(window->selectedSymbol())];
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(window->symbolList());
    ASSERT_NE(list, nullptr);
    QAccessibleInterface *focused = list->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(QAccessible::Name),
              QString::fromUtf8(entry.name) + QStringLiteral(". ") + QString::fromUtf8(entry.sentence));
    const QString description = focused->text(QAccessible::Description);
    EXPECT_TRUE(description.contains(QString::fromUtf8(entry.picture))) << description.toStdString();
    EXPECT_TRUE(description.contains(QString::fromUtf8(entry.lessonNote))) << description.toStdString();
}

// The selected row is drawn yellow, picture included; the others are not.
TEST_F(AtlasWindowTest, SelectionIsYellow)
{
    press(Qt::Key_Down);  // stored data
    QListWidget *list = window->symbolList();
    const QImage shown = list->viewport()->grab().toImage();
    auto yellowIn = [&](int row) {
        const QRect rect = list->visualItemRect(list->item(row)) & QRect(QPoint(0, 0), shown.size() / shown.devicePixelRatio());
        int yellow = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                yellow += colourAt(shown, int(x * shown.devicePixelRatio()), int(y * shown.devicePixelRatio())) == clYellow;
        return yellow;
    };
    EXPECT_GT(yellowIn(2), 1000) << "the selected row";
    EXPECT_EQ(yellowIn(1), 0) << "the row above";
    EXPECT_EQ(yellowIn(3), 0) << "the row below";
}

// With the seed given, the window asks MakeQuiz's questions; keys 1 to 4
// answer, the right answer is shown, Enter moves on, the score ends it.
TEST_F(AtlasWindowTest, QuizByKeysWithTheScore)
{
    press(Qt::Key_K);
    ASSERT_NE(window->quiz(), nullptr);
    const std::vector<QuizQuestion> expected = MakeQuiz(seed, SymbolCatalogue());
    int right = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "question " << i + 1);
        const QuizQuestion &q = expected[i];
        ASSERT_EQ(window->quiz()->current().subject, q.subject);
        const CatalogueEntry &subject = SymbolCatalogue()[size_t(q.subject)];
        // The question has the focus, so a reader says it before anything
        // else: the question, what is shown in words (the picture, or the
        // name), then each option, a name or a picture in words, as a
        // sentence of its own.
        ASSERT_EQ(QApplication::focusWidget(), window->questionLabel());
        const QString spoken = window->questionLabel()->accessibleName();
        const QString question = QString::fromUtf8("Otázka %1 z 10. ").arg(i + 1) +
                                 QString::fromUtf8(QuestionPrompt(q.kind)) + QLatin1Char(' ') +
                                 QString::fromUtf8(q.kind == QuestionKind::PictureToName ? "Obrázek: " : "Značka: ") +
                                 QString::fromUtf8(q.kind == QuestionKind::PictureToName ? subject.picture : subject.name);
        EXPECT_TRUE(spoken.startsWith(question)) << spoken.toStdString();
        qsizetype after = question.size();
        for (int k = 0; k < 4; ++k) {
            const CatalogueEntry &option = SymbolCatalogue()[size_t(q.options[size_t(k)])];
            const QString said = QString::fromUtf8("Možnost %1: ").arg(k + 1) +
                                 QString::fromUtf8(q.kind == QuestionKind::PictureToName ? option.name : option.picture);
            EXPECT_EQ(window->optionButton(k)->accessibleName(), said);
            const qsizetype at = spoken.indexOf(said, after);
            EXPECT_GT(at, after) << "option " << k + 1 << " after what comes before it: " << spoken.toStdString();
            if (at > 0) {
                after = at + said.size();
                if (!said.endsWith(u'.')) {
                    EXPECT_EQ(spoken.mid(after++, 1), QStringLiteral(".")) << "option " << k + 1 << " ends its sentence";
                }
            }
        }
        EXPECT_EQ(spoken.endsWith(QString::fromUtf8(" Odpovězte klávesou 1 až 4.")), i == 0) << "told once";
        // Right on even questions, wrong (the next place) on odd ones.
        const int chosen = i % 2 == 0 ? q.correct : (q.correct + 1) % 4;
        right += chosen == q.correct;
        press(Qt::Key_1 + chosen);
        press(Qt::Key_1 + q.correct);  // a second answer changes nothing
        EXPECT_EQ(window->quiz()->chosen(), chosen);
        // The verdict, the right answer and its place, the sentence, and the
        // lesson's note where the lesson draws the symbol otherwise.
        const QString feedback = window->feedbackLabel()->text();
        const QString verdict =
            chosen == q.correct
                ? QString::fromUtf8("Správně: %1 (možnost %2). ").arg(QString::fromUtf8(subject.name)).arg(q.correct + 1)
                : QString::fromUtf8("Špatně. Správná je možnost %1: %2. ").arg(q.correct + 1).arg(QString::fromUtf8(subject.name));
        EXPECT_EQ(feedback, verdict + QString::fromUtf8(subject.sentence) +
                                (subject.lessonNote ? QLatin1Char(' ') + QString::fromUtf8(subject.lessonNote) : QString()));
        EXPECT_EQ(window->announcer().text().left(feedback.size()), feedback);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(window->optionButton(k)->isEnabled(), k == q.correct) << "only the right answer stays lit";
        press(Qt::Key_Return);
    }
    ASSERT_TRUE(window->quiz()->finished());
    EXPECT_EQ(window->quiz()->score(), right);
    EXPECT_TRUE(window->announcer().text().startsWith(QString::fromUtf8("Výsledek: %1 z 10 správně").arg(right)))
        << window->announcer().text().toStdString();
    // Enter on "Nový kvíz" starts another, whose first question takes the
    // focus from the button.
    press(Qt::Key_Return);
    EXPECT_EQ(window->quiz()->number(), 1);
    EXPECT_EQ(QApplication::focusWidget(), window->questionLabel());
    EXPECT_TRUE(window->questionLabel()->accessibleName().startsWith(QString::fromUtf8("Otázka 1 z 10. ")));
    press(Qt::Key_Escape);
    EXPECT_EQ(window->quiz(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), window->symbolList());
}

// A second quiz with a seed given takes the next number: repeatable too.
TEST_F(AtlasWindowTest, NextQuizTakesTheNextSeed)
{
    window->startQuiz();
    window->showAtlas();
    window->startQuiz();
    EXPECT_EQ(window->quiz()->current().subject, MakeQuiz(seed + 1, SymbolCatalogue()).front().subject);
}

// A click answers as its key does.
TEST_F(AtlasWindowTest, ClickAnswers)
{
    window->startQuiz();
    const int correct = window->quiz()->current().correct;
    window->optionButton(correct)->click();
    EXPECT_TRUE(window->quiz()->answered());
    EXPECT_EQ(window->quiz()->score(), 1);
}

}  // namespace

namespace {

// The pictures are drawn at the screen's density (run again with
// QT_SCALE_FACTOR=2): one-pixel lines on the screen, not blocks.
TEST_F(AtlasWindowTest, PicturesAtTheScreensDensity)
{
    const int scale = int(std::ceil(window->devicePixelRatioF() - 1e-6));
    QListWidgetItem *item = window->symbolList()->item(1);  // data
    const QPixmap picture = item->icon().pixmap(window->symbolList()->iconSize(), window->devicePixelRatioF());
    EXPECT_EQ(picture.devicePixelRatio(), scale);
    EXPECT_EQ(picture.size(), window->symbolList()->iconSize() * scale);
    // The parallelogram's bottom edge at y = 6u of the 8u-high picture: one
    // pixel thick at any density.
    const QImage image = picture.toImage();
    const int x = image.width() / 2 - 2 * 7 * scale, bottom = 6 * 7 * scale;  // left of the stub
    EXPECT_EQ(colourAt(image, x, bottom), clBlack);
    EXPECT_EQ(colourAt(image, x, bottom - 1), clWhite);
    EXPECT_EQ(colourAt(image, x, bottom + 1), clWhite);
}

}  // namespace
