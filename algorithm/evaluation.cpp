// The values of expressions: numbers, texts and arrays, the operators and
// the functions on them, items of arrays, and conditions tested. Part of
// ExampleRun; a call stops the evaluation, which the step goes on with when
// the call returns.

#include "algorithm/interpreter.h"

#include "algorithm/limits.h"
#include "algorithm/program_text.h"

#include <algorithm>

// A text made by "+" or "text()", counted against the run's letters.
std::optional<Value> ExampleRun::madeText(QString text)
{
    // A text over the single-text limit fails before it is counted, so it never adds to the run's
    // total.
    if (text.size() > ExampleLimits::MaxTextLetters) {
        fail(QStringLiteral("text je příliš dlouhý (víc než %1 znaků)").arg(GroupedNumber(ExampleLimits::MaxTextLetters)));
        return std::nullopt;
    }
    // The run's total only grows; every text built by "+" or text() adds its full length.
    madeLetters_ += text.size();
    if (madeLetters_ > ExampleLimits::MaxLettersMade) {
        fail(QStringLiteral("příklad vytvořil příliš mnoho textu (víc než %1 znaků)")
                 .arg(GroupedNumber(ExampleLimits::MaxLettersMade)));
        return std::nullopt;
    }
    return Value::text(std::move(text));
}

// The count is added before the test, so the total stays raised after a fault; the result is what
// fail() returns.
bool ExampleRun::madeItems(qsizetype count)
{
    madeItems_ += count;
    if (madeItems_ <= ExampleLimits::MaxItemsMade)
        return true;
    return fail(QStringLiteral("příklad vytvořil příliš mnoho prvků polí (víc než %1)")
                    .arg(GroupedNumber(ExampleLimits::MaxItemsMade)));
}

// An item's place in an array or a text, counted from 1 as the pupil
// writes it; its index from 0, or a fault that names both.
std::optional<qsizetype> ExampleRun::position(const Value &array, const Value &index, const QString &name, int nameExpr)
{
    // Python has its own rules for places in arrays and texts.
    if (python())
        return pythonPosition(array, index, name, nameExpr);
    // The array as the pupil wrote it, only when a fault names it.
    const auto what = [&] { return nameExpr >= 0 ? ExpressionText(program_, nameExpr) : name; };
    if (!index.isNumber()) {
        fail(QStringLiteral("index prvku %1 musí být číslo, ne %2").arg(what(), index.kindName()));
        return std::nullopt;
    }
    const Number n = index.number();
    // An index such as 1.5 fails here, before the range check.
    if (!n.isWhole()) {
        fail(QStringLiteral("index %1 není celé číslo").arg(n.toText()));
        return std::nullopt;
    }
    // A text's size counts UTF-16 units, so its places are those units.
    const qsizetype size = array.isArray() ? qsizetype(array.items().size()) : array.textValue().size();
    const QString kind = array.isArray() ? QStringLiteral("pole") : QStringLiteral("text");
    // Places run from 1 to the size: in an array of 3 items, index 3 gives 2 and index 4 fails
    // with "1 až 3".
    if (n.numerator() < 1 || n.numerator() > size) {
        // An empty array or text gets its own message, since "1 až 0" names no place.
        if (size == 0)
            fail(QStringLiteral("index %1 je mimo %2 %3 (%2 je prázdné)").arg(n.toText(), kind, what()));
        else
            fail(QStringLiteral("index %1 je mimo %2 %3 (1 až %4)").arg(n.toText(), kind, what()).arg(size));
        return std::nullopt;
    }
    return qsizetype(n.numerator() - 1);
}

std::optional<Value> ExampleRun::item(const Expr &e, const Value &array, const Value &index)
{
    // Only arrays and texts can be indexed; a number fails here, with the expression that gave it.
    if (array.isNumber()) {
        fail(QStringLiteral("%1 je číslo, ne pole; „[“ vybírá prvek pole nebo písmeno textu")
                 .arg(ExpressionText(program_, e.left)));
        return std::nullopt;
    }
    // The left expression is passed so that a fault quotes the array as written.
    const std::optional<qsizetype> at = position(array, index, QString(), e.left);
    if (!at)
        return std::nullopt;
    if (array.isArray())
        return array.items()[size_t(*at)];
    // An item of a text is a text of one letter.
    return Value::text(array.textValue().mid(*at, 1));
}

