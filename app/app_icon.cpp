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

namespace {

// The sizes the icon theme installs (VD_ICON_SIZES in the build), so a dock
// or task switcher at any of them, or at twice one of them on a dense
// screen, finds an image of its own instead of a scaled one.
constexpr int sides[] = {VD_ICON_SIZES};

// Images, unlike pixmaps, may be made off the GUI thread.
std::vector<QImage> renderIconImages()
{
    QSvgRenderer drawing(QStringLiteral(":/icons/vyvojove-diagramy.svg"));
    std::vector<QImage> rendered;
    for (int side : sides) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        drawing.render(&painter);
        painter.end();
        rendered.push_back(std::move(image));
    }
    return rendered;
}

}  // namespace

std::future<std::vector<QImage>> StartRenderingAppIcon()
{
    static const bool registered = [] {
        registerIconResource();
        return true;
    }();
    Q_UNUSED(registered);
    return std::async(std::launch::async, renderIconImages);
}

QIcon AppIconOf(std::future<std::vector<QImage>> rendering)
{
    QIcon icon;
    for (QImage &image : rendering.get())
        icon.addPixmap(QPixmap::fromImage(std::move(image)));
    return icon;
}
