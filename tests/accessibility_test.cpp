// What a screen reader learns of the window, read through QAccessible, and
// the keyboard path through the lesson.

#include "lesson/lesson_steps.h"
#include "platform/announcer.h"
#include "platform/image_panel.h"
#include "platform/text_panel.h"
#include "platform/window_canvas.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>

namespace {

const QString startCaption = QStringLiteral("Spuštění výuky - vývojové diagramy");
const QString nextCaption = QStringLiteral("Pokračování výuky - vývojové diagramy");
// What the picture of each step shows.
const char *const pictures[] = {
    "Mez, začátek algoritmu", "Mez, konec algoritmu", "Příkaz, zpracování", "Vstup nebo výstup dat",
    "Rozhodování, podmínka", "Spojka", "Dvojice spojek se stejným číslem",
    "Podprogram, předem definovaný proces", "Začátek cyklu", "Začátek a konec cyklu"};

// What a screen reader says at each step: the symbol first, since the next
// key cuts the reader off, and no punctuation that a reader speaks aloud.
const char *const announcements[] = {
    "Mez, začátek algoritmu. Krok 1 z 10.",
    "Mez, konec algoritmu. Krok 2 z 10.",
    "Příkaz, zpracování. Krok 3 z 10.",
    "Vstup nebo výstup dat. Krok 4 z 10.",
    "Rozhodování, podmínka. Krok 5 z 10.",
    "Spojka. Krok 6 z 10.",
    "Dvojice spojek se stejným číslem. Krok 7 z 10.",
    "Podprogram, předem definovaný proces. Krok 8 z 10.",
    "Začátek cyklu. Krok 9 z 10.",
    "Začátek a konec cyklu. Krok 10 z 10."};

QString accessibleText(QWidget *widget, QAccessible::Text kind)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(kind) : QStringLiteral("<no interface>");
}

// The texts the announcer was shown with, in order: what a screen reader
// hears when a notification object appears.
class ShownTexts : public QObject {
public:
    explicit ShownTexts(Announcer &announcer) : announcer_(announcer) { announcer.installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &announcer_ && event->type() == QEvent::Show)
            texts.append(accessibleText(&announcer_, QAccessible::Name));
        return false;
    }

private:
    Announcer &announcer_;
};

class ScreenReaderTest : public WindowTest {
protected:
    void showActive()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // As the window system sends it: Tab carries its character.
        const QString text = key == Qt::Key_Tab || key == Qt::Key_Backtab ? QStringLiteral("\t") : QString();
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(focus, &down);
        QApplication::sendEvent(focus, &up);
    }
};

TEST_F(ScreenReaderTest, ControlsHaveCzechNames)
{
    EXPECT_EQ(accessibleText(window->Memo1, QAccessible::Name), QStringLiteral("Výklad"));
    EXPECT_EQ(accessibleText(window->Image1, QAccessible::Name), QStringLiteral("Obrázek vývojového diagramu"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window->Image1)->role(), QAccessible::Graphic);
    EXPECT_EQ(accessibleText(window->Image1, QAccessible::Description),
              QStringLiteral("Příklad vývojového diagramu ve dvou sloupcích"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window->Button1)->role(), QAccessible::Button);
    EXPECT_TRUE(accessibleText(window->Button1, QAccessible::Description).contains(QStringLiteral("další krok")));
}

// Label in name: a user who hears or says the words on the button finds it.
TEST_F(ScreenReaderTest, TheButtonIsNamedByItsCaption)
{
    EXPECT_EQ(window->Button1->text(), startCaption);
    EXPECT_EQ(accessibleText(window->Button1, QAccessible::Name), startCaption);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        window->Button1Click();
        EXPECT_EQ(window->Button1->text(), nextCaption);
        EXPECT_EQ(accessibleText(window->Button1, QAccessible::Name), nextCaption);
    }
}

TEST_F(ScreenReaderTest, TheWindowIsAWindowNamedByItsTitle)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(window.get());
    EXPECT_EQ(face->role(), QAccessible::Window);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("VÝVOJOVÉ DIAGRAMY"));
}

// The credit line's layer is no object of the tree; the announcer is, and
// it stays hidden until it has something to say.
TEST_F(ScreenReaderTest, TheTreeHoldsTheControlsAndTheAnnouncer)
{
    showActive();
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(window.get());
    std::vector<QObject *> children;
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface *child = face->child(i);
        ASSERT_NE(child, nullptr);
        children.push_back(child->object());
        EXPECT_EQ(face->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), face);
    }
    EXPECT_EQ(children, (std::vector<QObject *>{window->Image1, window->Button1, window->Memo1,
                                                &window->announcer()}));
    EXPECT_EQ(face->indexOfChild(QAccessible::queryAccessibleInterface(&window->canvas())), -1);

    QAccessibleInterface *announcer = QAccessible::queryAccessibleInterface(&window->announcer());
    EXPECT_EQ(announcer->role(), QAccessible::Notification);
    EXPECT_TRUE(announcer->state().invisible);
    window->Button1Click();
    tick(1);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    EXPECT_FALSE(announcer->state().invisible) << "shown with the first announcement";
