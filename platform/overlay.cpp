#include "platform/overlay.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

namespace {

class AccessibleOverlay : public QAccessibleWidget {
public:
    explicit AccessibleOverlay(QWidget *overlay) : QAccessibleWidget(overlay, QAccessible::NoRole) {}
    QAccessible::State state() const override
    {
        QAccessible::State hidden = QAccessibleWidget::state();
        hidden.invisible = true;
        return hidden;
    }
};

QAccessibleInterface *accessibleOverlay(const QString &className, QObject *object)
{
    if (className == QLatin1String("Overlay") && object && object->isWidgetType())
        return new AccessibleOverlay(static_cast<QWidget *>(object));
    return nullptr;
}

}  // namespace

Overlay::Overlay(QWidget *window) : QWidget(window)
{
    static const bool hiddenFromScreenReaders = [] {
        QAccessible::installFactory(accessibleOverlay);
        return true;
    }();
    Q_UNUSED(hiddenFromScreenReaders);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void Overlay::cover(const QColor &color)
{
    color_ = color;
    covering_ = true;
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    raise();
    update();
}

void Overlay::lift()
{
    covering_ = false;
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    update();
}

void Overlay::setText(const QString &text)
{
    if (text == text_)
        return;
    text_ = text;
    update();
}

void Overlay::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (covering_) {
        painter.fillRect(event->rect(), color_);
        return;
    }
    if (text_.isEmpty())
        return;
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

void Overlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();  // the click only lifts the cover
    lift();
    if (onLifted_)
        onLifted_();
}