std::optional<Value> ExampleRun::evaluate(int expr)
{
    std::optional<Value> value;
    // Values are remembered for each frame, keyed by the expression's index, and are used only
    // while memoOn_ is set.
    const auto memo = memoOn_ ? frame().memo.constFind(expr) : frame().memo.constEnd();
    if (memo != frame().memo.constEnd()) {
        value = *memo;
    } else {
        value = evaluateFresh(expr);
        // A failed or suspended evaluation gives no value and is not remembered.
        if (value && memoOn_)
            frame().memo[expr] = *value;
    }
    // When computed_ is set, it receives the short text of every index, built-in and call value,
    // including values taken from the memo.
    if (value && computed_) {
        const ExprKind kind = program_.exprs[size_t(expr)].kind;
        if (kind == ExprKind::Index || kind == ExprKind::Builtin || kind == ExprKind::Call)
            computed_->emplace_back(expr, value->shortText());
    }
    return value;
}

namespace {

const QString &operatorSign(Operator op)
{
    static const QString signs[] = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/"),
                                    QStringLiteral("div"), QStringLiteral("mod")};
    // Signs follow the operators from Add to Mod; any later operator takes the last sign.
    return signs[std::min(int(op), 5)];
}

// "ne s texty", "ne s poli": what an arithmetic operator is not for.
QString notForNumbers(const QString &sign, const Value &value)
{
    // "ahoj" - 1 gives "„-“ počítá s čísly, ne s texty".
    return QStringLiteral("„%1“ počítá s čísly, ne s %2")
        .arg(sign, value.isText() ? QStringLiteral("texty") : QStringLiteral("poli"));
}

}  // namespace

std::optional<Value> ExampleRun::evaluateFresh(int expr)
{
    const Expr &e = program_.exprs[size_t(expr)];
    switch (e.kind) {
    case ExprKind::Literal:
        return e.value;
    case ExprKind::Text:
        return Value::text(e.name);
    case ExprKind::Variable:
        // The expression's own slot is passed to the lookup together with the name.
        if (const Value *value = lookup(e.name, exprSlots_[size_t(expr)]))
            return *value;
        fail(QStringLiteral("proměnná „%1“ zatím nemá hodnotu").arg(e.name));
        return std::nullopt;
    case ExprKind::ArrayOf: {
        Value::Items items;
        items.reserve(e.args.size());
        for (int arg : e.args) {
            std::optional<Value> item = evaluate(arg);
            if (!item)
                return std::nullopt;
            // Arrays cannot hold arrays, so a nested array literal fails at its first array item.
            if (item->isArray()) {
                fail(QStringLiteral("prvek pole je číslo nebo text, ne pole"));
                return std::nullopt;
            }
            items.push_back(std::move(*item));
        }
        // The items are counted against the run's limit only after all of them have been
        // evaluated.
        if (!madeItems(qsizetype(items.size())))
            return std::nullopt;
        return Value::array(std::move(items));
    }
    case ExprKind::Index: {
        const std::optional<Value> array = evaluate(e.left);
        if (!array)
            return std::nullopt;
        const std::optional<Value> index = evaluate(e.right);
        if (!index)
            return std::nullopt;
        return item(e, *array, *index);
    }
    case ExprKind::Builtin:
    case ExprKind::Call: {
        // Arguments are evaluated left to right; the first that fails or suspends stops the call
        // before anything is entered.
        std::vector<Value> args;
        args.reserve(e.args.size());
        for (int arg : e.args) {
            std::optional<Value> value = evaluate(arg);
            if (!value)
                return std::nullopt;
            args.push_back(std::move(*value));
        }
        if (e.kind == ExprKind::Builtin)
            return builtin(e, args);
        // The depth is checked before suspending, so a call too deep never reaches the step.
        if (depth() >= ExampleLimits::MaxCallDepth) {
            fail(QStringLiteral("příliš mnoho vnořených volání (víc než %1)").arg(GroupedNumber(ExampleLimits::MaxCallDepth)));
            return std::nullopt;
        }
        // The call is entered by the step; the statement waits for its value.
        suspended_ = true;
        // The call and its evaluated arguments are left for the step, which enters the call;
        // returning no value stops the statement here.
        pendingCall_ = expr;
        pendingArguments_ = std::move(args);
        return std::nullopt;
    }
    case ExprKind::Unary: {
        const std::optional<Value> value = evaluate(e.left);
        if (!value)
            return std::nullopt;
        if (!value->isNumber()) {
            // The operator is named for the message; a unary operator other than Negate and Abs is
            // the square root.
            fail(notForNumbers(e.op == Operator::Negate ? QStringLiteral("-")
                               : e.op == Operator::Abs  ? QStringLiteral("abs")
                                                        : QStringLiteral("odmocnina"),
                               *value));
            return std::nullopt;
        }
        const Number a = value->number();
        if (e.op == Operator::Negate)
            return checked(a.negated());
        if (e.op == Operator::Abs)
            return Value(a.absolute());
        // A negative root fails here; zero and positive numbers go to Number::squareRoot.
        if (a.isNegative()) {
            fail(QStringLiteral("odmocnina ze záporného čísla %1").arg(a.toText()));
            return std::nullopt;
        }
        return checked(Number::squareRoot(a));
    }
    case ExprKind::Binary: {
        // The left side is evaluated first; a fault there means the right side is never evaluated.
        const std::optional<Value> a = evaluate(e.left);
        if (!a)
            return std::nullopt;
        const std::optional<Value> b = evaluate(e.right);
        if (!b)
            return std::nullopt;
        return operation(e, *a, *b);
    }
    }
    return std::nullopt;
}

