/*
 * Works out the indentation a line takes while the pupil types, by scanning the text from its top
 * for the words that open and close blocks, and maps lines and flow nodes to each other.
 * IndentAfter and CloserIndentation both build the stack of open blocks with blocksOpenBefore,
 * which reads each line's first word through firstWord. A closing word takes the indentation of
 * the block it closes, and the line after an opener goes one IndentWidth deeper. The remaining
 * functions name a symbol for speech, compare two layouts field by field and check a text against
 * the byte limit.
 */
#include "algorithm/editing.h"

#include "algorithm/limits.h"
#include "algorithm/narrator.h"

#include <algorithm>
#include <vector>

namespace ExampleEditing {

namespace {

// The kind of line that opened a block; "jinak" pushes nothing, so an else keeps its If block open
// until "konec".
enum class Opener { None, If, Else, While, Repeat, For };

// An open block: its kind and its opening line's indentation, which the closing line takes.
struct OpenBlock {
    Opener kind;
    int indentation;
};

// The line's first word, before any comment.
QString firstWord(const QString &line)
{
    // Everything from the first '#' is dropped, so a comment line gives an empty word; "  když x >
    // 0 # test" gives "když".
    const QString text = line.section(QLatin1Char('#'), 0, 0).trimmed();
    qsizetype end = 0;
    // Combining marks count as part of the word, so a word written with separate accent marks is
    // not cut short.
    while (end < text.size() && (text[end].isLetterOrNumber() || text[end].isMark() || text[end] == QLatin1Char('_')))
        ++end;
    return text.left(end);
}

// The blocks still open before lines[index], innermost last.
std::vector<OpenBlock> blocksOpenBefore(const QStringList &lines, int index)
{
    std::vector<OpenBlock> open;
    // The scan starts from the first line on every call; an index past the end scans all lines.
    for (int i = 0; i < index && i < lines.size(); ++i) {
        const QString word = firstWord(lines[i]);
        const int indentation = IndentationOf(lines[i]);
        if (word == u"když" || word == u"pokud")
            open.push_back({Opener::If, indentation});
        else if (word == u"pro")
            open.push_back({Opener::For, indentation});
        else if (word == u"opakuj")
            open.push_back({Opener::Repeat, indentation});
        else if (word == u"dokud") {
            // A "dokud" right after an open Repeat closes it; anywhere else it begins a While loop
            // of its own.
            if (!open.empty() && open.back().kind == Opener::Repeat)
                open.pop_back();
            else
                open.push_back({Opener::While, indentation});
        } else if (word == u"konec") {
            // "konec" closes the innermost block unless that is a Repeat, which only "dokud"
            // closes, so a "konec" directly inside "opakuj" changes nothing.
            if (!open.empty() && open.back().kind != Opener::Repeat)
                open.pop_back();
        }
    }
    return open;
}

}  // namespace

int IndentationOf(const QString &line)
{
    // A tab adds a whole IndentWidth wherever it stands: "\t  x" gives 4 + 2 = 6.
    int columns = 0;
    for (const QChar c : line) {
        if (c == QLatin1Char(' '))
            ++columns;
        else if (c == QLatin1Char('\t'))
            columns += IndentWidth;
        else
            break;
    }
    return columns;
}

QString WithIndentation(const QString &line, int columns)
{
    qsizetype start = 0;
    while (start < line.size() && (line[start] == QLatin1Char(' ') || line[start] == QLatin1Char('\t')))
        ++start;
    // Spaces and tabs alike are replaced by spaces only; a negative `columns` gives no
    // indentation.
    return QString(std::max(0, columns), QLatin1Char(' ')) + line.mid(start);
}

int IndentAfter(const QStringList &lines, int index)
{
    if (index < 0 || index >= lines.size())
        return 0;
    const QString &line = lines[index];
    const QString word = firstWord(line);
    int indentation = IndentationOf(line);
    // A closing line stands where its opener does, even before it is moved.
    if (const std::optional<int> closer = CloserIndentation(lines, index))
        indentation = *closer;
    // "jinak" both closes and opens: it stands at its "když" and the next line goes one level
    // deeper.
    bool opens = word == u"když" || word == u"pokud" || word == u"jinak" || word == u"opakuj" || word == u"pro";
    if (word == u"dokud") {
        const std::vector<OpenBlock> open = blocksOpenBefore(lines, index);
        // A "dokud" that closes "opakuj" opens nothing, so the next line stays at the loop's own
        // level.
        opens = open.empty() || open.back().kind != Opener::Repeat;
    }
    // "    když x > 0" gives 4 + 4 = 8.
    return opens ? indentation + IndentWidth : indentation;
}

std::optional<int> CloserIndentation(const QStringList &lines, int index)
{
    if (index < 0 || index >= lines.size())
        return std::nullopt;
    const QString word = firstWord(lines[index]);
    if (word != u"konec" && word != u"jinak" && word != u"dokud")
        return std::nullopt;
    const std::vector<OpenBlock> open = blocksOpenBefore(lines, index);
    // A closing word with no block open keeps its own indentation.
    if (open.empty())
        return std::nullopt;
    const OpenBlock &inner = open.back();
    // "dokud" closes only "opakuj"; otherwise it opens a loop of its own.
    if (word == u"dokud" && inner.kind != Opener::Repeat)
        return std::nullopt;
    // "konec" inside an open "opakuj" is no closer, matching blocksOpenBefore, which does not pop
    // the Repeat.
    if (word == u"konec" && inner.kind == Opener::Repeat)
        return std::nullopt;
    if (word == u"jinak" && inner.kind != Opener::If)
        return std::nullopt;
    return inner.indentation;
}

int NodeOfLine(const ExampleProgram &program, int line)
{
    // Lines are counted from 1; a line of 0 or below shows no node.
    if (line <= 0)
        return -1;
    for (const Statement &s : program.statements) {
        // The end line of a For gives its loop-end node, checked before the general match; the
        // first statement in program order that matches wins.
        if (s.kind == StatementKind::For && s.endLine == line)
            return s.endNode;
        if (s.line == line || s.endLine == line)
            return s.node;
    }
    return -1;
}

int LineOfNode(const ExampleProgram &program, int node)
{
    if (node < 0 || node >= int(program.nodes.size()))
        return 0;
    return program.nodes[size_t(node)].line;
}

QString SymbolName(const ExampleProgram &program, int node)
{
    if (node < 0 || node >= int(program.nodes.size()))
        return {};
    // The kind where the spoken statement does not say it already.
    const NodeKind kind = program.nodes[size_t(node)].kind;
    const QString spoken = SpokenNode(program, node);
    // "rozhodování, " is put before a decision, giving "rozhodování, b je větší než max".
    if (kind == NodeKind::Decision)
        return QStringLiteral("rozhodování, ") + spoken;
    if (kind == NodeKind::Assign)
        return QStringLiteral("zpracování, ") + spoken;
    if (kind == NodeKind::LoopStart)
        return QStringLiteral("cyklus ") + spoken;
    return spoken;
}

bool SameChart(const ExampleLayout &a, const ExampleLayout &b)
{
    auto same = [](const PlacedSymbol &x, const PlacedSymbol &y) {
        return x.shape == y.shape && x.col == y.col && x.row == y.row && x.node == y.node && x.lines == y.lines
               && x.number == y.number && x.joins == y.joins && x.yesBelow == y.yesBelow && x.branchRows == y.branchRows
               && x.indent == y.indent && x.edgeRows == y.edgeRows && x.widen == y.widen && x.shiftX == y.shiftX;
    };
    // std::equal with both ranges also makes layouts with different symbol counts unequal.
    return a.columns == b.columns && a.rows == b.rows && a.maxIndent == b.maxIndent && a.columnWiden == b.columnWiden
           && a.symbolOfNode == b.symbolOfNode
           && std::equal(a.symbols.begin(), a.symbols.end(), b.symbols.begin(), b.symbols.end(), same);
}

bool FitsLimit(const QString &text)
{
    // At most three bytes a UTF-16 unit: a short text needs no counting.
    if (text.size() * 3 <= ExampleLimits::MaxFileBytes)
        return true;
    return text.toUtf8().size() <= ExampleLimits::MaxFileBytes;
}

}  // namespace ExampleEditing
