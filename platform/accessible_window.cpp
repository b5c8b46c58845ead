#include "platform/accessible_window.h"

#include "platform/overlay.h"
#include "platform/window_canvas.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

const char *const exposedAsWindow = "exposedAsWindow";

class AccessibleWindow : public QAccessibleWidget {
public:
    explicit AccessibleWindow(QWidget *window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> shown = children();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() ? int(children().indexOf(child->object())) : -1;
    }
    // nullptr over the window's own surface: the point is on the window.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (QWidget *widget : children()) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
            if (face && !face->state().invisible && face->rect().contains(x, y))
                return face;
        }
        return nullptr;
    }

private:
    // The child widgets a reader meets, in the order they were made.
    QList<QWidget *> children() const
    {
        QList<QWidget *> shown;
        for (QObject *object : widget()->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            if (child && !child->isWindow() && !qobject_cast<WindowCanvas *>(child) && !qobject_cast<Overlay *>(child))
                shown.append(child);
        }
        return shown;
    }
};

QAccessibleInterface *accessibleWindow(const QString &, QObject *object)
{
    if (object && object->isWidgetType() && object->property(exposedAsWindow).toBool())
        return new AccessibleWindow(static_cast<QWidget *>(object));
    return nullptr;
}

}  // namespace

void ExposeAsWindow(QWidget *window)
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleWindow);
        return true;
    }();
    Q_UNUSED(installed);
    window->setProperty(exposedAsWindow, true);
}

void KeepAccessibilityBridgeOn()
{
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
}