std::optional<Value> ExampleRun::operation(const Expr &e, const Value &va, const Value &vb)
{
    if (python())
        return pythonOperation(e, va, vb);
    // Joining two texts goes through madeText, so the result counts against the letter limits.
    if (e.op == Operator::Add && va.isText() && vb.isText())
        return madeText(va.textValue() + vb.textValue());
    if (!va.isNumber() || !vb.isNumber()) {
        // Text plus number gets a hint about text(x); any other fault names the operand that is
        // not a number, the left one when neither is.
        if (e.op == Operator::Add && (va.isText() || vb.isText()) && (va.isNumber() || vb.isNumber()))
            fail(QStringLiteral("nelze sečíst text a číslo; číslo převede na text text(x)"));
        else
            fail(notForNumbers(operatorSign(e.op), va.isNumber() ? vb : va));
        return std::nullopt;
    }
    const Number a = va.number(), b = vb.number();
    switch (e.op) {
    case Operator::Add:
        return checked(a + b);
    case Operator::Subtract:
        return checked(a - b);
    case Operator::Multiply:
        return checked(a * b);
    case Operator::Divide:
    case Operator::WholeDiv:
    case Operator::Mod:
        // A zero divisor fails for "/", div and mod alike, before the test for whole numbers.
        if (b.isZero()) {
            fail(QStringLiteral("dělení nulou"));
            return std::nullopt;
        }
        if (e.op == Operator::Divide)
            return checked(a / b);
        // div and mod take whole numbers only: 7.5 mod 2 names 7.5, and 7.5 mod 2.5 names both.
        if (!a.isWhole() || !b.isWhole()) {
            const QString op = e.op == Operator::Mod ? QStringLiteral("mod") : QStringLiteral("div");
            if (!a.isWhole() && !b.isWhole())
                fail(QStringLiteral("„%1“ počítá jen s celými čísly; %2 ani %3 nejsou celá čísla")
                         .arg(op, a.toText(), b.toText()));
            else
                fail(QStringLiteral("„%1“ počítá jen s celými čísly; %2 není celé číslo")
                         .arg(op, (a.isWhole() ? b : a).toText()));
            return std::nullopt;
        }
        return checked(e.op == Operator::Mod ? Number::wholeMod(a, b) : Number::wholeDiv(a, b));
    default:
        // Comparisons and "a", "nebo" never get here, since test() handles them.
        return std::nullopt;  // conditions are tested, not evaluated
    }
}

