/*
 * Turns numbers, values, expressions and free text into Czech words for a screen reader. say walks
 * an expression tree recursively, taking each operator's words and binding strength from
 * spokenOperators. operand says a subexpression inside "závorka … konec závorky," whenever it
 * binds more loosely than its place needs, and tidy then removes the stray commas those leave.
 * Every number, from a literal, a value or plain text, is said through SpokenNumberText from its
 * shown form. SpokenText finds numbers and lone operators in plain strings with one regular
 * expression and copies the rest.
 */
#include "algorithm/spoken.h"

#include "algorithm/limits.h"

#include <QRegularExpression>

#include <array>

namespace {

struct SpokenOperator {
    Operator op;
    const char16_t *symbol;  // as program_text writes it
    const char16_t *words;
    int precedence;          // as the parser binds them
};

// "mod" is said before its operands ("zbytek po dělení a číslem b"), the
// functions before their argument, every other binary one between.
constexpr std::array<SpokenOperator, 18> spokenOperators = {{
    {Operator::Or, u"nebo", u"nebo", 1},
    {Operator::And, u"a", u"a", 2},
    {Operator::Not, u"ne", u"není pravda, že", 3},
    {Operator::Equal, u"=", u"se rovná", 4},
    {Operator::NotEqual, u"≠", u"se nerovná", 4},
    {Operator::Less, u"<", u"je menší než", 4},
    {Operator::Greater, u">", u"je větší než", 4},
    {Operator::LessEqual, u"≤", u"je menší nebo rovno", 4},
    {Operator::GreaterEqual, u"≥", u"je větší nebo rovno", 4},
    {Operator::Add, u"+", u"plus", 5},
    {Operator::Subtract, u"-", u"mínus", 5},
    {Operator::Multiply, u"*", u"krát", 6},
    {Operator::Divide, u"/", u"děleno", 6},
    {Operator::WholeDiv, u"div", u"celočíselně děleno", 6},
    {Operator::Mod, u"mod", u"zbytek po dělení", 6},
    {Operator::Negate, u"-", u"mínus", 7},
    {Operator::Sqrt, u"odmocnina", u"odmocnina", 8},
    {Operator::Abs, u"abs", u"absolutní hodnota", 8},
}};

constexpr int comparisonPrecedence = 4;
constexpr int atomPrecedence = 9;

// A linear search. An operator missing from the table, such as Random, gets the first row: "nebo"
// with precedence 1.
const SpokenOperator &spokenOf(Operator op)
{
    for (const SpokenOperator &row : spokenOperators) {
        if (row.op == op)
            return row;
    }
    return spokenOperators[0];
}

QString wordsOf(Operator op) { return QString::fromUtf16(spokenOf(op).words); }

bool isMinus(QChar c) { return c == QLatin1Char('-') || c == QChar(0x2212); }

// "z" or, before a word that begins with a sibilant (said "sedm" too), "ze".
QString fromBefore(const QString &next)
{
    static const QString voicedAfterZe = QStringLiteral("sšzž7");
    return !next.isEmpty() && voicedAfterZe.contains(next.front().toLower()) ? QStringLiteral("ze ")
                                                                              : QStringLiteral("z ");
}

// The decimals after "celá": up to three as one number ("25"), longer ones
// or those with a leading zero digit by digit ("0 5", "3 3 3 3").
QString spokenDecimals(const QString &digits)
{
    if (digits.size() <= 3 && !digits.startsWith(QLatin1Char('0')))
        return digits;
    QStringList each;
    for (const QChar digit : digits)
        each.append(QString(digit));
    return each.join(QLatin1Char(' '));
}

// "celá" after 0 and 1, "celé" after 2 to 4, "celých" after the rest.
QString wholeWord(const QString &whole)
{
    bool ok = false;
    // A whole part too long to parse as an unsigned 64-bit number falls through to "celých", as 12
    // does: "12 celých".
    const qulonglong value = whole.toULongLong(&ok);
    if (ok && value <= 1)
        return QStringLiteral("celá");
    if (ok && value <= 4)
        return QStringLiteral("celé");
    return QStringLiteral("celých");
}

// Literals, variables, texts, arrays, indexing, built-ins and calls count as atoms, so they are
// never put in spoken parentheses.
int precedenceOf(const ExampleProgram &program, int expr)
{
    const Expr &e = program.exprs[size_t(expr)];
    if (e.kind != ExprKind::Unary && e.kind != ExprKind::Binary)
        return atomPrecedence;
    return spokenOf(e.op).precedence;
}

QString say(const ExampleProgram &program, int expr, const ValueText &values);

// An operand said in parentheses where the written form puts it in them.
QString operand(const ExampleProgram &program, int expr, const ValueText &values, int context)
{
    const QString words = say(program, expr, values);
    // Example: in (a + b) * c the sum has precedence 5 against the product's context 6, so it is
    // said "závorka a plus b, konec závorky,", and the trailing comma marks where the parenthesis
    // closes.
    if (precedenceOf(program, expr) >= context)
        return words;
    return QStringLiteral("závorka ") + words + QStringLiteral(", konec závorky,");
}

QString say(const ExampleProgram &program, int expr, const ValueText &values)
{
    const Expr &e = program.exprs[size_t(expr)];
    const auto list = [&](const std::vector<int> &args) {
        QStringList words;
        for (int arg : args)
            words.append(say(program, arg, values));
        return words.join(QStringLiteral(", "));
    };
    switch (e.kind) {
    case ExprKind::Literal:
        return SpokenNumber(e.value);
    case ExprKind::Variable:
        // With values, a variable is said as its value's text, which itself goes through
        // SpokenText; without them, it is said by its name.
        return values ? SpokenText(values(e.name)) : e.name;
    case ExprKind::Text:
        return QStringLiteral("text „%1“").arg(e.name);
    case ExprKind::ArrayOf:
        return e.args.empty() ? QStringLiteral("prázdné pole") : QStringLiteral("pole ") + list(e.args);
    case ExprKind::Index:
        // The indexed operand gets atom context, so any operator expression there is bracketed.
        // The index needs no brackets, because "na místě" separates it.
        return operand(program, e.left, values, atomPrecedence) + QStringLiteral(" na místě ")
               + say(program, e.right, values);
    case ExprKind::Builtin:
        // Random is said as a range from its first argument to its second.
        if (e.op == Operator::Random)
            return QStringLiteral("náhodné číslo od %1 do %2")
                .arg(say(program, e.args[0], values), say(program, e.args[1], values));
        return e.name + QLatin1Char(' ') + list(e.args);
    case ExprKind::Call:
        if (e.args.empty())
            return QStringLiteral("podprogram %1").arg(e.name);
        // One argument takes "s hodnotou"; more than one takes "s hodnotami".
        return QStringLiteral("podprogram %1 %2 %3")
            .arg(e.name, e.args.size() == 1 ? QStringLiteral("s hodnotou") : QStringLiteral("s hodnotami"), list(e.args));
    case ExprKind::Unary: {
        const SpokenOperator &op = spokenOf(e.op);
        const QString words = QString::fromUtf16(op.words);
        // Sqrt picks "z" or "ze" from the first letter of its spoken argument: "odmocnina ze 7"
        // but "odmocnina z 9".
        if (e.op == Operator::Sqrt) {
            const QString argument = operand(program, e.left, values, atomPrecedence);
            return words + QLatin1Char(' ') + fromBefore(argument) + argument;
        }
        if (e.op == Operator::Abs)
            return words + QLatin1Char(' ') + operand(program, e.left, values, atomPrecedence);
        // Not and Negate bracket only operands that bind more loosely than they do. So -(a + b)
        // becomes "mínus závorka a plus b, konec závorky,", while "ne" takes a comparison without
        // brackets.
        return words + QLatin1Char(' ') + operand(program, e.left, values, op.precedence);
    }
    case ExprKind::Binary: {
        const SpokenOperator &op = spokenOf(e.op);
        const bool comparison = op.precedence == comparisonPrecedence;
        // A left operand of equal precedence is said plainly and a right one is bracketed, which
        // matches left-to-right grouping: a - b - c stays "a mínus b mínus c", while a - (b - c)
        // keeps its parentheses. Comparisons demand higher precedence on both sides, so a
        // comparison nested in another is always bracketed.
        const QString left = operand(program, e.left, values, comparison ? op.precedence + 1 : op.precedence);
        const QString right = operand(program, e.right, values, op.precedence + 1);
        if (e.op == Operator::Mod)
            return wordsOf(Operator::Mod) + QLatin1Char(' ') + left + QStringLiteral(" číslem ") + right;
        return left + QLatin1Char(' ') + QString::fromUtf16(op.words) + QLatin1Char(' ') + right;
    }
    }
    return QString();
}

// Trailing commas of a closing parenthesis at the very end say nothing.
QString tidy(QString words)
{
    // A closing parenthesis at the very end leaves one trailing comma per level. An inner
    // parenthesis closing right before an outer one leaves ",,", which is merged into one comma
    // here.
    while (words.endsWith(QLatin1Char(',')))
        words.chop(1);
    words.replace(QStringLiteral(",,"), QStringLiteral(","));
    return words;
}

}  // namespace

