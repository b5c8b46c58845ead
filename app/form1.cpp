#include "app/form1.h"

#include "app/app_icon.h"
#include "app/marquee.h"
#include "app/presenter_keys.h"
#include "diagram/grid.h"
#include "lesson/lesson_steps.h"
#include "lesson/startup_screen.h"
#include "platform/accessible_window.h"
#include "platform/announcer.h"
#include "platform/error_report.h"
#include "platform/fonts.h"
#include "platform/held_keys.h"
#include "platform/image_panel.h"
#include "platform/native_frame.h"
#include "platform/overlay.h"
#include "platform/text_panel.h"
#include "platform/text_style.h"
#include "platform/window_canvas.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPushButton>
#include <QTimer>

TForm1 *Form1 = nullptr;

namespace {

constexpr int outerWidth = 800;
constexpr int outerHeight = 600;
const QString titleDiagramDescription = QStringLiteral("Příklad vývojového diagramu ve dvou sloupcích");

QTimer *makeTimer(TForm1 *form, int interval, bool enabled, void (TForm1::*handler)())
{
    auto *timer = new QTimer(form);
    timer->setInterval(interval);
    QObject::connect(timer, &QTimer::timeout, form, handler);
    if (enabled)
        timer->start();
    return timer;
}

}  // namespace

TForm1::TForm1()
{
    Form1 = this;
    auto iconImages = StartRenderingAppIcon();
    buildControls();
    FormCreate();
    setWindowIcon(AppIconOf(std::move(iconImages)));  // rendered while the controls and the start-up screen were made
}

TForm1::~TForm1()
{
    DiagramCanvas = nullptr;
    if (Form1 == this)
        Form1 = nullptr;
}

// The window as designed, before start-up changes its sizes.
void TForm1::buildControls()
{
    ExposeAsWindow(this);
    setWindowTitle(QStringLiteral("VÝVOJOVÉ DIAGRAMY"));
    setFont(UiFont(11));
    resize(931, 590);

    Image1 = new ImagePanel(this);
    Image1->setGeometry(8, 8, 417, 561);

    Button1 = new QPushButton(QStringLiteral("Spuštění výuky - vývojové diagramy"), this);
    Button1->setGeometry(496, 8, 289, 25);
    Button1->setFont(UiFont(11, true));
    // The caption's baseline where the platform sets it; the style lives
    // as long as the window.
    auto *captionStyle = new PlatformTextStyle;
    captionStyle->setParent(this);
    Button1->setStyle(captionStyle);
    Button1->setAutoDefault(true);  // Enter activates it like Space
    IgnoreHeldKeys(Button1);        // the key's repeats would run through the lesson
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

    Memo1 = new TextPanel(this);
    Memo1->setGeometry(496, 39, 297, 538);
    Memo1->setFont(UiFont(13, true));
    Memo1->setLines({QStringLiteral("Memo1")});

    // Names a screen reader speaks; the picture's description follows the
    // lesson. The button is named by its caption, so its name follows it.
    Button1->setAccessibleDescription(
        QStringLiteral("Ukáže další krok výuky; po posledním kroku ukončí prezentaci"));
    Memo1->setAccessibleName(QStringLiteral("Výklad"));
    Image1->setAccessibleName(QStringLiteral("Obrázek vývojového diagramu"));
    Image1->setAccessibleDescription(titleDiagramDescription);

    setTabOrder(Button1, Memo1);
    Button1->setFocus();

    Timer1 = makeTimer(this, 1000, true, &TForm1::Timer1Timer);
    Timer2 = makeTimer(this, 1000, true, &TForm1::Timer2Timer);
    Timer3 = makeTimer(this, 1000, true, &TForm1::Timer3Timer);
    Timer4 = makeTimer(this, 1000, true, &TForm1::Timer4Timer);
    Timer5 = makeTimer(this, 1000, true, &TForm1::Timer5Timer);
    Timer6 = makeTimer(this, 1000, true, &TForm1::Timer6Timer);
    Timer7 = makeTimer(this, 1000, true, &TForm1::Timer7Timer);
    Timer8 = makeTimer(this, 1000, true, &TForm1::Timer8Timer);
    Timer9 = makeTimer(this, 1000, true, &TForm1::Timer9Timer);
    Timer10 = makeTimer(this, 1000, true, &TForm1::Timer10Timer);
    Timer11 = makeTimer(this, 1000, true, &TForm1::Timer11Timer);
    Timer12 = makeTimer(this, 100, true, &TForm1::Timer12Timer);

    announcer_ = new Announcer(this);

    // Under the text panel, beside the credit line; made before the
    // window's canvas, which stays the top layer while nothing covers the
    // window.
    stepEntry_ = new Overlay(this);
    stepEntry_->setGeometry(496, 553, 289, 14);
    stepEntry_->setFont(UiFont(11, true));
    blank_ = new Overlay(this);
    blank_->setGeometry(rect());
    blank_->setLiftHandler([this] { liftBlank(); });

    canvas_ = new WindowCanvas(this);

    for (QWidget *control : std::initializer_list<QWidget *>{Image1, Button1, Memo1, stepEntry_, canvas_})
        zoomedLayout_.add(control);
    // The presenter's keys act wherever the focus is in the window.
    for (QWidget *receiver : std::initializer_list<QWidget *>{Button1, Memo1, this})
        receiver->installEventFilter(this);
}

