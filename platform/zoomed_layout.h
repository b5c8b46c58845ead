#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

// The controls of a window shown `zoom` times as large, from the window's
// top-left corner moved by an offset: each control's place and size, the
// fonts it was given, and for the image panel, the text panel and the
// window's canvas their own drawing. At zoom 1 every control is given back
// exactly the place, size and font it had.
class ZoomedLayout {
public:
    void add(QWidget *control);

    void setZoom(qreal zoom, QPoint offset);
    qreal zoom() const { return zoom_; }

private:
    struct Control {
        QWidget *widget;
        QRect geometry;  // at zoom 1
        QFont font;
        bool ownFont = false;
    };
    std::vector<Control> controls_;
    qreal zoom_ = 1;
    QPoint offset_;
};

// The zoom at which a window designed for `design` fills as much of `area`
// as it can without being cut: the smaller of the two ratios.
qreal ZoomToFit(QSize area, QSize design);

// Where content of `size` lies centred in `area`, in whole pixels.
QPoint CentredOffset(QSize area, QSize size);
