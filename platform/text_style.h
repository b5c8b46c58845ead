#pragma once

#include <QProxyStyle>

// A style that centres a control's one-line caption vertically as the
// window system the program was made for does: a box one line of the font
// high (LineMetricsOf) centred in the control, the baseline `ascent` below
// the box's top. Qt centres by its own, tighter metrics of the font, which
// puts a Tahoma caption a pixel higher. Everything else is the base style's.
class PlatformTextStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

// How far a vertically centred one-line text in a box of `boxHeight` must
// move down so its baseline lies where the platform's metrics put it.
int CaptionBaselineShift(const QFont &font, int boxHeight);
