#include "platform/text_panel.h"

#include "platform/fonts.h"

TextPanel::TextPanel(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TextPanel::setFontPointSize(int points)
{
    if (points == points_)
        return;
    points_ = points;
    QFont shown = font();
    shown.setPixelSize(PointsToPixels(points));
    setFont(shown);
}

void TextPanel::setLines(const QStringList &lines)
{
    // Typing into the panel marks the document modified; the next set
    // restores the lesson text then.
    if (lines == lines_ && !document()->isModified())
        return;
    lines_ = lines;
    setPlainText(lines.join(QLatin1Char('\n')));
    document()->setModified(false);
}
