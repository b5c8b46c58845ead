/*
 * A plain-text editor for the pseudocode with a numbered margin, marks for the running line and
 * for faulty lines, automatic indentation and a size limit. The Margin widget asks paintMargin to
 * paint it; updateRequest scrolls or repaints it, and the viewport margin is widened when the line
 * count or font changes. setFaults and setRunLine both go through updateMarks, which rebuilds all
 * extra selections at once. keyPressEvent takes over Tab, Shift+Tab, Enter and typed letters,
 * working out indentation from the lines up to the cursor, and it refuses, by emitting refused(),
 * any insertion that fits() says would pass ExampleLimits::MaxFileBytes.
 */
#include "app/example_editor.h"

#include "app/pseudocode_highlighter.h"
#include "algorithm/editing.h"
#include "algorithm/limits.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

namespace {

const QColor runColour(255, 255, 0);  // the yellow of the running symbol
const QColor faultColour(210, 0, 0);

// The margin beside the text: it only asks the editor to paint it.
class Margin : public QWidget {
public:
    // Child of the editor, placed by placeMargin over the space the viewport margin leaves free.
    explicit Margin(ExampleEditor *editor) : QWidget(editor), editor_(editor) {}
    QSize sizeHint() const override { return {editor_->marginWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent *event) override { editor_->paintMargin(event); }

private:
    ExampleEditor *editor_;
};

// The blanks a line begins with.
qsizetype leadingBlanks(const QString &line)
{
    // Spaces and tabs each count as one: "\t  x" gives 3.
    qsizetype n = 0;
    while (n < line.size() && (line[n] == QLatin1Char(' ') || line[n] == QLatin1Char('\t')))
        ++n;
    return n;
}

// Replaces the leading blanks of a block by `columns` spaces.
void setIndentation(QTextCursor cursor, const QTextBlock &block, int columns)
{
    // Selects the leading blanks and replaces them, so tabs become spaces; negative columns give
    // no blanks.
    cursor.setPosition(block.position());
    cursor.setPosition(block.position() + int(leadingBlanks(block.text())), QTextCursor::KeepAnchor);
    cursor.insertText(QString(std::max(0, columns), QLatin1Char(' ')));
}

}  // namespace

ExampleEditor::ExampleEditor(QWidget *parent) : QPlainTextEdit(parent)
{
    // setRunLine relies on this: without wrapping, each scroll-bar step is one line.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setAccessibleName(QStringLiteral("Pseudokód"));
    setAccessibleDescription(QStringLiteral("Ctrl+Tab přejde na další ovládací prvek"));
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    setFont(font);
    // A tab is drawn as wide as one indentation level of spaces.
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * ExampleEditing::IndentWidth);
    margin_ = new Margin(this);
    // Tells the highlighter the palette is dark when its base colour's lightness is under 128.
    highlighter_ = new PseudocodeHighlighter(document(), palette().base().color().lightness() < 128);
    // The margin widens as digits are added, for example going from 99 to 100 lines.
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(marginWidth(), 0, 0, 0); });
    connect(this, &QPlainTextEdit::updateRequest, this, &ExampleEditor::updateMargin);
    // Emitted only when the text changes, so moving within one faulty line does not repeat the
    // same message.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const QString fault = faultAtCursor();
        if (fault != lastFault_) {
            lastFault_ = fault;
            emit faultAtCursorChanged(fault);
        }
    });
    setViewportMargins(marginWidth(), 0, 0, 0);
}

ExampleEditor::~ExampleEditor() = default;

void ExampleEditor::setPlainTextColouredAfter(const QString &text)
{
    // A highlighter given its document again colours it from a zero timer.
    highlighter_->setDocument(nullptr);
    setPlainText(text);
    highlighter_->setDocument(document());
}

void ExampleEditor::setFaults(std::vector<ExampleFault> faults)
{
    faults_ = std::move(faults);
    updateMarks();
    margin_->update();
    // The cursor's line may have gained or lost a fault even though the cursor did not move.
    const QString fault = faultAtCursor();
    if (fault != lastFault_) {
        lastFault_ = fault;
        emit faultAtCursorChanged(fault);
    }
}

QString ExampleEditor::faultAtCursor() const
{
    // Only the first fault listed for the cursor's 1-based line is reported.
    const int line = cursorLine();
    for (const ExampleFault &fault : faults_)
        if (fault.line == line)
            return QStringLiteral("Řádek %1: %2").arg(fault.line).arg(fault.message);
    return {};
}