std::optional<Value> ExampleRun::builtin(const Expr &e, const std::vector<Value> &args)
{
    // náhodné() is handled here even in Python, so a seed gives the same numbers in both
    // languages.
    if (python() && e.op != Operator::Random)
        return pythonBuiltin(e, args);
    switch (e.op) {
    case Operator::Length:
        // The length of a number falls through to the fault at the end.
        if (args[0].isNumber())
            break;
        // An array's length is its item count; a text's length counts UTF-16 units.
        return Value(Number::whole(args[0].isArray() ? std::int64_t(args[0].items().size()) : args[0].textValue().size()));
    case Operator::ToText:
        // text() of a text returns it unchanged and counts no letters; anything else is written
        // out and counted.
        return args[0].isText() ? args[0] : madeText(args[0].written());
    case Operator::MakeArray: {
        // pole(0) passes and gives an empty array; negative or fractional counts fail.
        const bool whole = args[0].isNumber() && args[0].number().isWhole() && !args[0].number().isNegative();
        if (!whole) {
            fail(QStringLiteral("pole() chce počet prvků, celé číslo od 0, ne %1").arg(args[0].toText()));
            return std::nullopt;
        }
        if (args[0].number().numerator() > ExampleLimits::MaxArrayItems) {
            fail(QStringLiteral("pole(%1) je příliš velké, pole smí mít nejvýše %2 prvků")
                     .arg(args[0].number().toText(), GroupedNumber(ExampleLimits::MaxArrayItems)));
            return std::nullopt;
        }
        const qsizetype count = qsizetype(args[0].number().numerator());
        if (!madeItems(count))
            return std::nullopt;
        // Every item starts as the number 0.
        return Value::array(Value::Items(size_t(count), Value(Number::whole(0))));
    }
    case Operator::Random: {
        const bool whole = args[0].isNumber() && args[1].isNumber() && args[0].number().isWhole()
                           && args[1].number().isWhole();
        if (!whole || compare(args[0].number(), args[1].number()) > 0) {
            fail(QStringLiteral("náhodné(a, b) chce celá čísla a ≤ b, ne %1 a %2").arg(args[0].toText(), args[1].toText()));
            return std::nullopt;
        }
        const WideInt low = args[0].number().numerator();
        // The range is worked out in wider types, so b - a + 1 cannot overflow: náhodné(1, 6)
        // gives low 1 and range 6.
        const WideUnsigned range = WideUnsigned(WideInt(args[1].number().numerator()) - low) + 1;
        std::uint64_t drawn = random_();
        // The range exceeds 2^64 - 1 only for the full 64-bit span, 2^64; then every draw is used
        // as it is.
        if (range <= WideUnsigned(UINT64_MAX)) {
            // Draws past the last whole multiple of the range are drawn again,
            // so every number is as likely; the same seed gives the same numbers
            // on every system.
            const WideUnsigned limit = (WideUnsigned(UINT64_MAX) + 1) / range * range;
            while (WideUnsigned(drawn) >= limit)
                drawn = random_();
            drawn = std::uint64_t(WideUnsigned(drawn) % range);
        }
        // The result lies between a and b, so it fits 64 bits.
        return Value(Number::whole(std::int64_t(low + WideInt(drawn))));
    }
    default:
        break;
    }
    // Reached by length() of a number and by any operator not handled above.
    fail(QStringLiteral("%1() chce text nebo pole, ne číslo").arg(e.name));
    return std::nullopt;
}

