#include "app/window_zoom.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QSettings>
#include <QShortcut>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// A widget's font size at zoom 1, and the size it is shown at, kept on the
// widget itself so that a font the window sets later is told from ours.
const char *const baseSizeProperty = "vdZoomBaseSize";
const char *const shownSizeProperty = "vdZoomShownSize";

// The program's fonts are sized in pixels (UiFont); Qt's default in points.
double sizeOf(const QFont &font) { return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF(); }

QFont resized(QFont font, double size)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(size))));
    else
        font.setPointSizeF(size);
    return font;
}

// The program's settings, ~/.config/vyvojove-diagramy/vyvojove-diagramy.conf;
// a test program keeps a file of its own name beside it.
QSettings settings()
{
    return QSettings(QStringLiteral("vyvojove-diagramy"), QCoreApplication::applicationName());
}

}  // namespace

const std::vector<double> &WindowZoom::steps()
{
    static const std::vector<double> factors = {0.8, 0.9, 1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
    return factors;
}

WindowZoom::WindowZoom(QWidget *window, const QString &name)
    : QObject(window), window_(window), key_(name + QStringLiteral("/zoom"))
{
    const auto keys = [this](std::initializer_list<QKeySequence> sequences, void (WindowZoom::*action)()) {
        QShortcut *last = nullptr;
        for (const QKeySequence &sequence : sequences) {
            last = new QShortcut(sequence, window_);
            last->setContext(Qt::WindowShortcut);
            connect(last, &QShortcut::activated, this, action);
        }
        return last;
    };
    keys({QKeySequence(Qt::Key_F11), QKeySequence(Qt::Key_F5)}, &WindowZoom::toggleFullScreen);
    leave_ = keys({QKeySequence(Qt::Key_Escape)}, &WindowZoom::toggleFullScreen);
    leave_->setEnabled(false);
    // Plus is shifted on some keyboards ("=" unshifted), on the Czech one it
    // is not; the numeric keypad sends its own.
    const Qt::KeyboardModifiers keypad = Qt::ControlModifier | Qt::KeypadModifier;
    keys({QKeySequence(Qt::ControlModifier | Qt::Key_Plus), QKeySequence(Qt::ControlModifier | Qt::Key_Equal),
          QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Plus), QKeySequence(keypad | Qt::Key_Plus)},
         &WindowZoom::zoomIn);
    keys({QKeySequence(Qt::ControlModifier | Qt::Key_Minus), QKeySequence(keypad | Qt::Key_Minus)},
         &WindowZoom::zoomOut);
    keys({QKeySequence(Qt::ControlModifier | Qt::Key_0), QKeySequence(keypad | Qt::Key_0)}, &WindowZoom::resetZoom);

    watch(window_);
}

void WindowZoom::restore()
{
    const double saved = settings().value(key_, 1.0).toDouble();
    const auto &factors = steps();
    if (std::find(factors.begin(), factors.end(), saved) != factors.end())
        setFactor(saved);
}

void WindowZoom::zoomIn()
{
    const auto &factors = steps();
    const auto next = std::upper_bound(factors.begin(), factors.end(), factor_ + 1e-9);
    if (next != factors.end())
        setFactor(*next);
}

void WindowZoom::zoomOut()
{
    const auto &factors = steps();
    const auto here = std::lower_bound(factors.begin(), factors.end(), factor_ - 1e-9);
    if (here != factors.begin())
        setFactor(*(here - 1));
}

void WindowZoom::resetZoom() { setFactor(1.0); }

void WindowZoom::toggleFullScreen()
{
    if (window_->isFullScreen()) {
        window_->setWindowState(window_->windowState() & ~Qt::WindowFullScreen);
    } else {
        window_->setWindowState(window_->windowState() | Qt::WindowFullScreen);
    }
    if (!window_->isVisible())
        window_->show();
}

void WindowZoom::setFactor(double factor)
{
    if (factor == factor_)
        return;
    factor_ = factor;
    zoomFont(window_);
    for (QWidget *widget : window_->findChildren<QWidget *>())
        zoomFont(widget);
    settings().setValue(key_, factor_);
    emit zoomed(factor_);
}

void WindowZoom::watch(QWidget *widget)
{
    widget->installEventFilter(this);
    zoomFont(widget);
    for (QWidget *child : widget->findChildren<QWidget *>()) {
        child->installEventFilter(this);
        zoomFont(child);
    }
}

// A widget that sets its own font is shown at its size times the zoom; one
// that inherits follows its parent, so it is left alone.
void WindowZoom::zoomFont(QWidget *widget)
{
    if (widget != window_ && !widget->testAttribute(Qt::WA_SetFont)) {
        widget->setProperty(baseSizeProperty, QVariant());
        return;
    }
    if (!widget->property(baseSizeProperty).isValid())
        widget->setProperty(baseSizeProperty, sizeOf(widget->font()));
    const QFont font = resized(widget->font(), widget->property(baseSizeProperty).toDouble() * factor_);
    if (sizeOf(font) != sizeOf(widget->font())) {
        applying_ = true;
        widget->setFont(font);
        applying_ = false;
    }
    widget->setProperty(shownSizeProperty, sizeOf(font));
}

bool WindowZoom::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            watch(child);
        break;
    case QEvent::FontChange:
        // A font the window set: its size is the size at zoom 1.
        if (auto *widget = qobject_cast<QWidget *>(watched); widget && !applying_) {
            if (sizeOf(widget->font()) != widget->property(shownSizeProperty).toDouble())
                widget->setProperty(baseSizeProperty, QVariant());
            zoomFont(widget);
        }
        break;
    case QEvent::WindowStateChange:
        if (watched == window_)
            leave_->setEnabled(window_->isFullScreen());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
