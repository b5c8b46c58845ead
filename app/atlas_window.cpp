/*
 * Builds the window with two pages in one stack: page 0 lists the catalogue's symbols under group
 * headings, and page 1 runs a quiz. startQuiz creates a QuizSession from nextSeed() and the quiz
 * then moves from showQuestion to answer, showAnswer and nextQuestion, and ends in showQuestion
 * again or in showScore. showAtlas drops the session, and every quiz method returns early or does
 * nothing without one. The pictures are drawn with SymbolPicture at unit_, which applyZoom sets,
 * and at the screen's scale. drawPictures redraws the list only when either of these changes, and
 * the announcer speaks what a screen reader would otherwise miss.
 */
#include "app/atlas_window.h"

#include "app/handout_actions.h"
#include "app/window_zoom.h"
#include "atlas/symbol_picture.h"
#include "platform/accessible_window.h"
#include "platform/announcer.h"
#include "platform/fonts.h"

#include <QAccessible>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>
#include <functional>

namespace {

// Pictures are 10 by 8 units, so 7 gives 70 x 56; the zoom changes the unit and keeps that ratio.
constexpr int pictureUnit = 7;  // grid unit of the pictures: 70 x 56 pixels
constexpr int headingSize = 16;  // of a group's heading in the list
constexpr int symbolRole = Qt::UserRole;  // catalogue index; -1 on a group's heading

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

int displayScaleOf(const QWidget &widget)
{
    return std::max(1, int(std::ceil(widget.devicePixelRatioF() - 1e-6)));
}

// The picture with state 1 is the one shown while the item is selected, the same state showAnswer
// uses for the highlighted answer.
QIcon symbolIcon(const CatalogueEntry &entry, int unit, int scale)
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(SymbolPicture(entry, 0, unit, scale)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(SymbolPicture(entry, 1, unit, scale)), QIcon::Selected);
    return icon;
}

// Headings carry -1 in symbolRole; an invalid index is not a heading.
bool isHeading(const QModelIndex &index)
{
    return index.isValid() && index.data(symbolRole).toInt() < 0;
}

// The list of symbols: the arrow keys step from symbol to symbol over the
// groups' headings; Page Up and Page Down go to the previous or next group.
class SymbolList : public QListWidget {
public:
    using QListWidget::QListWidget;

    // K starts the quiz; the list has no use for typing a letter.
    std::function<void()> onQuizKey;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Only a K with no modifier but the keypad starts the quiz, and only when onQuizKey is
        // set.
        if (event->key() == Qt::Key_K && !(event->modifiers() & ~Qt::KeypadModifier) && onQuizKey) {
            onQuizKey();
            return;
        }
        QListWidget::keyPressEvent(event);
    }
    // Empty, so typing a letter never moves the selection.
    void keyboardSearch(const QString &) override {}

    // A reader told only that the list has the focus says "Značky" and not
    // which symbol is selected: the selected item takes the focus after the
    // list's own focus event has gone out.
    void focusInEvent(QFocusEvent *event) override
    {
        QListWidget::focusInEvent(event);
        // Queued so that it runs after the list's own focus event. It then reports the current row
        // as the focused child.
        QMetaObject::invokeMethod(this, [this] {
            if (QAccessible::isActive() && hasFocus() && currentIndex().isValid()) {
                QAccessibleEvent focus(this, QAccessible::Focus);
                focus.setChild(currentRow());
                QAccessible::updateAccessibility(&focus);
            }
        }, Qt::QueuedConnection);
    }

    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        const int rows = count();
        const int here = currentRow();
        // Walks from `row` in the direction of `step` and returns the first row that is not a
        // heading, or an invalid index if it runs off either end.
        auto symbolFrom = [&](int row, int step) {
            for (; row >= 0 && row < rows; row += step)
                if (!isHeading(model()->index(row, 0)))
                    return model()->index(row, 0);
            return QModelIndex();
        };
        QModelIndex target;
        switch (action) {
        case MoveUp:
        case MoveLeft:
        case MovePrevious:
            target = symbolFrom(here - 1, -1);
            break;
        case MoveDown:
        case MoveRight:
        case MoveNext:
            target = symbolFrom(here + 1, +1);
            break;
        case MoveHome:
            target = symbolFrom(0, +1);
            break;
        case MoveEnd:
            target = symbolFrom(rows - 1, -1);
            break;
        // With rows 0 heading, 1 a, 2 b, 3 heading, 4 c, 5 d, Page Up from 5 walks back to heading
        // 3, steps to 2, walks back to heading 0 and lands on 1. From 1 it stays on 1, because row
        // 0 has no group before it.
        case MovePageUp: {
            // The heading of this group, then the first symbol of the one before.
            int row = here;
            while (row > 0 && !isHeading(model()->index(row, 0)))
                --row;
            row = std::max(0, row - 1);
            while (row > 0 && !isHeading(model()->index(row, 0)))
                --row;
            target = symbolFrom(row, +1);
            break;
        }
        case MovePageDown: {
            // From 1 it walks to heading 3 and lands on 4. In the last group it runs past the end,
            // so the target is invalid and the current item is kept.
            int row = here + 1;
            while (row < rows && !isHeading(model()->index(row, 0)))
                ++row;
            target = symbolFrom(row, +1);
            break;
        }
        }
        // A move with nowhere to go keeps the current item. Only when there is none does Qt's own
        // move decide.
        if (!target.isValid())
            target = currentIndex().isValid() ? currentIndex() : QListWidget::moveCursor(action, modifiers);
        return target;
    }
};

}  // namespace

