#include "app/app_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The drawing is compiled into the core library; a static library's
// resources must be registered by hand.
static void registerIconResource()
{
    Q_INIT_RESOURCE(icons);
}

QIcon AppIcon()
{
    registerIconResource();
    QSvgRenderer drawing(QStringLiteral(":/icons/vyvojove-diagramy.svg"));
    QIcon icon;
    for (int side : {16, 32}) {
        QPixmap image(side, side);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        drawing.render(&painter);
        painter.end();
        icon.addPixmap(image);
    }
    return icon;
}