std::optional<bool> ExampleRun::test(int expr)
{
    const Expr &e = program_.exprs[size_t(expr)];
    // A literal condition is true when its value is not zero.
    if (e.kind == ExprKind::Literal)  // Python's True and False
        return !e.value.isZero();
    if (e.kind == ExprKind::Unary) {  // "ne"
        const std::optional<bool> a = test(e.left);
        return a ? std::optional<bool>(!*a) : std::nullopt;
    }
    if (e.op == Operator::And || e.op == Operator::Or) {
        // The right side is tested only when the left does not decide, so
        // "x ≠ 0 a 10 / x > 1" never divides by zero.
        const std::optional<bool> a = test(e.left);
        if (!a)
            return std::nullopt;
        // "nebo" with a true left side gives true, and "a" with a false one gives false, without
        // testing the right side.
        if (*a == (e.op == Operator::Or))
            return *a;
        return test(e.right);
    }
    const std::optional<Value> a = evaluate(e.left);
    if (!a)
        return std::nullopt;
    const std::optional<Value> b = evaluate(e.right);
    if (!b)
        return std::nullopt;
    const bool equality = e.op == Operator::Equal || e.op == Operator::NotEqual;
    int order = 0;
    if (a->isNumber() && b->isNumber()) {
        order = compare(a->number(), b->number());
    } else if (a->isText() && b->isText()) {
        // Texts are equal letter for letter; their order is the Czech one.
        // Python orders them by their letters' codes.
        order = a->textValue() == b->textValue() ? 0
                : python()                       ? (a->textValue() < b->textValue() ? -1 : 1)
                                                 : collator_.compare(a->textValue(), b->textValue());
        // The collator can call two different texts equal; their letter codes then decide, so only
        // identical texts are equal.
        if (order == 0 && a->textValue() != b->textValue())
            order = a->textValue() < b->textValue() ? -1 : 1;
    } else if (equality && !a->isArray() && !b->isArray()) {
        // Comparing a text with a number for equality gives "=" false and "≠" true; ordering them
        // fails below.
        order = 1;  // a text is never a number
    } else {
        if (a->isArray() || b->isArray())
            fail(QStringLiteral("pole nelze porovnávat; porovnávejte jejich prvky"));
        else
            fail(QStringLiteral("nelze porovnat text a číslo"));
        return std::nullopt;
    }
    // The default case covers greater-or-equal.
    switch (e.op) {
    case Operator::Equal:
        return order == 0;
    case Operator::NotEqual:
        return order != 0;
    case Operator::Less:
        return order < 0;
    case Operator::Greater:
        return order > 0;
    case Operator::LessEqual:
        return order <= 0;
    default:
        return order >= 0;
    }
}

// Gives a name, or an item of an array, the value a statement set; `shown`
// is "a[2]" for an item.
bool ExampleRun::setTarget(const Statement &s, qsizetype k, const Value &value, QString &shown)
{
    const QString &name = s.names[k];
    // `indexes` may be shorter than `names`; a name with no index, or with -1, is set whole.
    const int index = k < qsizetype(s.indexes.size()) ? s.indexes[size_t(k)] : -1;
    shown = name;
    if (index < 0) {
        // The first name of a statement of the program is remembered where it is.
        const std::ptrdiff_t statement = &s - program_.statements.data();
        int unremembered = -1;
        const bool remembered = k == 0 && statement >= 0 && size_t(statement) < statementSlots_.size();
        assign(name, value, remembered ? statementSlots_[size_t(statement)] : unremembered);
        return true;
    }
    // The index is evaluated before the array is looked up, so a fault in the index comes first.
    const std::optional<Value> at = evaluate(index);
    if (!at)
        return false;
    // The item is changed in place through the pointer that lookup() returns.
    const Value *array = lookup(name);
    if (!array)
        return fail(QStringLiteral("proměnná „%1“ zatím nemá hodnotu").arg(name));
    if (!array->isArray())
        return fail(array->isText() ? QStringLiteral("text %1 nelze měnit po písmenech; složte nový text").arg(name)
                                    : QStringLiteral("%1 je číslo, ne pole").arg(name));
    // An item may only be a number or a text, as in an array literal.
    if (value.isArray())
        return fail(QStringLiteral("prvek pole je číslo nebo text, ne pole"));
    // The name is passed with no expression, so a fault quotes the name.
    const std::optional<qsizetype> position = this->position(*array, *at, name, -1);
    if (!position)
        return false;
    array->items()[size_t(*position)] = value;
    // `shown` becomes "a[2]" only when words() holds; otherwise it stays the bare name.
    if (words())
        shown = QStringLiteral("%1[%2]").arg(name, at->toText());
    // setItem_ holds the item's place counted from 1, as the pupil writes it.
    setItem_ = int(*position) + 1;
    return true;
}
