#pragma once

#include <QFont>
#include <QPagedPaintDevice>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>

// The handouts are laid out in millimetres and painted in the device's
// units; fonts keep their sizes in points.
struct PageUnits {
    double perMm = 1.0;
    double mm(double length) const { return length * perMm; }
    QPointF mm(double x, double y) const { return QPointF(x * perMm, y * perMm); }
    QRectF mm(const QRectF &box) const
    {
        return QRectF(box.x() * perMm, box.y() * perMm, box.width() * perMm, box.height() * perMm);
    }
};

// Puts A4 portrait with `margins` (mm) on the device and returns its units
// and the size of the area inside the margins, in mm.
inline PageUnits SetUpA4(QPagedPaintDevice &device, const QMarginsF &margins, QSizeF &contentMm)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins,
                                     QPageLayout::Millimeter));
    const PageUnits units{device.logicalDpiX() / 25.4};
    contentMm = QSizeF(device.width() / units.perMm, device.height() / units.perMm);
    return units;
}