// list_ exists only after buildAtlasPage has run, so the focus is set after the pages are built.
// The zoom is restored last, because applyZoom resizes widgets and pictures that must already
// exist.
AtlasWindow::AtlasWindow(std::optional<std::uint32_t> seed, QWidget *parent) : QWidget(parent), seed_(seed)
{
    ExposeAsWindow(this);
    setWindowTitle(text("Přehled značek – vývojové diagramy"));
    setFont(UiFont(14));
    resize(820, 620);

    pages_ = new QStackedWidget(this);
    pages_->addWidget(buildAtlasPage());
    pages_->addWidget(buildQuizPage());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    announcer_ = new Announcer(this);
    list_->setFocus();
    zoom_ = new WindowZoom(this, QStringLiteral("atlas"));
    connect(zoom_, &WindowZoom::zoomed, this, &AtlasWindow::applyZoom);
    zoom_->restore();
}

AtlasWindow::~AtlasWindow() = default;

QWidget *AtlasWindow::buildAtlasPage()
{
    auto *page = new QWidget;
    auto *heading = new QLabel(text("Značky vývojových diagramů podle ČSN ISO 5807"), page);
    heading->setFont(UiFont(18, true));
    heading->setContentsMargins(0, 6, 0, 0);  // room for the caron of "Č" above the line

    auto *symbols = new SymbolList(page);
    symbols->onQuizKey = [this] { startQuiz(); };
    list_ = symbols;
    list_->setAccessibleName(text("Značky"));
    list_->setWordWrap(true);
    list_->setSpacing(2);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The selected symbol is highlighted as the lesson highlights: yellow,
    // with black text, also while the window is not active.
    QPalette palette = list_->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, QColor(255, 255, 0));
        palette.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    list_->setPalette(palette);

    list_->setIconSize(QSize(10 * pictureUnit, 8 * pictureUnit));
    // A heading is added whenever the group differs from the previous entry's, so the catalogue is
    // expected in group order. A group that comes back later would get a second heading.
    const auto catalogue = SymbolCatalogue();
    std::optional<SymbolGroup> group;
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const CatalogueEntry &entry = catalogue[i];
        if (group != entry.group) {
            group = entry.group;
            auto *title = new QListWidgetItem(text(SymbolGroupName(entry.group)), list_);
            title->setFont(UiFont(headingSize, true));
            // Enabled but not selectable, so a click can never make a heading the current item.
            title->setFlags(Qt::ItemIsEnabled);
            title->setData(symbolRole, -1);
        }
        QString shown = text(entry.name) + QLatin1Char('\n') + text(entry.sentence);
        QString description = text("Obrázek: ") + text(entry.picture);
        if (entry.lessonNote) {
            shown += QLatin1Char('\n') + text(entry.lessonNote);
            description += QLatin1Char(' ') + text(entry.lessonNote);
        }
        auto *item = new QListWidgetItem(shown, list_);
        // The catalogue index lets drawPictures and selectedSymbol find the entry that belongs to
        // a row.
        item->setData(symbolRole, int(i));
        item->setData(Qt::AccessibleTextRole, text(entry.name) + QStringLiteral(". ") + text(entry.sentence));
        item->setData(Qt::AccessibleDescriptionRole, description);
    }
    drawPictures();
    // Row 0 is the first group's heading, so row 1 is the first symbol.
    list_->setCurrentRow(1);

    quizButton_ = new QPushButton(text("Spustit &kvíz"), page);
    quizButton_->setAccessibleDescription(text("Deset otázek na značky; odpovídá se klávesami 1 až 4"));
    connect(quizButton_, &QPushButton::clicked, this, &AtlasWindow::startQuiz);
    auto *hint = new QLabel(
        text("Šipky: předchozí a\u00a0další značka · Page Up, Page Down: předchozí a\u00a0další skupina · K: kvíz"),
        page);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(heading);
    layout->addWidget(list_, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(hint, 1);
    handout_ = new HandoutActions(this, CatalogueHandout());
    row->addWidget(handout_->printButton());
    row->addWidget(handout_->saveButton());
    row->addWidget(quizButton_);
    layout->addLayout(row);
    return page;
}