#endif
    EXPECT_FALSE(announcer->state().focusable);
    EXPECT_EQ(QApplication::focusWidget(), window->Button1) << "announcing takes no focus";
}

TEST_F(ScreenReaderTest, PointingFindsTheControlsOrTheWindow)
{
    showActive();
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(window.get());
    struct Row {
        const char *name;
        QPoint at;  // in the window
        QWidget *found;
    };
    const Row rows[] = {
        {"picture", {200, 300}, window->Image1},
        {"button", {640, 20}, window->Button1},
        {"text panel", {640, 300}, window->Memo1},
        {"between picture and button", {492, 20}, nullptr},
        {"below the text panel, where the credit line runs", {640, 580}, nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QPoint global = window->mapToGlobal(row.at);
        QAccessibleInterface *hit = face->childAt(global.x(), global.y());
        EXPECT_EQ(hit ? hit->object() : nullptr, row.found);
    }
}

TEST_F(ScreenReaderTest, EachStepIsAnnouncedOnceOnItsFirstTick)
{
    showActive();
    ShownTexts shown(window->announcer());
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        const QString expected = QString::fromUtf8(announcements[k - 1]);
        EXPECT_EQ(LessonStepAnnouncement(k), expected);
        window->Button1Click();
        EXPECT_TRUE(shown.texts.isEmpty() || shown.texts.last() != expected) << "not before the step's tick";
        shown.texts.clear();
        for (int guard = 0; lessonTimer(k)->isActive() && guard < 20; ++guard)
            tick(k);
        EXPECT_EQ(window->announcer().text(), expected);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        EXPECT_EQ(shown.texts, QStringList{expected});
#endif
        EXPECT_EQ(QApplication::focusWidget(), window->Button1);
    }
    shown.texts.clear();
    window->Button1Click();
    tick(11);
    EXPECT_EQ(window->announcer().text(), QStringLiteral("Konec prezentace"));
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    EXPECT_EQ(shown.texts, QStringList{QStringLiteral("Konec prezentace")});
#endif
}

TEST_F(ScreenReaderTest, AFailingLessonFileIsAnnounced)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    runStep(2);
    QDir::setCurrent(empty.path());
    window->Button1Click();
    tick(3);
    EXPECT_EQ(window->announcer().text(),
              QStringLiteral("Příkaz, zpracování. Krok 3 z 10. Výklad se nepodařilo načíst."));
    EXPECT_EQ(errorBoxes().size(), 1u);
}

TEST_F(ScreenReaderTest, TheLessonRunsFromTheKeyboardAlone)
{
    showActive();
    EXPECT_EQ(QApplication::focusWidget(), window->Button1) << "at start";
    press(Qt::Key_Return);
    runStep(1);
    runStep(3);
    ASSERT_GE(window->Memo1->document()->blockCount(), 2);

    const QString shown = window->Memo1->toPlainText();
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->Memo1);
    EXPECT_EQ(window->Memo1->toPlainText(), shown) << "Tab moves the focus and types nothing";
    QTextCursor caret = window->Memo1->textCursor();
    caret.movePosition(QTextCursor::Start);
    window->Memo1->setTextCursor(caret);
    press(Qt::Key_Down);
    EXPECT_GT(window->Memo1->textCursor().position(), 0) << "the arrow moves to the next line";

    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), window->Button1);
    press(Qt::Key_Space);
    EXPECT_EQ(LessonCounter, 4);

    for (int k = 5; k <= 11; ++k)
        runStep(k);
    EXPECT_FALSE(window->Button1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), window->Memo1) << "the closing text can be read";
    EXPECT_EQ(accessibleText(window->Memo1, QAccessible::Value), QStringLiteral(" KONEC  PREZENTACE"));

    // With the button disabled there is nowhere for Tab to go.
    press(Qt::Key_Tab);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window->Memo1->toPlainText(), QStringLiteral(" KONEC  PREZENTACE")) << "Tab types nothing";
    EXPECT_EQ(QApplication::focusWidget(), window->Memo1);
    caret = window->Memo1->textCursor();
    caret.movePosition(QTextCursor::Start);
    window->Memo1->setTextCursor(caret);
    press(Qt::Key_Right);
    EXPECT_EQ(window->Memo1->textCursor().position(), 1) << "the arrows walk through the closing text";
}

TEST_F(ScreenReaderTest, PictureDescriptionFollowsTheSteps)
{
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        window->Button1Click();
        tick(k);
        EXPECT_EQ(accessibleText(window->Image1, QAccessible::Description), QString::fromUtf8(pictures[k - 1]));
    }
    window->Button1Click();
    tick(11);
    EXPECT_EQ(accessibleText(window->Image1, QAccessible::Description), QString::fromUtf8(pictures[9]))
        << "the end leaves the last picture";
    EXPECT_EQ(accessibleText(window->Memo1, QAccessible::Value), QStringLiteral(" KONEC  PREZENTACE"));
}

}  // namespace
