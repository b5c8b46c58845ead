#include "platform/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleAnnouncementEvent>
#endif

#include <algorithm>

namespace {

// About how long a Czech voice at its usual rate takes per character, to
// let a run's text be said before the next one comes.
constexpr int millisecondsPerCharacter = 65;

class AccessibleAnnouncer : public QAccessibleWidget {
public:
    explicit AccessibleAnnouncer(QWidget *announcer) : QAccessibleWidget(announcer, QAccessible::Notification) {}
};

QAccessibleInterface *accessibleAnnouncer(const QString &className, QObject *object)
{
    if (className == QLatin1String("Announcer") && object && object->isWidgetType())
        return new AccessibleAnnouncer(static_cast<QWidget *>(object));
    return nullptr;
}

}  // namespace

Announcer::Announcer(QWidget *window) : QWidget(window)
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleAnnouncer);
        return true;
    }();
    Q_UNUSED(installed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    hide();  // nothing to say yet
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &Announcer::tell);
    if (window)
        window->window()->installEventFilter(this);
}

void Announcer::setMinimumGap(int milliseconds)
{
    minimumGap_ = std::max(0, milliseconds);
    nextGap_ = std::min(nextGap_, minimumGap_);
    schedule();
}

void Announcer::announce(const QString &text) { add(text, false); }

void Announcer::announceProgress(const QString &text) { add(text, true); }

void Announcer::announceAlone(const QString &text)
{
    waiting_.clear();
    add(text, false);
}

QString Announcer::waiting() const
{
    QStringList texts;
    for (const Waiting &entry : waiting_)
        texts.append(entry.text);
    return texts.join(QLatin1Char(' '));
}

void Announcer::add(const QString &text, bool replaceable)
{
    if (text.isEmpty())
        return;
    // A run's text that has not been told yet is stale once a newer one of
    // the run comes; so at most one waits, and the run is told a step behind
    // at worst.
    if (replaceable)
        waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), [](const Waiting &entry) { return entry.replaceable; }),
                       waiting_.end());
    waiting_.push_back({text, replaceable});
    if (minimumGap_ == 0)
        tellNow();
    else
        schedule();
}

// Tells what waits when the gap after the last text has passed and the
// window shows.
void Announcer::schedule()
{
    if (waiting_.empty() || !window()->isVisible())
        return;
    const qint64 elapsed = sinceTold_.isValid() ? sinceTold_.elapsed() : nextGap_;
    timer_.start(int(std::max<qint64>(0, nextGap_ - elapsed)));
}

void Announcer::tell()
{
    if (window()->isVisible())
        tellNow();
    // else told when the window shows
}

void Announcer::tellNow()
{
    if (waiting_.empty())
        return;
    bool paced = false;
    for (const Waiting &entry : waiting_)
        paced = paced || entry.replaceable;
    const QString text = waiting();
    waiting_.clear();
    present(text);
    nextGap_ = paced ? std::max(minimumGap_, int(text.size()) * millisecondsPerCharacter) : minimumGap_;
    sinceTold_.start();
}

bool Announcer::eventFilter(QObject *watched, QEvent *event)
{
    // A text asked for before the window showed waits a gap after it shows,
    // so the screen reader first says the window and its focused control.
    if (watched == window() && event->type() == QEvent::Show && !waiting_.empty()) {
        sinceTold_.start();
        nextGap_ = std::max(nextGap_, minimumGap_);
        schedule();
    }
    return QWidget::eventFilter(watched, event);
}

void Announcer::present(const QString &text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    setAccessibleName(text);
    QAccessibleAnnouncementEvent event(window(), text);
    QAccessible::updateAccessibility(&event);
#else
    // Hidden while the name changes, so the reader fetches the new name
    // when the object shows.
    hide();
    setAccessibleName(text);
    QWidget::show();
#endif
}