QWidget *AtlasWindow::buildQuizPage()
{
    auto *page = new QWidget;
    progress_ = new QLabel(page);
    prompt_ = new QLabel(page);
    prompt_->setFont(UiFont(20, true));
    prompt_->setContentsMargins(0, 10, 0, 0);  // room for the accents above the line
    // The question takes the focus, so that a screen reader says it first
    // and its options after it, in one utterance; keys 1 to 4 go on to the
    // window from here.
    prompt_->setFocusPolicy(Qt::StrongFocus);
    subject_ = new QLabel(page);
    subject_->setAlignment(Qt::AlignCenter);
    // Room for a picture at twice the unit, the size at which a picture question draws its
    // subject.
    subject_->setMinimumHeight(8 * pictureUnit * 2 + 8);
    feedback_ = new QLabel(page);
    feedback_->setWordWrap(true);
    feedback_->setFont(UiFont(16, true));

    auto *grid = new QGridLayout;
    // Two columns: option k goes to row k / 2 and column k % 2, so option 3 sits at the bottom
    // right. Each button's lambda keeps its own k.
    for (int k = 0; k < optionsPerQuestion; ++k) {
        auto *button = new QPushButton(page);
        button->setMinimumHeight(8 * pictureUnit + 12);
        button->setIconSize(QSize(10 * pictureUnit, 8 * pictureUnit));
        connect(button, &QPushButton::clicked, this, [this, k] { answer(k); });
        grid->addWidget(button, k / 2, k % 2);
        options_[size_t(k)] = button;
    }

    nextButton_ = new QPushButton(text("Další otázka"), page);
    // autoDefault lets Enter press whichever of these buttons has the focus.
    nextButton_->setAutoDefault(true);
    connect(nextButton_, &QPushButton::clicked, this, &AtlasWindow::nextQuestion);
    againButton_ = new QPushButton(text("Nový kvíz"), page);
    againButton_->setAutoDefault(true);
    connect(againButton_, &QPushButton::clicked, this, &AtlasWindow::startQuiz);
    backButton_ = new QPushButton(text("Zpět na přehled"), page);
    backButton_->setAutoDefault(true);
    connect(backButton_, &QPushButton::clicked, this, &AtlasWindow::showAtlas);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(progress_);
    layout->addWidget(prompt_);
    layout->addWidget(subject_);
    layout->addLayout(grid);
    layout->addWidget(feedback_);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(nextButton_);
    row->addWidget(againButton_);
    row->addWidget(backButton_);
    layout->addLayout(row);
    layout->addStretch(1);
    return page;
}

