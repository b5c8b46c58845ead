#include "platform/text_style.h"

#include "platform/fonts.h"

#include <QFontMetricsF>
#include <QPainter>

int CaptionBaselineShift(const QFont &font, int boxHeight)
{
    const LineMetrics platform = LineMetricsOf(font);
    const int platformBaseline = (boxHeight - platform.height()) / 2 + platform.ascent;
    const QFontMetricsF qt(font);
    const qreal qtBaseline = (boxHeight - (qt.ascent() + qt.descent())) / 2 + qt.ascent();
    return platformBaseline - qRound(qtBaseline);
}

void PlatformTextStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette,
                                     bool enabled, const QString &text, QPalette::ColorRole textRole) const
{
    QRect shifted = rect;
    if ((flags & Qt::AlignVCenter) && !text.contains(QLatin1Char('\n')))
        shifted.translate(0, CaptionBaselineShift(painter->font(), rect.height()));
    QProxyStyle::drawItemText(painter, shifted, flags, palette, enabled, text, textRole);
}
