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

    // Shows the bitmap `zoom` times as large, as sharp as the screen allows:
    // the display bitmap is drawn at the next whole scale of the zoomed
    // density and scaled down smoothly where that is fractional. At zoom 1
    // the panel shows the bitmap as before.
    void setZoom(qreal zoom);
    qreal zoom() const { return zoom_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The area of the panel that shows bitmap pixels `area`.
    QRect shownArea(const QRect &area) const;

    std::unique_ptr<Canvas> canvas_;
    qreal zoom_ = 1;
};