// Keys 1 to 4 answer and Escape leaves the quiz: the buttons have no use for
// them, so they come up to the window from whichever has the focus.
void AtlasWindow::keyPressEvent(QKeyEvent *event)
{
    // The quiz page is index 1, since it was added second. Qt's codes for the digit keys follow
    // one another, so Key_1 plus k means the digit k + 1.
    const bool inQuiz = pages_->currentIndex() == 1;
    const int key = event->key();
    if (inQuiz && key >= Qt::Key_1 && key < Qt::Key_1 + optionsPerQuestion) {
        answer(key - Qt::Key_1);
        return;
    }
    if (inQuiz && key == Qt::Key_Escape) {
        showAtlas();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The pictures at the density of the window's screen, drawn again when it
// moves to a screen of another density.
void AtlasWindow::drawPictures()
{
    const int scale = displayScaleOf(*this);
    // Returns early when neither the scale nor the unit changed since the last drawing, so a show
    // event or a change of screen costs nothing otherwise.
    if (scale == picturesScale_ && unit_ == picturesUnit_)
        return;
    picturesScale_ = scale;
    picturesUnit_ = unit_;
    const auto catalogue = SymbolCatalogue();
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem *item = list_->item(row);
        const int index = item->data(symbolRole).toInt();
        if (index >= 0)
            item->setIcon(symbolIcon(catalogue[size_t(index)], unit_, scale));
    }
}

void AtlasWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window handle exists only once the window has been created, so the connection is made on
    // the first show and, through screenWatched_, only once.
    if (!screenWatched_ && windowHandle()) {
        screenWatched_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this, &AtlasWindow::drawPictures);
    }
    drawPictures();
}

int AtlasWindow::selectedSymbol() const
{
    const QListWidgetItem *item = list_->currentItem();
    return item ? item->data(symbolRole).toInt() : -1;
}

std::uint32_t AtlasWindow::nextSeed()
{
    if (!seed_)
        return QRandomGenerator::global()->generate();
    // With a seed, each new quiz takes the next seed: 7, then 8, and so on, so a series of quizzes
    // repeats. The counter is unsigned, so 4294967295 wraps to 0.
    return (*seed_)++;
}

void AtlasWindow::startQuiz()
{
    // A new session replaces any quiz in progress.
    session_ = std::make_unique<QuizSession>(MakeQuiz(nextSeed(), SymbolCatalogue()));
    showQuestion();
}

void AtlasWindow::showAtlas()
{
    // Without a session, answer(), nextQuestion() and applyZoom() leave the quiz page alone.
    session_.reset();
    pages_->setCurrentIndex(0);
    list_->setFocus();
}

