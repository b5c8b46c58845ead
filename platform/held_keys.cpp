#include "platform/held_keys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

// While a key is held, the X server sends a release and a press with the
// same timestamp, over and over. Qt marks them as repeated only when both
// arrived together, which under load they often do not; a press within a
// few milliseconds of the release of the same key is a repeat too, as no
// finger lifts and presses again that fast.
constexpr ulong fastestRepress = 5;  // milliseconds

bool isActivationKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Select;
}

class HeldKeyFilter : public QObject {
public:
    explicit HeldKeyFilter(QObject *parent) : QObject(parent) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!isActivationKey(key->key()))
            return false;
        if (event->type() == QEvent::KeyRelease) {
            releasedKey_ = key->key();
            releasedAt_ = key->timestamp();
            return key->isAutoRepeat();
        }
        // Events made without a time (timestamp 0) say nothing by it.
        return key->isAutoRepeat()
               || (key->key() == releasedKey_ && releasedAt_ != 0
                   && key->timestamp() - releasedAt_ <= fastestRepress);
    }

private:
    int releasedKey_ = 0;  // the last activation key released, and when
    ulong releasedAt_ = 0;
};

}  // namespace

void IgnoreHeldKeys(QWidget *widget)
{
    widget->installEventFilter(new HeldKeyFilter(widget));
}