void ExampleEditor::setRunLine(int line)
{
    runLine_ = line;
    updateMarks();
    // Into view without moving the cursor: without wrapping, the scroll
    // bar counts lines.
    const int first = verticalScrollBar()->value();
    // Whole lines that fit, less one for a partly shown last line, and at least 1: a 200 px
    // viewport with 18 px lines gives 10.
    const int shown = std::max(1, viewport()->height() / std::max(1, fontMetrics().height()) - 1);
    if (line > 0 && (line - 1 < first || line - 1 >= first + shown))
        verticalScrollBar()->setValue(line - 1 - shown / 2);
}

int ExampleEditor::cursorLine() const
{
    return textCursor().blockNumber() + 1;
}

void ExampleEditor::moveToLine(int line)
{
    // A line out of range gives an invalid block and leaves the cursor where it was.
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    // The cursor lands on the line's first word, after its indentation.
    cursor.setPosition(block.position() + int(leadingBlanks(block.text())));
    setTextCursor(cursor);
    ensureCursorVisible();
}

// The running line first (the window's tests read it there), then a wavy
// underline under the text of every faulty line.
void ExampleEditor::updateMarks()
{
    QList<QTextEdit::ExtraSelection> marks;
    const QTextBlock running = document()->findBlockByNumber(runLine_ - 1);
    if (runLine_ > 0 && running.isValid()) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(runColour);
        mark.format.setForeground(Qt::black);
        // Colours the whole width of the line, not just its text.
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(running);
        marks.append(mark);
    }
    for (const ExampleFault &fault : faults_) {
        const QTextBlock block = document()->findBlockByNumber(fault.line - 1);
        if (fault.line <= 0 || !block.isValid())
            continue;
        QTextEdit::ExtraSelection mark;
        mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        mark.format.setUnderlineColor(faultColour);
        mark.cursor = QTextCursor(block);
        // The underline starts after the indentation.
        const qsizetype start = leadingBlanks(block.text());
        mark.cursor.setPosition(block.position() + int(start));
        // A fault at the end of a line (nothing after "když") underlines
        // the line's last character, so every faulty line shows one.
        const int end = block.position() + int(block.text().size());
        // Only when the line is nothing but blanks does the start reach the end: the anchor then
        // steps back one, so the last blank is underlined. An empty line gets an empty mark.
        if (end == mark.cursor.position() && end > block.position())
            mark.cursor.setPosition(end - 1);
        mark.cursor.setPosition(std::max(end, mark.cursor.position()), QTextCursor::KeepAnchor);
        marks.append(mark);
    }
    // Replaces every earlier mark, so calling this again never piles marks up.
    setExtraSelections(marks);
}

int ExampleEditor::marginWidth() const
{
    // At least two digits, plus one per tenfold from 100 on: 1234 lines become 123, then 12, which
    // gives 4.
    int digits = 2;
    for (int count = std::max(1, blockCount()); count >= 100; count /= 10)
        ++digits;
    // The digits, then room for the fault's mark.
    return 6 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * (digits + 2);
}

void ExampleEditor::updateMargin(const QRect &rect, int dy)
{
    // When scrolled, the margin's pixels move with the text; otherwise only the strip that changed
    // is repainted.
    if (dy)
        margin_->scroll(0, dy);
    else
        margin_->update(0, rect.y(), margin_->width(), rect.height());
}

void ExampleEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    // The margin's height follows the editor's.
    placeMargin();
}

// A zoom sets another font: the margin grows with its digits and the tab
// stop with its blank, so the line numbers never cover the text.
void ExampleEditor::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    // setFont in the constructor triggers this before margin_ exists, hence the null check.
    if (event->type() != QEvent::FontChange || !margin_)
        return;
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * ExampleEditing::IndentWidth);
    setViewportMargins(marginWidth(), 0, 0, 0);
    placeMargin();
    margin_->update();
}

void ExampleEditor::placeMargin()
{
    // contentsRect leaves out the frame, so the margin sits just inside it, in the viewport's left
    // margin.
    const QRect area = contentsRect();
    margin_->setGeometry(QRect(area.left(), area.top(), marginWidth(), area.height()));
}

