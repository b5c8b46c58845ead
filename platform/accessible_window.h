#pragma once

class QWidget;

// Shows a top-level widget to screen readers as a window named by its title.
// Of its children, the window canvas and the overlays are left out: they
// lie over the controls and hold only pixels, so a reader walking the
// window or asking what lies under a point meets the controls and, between
// them, the window itself. Call before anything asks the window's
// accessible interface.
void ExposeAsWindow(QWidget *window);

