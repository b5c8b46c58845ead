/*
 * Writes expressions and flowchart symbols as text, using the pseudo-code's signs or, for a
 * program read from Python, Python's signs where they differ. ExpressionText walks the expression
 * tree through write and operand, which recurse into each other. operand adds parentheses only
 * where an operand's precedence is below what its place asks, using one precedence table for both
 * dialects. Optional callbacks put a variable's value, or the result an item, builtin or call had,
 * in place of its text, so the same routine writes a condition as code and with numbers during a
 * run. NodeText picks a node's text by its kind and statement, and ChartTitle names each chart.
 */
#include "algorithm/program_text.h"

#include <array>

namespace {

// A row of the sign table: an operator, the text written for it, and how tightly it binds, from 1
// (nebo) to 8 (odmocnina, abs, **). operand compares these numbers to decide where parentheses go.
struct OperatorText {
    Operator op;
    const char16_t *text;
    int precedence;  // as the parser binds them
};

// The table maps operators to text only, so both Divide and TrueDivide may write "/" and both
// Subtract and Negate "-".
constexpr std::array<OperatorText, 22> operatorTexts = {{
    {Operator::Or, u"nebo", 1},    {Operator::And, u"a", 2},        {Operator::Not, u"ne", 3},
    {Operator::Equal, u"=", 4},    {Operator::NotEqual, u"≠", 4},   {Operator::Less, u"<", 4},
    {Operator::Greater, u">", 4},  {Operator::LessEqual, u"≤", 4},  {Operator::GreaterEqual, u"≥", 4},
    {Operator::Add, u"+", 5},      {Operator::Subtract, u"-", 5},   {Operator::Multiply, u"*", 6},
    {Operator::Divide, u"/", 6},   {Operator::WholeDiv, u"div", 6}, {Operator::Mod, u"mod", 6},
    {Operator::Negate, u"-", 7},   {Operator::Sqrt, u"odmocnina", 8}, {Operator::Abs, u"abs", 8},
    {Operator::TrueDivide, u"/", 6}, {Operator::FloorDivide, u"//", 6}, {Operator::Modulo, u"%", 6},
    {Operator::Power, u"**", 8},
}};

// A program read from Python shows Python's signs where they differ.
constexpr std::array<OperatorText, 7> pythonTexts = {{
    {Operator::Or, u"or", 1},         {Operator::And, u"and", 2},         {Operator::Not, u"not", 3},
    {Operator::Equal, u"==", 4},      {Operator::NotEqual, u"!=", 4},     {Operator::LessEqual, u"<=", 4},
    {Operator::GreaterEqual, u">=", 4},
}};

const OperatorText &textOf(const ExampleProgram &program, Operator op)
{
    // Python rows are searched first, so a Python program shows "==" where the pseudo-code shows
    // "="; an operator missing from them falls through to the common table.
    if (program.dialect == Dialect::Python) {
        for (const OperatorText &row : pythonTexts) {
            if (row.op == op)
                return row;
        }
    }
    for (const OperatorText &row : operatorTexts) {
        if (row.op == op)
            return row;
    }
    // An operator in neither table gets the first row, "nebo" with precedence 1.
    return operatorTexts[0];
}

// Above every operator's precedence, so a name, literal, text, list, index or call never gets
// parentheses, unless a value written in its place starts with a minus.
constexpr int atomPrecedence = 9;

int precedenceOf(const ExampleProgram &program, int expr)
{
    const Expr &e = program.exprs[size_t(expr)];
    // A negative literal binds like a negation (7): "(-2) ** 3" keeps its parentheses because
    // Power asks 8 on the left, while "2 * -3" needs none because Multiply asks 7 on the right.
    if (e.kind == ExprKind::Literal)
        return e.value.isNegative() ? textOf(program, Operator::Negate).precedence : atomPrecedence;
    if (e.kind != ExprKind::Unary && e.kind != ExprKind::Binary)
        return atomPrecedence;
    return textOf(program, e.op).precedence;
}

// Appends the expression's text to `out`, each piece in place: a condition
// is written at every step of a run that shows it.
void write(QString &out, const ExampleProgram &program, int expr, const ValueText &values, const ComputedText &computed);

// An operand in parentheses where it binds more loosely than its place
// asks; a written value that is negative counts as a negation.
void operand(QString &out, const ExampleProgram &program, int expr, const ValueText &values, const ComputedText &computed,
             int context)
{
    int own = precedenceOf(program, expr);
    const Expr &e = program.exprs[size_t(expr)];
    // Parentheses are added after the operand is written: "(" is inserted at this start position
    // and ")" appended at the end.
    const qsizetype start = out.size();
    write(out, program, expr, values, computed);
    // A variable, item or call written as its value may start with a minus, and then binds like a
    // negation: x ** 2 with x = -5 is written "(-5) ** 2".
    if (e.kind != ExprKind::Literal && e.kind != ExprKind::Unary && e.kind != ExprKind::Binary
        && (values || computed) && start < out.size() && out[start] == QLatin1Char('-'))
        own = textOf(program, Operator::Negate).precedence;
    if (own < context) {
        out.insert(start, QLatin1Char('('));
        out += QLatin1Char(')');
    }
}

void write(QString &out, const ExampleProgram &program, int expr, const ValueText &values, const ComputedText &computed)
{
    const Expr &e = program.exprs[size_t(expr)];
    // A computed text stands for the whole item, builtin or call, and its arguments are not
    // written; an empty answer falls back to writing the part itself.
    if (computed && (e.kind == ExprKind::Index || e.kind == ExprKind::Builtin || e.kind == ExprKind::Call)) {
        const QString value = computed(expr);
        if (!value.isEmpty()) {
            out += value;
            return;
        }
    }
    // Arguments and list items are separated by ", " and each written as a full expression, since
    // the commas already separate them.
    const auto list = [&](const std::vector<int> &args) {
        for (size_t k = 0; k < args.size(); ++k) {
            if (k > 0)
                out += QLatin1String(", ");
            write(out, program, args[k], values, computed);
        }
    };
    switch (e.kind) {
    case ExprKind::Text:
        out += QLatin1Char('"');
        out += e.name;
        out += QLatin1Char('"');
        return;
    case ExprKind::ArrayOf:
        out += QLatin1Char('[');
        list(e.args);
        out += QLatin1Char(']');
        return;
    case ExprKind::Index:
        // The indexed part is an operand at atom level, while the index inside its brackets needs
        // no parentheses.
        operand(out, program, e.left, values, computed, atomPrecedence);
        out += QLatin1Char('[');
        write(out, program, e.right, values, computed);
        out += QLatin1Char(']');
        return;
    case ExprKind::Builtin:
    case ExprKind::Call:
        // Builtins and calls are written by their stored name, such as "math.sqrt(x)" or "f(n)".
        out += e.name;
        out += QLatin1Char('(');
        list(e.args);
        out += QLatin1Char(')');
        return;
    case ExprKind::Literal:
        if (e.name.isEmpty())  // True, math.pi
            out += e.value.toText();
        else
            out += e.name;
        return;
    case ExprKind::Variable:
        // With a value callback the variable's current value replaces its name, so a condition can
        // be shown with the numbers it compares.
        out += values ? values(e.name) : e.name;
        return;
    case ExprKind::Unary: {
        const OperatorText &op = textOf(program, e.op);
        out += QStringView(op.text);
        // odmocnina and abs are written as functions, their operand always in parentheses: "abs(x
        // - 1)".
        if (e.op == Operator::Sqrt || e.op == Operator::Abs) {
            out += QLatin1Char('(');
            write(out, program, e.left, values, computed);
            out += QLatin1Char(')');
        } else if (e.op == Operator::Not) {
            out += QLatin1Char(' ');
            operand(out, program, e.left, values, computed, op.precedence);
        } else {
            // Negation asks one more than its own level, so "-(a + b)" and "-(-3)" keep their
            // parentheses, while "-x" needs none.
            operand(out, program, e.left, values, computed, op.precedence + 1);
        }
        return;
    }
    case ExprKind::Binary: {
        const OperatorText &op = textOf(program, e.op);
        // Left-associative: the right operand needs parentheses at the same
        // level; comparisons do not chain.
        const bool comparison = op.precedence == 4;
        // A comparison asks one more than its own level on both sides, so "(a < b) = c" keeps both
        // pairs; other operators ask their own level on the left, giving "a - b - c" for (a - b) -
        // c but "a - (b - c)" when the right side is grouped.
        operand(out, program, e.left, values, computed, comparison ? op.precedence + 1 : op.precedence);
        out += QLatin1Char(' ');
        out += QStringView(op.text);
        out += QLatin1Char(' ');
        operand(out, program, e.right, values, computed, op.precedence + 1);
        return;
    }
    }
}

}  // namespace

