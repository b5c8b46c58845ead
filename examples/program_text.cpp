#include "examples/program_text.h"

#include <array>

namespace {

struct OperatorText {
    Operator op;
    const char16_t *text;
    int precedence;  // as the parser binds them
};

constexpr std::array<OperatorText, 18> operatorTexts = {{
    {Operator::Or, u"nebo", 1},    {Operator::And, u"a", 2},        {Operator::Not, u"ne", 3},
    {Operator::Equal, u"=", 4},    {Operator::NotEqual, u"≠", 4},   {Operator::Less, u"<", 4},
    {Operator::Greater, u">", 4},  {Operator::LessEqual, u"≤", 4},  {Operator::GreaterEqual, u"≥", 4},
    {Operator::Add, u"+", 5},      {Operator::Subtract, u"-", 5},   {Operator::Multiply, u"*", 6},
    {Operator::Divide, u"/", 6},   {Operator::WholeDiv, u"div", 6}, {Operator::Mod, u"mod", 6},
    {Operator::Negate, u"-", 7},   {Operator::Sqrt, u"odmocnina", 8}, {Operator::Abs, u"abs", 8},
}};

const OperatorText &textOf(Operator op)
{
    for (const OperatorText &row : operatorTexts) {
        if (row.op == op)
            return row;
    }
    return operatorTexts[0];
}

constexpr int atomPrecedence = 9;

int precedenceOf(const ExampleProgram &program, int expr)
{
    const Expr &e = program.exprs[size_t(expr)];
    if (e.kind == ExprKind::Literal)
        return e.value.isNegative() ? textOf(Operator::Negate).precedence : atomPrecedence;
    if (e.kind == ExprKind::Variable)
        return atomPrecedence;
    return textOf(e.op).precedence;
}

QString write(const ExampleProgram &program, int expr, const ValueText &values, int context);

// An operand in parentheses where it binds more loosely than its place
// asks; a written value that is negative counts as a negation.
QString operand(const ExampleProgram &program, int expr, const ValueText &values, int context)
{
    int own = precedenceOf(program, expr);
    const Expr &e = program.exprs[size_t(expr)];
    QString text = write(program, expr, values, context);
    if (e.kind == ExprKind::Variable && values && text.startsWith(QLatin1Char('-')))
        own = textOf(Operator::Negate).precedence;
    return own < context ? QLatin1Char('(') + text + QLatin1Char(')') : text;
}

QString write(const ExampleProgram &program, int expr, const ValueText &values, int)
{
    const Expr &e = program.exprs[size_t(expr)];
    switch (e.kind) {
    case ExprKind::Literal:
        return e.value.toText();
    case ExprKind::Variable:
        return values ? values(e.name) : e.name;
    case ExprKind::Unary: {
        const OperatorText &op = textOf(e.op);
        const QString name = QString::fromUtf16(op.text);
        if (e.op == Operator::Sqrt || e.op == Operator::Abs)
            return name + QLatin1Char('(') + write(program, e.left, values, 0) + QLatin1Char(')');
        if (e.op == Operator::Not)
            return name + QLatin1Char(' ') + operand(program, e.left, values, op.precedence);
        return name + operand(program, e.left, values, op.precedence + 1);
    }
    case ExprKind::Binary: {
        const OperatorText &op = textOf(e.op);
        // Left-associative: the right operand needs parentheses at the same
        // level; comparisons do not chain.
        const bool comparison = op.precedence == 4;
        return operand(program, e.left, values, comparison ? op.precedence + 1 : op.precedence)
               + QLatin1Char(' ') + QString::fromUtf16(op.text) + QLatin1Char(' ')
               + operand(program, e.right, values, op.precedence + 1);
    }
    }
    return QString();
}

}  // namespace

QString ExpressionText(const ExampleProgram &program, int expr, const ValueText &values)
{
    if (expr < 0)
        return QString();
    return write(program, expr, values, 0);
}

QString NodeText(const ExampleProgram &program, int node)
{
    const FlowNode &n = program.nodes[size_t(node)];
    if (n.statement < 0)
        return n.kind == NodeKind::Start ? QStringLiteral("začátek") : QStringLiteral("konec");
    const Statement &s = program.statements[size_t(n.statement)];
    switch (n.kind) {
    case NodeKind::Input:
        return QStringLiteral("čti ") + s.names.join(QStringLiteral(", "));
    case NodeKind::Output: {
        QStringList items;
        for (const OutputItem &item : s.items)
            items.append(item.expr >= 0 ? ExpressionText(program, item.expr)
                                        : QLatin1Char('"') + item.text + QLatin1Char('"'));
        return QStringLiteral("vypiš ") + items.join(QStringLiteral(", "));
    }
    case NodeKind::Assign:
        return s.names.value(0) + QStringLiteral(" := ") + ExpressionText(program, s.expr);
    case NodeKind::Decision:
        return ExpressionText(program, s.expr);
    case NodeKind::LoopStart: {
        QString text = QStringLiteral("pro %1 od %2 do %3")
                           .arg(s.names.value(0), ExpressionText(program, s.from), ExpressionText(program, s.to));
        if (s.step >= 0)
            text += QStringLiteral(" krok ") + ExpressionText(program, s.step);
        return text;
    }
    case NodeKind::LoopEnd:
        return QStringLiteral("další ") + s.names.value(0);
    default:
        return QString();
    }
}
