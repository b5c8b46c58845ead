#pragma once

#include <QIcon>
#include <QImage>

#include <future>
#include <vector>

// The program's icon: an image in every size the icon theme installs
// (16 to 256 pixels), each rendered from the bundled drawing.
//
// The images are rendered on a thread of their own, so that the window can
// be built meanwhile; the icon is then made of them on the GUI thread and
// takes them over, so they are held once, by the icon.
std::future<std::vector<QImage>> StartRenderingAppIcon();
QIcon AppIconOf(std::future<std::vector<QImage>> rendering);

inline QIcon AppIcon()
{
    return AppIconOf(StartRenderingAppIcon());
}