std::array<QTimer *, 11> TForm1::lessonTimers() const
{
    return {Timer1, Timer2, Timer3, Timer4, Timer5, Timer6, Timer7, Timer8, Timer9, Timer10, Timer11};
}

void TForm1::FormCreate()
{
    // The outer size; the client area follows once the frame is known.
    resize(outerWidth, outerHeight);
    Memo1->resize(289, 512);
    Image1->resize(480, 542);
    for (QTimer *timer : lessonTimers())
        timer->stop();
    for (QTimer *timer : lessonTimers())
        timer->setInterval(100);
    GridScale = 12;
    GridOriginX = 170;
    GridOriginY = 50;
    DiagramCanvas = &Image1->canvas();
    ShowTitleDiagram();
    ShowIntroText(*Memo1);
}

void TForm1::Button1Click()
{
    sequence_.click();
}

void TForm1::runLessonStep(int step)
{
    const QString error = ShowLessonText(step, *Memo1);
    if (step != announcedStep_) {
        announcedStep_ = step;
        QString announcement = LessonStepAnnouncement(step);
        if (!error.isEmpty())
            announcement += QStringLiteral(" Výklad se nepodařilo načíst.");
        announcer_->announce(announcement);
    }
    if (!error.isEmpty() && !fileErrorReported_) {
        // Reported once per step; its later ticks retry the file silently
        // and go on zooming the symbol.
        fileErrorReported_ = true;
        ShowErrorReport(this, error);
        return;
    }
    if (DrawLessonFrame(step))
        lessonTimers()[size_t(step - 1)]->stop();
    const QString shown = QString::fromUtf8(LessonStepAt(step).symbolName);
    if (Image1->accessibleDescription() != shown)
        Image1->setAccessibleDescription(shown);
}

void TForm1::Timer1Timer() { runLessonStep(1); }
void TForm1::Timer2Timer() { runLessonStep(2); }
void TForm1::Timer3Timer() { runLessonStep(3); }
void TForm1::Timer4Timer() { runLessonStep(4); }
void TForm1::Timer5Timer() { runLessonStep(5); }
void TForm1::Timer6Timer() { runLessonStep(6); }
void TForm1::Timer7Timer() { runLessonStep(7); }
void TForm1::Timer8Timer() { runLessonStep(8); }
void TForm1::Timer9Timer() { runLessonStep(9); }
void TForm1::Timer10Timer() { runLessonStep(10); }

// The end of the presentation; the last step's picture stays.
void TForm1::Timer11Timer()
{
    Memo1->setFontPointSize(18);
    Memo1->setLines({QStringLiteral(" KONEC  PREZENTACE")});
    Timer11->stop();
    // The focus leaves the disabled button for the text panel, where the
    // closing text can be read.
    Button1->setEnabled(false);
    announcer_->announce(QStringLiteral("Konec prezentace"));
}

void TForm1::Timer12Timer()
{
    // On the full screen the credit line stays where the window had it.
    MarqueeTick(*canvas_, zoomedLayout_.zoom() != 1 ? windowOuterHeight_ : frameGeometry().height());
}

// Where a frame is drawn around the window, by a window manager or by Qt
// itself (Wayland's client-side decorations), the framed window gets the
// outer size of 800 x 600; without one the client area has it.
void TForm1::applyOuterSize()
{
    if (outerSizeApplied_)
        return;
    // Under a scale factor whole device-independent pixels are too coarse
    // for the frame; where the window system allows, the size is set in
    // its own pixels.
    if (devicePixelRatioF() != 1.0 && ResizeFramedWindowExactly(this, QSize(outerWidth, outerHeight))) {
        outerSizeApplied_ = true;
        return;
    }
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.width() <= 0 && frame.height() <= 0)
        return;
    outerSizeApplied_ = true;
    resize(outerWidth - frame.width(), outerHeight - frame.height());
}

void TForm1::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // Decorations drawn by Qt exist once the window is shown, before its
    // first picture, so that picture already has the outer size.
    if (visible)
        applyOuterSize();
}

void TForm1::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    applyOuterSize();  // a window manager reports its frame when it places the window
}

void TForm1::stopStepTimers()
{
    for (QTimer *timer : lessonTimers())
        timer->stop();  // a step still zooming stops; its last frame stays
}

void TForm1::startStepTimer(int timer)
{
    fileErrorReported_ = false;
    announcedStep_ = 0;  // its first tick tells a screen reader of it
    lessonTimers()[size_t(timer - 1)]->start();
}

