#pragma once

#include "platform/canvas.h"

#include <QWidget>

#include <memory>

// The image panel: shows its canvas's bitmap unscaled at its top-left corner.
// The bitmap is created on first use at the panel's size at that moment and
// the panel repaints the changed area after every drawing call. Its display
// bitmap follows the screen's density, also when that changes.
class ImagePanel : public QWidget {
    Q_OBJECT
public:
    explicit ImagePanel(QWidget *parent = nullptr);

    Canvas &canvas();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<Canvas> canvas_;
};
