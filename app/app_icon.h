#pragma once

#include <QIcon>

// The program's icon: its 16 x 16 and 32 x 32 images rendered from the
// bundled drawing.
QIcon AppIcon();
