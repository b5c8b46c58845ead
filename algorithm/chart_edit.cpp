// The edits work on the text's lines: whole lines are inserted, removed or
// dedented, so nothing ever lands inside a comment or between a keyword and
// its condition. The result is read again before it is offered; an edit
// whose text would not read is never made.

#include "algorithm/chart_edit.h"

#include "algorithm/layout.h"
#include "algorithm/reader.h"

#include <algorithm>

namespace {

// Each template reads as it stands: its condition and names are places to
// fill that already read ("x > 0"), so the chart never shows a fault.
const std::vector<ChartTemplateRow> templates = {
    {ChartTemplate::Input, u"Vstup", u"čti x", 0, 4, 1},
    {ChartTemplate::Output, u"Výstup", u"vypiš x", 0, 6, 1},
    {ChartTemplate::Assign, u"Příkaz", u"x := 0", 0, 0, 1},
    {ChartTemplate::If, u"Rozhodování (když)", u"když x > 0\nkonec", 0, 5, 5},
    {ChartTemplate::IfElse, u"Rozhodování s jinak", u"když x > 0\njinak\nkonec", 0, 5, 5},
    {ChartTemplate::While, u"Cyklus dokud", u"dokud x > 0\nkonec", 0, 6, 5},
    {ChartTemplate::Repeat, u"Cyklus opakuj … dokud", u"opakuj\ndokud x > 0", 1, 6, 5},
    {ChartTemplate::For, u"Cyklus pro", u"pro i od 1 do 10\nkonec", 0, 4, 1},
};

const ChartTemplateRow &rowOf(ChartTemplate kind)
{
    for (const ChartTemplateRow &row : templates) {
        if (row.kind == kind)
            return row;
    }
    return templates.front();
}

QString leadingBlanks(const QString &line)
{
    qsizetype n = 0;
    while (n < line.size() && (line[n] == QLatin1Char(' ') || line[n] == QLatin1Char('\t')))
        ++n;
    return line.left(n);
}

bool isBlock(const Statement &s)
{
    return s.kind == StatementKind::If || s.kind == StatementKind::While || s.kind == StatementKind::Repeat
           || s.kind == StatementKind::For;
}

// The last line (from 1) a statement takes.
int lastLineOf(const Statement &s) { return isBlock(s) ? s.endLine : s.line; }

// The text's lines, edited for a chart: the main program's (-1) or a
// subprogram's, whose outermost block is its body.
class LineEditor {
public:
    LineEditor(const ExampleProgram &program, int chart)
        : p_(program), chart_(chart), lines_(program.sourceLines)
    {
    }

    const Statement &statement(int index) const { return p_.statements[size_t(index)]; }
    QString line(int number) const { return lines_.value(number - 1); }

    const std::vector<int> &blockOf(ChartGap gap) const
    {
        if (gap.owner < 0)
            return TopStatements(p_, chart_);
        return gap.elseBody ? statement(gap.owner).elseBody : statement(gap.owner).body;
    }

    // One step of indentation as the text takes it, four blanks if none shows.
    QString indentStep() const
    {
        for (const Statement &s : p_.statements) {
            for (const std::vector<int> *block : {&s.body, &s.elseBody}) {
                if (block->empty())
                    continue;
                const QString outer = leadingBlanks(line(s.line));
                const QString inner = leadingBlanks(line(statement(block->front()).line));
                if (inner.size() > outer.size() && inner.startsWith(outer))
                    return inner.mid(outer.size());
            }
        }
        return QStringLiteral("    ");
    }

    QString indentOf(ChartGap gap) const
    {
        const std::vector<int> &block = blockOf(gap);
        if (!block.empty())
            return leadingBlanks(line(statement(block.front()).line));
        if (gap.owner < 0)
            return chart_ < 0 ? QString() : leadingBlanks(line(subprogram().line)) + indentStep();
        return leadingBlanks(line(statement(gap.owner).line)) + indentStep();
    }

    // The "jinak" line of a "když" that has one (from 1), or 0.
    int elseLineOf(const Statement &s) const
    {
        const int after = s.body.empty() ? s.line : lastLineOf(statement(s.body.back()));
        for (int number = after + 1; number < s.endLine; ++number) {
            const QString trimmed = line(number).trimmed();
            if (trimmed == QLatin1String("jinak") || trimmed.startsWith(QLatin1String("jinak ")))
                return number;
        }
        return 0;
    }

    QStringList &lines() { return lines_; }
    int chart() const { return chart_; }
    const Subprogram &subprogram() const { return p_.subprograms[size_t(chart_)]; }

private:
    const ExampleProgram &p_;
    const int chart_;
    QStringList lines_;
};

int startOfLine(const QStringList &lines, int index)
{
    int position = 0;
    for (int i = 0; i < index && i < lines.size(); ++i)
        position += int(lines[i].size()) + 1;
    return position;
}

// The edit from one text to another as one replacement: what lies between
// their common beginning and their common end.
ChartEdit replacement(const QString &before, const QString &after)
{
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    ChartEdit edit;
    edit.position = int(prefix);
    edit.removed = int(before.size() - prefix - suffix);
    edit.inserted = after.mid(prefix, after.size() - prefix - suffix);
    return edit;
}

// The edit, if its text reads.
std::optional<ChartEdit> checked(const ExampleProgram &program, const QStringList &lines, ChartEdit placed)
{
    const QString after = lines.join(QLatin1Char('\n'));
    const bool python = program.dialect == Dialect::Python;  // its templates are pseudo-code: refused there
    if (!(python ? ReadPython(after.toUtf8(), program.title) : ReadExample(after.toUtf8(), program.title)).ok())
        return std::nullopt;
    ChartEdit edit = replacement(ProgramText(program), after);
    edit.cursor = std::min(placed.cursor, int(after.size()));
    edit.selected = placed.selected;
    edit.line = placed.line;
    return edit;
}

}  // namespace

