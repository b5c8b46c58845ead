#include "app/app_icon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <array>
#include <future>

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
using IconImages = std::array<QImage, std::size(sides)>;

IconImages renderIconImages()
{
    QSvgRenderer drawing(QStringLiteral(":/icons/vyvojove-diagramy.svg"));
    IconImages rendered;
    for (size_t i = 0; i < rendered.size(); ++i) {
        rendered[i] = QImage(sides[i], sides[i], QImage::Format_ARGB32_Premultiplied);
        rendered[i].fill(Qt::transparent);
        QPainter painter(&rendered[i]);
        drawing.render(&painter);
    }
    return rendered;
}

// Rendered once per process, on a thread of its own. Kept as images, which
// may outlive the application object and may be made off the GUI thread,
// unlike pixmaps.
const std::shared_future<IconImages> &iconImages()
{
    static const std::shared_future<IconImages> images = [] {
        registerIconResource();
        return std::async(std::launch::async, renderIconImages).share();
    }();
    return images;
}

}  // namespace

void StartRenderingAppIcon()
{
    iconImages();
}

QIcon AppIcon()
{
    QIcon icon;
    for (const QImage &image : iconImages().get())
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}
