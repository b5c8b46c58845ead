#include "platform/text_panel.h"

#include "platform/fonts.h"

namespace {

// Word wrapping searches a line for a place to break; in a run of
// characters with none it searches to the end of the line again for every
// wrapped line, which takes minutes for a megabyte without a blank. An
// invisible zero-width space after every so many such characters gives it
// a place. Runs this long are far wider than the panel, so they are broken
// anyway.
constexpr int longestUnbrokenRun = 256;

QString withBreakOpportunities(const QString &text)
{
    QString shown;
    int run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        run = text[i].isSpace() ? 0 : run + 1;
        if (run > longestUnbrokenRun) {
            if (shown.isEmpty())
                shown = text.left(i);
            shown += QChar(0x200B);
            run = 1;
        }
        if (!shown.isEmpty())
            shown += text[i];
    }
    return shown.isEmpty() ? text : shown;
}

}  // namespace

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
    setPlainText(withBreakOpportunities(lines.join(QLatin1Char('\n'))));
    document()->setModified(false);
}
