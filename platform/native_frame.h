#pragma once

#include <QSize>

class QWidget;

// Gives a framed top-level window the outer size `outer` (in the window's
// own, device-independent pixels) exactly in the window system's pixels.
// Under a scale factor (QT_SCALE_FACTOR 1.5 or 2) the frame and the client
// area are measured in the screen's pixels: sizes rounded to whole
// device-independent pixels, and the resize increment Qt asks for at scale
// 2, would leave the framed window a pixel or two short. On X the window
// manager's frame (_NET_FRAME_EXTENTS) and the client size are taken in
// screen pixels and the increment is dropped. Returns false where this is
// not possible (another window system, or no frame reported yet); the
// caller then sizes the window through Qt.
bool ResizeFramedWindowExactly(QWidget *window, QSize outer);