QString ExpressionText(const ExampleProgram &program, int expr, const ValueText &values, const ComputedText &computed)
{
    QString text;
    // An index of -1, as the fields use for none, gives an empty text.
    if (expr >= 0)
        write(text, program, expr, values, computed);
    return text;
}

namespace {

// The names a statement sets, "a[i]" where it sets an item.
QString targetText(const ExampleProgram &program, const Statement &s, qsizetype k)
{
    // indexes may be shorter than names; a name with no index entry, or with -1, is written plain,
    // otherwise as "a[i]" with the index written from its expression.
    const int index = k < qsizetype(s.indexes.size()) ? s.indexes[size_t(k)] : -1;
    if (index < 0)
        return s.names.value(k);
    return s.names.value(k) + QLatin1Char('[') + ExpressionText(program, index) + QLatin1Char(']');
}

QString targetsText(const ExampleProgram &program, const Statement &s)
{
    QStringList targets;
    for (qsizetype k = 0; k < s.names.size(); ++k)
        targets.append(targetText(program, s, k));
    return targets.join(QStringLiteral(", "));
}

}  // namespace

QString ChartTitle(const ExampleProgram &program, int chart)
{
    // Chart -1 is the main program, shown by the example's title.
    if (chart < 0)
        return program.title;
    const Subprogram &sub = program.subprograms[size_t(chart)];
    return sub.name + QLatin1Char('(') + sub.parameters.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString NodeText(const ExampleProgram &program, int node)
{
    const FlowNode &n = program.nodes[size_t(node)];
    // A node without a statement is a terminal: a subprogram's chart starts with its title, such
    // as "faktoriál(n)", and ends with "návrat"; the main program's starts with "začátek" and ends
    // with "konec".
    if (n.statement < 0) {
        if (n.chart >= 0)
            return n.kind == NodeKind::Start ? ChartTitle(program, n.chart) : QStringLiteral("návrat");
        return n.kind == NodeKind::Start ? QStringLiteral("začátek") : QStringLiteral("konec");
    }
    const Statement &s = program.statements[size_t(n.statement)];
    // A Python statement's symbol shows it as the file writes it.
    if (!s.shown.isEmpty() && n.kind != NodeKind::LoopEnd)
        return s.shown;
    switch (n.kind) {
    case NodeKind::Input:
        // targetsText lists every variable read, items as "a[i]": "čti a, b[i]".
        return (s.readsText ? QStringLiteral("čti text ") : QStringLiteral("čti ")) + targetsText(program, s);
    case NodeKind::Append:
        return QStringLiteral("přidej %1 do %2").arg(ExpressionText(program, s.expr), s.names.value(0));
    case NodeKind::Call:
        return ExpressionText(program, s.expr);
    case NodeKind::Return:
        return s.expr >= 0 ? QStringLiteral("vrať ") + ExpressionText(program, s.expr) : QStringLiteral("vrať");
    case NodeKind::Output: {
        // Text items are written in quotes and expressions as they read, joined by ", ".
        QStringList items;
        for (const OutputItem &item : s.items)
            items.append(item.expr >= 0 ? ExpressionText(program, item.expr)
                                        : QLatin1Char('"') + item.text + QLatin1Char('"'));
        return QStringLiteral("vypiš ") + items.join(QStringLiteral(", "));
    }
    case NodeKind::Assign:
        return targetText(program, s, 0) + QStringLiteral(" := ") + ExpressionText(program, s.expr);
    case NodeKind::Decision:
        return ExpressionText(program, s.expr);
    case NodeKind::LoopStart: {
        // A ForEach loop shows its array; any other loop start is written as a counted For from
        // its from, to and step.
        if (s.kind == StatementKind::ForEach)
            return QStringLiteral("pro každé %1 z %2").arg(s.names.value(0), ExpressionText(program, s.expr));
        QString text = QStringLiteral("pro %1 od %2 do %3")
                           .arg(s.names.value(0), ExpressionText(program, s.from), ExpressionText(program, s.to));
        // step is -1 when none is written, and then " krok …" is left out: "pro i od 1 do n".
        if (s.step >= 0)
            text += QStringLiteral(" krok ") + ExpressionText(program, s.step);
        return text;
    }
    // The end of either kind of loop names the loop variable: "další i"; it is excluded from the
    // shown-text shortcut above so it never repeats the loop's header.
    case NodeKind::LoopEnd:
        return QStringLiteral("další ") + s.names.value(0);
    // Any other node kind with no shown text gets an empty text.
    default:
        return QString();
    }
}
