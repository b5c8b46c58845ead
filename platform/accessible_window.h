#pragma once

class QWidget;

// Shows a top-level widget to screen readers as a window named by its title.
// Of its children, the window canvas is left out: it lies over the whole
// window and holds only the credit line's pixels, so a reader walking the
// window or asking what lies under a point meets the controls and, between
// them, the window itself. Call before anything asks the window's
// accessible interface.
void ExposeAsWindow(QWidget *window);

// Leaves `control` out of its window's children as a screen reader meets
// them: a cover or a hint whose news the announcer speaks.
void HideFromScreenReaders(QWidget *control);