QString SpokenValue(const Value &value)
{
    if (value.isNumber())
        return SpokenNumber(value.number());
    if (value.isText())
        return QStringLiteral("text „%1“").arg(value.textValue());
    if (value.items().empty())
        return QStringLiteral("prázdné pole");
    QStringList items;
    // At most ExampleLimits::ShownItems items are said, each through SpokenValue, so nested arrays
    // follow the same rule. A longer array ends with its total count.
    for (size_t k = 0; k < value.items().size() && k < size_t(ExampleLimits::ShownItems); ++k)
        items.append(SpokenValue(value.items()[k]));
    if (value.items().size() > size_t(ExampleLimits::ShownItems))
        items.append(QStringLiteral("a další, celkem %1 prvků").arg(value.items().size()));
    return QStringLiteral("pole ") + items.join(QStringLiteral(", "));
}

QString SpokenNumberText(const QString &shown)
{
    QString text = shown.trimmed();
    QString words;
    if (text.endsWith(QChar(0x2026))) {  // rounded: not the exact value
        text.chop(1);
        words = QStringLiteral("přibližně ");
    }
    if (!text.isEmpty() && isMinus(text.front())) {
        text.remove(0, 1);
        words += QStringLiteral("mínus ");
    }
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return words + text;
    const QString whole = text.left(comma);
    // Example: "-12,05" gives "mínus 12 celých 0 5", and "2,5…" gives "přibližně 2 celé 5".
    return words + whole + QLatin1Char(' ') + wholeWord(whole) + QLatin1Char(' ') + spokenDecimals(text.mid(comma + 1));
}

