#pragma once

#include <QIcon>

// The program's icon: an image in every size the icon theme installs
// (16 to 256 pixels), each rendered from the bundled drawing.
QIcon AppIcon();

// Begins rendering the icon's images in the background, so that the window
// can be built meanwhile; AppIcon waits for them.
void StartRenderingAppIcon();
