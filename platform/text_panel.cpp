#include "platform/text_panel.h"

#include "platform/fonts.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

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

// Qt spaces the lines of a plain-text document by the font's own metrics,
// which for Tahoma's small sizes come from its embedded bitmaps and are 3
// to 5 pixels tighter than the window system's. This layout gives every
// line a slot one line height tall (LineMetricsOf), with its baseline the
// platform's ascent below the slot's top, and makes each block as tall as
// its lines' slots.
class LineSpacedLayout : public QPlainTextDocumentLayout {
public:
    explicit LineSpacedLayout(QTextDocument *document) : QPlainTextDocumentLayout(document) {}

    // `baselineShift`: how much lower than Qt's own ascent the baseline lies.
    void setLineSpacing(int lineHeight, int baselineShift)
    {
        lineHeight_ = lineHeight;
        baselineShift_ = baselineShift;
    }

    QRectF blockBoundingRect(const QTextBlock &block) const override
    {
        QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);  // lays the block out
        QTextLayout *layout = block.layout();
        const int count = layout ? layout->lineCount() : 0;
        if (!block.isVisible() || count == 0 || lineHeight_ <= 0)
            return rect;
        for (int i = 0; i < count; ++i) {
            QTextLine line = layout->lineAt(i);
            const qreal top = i * lineHeight_ + baselineShift_;
            if (line.y() != top)
                line.setPosition(QPointF(line.x(), top));
        }
        const qreal bottomMargin = block.next().isValid() ? 0 : document()->documentMargin();
        rect.setHeight(count * lineHeight_ + bottomMargin);
        return rect;
    }

private:
    int lineHeight_ = 0;
    int baselineShift_ = 0;
};

}  // namespace

TextPanel::TextPanel(QWidget *parent) : QPlainTextEdit(parent)
{
    auto *layout = new LineSpacedLayout(document());
    document()->setDocumentLayout(layout);
    updateLineSpacing();
    setTabChangesFocus(true);
    designMargin_ = document()->documentMargin();
    // Whatever Qt repaints of its caret, the rest of the caret's slot goes
    // with it.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &area, int scrolled) {
        if (scrolled == 0 && !area.contains(viewport()->rect()))
            viewport()->update(area.united(caretSlot(area)));
    });
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TextPanel::setFontPointSize(int points)
{
    if (points == points_)
        return;
    points_ = points;
    applyFontSize();
}

void TextPanel::applyFontSize()
{
    if (points_ == 0)
        return;
    QFont shown = font();
    shown.setPixelSize(qRound(TextPanelPixelSize(PointsToPixels(points_)) * zoom_));
    setFont(shown);
}

void TextPanel::setZoom(qreal zoom)
{
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    document()->setDocumentMargin(designMargin_ * zoom);
    applyFontSize();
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

void TextPanel::updateLineSpacing()
{
    const LineMetrics platform = LineMetricsOf(font());
    lineHeight_ = platform.height();
    baselineShift_ = platform.ascent - QFontMetrics(font()).ascent();
    if (auto *layout = dynamic_cast<LineSpacedLayout *>(document()->documentLayout()))
        layout->setLineSpacing(lineHeight_, baselineShift_);
}

QRect TextPanel::caretSlot(const QRect &caret) const
{
    return QRect(caret.left(), caret.top() - baselineShift_, caret.width(), lineHeight_);
}

void TextPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateLineSpacing();
    QPlainTextEdit::changeEvent(event);
}

void TextPanel::keyPressEvent(QKeyEvent *event)
{
    // Where there is no other control to move to (the lesson button is
    // disabled after the end), Qt would type the tab into the panel.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && !(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextPanel::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    // Qt draws the caret as tall as the font's own line; here it fills the
    // line's slot, while it is shown.
    if (getPaintContext().cursorPosition < 0 || !hasFocus())
        return;
    const QRect caret = cursorRect();
    QPainter painter(viewport());
    painter.fillRect(caretSlot(QRect(caret.left(), caret.top(), cursorWidth(), caret.height())), palette().text());
}
