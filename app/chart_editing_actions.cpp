// Writing on the chart: Insert, Delete and F2 as edits of the editor's
// text, each one block of its undo stack, refused (and said why) where the
// text could not take them.

#include "app/chart_keys.h"

#include "app/example_diagram_view.h"
#include "app/example_editor.h"
#include "algorithm/chart_narrator.h"
#include "algorithm/editing.h"
#include "algorithm/reader.h"
#include "platform/announcer.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// Asks with a modal box whose default button keeps the body; any outcome other than the two named
// buttons, including the third button, gives Cancel.
ChartKeys::BodyChoice askWithBox(QWidget *parent, const QString &question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Smazat blok"), question, QMessageBox::NoButton, parent);
    QPushButton *withBody = box.addButton(QStringLiteral("Smazat i\u00a0s\u00a0tělem"), QMessageBox::DestructiveRole);
    QPushButton *keepBody = box.addButton(QStringLiteral("Ponechat tělo"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Zrušit"), QMessageBox::RejectRole);
    box.setDefaultButton(keepBody);
    box.exec();
    if (box.clickedButton() == withBody)
        return ChartKeys::BodyChoice::WithBody;
    if (box.clickedButton() == keepBody)
        return ChartKeys::BodyChoice::KeepBody;
    return ChartKeys::BodyChoice::Cancel;
}

// Offers one action per template row, each carrying its row index as data; a dismissed menu gives
// -1, which the caller treats as out of range.
int chooseWithMenu(QWidget *parent, QPoint at)
{
    QMenu menu(parent);
    menu.setTitle(QStringLiteral("Vložit značku"));
    const std::vector<ChartTemplateRow> &rows = ChartTemplates();
    for (size_t i = 0; i < rows.size(); ++i)
        menu.addAction(QString::fromUtf16(rows[i].name))->setData(int(i));
    const QAction *chosen = menu.exec(at);
    return chosen ? chosen->data().toInt() : -1;
}

// These are the statement kinds that own a body; only these can make Delete ask what to do with
// the body.
bool isBlock(const Statement &s)
{
    return s.kind == StatementKind::If || s.kind == StatementKind::While || s.kind == StatementKind::Repeat
           || s.kind == StatementKind::For;
}

}  // namespace

// The checks run in this order: read-only, then no walk or a dimmed view (the text did not read),
// then the chart not shown. An empty result means the edit may go ahead, and each caller refuses
// with any non-empty text.
QString ChartKeys::refusal() const
{
    if (editor_->isReadOnly())
        return QStringLiteral("Příklad je jen pro čtení, diagram nelze upravit.");
    if (!walk_ || view_->dimmed())
        return QStringLiteral("Text obsahuje chyby, diagram nelze upravit. Nejdřív je opravte v\u00a0pseudokódu.");
    if (!shown())
        return QStringLiteral("Diagram není ukázán.");
    return QString();
}

// The point is the bottom right of the selection's drawn frame, in global coordinates. It falls
// back to the view's top left when the selection has no drawn frame, as in the hidden part of a
// chart too large to draw.
QPoint ChartKeys::menuPoint() const
{
    const QRect bounds = drawnBounds(selection_);
    return view_->mapToGlobal(bounds.isEmpty() ? QPoint(0, 0) : view_->viewPointOf(bounds.bottomRight()));
}

// The walk is first brought up to date with the text and with the shown chart, so that refusal and
// the selection judge what is on screen.
void ChartKeys::insertTemplate()
{
    if (readNow)
        readNow();  // the walk of the text as it stands
    followChart();
    if (const QString why = refusal(); !why.isEmpty())
        return refuse(why);
    // A selected symbol gives way to the line below it, so Insert on a symbol puts the new one
    // after it; a symbol with no line below stays selected and is refused next.
    if (selection_.isSymbol() && walk_->lineBelow(selection_.node) >= 0)
        select({-1, walk_->lineBelow(selection_.node)});
    if (!selection_.isLine())
        return refuse(QStringLiteral("Vyberte spojnici, na kterou se má značka vložit."));
    // The chooseTemplate hook, when set, replaces the menu.
    const int chosen = chooseTemplate ? chooseTemplate(menuPoint()) : chooseWithMenu(view_, menuPoint());
    // A dismissed menu (-1) or any index outside the rows ends here without a word.
    if (chosen < 0 || chosen >= int(ChartTemplates().size()))
        return;
    insertTemplate(ChartTemplates()[size_t(chosen)].kind);
}

// This can be called with a kind directly, so it reads the text and checks refusal on its own.
void ChartKeys::insertTemplate(ChartTemplate kind)
{
    if (readNow)
        readNow();
    if (const QString why = refusal(); !why.isEmpty())
        return refuse(why);
    if (!selection_.isLine())
        return refuse(QStringLiteral("Vyberte spojnici, na kterou se má značka vložit."));
    const std::optional<ChartEdit> edit = InsertTemplate(*walk_, selection_.line, kind);
    if (!edit)
        return refuse(QStringLiteral("Sem značku vložit nelze."));
    QString name;
    // The spoken name is that of the last row with this kind; it stays empty if no row matches.
    for (const ChartTemplateRow &row : ChartTemplates())
        if (row.kind == kind)
            name = QString::fromUtf16(row.name);
    apply(*edit, QStringLiteral("Vložena značka %1.").arg(name));
}

void ChartKeys::deleteSelected()
{
    if (readNow)
        readNow();
    followChart();
    if (const QString why = refusal(); !why.isEmpty())
        return refuse(why);
    if (!selection_.isSymbol())
        return refuse(QStringLiteral("Vyberte značku, kterou chcete smazat."));
    const FlowNode &node = program_->nodes[size_t(selection_.node)];
    // Only the start and end nodes have no statement.
    if (node.statement < 0)
        return refuse(QStringLiteral("Začátek a konec diagramu smazat nelze."));
    BlockDeletion how = BlockDeletion::WithBody;
    const Statement &statement = program_->statements[size_t(node.statement)];
    // Only a block with something in its body or else-body asks. An empty block is deleted
    // WithBody, since it has nothing to keep.
    if (isBlock(statement) && !(statement.body.empty() && statement.elseBody.empty())) {
        const QString question =
            QStringLiteral("Smazat „%1“ i\u00a0s\u00a0jeho tělem, nebo tělo ponechat?").arg(ChartPlaceText(*walk_, selection_, ChartWords::Written));
        const BodyChoice choice = askBody ? askBody(question) : askWithBox(view_, question);
        if (choice == BodyChoice::Cancel)
            return;
        how = choice == BodyChoice::WithBody ? BlockDeletion::WithBody : BlockDeletion::KeepBody;
    }
    // The spoken place is taken before the edit, while the walk still describes the selection.
    const QString deleted = ChartPlaceText(*walk_, selection_, ChartWords::Spoken);
    const std::optional<ChartEdit> edit = DeleteStatement(*walk_, selection_.node, how);
    if (!edit)
        return refuse(QStringLiteral("Tuto značku smazat nelze, text by se nedal přečíst."));
    apply(*edit, QStringLiteral("Smazáno. ") + deleted);
}

// The edit in one block of the editor's undo, the cursor on the place to
// fill; the text is read at once, and the new selection said.
void ChartKeys::apply(const ChartEdit &edit, const QString &said)
{
    QTextDocument *document = editor_->document();
    // The edit's positions were computed from program_. If the editor's text no longer equals that
    // program's text, they could point anywhere.
    if (ProgramText(*program_) != document->toPlainText())
        return refuse(QStringLiteral("Text se mezitím změnil, zkuste to znovu."));
    QTextCursor cursor(document);
    // Replacing the removed range with the inserted text inside one edit block makes the edit a
    // single undo step.
    cursor.beginEditBlock();
    cursor.setPosition(edit.position);
    cursor.setPosition(edit.position + edit.removed, QTextCursor::KeepAnchor);
    cursor.insertText(edit.inserted);
    cursor.endEditBlock();
    QTextCursor place(document);
    // characterCount() includes the final paragraph separator, so the last cursor position is one
    // less. For a text of 10 characters the count is 11 and the cursor is clamped to 10.
    place.setPosition(std::min(edit.cursor, document->characterCount() - 1));
    place.setPosition(std::min(edit.cursor + edit.selected, document->characterCount() - 1), QTextCursor::KeepAnchor);
    editor_->setTextCursor(place);
    editor_->ensureCursorVisible();
    // setProgram consumes these when the text is read: it selects the symbol on this line, or the
    // start, and announces `said` followed by the new place.
    selectAfterRead_ = edit.line;
    said_ = said;
    if (readNow)
        readNow();
}

// F2: a line editor over the symbol, with its line's text.
void ChartKeys::renameSelected()
{
    if (readNow)
        readNow();
    followChart();
    if (const QString why = refusal(); !why.isEmpty())
        return refuse(why);
    if (!selection_.isSymbol() || program_->nodes[size_t(selection_.node)].statement < 0)
        return refuse(QStringLiteral("Vyberte značku, jejíž text chcete změnit."));
    const int line = ExampleEditing::LineOfNode(*program_, selection_.node);
    // Lines are 1-based and block numbers 0-based. A line of 0 or less also yields an invalid
    // block.
    const QTextBlock block = editor_->document()->findBlockByNumber(line - 1);
    if (line <= 0 || !block.isValid())
        return refuse(QStringLiteral("Tato značka nemá svůj řádek."));
    // Any rename already open is closed first, without keeping its text.
    finishRename(false);
    renameNode_ = selection_.node;
    rename_ = new QLineEdit(view_);
    rename_->setAccessibleName(QStringLiteral("Text značky"));
    rename_->setText(block.text().trimmed());
    rename_->selectAll();
    const QRect bounds = drawnBounds(selection_);
    const QRect shown(view_->viewPointOf(bounds.topLeft()), view_->viewPointOf(bounds.bottomRight()));
    const int height = rename_->sizeHint().height();
    // The box starts 20 px left of the symbol's frame and is 40 px wider, but at least 200 px
    // wide; it is centred on the frame vertically.
    rename_->setGeometry(shown.left() - 20, shown.center().y() - height / 2, std::max(shown.width() + 40, 200), height);
    // The filter sends Enter, Escape and loss of focus back to finishRename.
    rename_->installEventFilter(this);
    rename_->show();
    rename_->setFocus();
}

// Enter writes the text to the symbol's line; a text that would not read
// is refused and the line editor stays open to mend it. Escape, or the
// focus leaving, closes it with the line as it was.
void ChartKeys::finishRename(bool keep)
{
    if (!rename_)
        return;
    std::optional<ChartEdit> edit;
    if (keep) {
        QString why;
        edit = renamed(rename_->text().trimmed(), why);
        if (!why.isEmpty())
            return refuse(why);
    }
    // rename_ is cleared before hiding. The focus-out that hiding can cause then re-enters
    // finishRename and returns at once.
    QLineEdit *editor = std::exchange(rename_, nullptr);
    renameNode_ = -1;
    editor->removeEventFilter(this);
    editor->hide();
    // deleteLater is used because this can run from within the line editor's own key event.
    editor->deleteLater();
    view_->setFocus();
    // The edit is applied only after the line editor is gone, and apply then moves the cursor in
    // the editor.
    if (edit)
        apply(*edit, QStringLiteral("Text značky změněn."));
}

// The edit that gives the renamed symbol's line `text`; nothing, with `why`
// empty, when the line stays as it is.
std::optional<ChartEdit> ChartKeys::renamed(const QString &text, QString &why) const
{
    // Refusal is checked again because the text or the chart may have changed while the line
    // editor was open.
    why = refusal();
    // A node out of range gives nothing with `why` empty, so the line editor closes without an
    // edit.
    if (!why.isEmpty() || renameNode_ < 0 || renameNode_ >= int(program_->nodes.size()))
        return std::nullopt;
    if (text.isEmpty()) {
        why = QStringLiteral("Text značky nesmí být prázdný; značku smažete klávesou Delete.");
        return std::nullopt;
    }
    const int line = ExampleEditing::LineOfNode(*program_, renameNode_);
    const QTextBlock block = editor_->document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return std::nullopt;
    const QString old = block.text();
    // The line's leading whitespace is kept, and the trimmed text follows it. Old "    x = 1" and
    // text "x = 2" give removed 9 and inserted "    x = 2".
    qsizetype blanks = 0;
    while (blanks < old.size() && old[blanks].isSpace())
        ++blanks;
    ChartEdit edit;
    edit.position = block.position();
    edit.removed = int(old.size());
    edit.inserted = old.left(blanks) + text;
    edit.cursor = edit.position + int(edit.inserted.size());
    edit.line = line;
    // An unchanged line gives nothing with `why` empty, and the editor closes quietly.
    if (edit.inserted == old)
        return std::nullopt;
    // The whole text is read with the edit applied, as a trial; only its first fault is reported.
    const ParsedExample read = ReadExample(EditedText(editor_->document()->toPlainText(), edit).toUtf8(), program_->title);
    if (!read.ok()) {
        why = QStringLiteral("Takový text značky nelze použít: řádek %1: %2.")
                  .arg(read.faults.front().line)
                  .arg(read.faults.front().message);
        return std::nullopt;
    }
    return edit;
}
