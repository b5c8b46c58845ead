#pragma once

class QWidget;

// Shows a top-level widget to screen readers as a window named by its title.
// Of its children, the window canvas and the overlays are left out: they
// lie over the controls and hold only pixels, so a reader walking the
// window or asking what lies under a point meets the controls and, between
// them, the window itself. Call before anything asks the window's
// accessible interface.
void ExposeAsWindow(QWidget *window);

// Qt 6.4 asks the accessibility bus whether a screen reader runs only when
// the program starts, so a screen reader started later would never hear
// it. Call before QApplication: the bridge to the bus then stays on from
// the start (unless the user set QT_LINUX_ACCESSIBILITY_ALWAYS_ON).
void KeepAccessibilityBridgeOn();
