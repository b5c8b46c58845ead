#include "platform/blank_screen.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

BlankScreen::BlankScreen(QWidget *window) : QWidget(window)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    window->installEventFilter(this);
    hide();
}

void BlankScreen::cover(const QColor &color)
{
    color_ = color;
    covering_ = true;
    setGeometry(parentWidget()->rect());
    raise();
    show();
    update();
}

void BlankScreen::lift()
{
    covering_ = false;
    hide();
}

bool BlankScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void BlankScreen::paintEvent(QPaintEvent *event)
{
    QPainter(this).fillRect(event->rect(), color_);
}

void BlankScreen::mousePressEvent(QMouseEvent *event)
{
    event->accept();  // the click only lifts the cover
    lift();
    if (onLifted_)
        onLifted_();
}