QString SpokenNumber(const Number &value) { return SpokenNumberText(value.toText()); }

QString SpokenExpression(const ExampleProgram &program, int expr, const ValueText &values)
{
    // A negative index stands for no expression and is said as an empty string.
    if (expr < 0)
        return QString();
    return tidy(say(program, expr, values));
}

QString SpokenQuestion(const ExampleProgram &program, int expr, const ValueText &values)
{
    if (expr < 0)
        return QString();
    const Expr &e = program.exprs[size_t(expr)];
    const QString words = wordsOf(e.op);
    const bool isComparison = e.kind == ExprKind::Binary && spokenOf(e.op).precedence == comparisonPrecedence;
    // Only the comparisons said with "je" are turned into a question: mid(3) drops that "je " and
    // it is moved before the left operand. Equal and NotEqual, said with "se", fall through to the
    // plain form, e.g. "a se rovná b?".
    if (isComparison && words.startsWith(QStringLiteral("je "))) {
        // "c je větší než max" asked as "je c větší než max?"
        const QString left = operand(program, e.left, values, comparisonPrecedence + 1);
        const QString right = operand(program, e.right, values, comparisonPrecedence + 1);
        return tidy(QStringLiteral("je ") + left + QLatin1Char(' ') + words.mid(3) + QLatin1Char(' ') + right)
               + QLatin1Char('?');
    }
    return SpokenExpression(program, expr, values) + QLatin1Char('?');
}

QString SpokenText(const QString &text)
{
    struct Symbol {
        const char16_t *symbol;
        Operator op;
    };
    // Longest first, so ":=" is not taken for "=".
    static const Symbol symbols[] = {
        {u"<=", Operator::LessEqual}, {u">=", Operator::GreaterEqual}, {u"<>", Operator::NotEqual},
        {u"≤", Operator::LessEqual},  {u"≥", Operator::GreaterEqual},  {u"≠", Operator::NotEqual},
        {u"<", Operator::Less},       {u">", Operator::Greater},       {u"=", Operator::Equal},
        {u"+", Operator::Add},        {u"-", Operator::Subtract},      {u"−", Operator::Subtract},
        {u"*", Operator::Multiply},   {u"/", Operator::Divide},
    };
    // A number (with its sign when nothing stands before it), or a run of
    // operator characters standing alone between blanks.
    static const QRegularExpression piece(QStringLiteral(
        "(?<![\\w,])[-−]?\\d+(?:,\\d+)?…?(?![\\w])|(?<=^|\\s):=(?=\\s|$)|(?<=^|\\s)[<>=≤≥≠+*/−-]{1,2}(?=\\s|$)"));
    QString spoken;
    qsizetype from = 0;
    for (auto match = piece.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        // Each match is replaced in place, and the text between matches is copied unchanged.
        spoken += text.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const QString found = m.captured();
        // A match is a number when it starts with a digit, or with a sign followed by a digit; the
        // operator alternatives never contain digits.
        if (found.front().isDigit() || (found.size() > 1 && found.at(1).isDigit())) {
            spoken += SpokenNumberText(found);
            continue;
        }
        if (found == QStringLiteral(":=")) {
            spoken += QStringLiteral("dostane hodnotu");
            continue;
        }
        // An operator run with no row in the table, such as "**" or "<<", is kept as written.
        QString words = found;
        for (const Symbol &row : symbols) {
            if (found == QString::fromUtf16(row.symbol)) {
                words = wordsOf(row.op);
                break;
            }
        }
        spoken += words;
    }
    spoken += text.mid(from);
    return spoken;
}