// Line numbers; a faulty line's number is bold on red with a "!" beside,
// so the mark does not rest on colour alone.
void ExampleEditor::paintMargin(QPaintEvent *event)
{
    QPainter painter(margin_);
    painter.fillRect(event->rect(), palette().window());
    // Indexed by 1-based line, so slot 0 is unused; faults on lines outside the document are
    // skipped.
    std::vector<bool> faulty(size_t(blockCount()) + 1, false);
    for (const ExampleFault &fault : faults_)
        if (fault.line > 0 && fault.line <= blockCount())
            faulty[size_t(fault.line)] = true;
    const int digitWidth = fontMetrics().horizontalAdvance(QLatin1Char('9'));
    QTextBlock block = firstVisibleBlock();
    // The first visible block's top in viewport pixels, which the margin shares.
    int top = int(blockBoundingGeometry(block).translated(contentOffset()).top());
    // Stops once below the area to repaint.
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = int(blockBoundingRect(block).height());
        const int line = block.blockNumber() + 1;
        // Skips folded blocks and blocks above the repaint area.
        if (block.isVisible() && top + height >= event->rect().top()) {
            const QRect row(0, top, margin_->width() - 4, fontMetrics().height());
            QFont font = painter.font();
            font.setBold(faulty[size_t(line)]);
            painter.setFont(font);
            if (faulty[size_t(line)]) {
                // The red fills the block's full height, not only the one text row.
                painter.fillRect(QRect(0, top, margin_->width(), height), faultColour);
                painter.setPen(Qt::white);
                painter.drawText(QRect(2, top, digitWidth + 2, row.height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("!"));
            } else {
                painter.setPen(palette().color(QPalette::PlaceholderText));
            }
            // A stop dot is drawn only on lines without a fault, since the "!" takes that place;
            // its diameter is the smaller of one digit plus 2 and the row height less 4.
            if (!faulty[size_t(line)] && std::find(stopLines_.begin(), stopLines_.end(), line) != stopLines_.end()) {
                const int d = std::min(digitWidth + 2, row.height() - 4);
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setBrush(palette().color(QPalette::WindowText));
                painter.setPen(Qt::NoPen);
                painter.drawEllipse(QRect(2, top + (row.height() - d) / 2, d, d));
                painter.restore();
            }
            painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, QString::number(line));
        }
        block = block.next();
        top += height;
    }
}

void ExampleEditor::setStopLines(std::vector<int> lines)
{
    stopLines_ = std::move(lines);
    margin_->update();
}

QStringList ExampleEditor::linesUpTo(int blockNumber) const
{
    QStringList lines;
    for (QTextBlock block = document()->begin(); block.isValid() && block.blockNumber() <= blockNumber; block = block.next())
        lines.append(block.text());
    return lines;
}

bool ExampleEditor::fits(qsizetype insertedBytes) const
{
    // At most three bytes a character: a short text needs no counting.
    if ((document()->characterCount() + insertedBytes) * 3 <= ExampleLimits::MaxFileBytes)
        return true;
    // The selection is about to be replaced, so its bytes are taken off the exact UTF-8 count of
    // the whole text.
    const qsizetype selected = textCursor().selectedText().toUtf8().size();
    return toPlainText().toUtf8().size() - selected + insertedBytes <= ExampleLimits::MaxFileBytes;
}

void ExampleEditor::newLine()
{
    QTextCursor cursor = textCursor();
    // One edit block, so Enter together with its re-indentation is undone in one step.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const QTextBlock block = cursor.block();
    QStringList lines = linesUpTo(block.blockNumber());
    // The indentation rules see only the text before the cursor, as it will stand after the split.
    lines.back() = block.text().left(cursor.positionInBlock());  // Enter splits the line here
    // When the rules give the line an indentation of its own, it is moved there before the split
    // and the cursor keeps its column within the text. At position 9 with 8 blanks the column is
    // 1; with closer 4 the cursor goes to 4+1.
    if (const std::optional<int> closer = ExampleEditing::CloserIndentation(lines, int(lines.size()) - 1)) {
        const int column = cursor.positionInBlock() - int(leadingBlanks(block.text()));
        setIndentation(cursor, block, *closer);
        cursor.setPosition(block.position() + *closer + std::max(0, column));
    }
    // The new line starts with the indentation the rules give after the cut line.
    cursor.insertText(QLatin1Char('\n') + QString(ExampleEditing::IndentAfter(lines, int(lines.size()) - 1), QLatin1Char(' ')));
    cursor.endEditBlock();
    setTextCursor(cursor);
}

