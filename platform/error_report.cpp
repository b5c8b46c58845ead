#include "platform/error_report.h"

#include "platform/held_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

#include <optional>

namespace {

// A press of the mouse: when and where on the screen.
struct Press {
    quint64 time;  // the event's timestamp, in milliseconds
    QPoint place;
};

// Whether `later` would make a double click with `earlier`, by the rule the
// window system's double clicks follow.
bool continues(const Press &earlier, const Press &later)
{
    const QStyleHints *hints = QGuiApplication::styleHints();
    return later.time - earlier.time < quint64(hints->mouseDoubleClickInterval())
           && (later.place - earlier.place).manhattanLength() <= hints->mouseDoubleClickDistance();
}

Press pressOf(const QMouseEvent *event)
{
    return {event->timestamp(), event->globalPosition().toPoint()};
}

bool isPress(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

// The report closes on the release of the first click on its button; the
// rest of a double or triple click would land on whatever lies under the
// button in the window, select words in the text panel and take the
// keyboard focus. Those presses, and their releases, are kept from the
// window before it hands them to a control (which takes the focus first);
// the first press elsewhere or later is not, and ends the filter.
class ClickThroughFilter : public QObject {
public:
    ClickThroughFilter(QWindow *window, const Press &closingPress)
        : QObject(window), window_(window), last_(closingPress)
    {
        expiry_.setSingleShot(true);
        connect(&expiry_, &QTimer::timeout, this, [this] {
            if (!held_)
                finish();
        });
        expiry_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched != window_ || (!isPress(type) && type != QEvent::MouseButtonRelease))
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (type == QEvent::MouseButtonRelease) {
            if (!held_)
                return false;
            held_ = mouse->buttons() != Qt::NoButton;
            if (!held_ && !expiry_.isActive())
                finish();
            return true;
        }
        const Press press = pressOf(mouse);
        if (!continues(last_, press)) {
            finish();
            return false;
        }
        last_ = press;
        held_ = true;
        expiry_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        return true;
    }

private:
    void finish()
    {
        window_->removeEventFilter(this);
        expiry_.stop();
        deleteLater();
    }

    QWindow *window_;
    Press last_;
    bool held_ = false;  // a kept press whose release is to come
    QTimer expiry_;
};

// Watches the report's buttons for the mouse press that closes it.
class ClosingPressWatch : public QObject {
public:
    explicit ClosingPressWatch(QObject *parent) : QObject(parent) {}

    std::optional<Press> lastPress;  // none when a key acted last

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (isPress(event->type()))
            lastPress = pressOf(static_cast<QMouseEvent *>(event));
        else if (event->type() == QEvent::KeyPress)
            lastPress.reset();
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

QString ApplicationTitle()
{
    return QStringLiteral("Vývojové diagramy");
}

void ShowErrorReport(QWidget *window, const QString &message)
{
    QString text = message;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    auto *box = new QMessageBox(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);

    // A key held since before the report appeared must not close it unread.
    IgnoreHeldKeys(box);
    auto *watch = new ClosingPressWatch(box);
    for (QAbstractButton *button : box->buttons()) {
        IgnoreHeldKeys(button);
        button->installEventFilter(watch);
    }

    QObject::connect(box, &QDialog::finished, box, [box, window = QPointer<QWidget>(window), watch] {
        // Back to the window, and so the keyboard focus to where it was in
        // it, unless the user went to another program meanwhile.
        const QWidget *active = QApplication::activeWindow();
        if (window && (!active || active == box))
            window->activateWindow();
        if (window && window->windowHandle() && watch->lastPress)
            new ClickThroughFilter(window->windowHandle(), *watch->lastPress);
    });
    box->show();
}
