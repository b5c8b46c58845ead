#include "platform/text_panel.h"

#include "platform/fonts.h"

namespace {

// What the panel shows of a text: the text itself, made safe to lay out.
// Word wrapping searches a line for a place to break; in a run of
// characters with none it searches to the end of the line again for every
// wrapped line, which takes minutes for a megabyte without a blank. An
// invisible zero-width space after every so many such characters gives it
// a place; runs this long are far wider than the panel, so they are broken
// anyway. Characters without width (combining marks, format and control
// characters) never make a line wrap, so a long run of them makes one line
// that takes seconds to lay out and to paint at every repaint; beyond a
// few in a row, no real text has them, and they are left out.
constexpr int longestUnbrokenRun = 256;
constexpr int mostWidthlessInARow = 32;

bool hasNoWidth(QChar c)
{
    if (c == QLatin1Char('\n') || c == QLatin1Char('\t'))
        return false;
    const QChar::Category category = c.category();
    return c.isMark() || category == QChar::Other_Format || category == QChar::Other_Control;
}

QString shownText(const QString &text)
{
    QString shown;
    bool changed = false;
    int run = 0, widthless = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        widthless = hasNoWidth(c) ? widthless + 1 : 0;
        const bool dropped = widthless > mostWidthlessInARow;
        run = c.isSpace() ? 0 : run + 1;
        const bool breakHere = !dropped && run > longestUnbrokenRun;
        if ((dropped || breakHere) && !changed) {
            shown = text.left(i);
            changed = true;
        }
        if (breakHere) {
            shown += QChar(0x200B);
            run = 1;
        }
        if (changed && !dropped)
            shown += c;
    }
    return changed ? shown : text;
}

}  // namespace

TextPanel::TextPanel(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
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
    setPlainText(shownText(lines.join(QLatin1Char('\n'))));
    document()->setModified(false);
}