// "konec", "jinak" or the "dokud" that closes "opakuj", typed as a line's
// first word, moves the line back to where its block opened.
void ExampleEditor::dedentClosingWord()
{
    QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    // The whole trimmed line must be just the word: "konec když" is left alone.
    const QString word = block.text().trimmed();
    if (word != u"konec" && word != u"jinak" && word != u"dokud")
        return;
    const QStringList lines = linesUpTo(block.blockNumber());
    const std::optional<int> closer = ExampleEditing::CloserIndentation(lines, int(lines.size()) - 1);
    // Returns when no indentation applies or the line already has it, so no empty undo step is
    // made.
    if (!closer || *closer == ExampleEditing::IndentationOf(block.text()))
        return;
    cursor.beginEditBlock();  // undone on its own: the first undo puts the word back where it was typed
    setIndentation(cursor, block, *closer);
    cursor.endEditBlock();
    // The cursor goes back to the line's end, where the word was just typed.
    cursor.setPosition(block.position() + int(block.text().size()));
    setTextCursor(cursor);
}

void ExampleEditor::indentLines(int levels)
{
    QTextCursor cursor = textCursor();
    const bool selected = cursor.hasSelection();
    QTextBlock first = document()->findBlock(cursor.selectionStart());
    QTextBlock last = document()->findBlock(cursor.selectionEnd());
    // A selection ending at a line's start leaves that line alone.
    if (selected && last != first && cursor.selectionEnd() == last.position())
        last = last.previous();
    cursor.beginEditBlock();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const int now = ExampleEditing::IndentationOf(block.text());
        const int step = ExampleEditing::IndentWidth;
        // To the next level down or up, so uneven blanks line up.
        const int target = levels > 0 ? (now / step + levels) * step : std::max(0, ((now + step - 1) / step + levels) * step);
        // Blank lines gain no indentation, but they are dedented.
        if (!block.text().trimmed().isEmpty() || levels < 0)
            setIndentation(cursor, block, target);
        if (block == last)
            break;
    }
    cursor.endEditBlock();
    // Selects the whole lines again, so a repeated Tab acts on the same lines; without a selection
    // the cursor stays put.
    if (selected) {
        cursor.setPosition(first.position());
        cursor.setPosition(last.position() + int(last.text().size()), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
    }
}

void ExampleEditor::keyPressEvent(QKeyEvent *event)
{
    // Removing the keypad flag makes keypad Enter count as plain Enter.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReadOnly())
        return QPlainTextEdit::keyPressEvent(event);
    // Tab with any other modifier falls through to the base class.
    if (event->key() == Qt::Key_Tab && modifiers == Qt::NoModifier)
        return indentLines(1);
    if (event->key() == Qt::Key_Backtab || (event->key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier))
        return indentLines(-1);
    const QString typed = enter ? QStringLiteral("\n") : event->text();
    const bool command = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool inserts = enter || (!command && !typed.isEmpty() && typed[0].isPrint());
    // Enter keeps room for its newline plus four levels of indentation: with a width of 4 that is
    // 1 + 16 bytes.
    if (inserts && !fits(typed.toUtf8().size() + (enter ? 4 * ExampleEditing::IndentWidth : 0))) {
        emit refused(QStringLiteral("Příklad může mít nejvýš %1 KiB, další text nelze přidat.")
                         .arg(ExampleLimits::MaxFileBytes / 1024));
        return;
    }
    // Enter with a modifier is left to the base class and gets no automatic indentation.
    if (enter && (modifiers == Qt::NoModifier))
        return newLine();
    QPlainTextEdit::keyPressEvent(event);
    // Checked after each typed letter, so the line moves as soon as it reads "konec", "jinak" or
    // "dokud".
    if (inserts && typed[0].isLetter())
        dedentClosingWord();
}

void ExampleEditor::insertFromMimeData(const QMimeData *source)
{
    // Pasted or dropped text is checked as a whole and refused entirely, never cut short.
    if (source->hasText() && !fits(source->text().toUtf8().size())) {
        emit refused(QStringLiteral("Vložený text by příklad prodloužil nad %1 KiB, nevložen.")
                         .arg(ExampleLimits::MaxFileBytes / 1024));
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}