void TForm1::setCaption(const QString &caption)
{
    Button1->setText(caption);
}

bool TForm1::isButtonEnabled() const
{
    return Button1->isEnabled();
}

void TForm1::setButtonEnabled(bool enabled)
{
    Button1->setEnabled(enabled);
    if (enabled)
        Button1->setFocus();  // where it was before the end took it away
}

void TForm1::restoreStepFont()
{
    Memo1->setFontPointSize(11);
}

void TForm1::showEnd()
{
    Timer11Timer();
}

void TForm1::showStartupScreen()
{
    DiagramCanvas->clear();
    ShowTitleDiagram();
    ShowIntroText(*Memo1);
    Image1->setAccessibleDescription(titleDiagramDescription);
    announcedStep_ = 0;
}

void TForm1::announce(const QString &text)
{
    announcer_->announce(text);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && presenterKey(static_cast<const QKeyEvent &>(*event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool TForm1::presenterKey(const QKeyEvent &key)
{
    if (blank_->isCovering()) {
        if (!key.isAutoRepeat())
            liftBlank();  // the key only lifts the cover
        return true;
    }
    const auto command = keyboard_.press(key.key(), key.modifiers(), focusWidget() == Memo1, key.isAutoRepeat());
    showTypedStep();
    switch (command.action) {
    case PresenterAction::None:
    case PresenterAction::Digit:
        break;
    case PresenterAction::Next:
        Button1->click();  // after the end the button is disabled and nothing happens
        break;
    case PresenterAction::Previous:
        sequence_.previous();
        break;
    case PresenterAction::First:
        sequence_.goToStart();
        break;
    case PresenterAction::Last:
        sequence_.goToStep(LessonStepCount);
        break;
    case PresenterAction::Confirm:
        sequence_.goToStep(command.step);  // a number that is no step does nothing
        break;
    case PresenterAction::Black:
        blankOut(Qt::black);
        break;
    case PresenterAction::White:
        blankOut(Qt::white);
        break;
    case PresenterAction::FullScreen:
        toggleFullScreen();
        break;
    case PresenterAction::Escape:
        if (!isFullScreen())
            return false;
        toggleFullScreen();
        return true;
    case PresenterAction::KeyList:
        showKeyList();
        break;
    case PresenterAction::Examples:
        emit examplesRequested();
        break;
    case PresenterAction::Atlas:
        emit atlasRequested();
        break;
    }
    return command.taken;
}

bool TForm1::isBlankedOut() const
{
    return blank_->isCovering();
}

void TForm1::blankOut(const QColor &color)
{
    blank_->setGeometry(rect());
    blank_->cover(color);  // over the credit line too, which goes on under it
    announcer_->announce(color == Qt::black ? QStringLiteral("Obrazovka je černá.") : QStringLiteral("Obrazovka je bílá."));
}

void TForm1::liftBlank()
{
    blank_->lift();
    canvas_->raise();
    announcer_->announce(QStringLiteral("Výklad je znovu vidět."));
}

void TForm1::showTypedStep()
{
    const QString typed = keyboard_.typed();
    const QString shown = typed.isEmpty() ? QString() : QStringLiteral("Krok: ") + typed;
    if (shown == stepEntry_->text())
        return;
    stepEntry_->setText(shown);
    if (!typed.isEmpty())
        announcer_->announce(shown);
}

void TForm1::showKeyList()
{
    if (keyList_) {
        keyList_->raise();
        keyList_->activateWindow();
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Klávesy"), PresenterKeyList(),
                                QMessageBox::NoButton, this);
    box->addButton(QStringLiteral("Zavřít"), QMessageBox::AcceptRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    keyList_ = box;
    box->open();
}

void TForm1::toggleFullScreen()
{
    if (isFullScreen()) {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        return;
    }
    designClient_ = size();
    windowOuterHeight_ = frameGeometry().height();
    showFullScreen();
}

// On the full screen the client area is shown zoomed to fill the window,
// which then covers the screen, and centred; the margins keep the window's
// colour. Until the window has grown (or where nothing lets it grow) the
// controls stay as they are.
void TForm1::fitToScreen()
{
    const qreal zoom = isFullScreen() ? ZoomToFit(size(), QSize(outerWidth, outerHeight)) : 1;
    if (zoom <= 1) {
        zoomedLayout_.setZoom(1, QPoint());
        return;
    }
    if (designClient_.isEmpty()) {  // made full screen by the window manager
        designClient_ = QSize(outerWidth, outerHeight);
        windowOuterHeight_ = outerHeight;
    }
    zoomedLayout_.setZoom(zoom, CentredOffset(size(), (QSizeF(designClient_) * zoom).toSize()));
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    blank_->setGeometry(rect());  // the cover covers the full screen too
    fitToScreen();
}

void TForm1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        fitToScreen();
}