const std::vector<ChartTemplateRow> &ChartTemplates() { return templates; }

QString EditedText(const QString &text, const ChartEdit &edit)
{
    return QString(text).replace(edit.position, edit.removed, edit.inserted);
}

QString ProgramText(const ExampleProgram &program) { return program.sourceLines.join(QLatin1Char('\n')); }

std::optional<ChartEdit> InsertTemplate(const ChartWalk &walk, int line, ChartTemplate kind)
{
    if (line < 0 || line >= int(walk.lines().size()))
        return std::nullopt;
    const ExampleProgram &program = walk.program();
    const ChartGap gap = walk.lines()[size_t(line)].gap;
    LineEditor editor(program, walk.chart());
    const std::vector<int> &block = editor.blockOf(gap);
    QStringList &lines = editor.lines();

    // The index of the line the template goes before.
    int at = 0;
    bool addElse = false;
    if (gap.index < int(block.size())) {
        at = editor.statement(block[size_t(gap.index)]).line - 1;
    } else if (!block.empty()) {
        at = lastLineOf(editor.statement(block.back()));
    } else if (gap.owner < 0 && editor.chart() >= 0) {
        at = editor.subprogram().line;  // below the subprogram's first line
    } else if (gap.owner < 0) {
        at = int(lines.size());
        if (!lines.isEmpty() && lines.back().isEmpty())
            --at;  // before the empty line after the last newline
    } else {
        const Statement &owner = editor.statement(gap.owner);
        if (!gap.elseBody) {
            at = owner.line;
        } else if (owner.hasElse) {
            at = editor.elseLineOf(owner);
            if (at == 0)
                return std::nullopt;
        } else {
            at = owner.endLine - 1;
            addElse = true;
        }
    }

    const QString indent = editor.indentOf(gap);
    QStringList inserted;
    if (addElse)
        inserted.append(leadingBlanks(editor.line(editor.statement(gap.owner).line)) + QStringLiteral("jinak"));
    const ChartTemplateRow &row = rowOf(kind);
    const int first = at + int(inserted.size());
    for (const QString &templateLine : QString::fromUtf16(row.lines).split(QLatin1Char('\n')))
        inserted.append(indent + templateLine);
    for (int i = 0; i < inserted.size(); ++i)
        lines.insert(at + i, inserted[i]);

    ChartEdit placed;
    placed.cursor = startOfLine(lines, first + row.placeLine) + int(indent.size()) + row.placeColumn;
    placed.selected = row.placeLength;
    placed.line = first + 1;
    return checked(program, lines, placed);
}

int SymbolOfLine(const ExampleProgram &program, int line)
{
    for (const Statement &s : program.statements) {
        if (s.line == line)
            return s.node;
    }
    return -1;
}

std::optional<ChartEdit> DeleteStatement(const ChartWalk &walk, int node, BlockDeletion how)
{
    const ExampleProgram &program = walk.program();
    if (node < 0 || node >= int(program.nodes.size()) || program.nodes[size_t(node)].statement < 0)
        return std::nullopt;
    LineEditor editor(program, walk.chart());
    const Statement &s = editor.statement(program.nodes[size_t(node)].statement);
    QStringList &lines = editor.lines();
    const int first = s.line - 1;
    const int last = lastLineOf(s) - 1;

    QStringList kept;
    if (isBlock(s) && how == BlockDeletion::KeepBody) {
        // The body's lines, one step less indented: as much as the body
        // stands further in than its opener.
        const std::vector<int> &body = s.body.empty() ? s.elseBody : s.body;
        qsizetype step = 0;
        if (!body.empty()) {
            step = leadingBlanks(editor.line(editor.statement(body.front()).line)).size()
                   - leadingBlanks(editor.line(s.line)).size();
        }
        const int elseLine = s.hasElse ? editor.elseLineOf(s) : 0;
        for (int number = s.line + 1; number < lastLineOf(s); ++number) {
            if (number == elseLine)
                continue;
            const QString text = editor.line(number);
            kept.append(text.mid(std::min(std::max<qsizetype>(step, 0), leadingBlanks(text).size())));
        }
    }
    lines.erase(lines.begin() + first, lines.begin() + last + 1);
    for (int i = 0; i < kept.size(); ++i)
        lines.insert(first + i, kept[i]);

    ChartEdit placed;
    placed.cursor = startOfLine(lines, first) + (first < lines.size() ? int(leadingBlanks(lines[first]).size()) : 0);
    placed.line = first + 1;
    return checked(program, lines, placed);
}
