#include "app/app_icon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <array>

// The drawing is compiled into the core library; a static library's
// resources must be registered by hand.
static void registerIconResource()
{
    Q_INIT_RESOURCE(icons);
}

QIcon AppIcon()
{
    // Rendered once per process. Kept as images, which may outlive the
    // application object, unlike pixmaps.
    static const std::array<QImage, 2> images = [] {
        registerIconResource();
        QSvgRenderer drawing(QStringLiteral(":/icons/vyvojove-diagramy.svg"));
        std::array<QImage, 2> rendered;
        const int sides[] = {16, 32};
        for (size_t i = 0; i < rendered.size(); ++i) {
            rendered[i] = QImage(sides[i], sides[i], QImage::Format_ARGB32_Premultiplied);
            rendered[i].fill(Qt::transparent);
            QPainter painter(&rendered[i]);
            drawing.render(&painter);
        }
        return rendered;
    }();
    QIcon icon;
    for (const QImage &image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}
