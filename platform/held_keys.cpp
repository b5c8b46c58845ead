#include "platform/held_keys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

class HeldKeyFilter : public QObject {
public:
    explicit HeldKeyFilter(QObject *parent) : QObject(parent) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat())
            return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_Select:
            return true;
        default:
            return false;
        }
    }
};

}  // namespace

void IgnoreHeldKeys(QWidget *widget)
{
    widget->installEventFilter(new HeldKeyFilter(widget));
}