void AtlasWindow::showQuestion()
{
    const auto catalogue = SymbolCatalogue();
    const QuizQuestion &q = session_->current();
    const CatalogueEntry &subject = catalogue[size_t(q.subject)];
    const int scale = displayScaleOf(*this);
    const bool pictureShown = q.kind == QuestionKind::PictureToName;

    progress_->setText(text("Otázka %1 z %2").arg(session_->number()).arg(session_->count()));
    prompt_->setText(text(QuestionPrompt(q.kind)));
    // What is heard: the question, what is shown, then the options, each
    // a sentence of its own.
    QString spoken = progress_->text() + QStringLiteral(". ") + prompt_->text() + QLatin1Char(' ');
    if (pictureShown) {
        subject_->setFont(QFont());  // the window's, as zoomed
        subject_->setPixmap(QPixmap::fromImage(SymbolPicture(subject, 0, 2 * unit_, scale)));
        subject_->setAccessibleName(text("Obrázek: ") + text(subject.picture));
        spoken += subject_->accessibleName();
    } else {
        subject_->setPixmap(QPixmap());
        subject_->setFont(UiFont(22, true));
        subject_->setText(text(subject.name));
        subject_->setAccessibleName(text(subject.name));
        spoken += text("Značka: ") + text(subject.name) + QLatin1Char('.');
    }
    // Each option is spoken as a sentence of its own: a period is added unless the name already
    // ends in one.
    for (int k = 0; k < optionsPerQuestion; ++k) {
        const CatalogueEntry &option = catalogue[size_t(q.options[size_t(k)])];
        QPushButton *button = options_[size_t(k)];
        button->setPalette(QPalette());
        button->setEnabled(true);
        button->show();
        const QString number = QString::number(k + 1);
        const QString optionSaid = text("Možnost ") + number + QStringLiteral(": ");
        if (pictureShown) {
            button->setIcon(QIcon());
            button->setText(number + QStringLiteral("  ") + text(option.name));
            button->setAccessibleName(optionSaid + text(option.name));
        } else {
            button->setIcon(QIcon(QPixmap::fromImage(SymbolPicture(option, 0, unit_, scale))));
            button->setText(number);
            button->setAccessibleName(optionSaid + text(option.picture));
        }
        spoken += QLatin1Char(' ') + button->accessibleName();
        if (!spoken.endsWith(QLatin1Char('.')))
            spoken += QLatin1Char('.');
    }
    // The hint about the keys is spoken only with the first question.
    if (session_->number() == 1)
        spoken += text(" Odpovězte klávesou 1 až 4.");
    prompt_->setAccessibleName(spoken);
    feedback_->clear();
    backButton_->show();
    // Said when the question takes the focus, which it does before the
    // buttons it comes from are hidden, so nothing else is said between.
    const bool focusedAlready = prompt_->hasFocus();
    pages_->setCurrentIndex(1);
    prompt_->setFocus();
    nextButton_->hide();
    againButton_->hide();
    // If the question already had the focus, setting it again raises no focus event and nothing
    // would be read, so the text is announced instead.
    if (focusedAlready)
        announcer_->announce(spoken);
}

void AtlasWindow::answer(int option)
{
    // Ignores keys and clicks when no question is waiting for an answer, so a question can be
    // answered only once.
    if (!session_ || session_->finished() || session_->answered() || pages_->currentIndex() != 1)
        return;
    session_->answer(option);
    showAnswer();
}

void AtlasWindow::showAnswer()
{
    const auto catalogue = SymbolCatalogue();
    const QuizQuestion &q = session_->current();
    const CatalogueEntry &subject = catalogue[size_t(q.subject)];
    const bool right = session_->chosen() == q.correct;
    QPushButton *correct = options_[size_t(q.correct)];
    // The right answer in the lesson's yellow, its picture highlighted.
    QPalette yellow = correct->palette();
    yellow.setColor(QPalette::Button, QColor(255, 255, 0));
    yellow.setColor(QPalette::ButtonText, Qt::black);
    correct->setPalette(yellow);
    // Only in a question that asks for a picture do the options show pictures, so only then is the
    // right option drawn again highlighted.
    if (q.kind == QuestionKind::NameToPicture)
        correct->setIcon(QIcon(QPixmap::fromImage(SymbolPicture(subject, 1, unit_, displayScaleOf(*this)))));
    // Every wrong option is disabled, so no further answer can be chosen; the right one stays
    // enabled to keep its colours readable.
    for (QPushButton *button : options_)
        button->setEnabled(button == correct);
    const QString place = QString::number(q.correct + 1);
    QString said = right ? text("Správně: %1 (možnost %2). ").arg(text(subject.name), place)
                         : text("Špatně. Správná je možnost %1: %2. ").arg(place, text(subject.name));
    said += text(subject.sentence);
    // Where the lesson draws the symbol otherwise, a pupil who answered as
    // the lesson taught learns why that is not the norm's answer.
    if (subject.lessonNote)
        said += QLatin1Char(' ') + text(subject.lessonNote);
    feedback_->setText(said);
    // On the last question number() equals count(), so the button leads to the result instead of
    // another question.
    const bool last = session_->number() == session_->count();
    nextButton_->setText(last ? text("Výsledek") : text("Další otázka"));
    nextButton_->show();
    // Takes the focus so that Enter goes on, as the announcement says.
    nextButton_->setFocus();
    announcer_->announce(said + QLatin1Char(' ') + (last ? text("Enter: výsledek.") : text("Enter: další otázka.")));
}

