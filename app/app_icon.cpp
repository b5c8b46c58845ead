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
    // The sizes the icon theme installs (VD_ICON_SIZES in the build), so a
    // dock or task switcher at any of them, or at twice one of them on a
    // dense screen, finds an image of its own instead of a scaled one.
    static constexpr int sides[] = {VD_ICON_SIZES};
    // Rendered once per process. Kept as images, which may outlive the
    // application object, unlike pixmaps.
    static const std::array<QImage, std::size(sides)> images = [] {
        registerIconResource();
        QSvgRenderer drawing(QStringLiteral(":/icons/vyvojove-diagramy.svg"));
        std::array<QImage, std::size(sides)> rendered;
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