void AtlasWindow::nextQuestion()
{
    // Does nothing before the current question is answered.
    if (!session_ || !session_->answered())
        return;
    session_->next();
    if (session_->finished())
        showScore();
    else
        showQuestion();
}

void AtlasWindow::showScore()
{
    progress_->setText(text("Konec kvízu"));
    prompt_->setText(text("Výsledek: %1 z %2 správně").arg(session_->score()).arg(session_->count()));
    subject_->setPixmap(QPixmap());
    subject_->clear();
    subject_->setAccessibleName(QString());
    prompt_->setAccessibleName(QString());
    // The option buttons are emptied and hidden; only the new-quiz and back buttons remain, and
    // the focus goes to the new-quiz button.
    for (QPushButton *button : options_) {
        button->setPalette(QPalette());
        button->setIcon(QIcon());
        button->setText(QString());
        button->setAccessibleName(QString());
        button->hide();
    }
    feedback_->setText(
        text("Nový kvíz začnete tlačítkem „Nový kvíz“, k\u00a0přehledu značek se vrátíte tlačítkem „Zpět na přehled“."));
    nextButton_->hide();
    againButton_->show();
    againButton_->setFocus();
    announcer_->announce(prompt_->text() + QStringLiteral(". ") + feedback_->text());
}

// The pictures and the list's headings at the zoom; the texts of the
// widgets follow by themselves.
void AtlasWindow::applyZoom(double factor)
{
    // Rounded to the nearest whole unit and at least 1: factor 1.5 gives 10.5, which rounds to 11,
    // so pictures become 110 x 88.
    unit_ = std::max(1, int(std::lround(pictureUnit * factor)));
    const QSize picture(10 * unit_, 8 * unit_);
    list_->setIconSize(picture);
    for (int row = 0; row < list_->count(); ++row) {
        // Only heading rows, marked by a negative index, take the zoomed heading size.
        if (list_->item(row)->data(symbolRole).toInt() < 0)
            list_->item(row)->setFont(UiFont(int(std::lround(headingSize * factor)), true));
    }
    subject_->setMinimumHeight(8 * unit_ * 2 + 8);
    for (QPushButton *button : options_) {
        button->setMinimumHeight(8 * unit_ + 12);
        button->setIconSize(picture);
    }
    // Redraws the list's pictures only if the unit actually changed.
    drawPictures();
    // With no quiz running or a finished one, no question is on screen to redraw.
    if (!session_ || session_->finished())
        return;
    // The question shown, drawn again at the new size.
    const auto catalogue = SymbolCatalogue();
    const QuizQuestion &q = session_->current();
    const int scale = displayScaleOf(*this);
    // A picture question shows only the subject as a picture, at twice the unit; its options are
    // text.
    if (q.kind == QuestionKind::PictureToName) {
        subject_->setPixmap(QPixmap::fromImage(SymbolPicture(catalogue[size_t(q.subject)], 0, 2 * unit_, scale)));
        return;
    }
    for (int k = 0; k < optionsPerQuestion; ++k) {
        // Once answered, the right option is drawn highlighted again, as showAnswer drew it.
        const bool highlighted = session_->answered() && k == q.correct;
        const CatalogueEntry &option = catalogue[size_t(q.options[size_t(k)])];
        options_[size_t(k)]->setIcon(QIcon(QPixmap::fromImage(SymbolPicture(option, highlighted ? 1 : 0, unit_, scale))));
    }
}
