// The interpreter: walks the flow one node a step, with exact numbers.

#include "examples/interpreter.h"

#include "examples/limits.h"
#include "examples/program_text.h"

#include <algorithm>

namespace {

const QString arrow = QStringLiteral(" → ");

QString yesNo(bool value) { return value ? QStringLiteral("ano") : QStringLiteral("ne"); }

// Thousands grouped by a no-break space, as Czech writes them.
QString GroupedNumber(std::int64_t number)
{
    QString digits = QString::number(number);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QChar(0x00A0));
    return digits;
}

QString stepsLimitText() { return GroupedNumber(ExampleLimits::MaxSteps); }

}  // namespace

QString StepsText(int steps)
{
    return steps == 1 ? QStringLiteral("po 1 kroku") : QStringLiteral("po %1 krocích").arg(steps);
}

ExampleRun::ExampleRun(const ExampleProgram &program, std::optional<std::vector<Value>> inputs, bool mayAsk,
                       std::optional<std::uint32_t> seed)
    : program_(program),
      inputs_(inputs ? std::move(*inputs) : program.inputs.value_or(std::vector<Value>{})),
      mayAsk_(mayAsk),
      current_(program.startNode >= 0 ? program.nodes[size_t(program.startNode)].next : -1),
      seed_(seed ? *seed : program.seed ? *program.seed : std::random_device{}()),
      random_(seed_),
      collator_(QLocale(QLocale::Czech, QLocale::CzechRepublic)),
      nodeTexts_(program.nodes.size())
{
    // Frames are never moved: a reference to the running one stays good
    // while a call is entered.
    frames_.reserve(size_t(ExampleLimits::MaxCallDepth) + 1);
    frames_.emplace_back();
    if (current_ < 0) {
        finished_ = true;  // a program that did not read holds no flow
    }
}

// A symbol's text never changes: it is written once a run.
const QString &ExampleRun::nodeText(int node)
{
    QString &text = nodeTexts_[size_t(node)];
    if (text.isNull())
        text = NodeText(program_, node);
    return text;
}

QStringList ExampleRun::callStack() const
{
    QStringList calls;
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
        calls.append(it->chart < 0 ? QStringLiteral("hlavní program") : ChartTitle(program_, it->chart));
    return calls;
}

const Value *ExampleRun::lookup(const QString &name) const
{
    const Frame &f = frames_.back();
    const auto it = f.index.constFind(name);
    return it == f.index.constEnd() ? nullptr : &f.variables[size_t(*it)].value;
}

void ExampleRun::assign(const QString &name, Value value)
{
    Frame &f = frame();
    const auto it = f.index.constFind(name);
    if (it != f.index.constEnd()) {
        f.variables[size_t(*it)].value = std::move(value);
        return;
    }
    f.index.insert(name, int(f.variables.size()));
    f.variables.push_back({name, std::move(value)});
}

QString ExampleRun::valueText(const QString &name) const
{
    const Value *value = lookup(name);
    return value ? value->shortText() : name;
}

ExampleRun::LoopState *ExampleRun::loop(int node)
{
    for (auto &[start, state] : frame().loops) {
        if (start == node)
            return &state;
    }
    return nullptr;
}

// A text made by "+" or "text()", counted against the run's letters.
std::optional<Value> ExampleRun::madeText(QString text)
{
    if (text.size() > ExampleLimits::MaxTextLetters) {
        fail(QStringLiteral("text je příliš dlouhý (víc než %1 znaků)").arg(GroupedNumber(ExampleLimits::MaxTextLetters)));
        return std::nullopt;
    }
    madeLetters_ += text.size();
    if (madeLetters_ > ExampleLimits::MaxLettersMade) {
        fail(QStringLiteral("příklad vytvořil příliš mnoho textu (víc než %1 znaků)")
                 .arg(GroupedNumber(ExampleLimits::MaxLettersMade)));
        return std::nullopt;
    }
    return Value::text(std::move(text));
}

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
    // The array as the pupil wrote it, only when a fault names it.
    const auto what = [&] { return nameExpr >= 0 ? ExpressionText(program_, nameExpr) : name; };
    if (!index.isNumber()) {
        fail(QStringLiteral("index prvku %1 musí být číslo, ne %2").arg(what(), index.kindName()));
        return std::nullopt;
    }
    const Number n = index.number();
    if (!n.isWhole()) {
        fail(QStringLiteral("index %1 není celé číslo").arg(n.toText()));
        return std::nullopt;
    }
    const qsizetype size = array.isArray() ? qsizetype(array.items().size()) : array.textValue().size();
    const QString kind = array.isArray() ? QStringLiteral("pole") : QStringLiteral("text");
    if (n.numerator() < 1 || n.numerator() > size) {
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
    if (array.isNumber()) {
        fail(QStringLiteral("%1 je číslo, ne pole; „[“ vybírá prvek pole nebo písmeno textu")
                 .arg(ExpressionText(program_, e.left)));
        return std::nullopt;
    }
    const std::optional<qsizetype> at = position(array, index, QString(), e.left);
    if (!at)
        return std::nullopt;
    if (array.isArray())
        return array.items()[size_t(*at)];
    return Value::text(array.textValue().mid(*at, 1));
}

std::optional<Value> ExampleRun::evaluate(int expr)
{
    std::optional<Value> value;
    const auto memo = memoOn_ ? frame().memo.constFind(expr) : frame().memo.constEnd();
    if (memo != frame().memo.constEnd()) {
        value = *memo;
    } else {
        value = evaluateFresh(expr);
        if (value && memoOn_)
            frame().memo.insert(expr, *value);
    }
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
    return signs[std::min(int(op), 5)];
}

// "ne s texty", "ne s poli": what an arithmetic operator is not for.
QString notForNumbers(const QString &sign, const Value &value)
{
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
        if (const Value *value = lookup(e.name))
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
            if (item->isArray()) {
                fail(QStringLiteral("prvek pole je číslo nebo text, ne pole"));
                return std::nullopt;
            }
            items.push_back(std::move(*item));
        }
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
        if (depth() >= ExampleLimits::MaxCallDepth) {
            fail(QStringLiteral("příliš mnoho vnořených volání (víc než %1)").arg(GroupedNumber(ExampleLimits::MaxCallDepth)));
            return std::nullopt;
        }
        // The call is entered by the step; the statement waits for its value.
        suspended_ = true;
        pendingCall_ = expr;
        pendingArguments_ = std::move(args);
        return std::nullopt;
    }
    case ExprKind::Unary: {
        const std::optional<Value> value = evaluate(e.left);
        if (!value)
            return std::nullopt;
        if (!value->isNumber()) {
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
        if (a.isNegative()) {
            fail(QStringLiteral("odmocnina ze záporného čísla %1").arg(a.toText()));
            return std::nullopt;
        }
        return checked(Number::squareRoot(a));
    }
    case ExprKind::Binary: {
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
    if (e.op == Operator::Add && va.isText() && vb.isText())
        return madeText(va.textValue() + vb.textValue());
    if (!va.isNumber() || !vb.isNumber()) {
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
        if (b.isZero()) {
            fail(QStringLiteral("dělení nulou"));
            return std::nullopt;
        }
        if (e.op == Operator::Divide)
            return checked(a / b);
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
        return std::nullopt;  // conditions are tested, not evaluated
    }
}

std::optional<Value> ExampleRun::builtin(const Expr &e, const std::vector<Value> &args)
{
    switch (e.op) {
    case Operator::Length:
        if (args[0].isNumber())
            break;
        return Value(Number::whole(args[0].isArray() ? std::int64_t(args[0].items().size()) : args[0].textValue().size()));
    case Operator::ToText:
        return args[0].isText() ? args[0] : madeText(args[0].written());
    case Operator::MakeArray: {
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
        const WideUnsigned range = WideUnsigned(WideInt(args[1].number().numerator()) - low) + 1;
        std::uint64_t drawn = random_();
        if (range <= WideUnsigned(UINT64_MAX)) {
            // Draws past the last whole multiple of the range are drawn again,
            // so every number is as likely; the same seed gives the same numbers
            // on every system.
            const WideUnsigned limit = (WideUnsigned(UINT64_MAX) + 1) / range * range;
            while (WideUnsigned(drawn) >= limit)
                drawn = random_();
            drawn = std::uint64_t(WideUnsigned(drawn) % range);
        }
        return Value(Number::whole(std::int64_t(low + WideInt(drawn))));
    }
    default:
        break;
    }
    fail(QStringLiteral("%1() chce text nebo pole, ne číslo").arg(e.name));
    return std::nullopt;
}

std::optional<bool> ExampleRun::test(int expr)
{
    const Expr &e = program_.exprs[size_t(expr)];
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
        order = a->textValue() == b->textValue() ? 0 : collator_.compare(a->textValue(), b->textValue());
        if (order == 0 && a->textValue() != b->textValue())
            order = a->textValue() < b->textValue() ? -1 : 1;
    } else if (equality && !a->isArray() && !b->isArray()) {
        order = 1;  // a text is never a number
    } else {
        if (a->isArray() || b->isArray())
            fail(QStringLiteral("pole nelze porovnávat; porovnávejte jejich prvky"));
        else
            fail(QStringLiteral("nelze porovnat text a číslo"));
        return std::nullopt;
    }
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
    const int index = k < qsizetype(s.indexes.size()) ? s.indexes[size_t(k)] : -1;
    shown = name;
    if (index < 0) {
        assign(name, value);
        return true;
    }
    const std::optional<Value> at = evaluate(index);
    if (!at)
        return false;
    const Value *array = lookup(name);
    if (!array)
        return fail(QStringLiteral("proměnná „%1“ zatím nemá hodnotu").arg(name));
    if (!array->isArray())
        return fail(array->isText() ? QStringLiteral("text %1 nelze měnit po písmenech; složte nový text").arg(name)
                                    : QStringLiteral("%1 je číslo, ne pole").arg(name));
    if (value.isArray())
        return fail(QStringLiteral("prvek pole je číslo nebo text, ne pole"));
    const std::optional<qsizetype> position = this->position(*array, *at, name, -1);
    if (!position)
        return false;
    array->items()[size_t(*position)] = value;
    shown = QStringLiteral("%1[%2]").arg(name, at->toText());
    setItem_ = int(*position) + 1;
    return true;
}

StepEvent ExampleRun::faulted(int node)
{
    if (suspended_)  // not a fault: a call is entered
        return StepEvent{StepEvent::Kind::Called, node, program_.nodes[size_t(node)].line};
    failed_ = true;
    awaiting_ = false;
    const int line = program_.nodes[size_t(node)].line;
    StepEvent event{StepEvent::Kind::Fault, node, line};
    event.detail = QStringLiteral("Chyba na řádku %1: %2").arg(line).arg(faultMessage_);
    event.trace = QStringLiteral("chyba na řádku %1: %2").arg(line).arg(faultMessage_);
    event.fault = faultMessage_;
    return event;
}

StepEvent ExampleRun::step()
{
    if (finished_ || failed_ || awaiting_) {
        StepEvent event{finished_ ? StepEvent::Kind::Finished : StepEvent::Kind::Fault, current_};
        if (awaiting_)
            event.kind = StepEvent::Kind::AwaitingInput;
        return event;
    }
    const int node = current_;
    const FlowNode &n = program_.nodes[size_t(node)];
    if (n.kind == NodeKind::End && n.chart < 0) {
        finished_ = true;
        StepEvent event{StepEvent::Kind::Finished, node, n.line};
        event.trace = QStringLiteral("konec ") + StepsText(steps_);
        event.detail = QStringLiteral("Konec příkladu ") + StepsText(steps_) + QLatin1Char('.');
        return event;
    }
    if (steps_ >= ExampleLimits::MaxSteps) {
        fail(QStringLiteral("příklad se nejspíš zacyklil (víc než %1 kroků)").arg(stepsLimitText()));
        return faulted(node);
    }
    ++steps_;
    if (n.kind == NodeKind::End)  // a subprogram's "návrat"
        return leaveCall(node, std::nullopt, StepEvent{StepEvent::Kind::Returned, node, n.line});
    memoOn_ = n.statement >= 0 && program_.statements[size_t(n.statement)].hasCall;
    const size_t frames = frames_.size();
    StepEvent event = runNode(node);
    if (suspended_) {
        suspended_ = false;
        if (!failed_)
            event = enterCall(node, StepEvent{StepEvent::Kind::Called, node, n.line});
    } else if (memoOn_ && frames_.size() == frames) {
        frame().memo.clear();  // the statement is done; a "vrať" left its frame with it
    }
    memoOn_ = false;
    event.depth = depth();
    return event;
}

StepEvent ExampleRun::enterCall(int node, StepEvent event)
{
    const Expr &call = program_.exprs[size_t(pendingCall_)];
    const Subprogram &sub = program_.subprograms[size_t(call.subprogram)];
    Frame callee;
    callee.chart = call.subprogram;
    callee.returnNode = node;
    callee.callExpr = pendingCall_;
    frames_.push_back(std::move(callee));
    for (qsizetype k = 0; k < sub.parameters.size(); ++k)
        assign(sub.parameters[k], pendingArguments_[size_t(k)]);
    QStringList values;
    for (const Value &value : pendingArguments_)
        values.append(value.shortText());
    const QString written = QStringLiteral("%1(%2)").arg(sub.name, values.join(QStringLiteral(", ")));
    event.callee = sub.name;
    event.arguments = std::move(pendingArguments_);
    pendingArguments_.clear();
    event.changed = sub.parameters;
    event.trace = QStringLiteral("%1: volání %2").arg(event.line).arg(written);
    event.detail = QStringLiteral("Volání %1").arg(written);
    current_ = program_.nodes[size_t(sub.startNode)].next;
    return event;
}

// A "vrať" or the "návrat" of a subprogram: back to the caller's statement,
// which goes on with the value, or to the statement after a call that is
// one of its own.
StepEvent ExampleRun::leaveCall(int node, std::optional<Value> value, StepEvent event)
{
    const int callExpr = frame().callExpr;
    const int caller = frame().returnNode;
    const QString &name = program_.subprograms[size_t(frame().chart)].name;
    const FlowNode &callerNode = program_.nodes[size_t(caller)];
    const bool ownStatement = callerNode.kind == NodeKind::Call
                              && program_.statements[size_t(callerNode.statement)].expr == callExpr;
    if (!value && !ownStatement) {
        fail(QStringLiteral("podprogram %1 skončil bez „vrať“ s hodnotou, ale jeho hodnota se používá na řádku %2")
                 .arg(name)
                 .arg(callerNode.line));
        return faulted(node);
    }
    frames_.pop_back();
    if (ownStatement) {
        frame().memo.clear();
        current_ = callerNode.next;
    } else {
        frame().memo.insert(callExpr, *value);
        current_ = caller;
    }
    event.kind = StepEvent::Kind::Returned;
    event.callee = name;
    event.returned = value;
    event.depth = depth();
    const QString what = program_.nodes[size_t(node)].kind == NodeKind::Return ? nodeText(node) + arrow
                                                                               : QString();
    if (value) {
        event.trace = QStringLiteral("%1: %2návrat z %3, hodnota %4").arg(event.line).arg(what, name, value->shortText());
        event.detail = QStringLiteral("%1návrat z %2, hodnota %3").arg(what, name, value->shortText());
    } else {
        event.trace = QStringLiteral("%1: %2návrat z %3").arg(event.line).arg(what, name);
        event.detail = QStringLiteral("%1návrat z %2").arg(what, name);
    }
    return event;
}

StepEvent ExampleRun::runNode(int node)
{
    const FlowNode &n = program_.nodes[size_t(node)];
    const Statement &s = program_.statements[size_t(n.statement)];
    StepEvent event{StepEvent::Kind::Ran, node, n.line};
    const QString text = nodeText(node);
    switch (n.kind) {
    case NodeKind::Input:
        readIndex_ = 0;
        pendingRead_ = event;
        return readNext(node, event);
    case NodeKind::Output: {
        QString line;
        for (const OutputItem &item : s.items) {
            if (item.expr < 0) {
                line += item.text;
                continue;
            }
            const std::optional<Value> value = evaluate(item.expr);
            if (!value)
                return faulted(node);
            line += value->written();
            if (outputLetters_ + line.size() > ExampleLimits::MaxOutputLetters)
                break;
        }
        outputLetters_ += line.size();
        if (outputLetters_ > ExampleLimits::MaxOutputLetters) {
            fail(QStringLiteral("výpis je příliš dlouhý (víc než %1 znaků)").arg(GroupedNumber(ExampleLimits::MaxOutputLetters)));
            return faulted(node);
        }
        output_.append(line);
        event.kind = StepEvent::Kind::Output;
        event.output = line;
        event.trace = QStringLiteral("výstup: ") + line;
        event.detail = QStringLiteral("Výstup: ") + line;
        current_ = n.next;
        return event;
    }
    case NodeKind::Assign: {
        const std::optional<Value> value = evaluate(s.expr);
        if (!value)
            return faulted(node);
        QString name;
        setItem_ = 0;
        if (!setTarget(s, 0, *value, name))
            return faulted(node);
        event.item = setItem_;
        const QString shown = value->shortText();
        event.changed = QStringList{s.names.value(0)};
        event.trace = QStringLiteral("%1: %2 → %3 = %4").arg(n.line).arg(text, name, shown);
        event.detail = QStringLiteral("%1, %2 je nyní %3").arg(text, name, shown);
        current_ = n.next;
        return event;
    }
    case NodeKind::Append: {
        const std::optional<Value> value = evaluate(s.expr);
        if (!value)
            return faulted(node);
        const QString &name = s.names.value(0);
        const Value *array = lookup(name);
        if (!array) {
            fail(QStringLiteral("proměnná „%1“ zatím nemá hodnotu").arg(name));
            return faulted(node);
        }
        if (!array->isArray()) {
            fail(QStringLiteral("přidávat lze jen do pole; %1 je %2").arg(name, array->kindName()));
            return faulted(node);
        }
        if (value->isArray()) {
            fail(QStringLiteral("prvek pole je číslo nebo text, ne pole"));
            return faulted(node);
        }
        if (array->items().size() >= size_t(ExampleLimits::MaxArrayItems)) {
            fail(QStringLiteral("pole %1 je plné, smí mít nejvýše %2 prvků").arg(name, GroupedNumber(ExampleLimits::MaxArrayItems)));
            return faulted(node);
        }
        if (!madeItems(1))
            return faulted(node);
        array->items().push_back(*value);
        event.item = int(array->items().size());
        const QString item = QStringLiteral("%1[%2]").arg(name).arg(array->items().size());
        event.changed = QStringList{name};
        event.trace = QStringLiteral("%1: %2 → %3 = %4").arg(n.line).arg(text, item, value->shortText());
        event.detail = QStringLiteral("%1, %2 je nyní %3").arg(text, item, value->shortText());
        current_ = n.next;
        return event;
    }
    case NodeKind::Call:
        // The step only enters the call (evaluating it always does), unless a
        // fault stops it first.
        if (!evaluate(s.expr))
            return faulted(node);
        current_ = n.next;
        return event;
    case NodeKind::Return: {
        std::optional<Value> value;
        if (s.expr >= 0) {
            value = evaluate(s.expr);
            if (!value)
                return faulted(node);
        }
        return leaveCall(node, std::move(value), event);
    }
    case NodeKind::Decision: {
        std::vector<std::pair<int, QString>> computed;
        computed_ = &computed;
        const std::optional<bool> holds = test(s.expr);
        computed_ = nullptr;
        if (!holds)
            return faulted(node);
        const QString filled = ExpressionText(
            program_, s.expr, [this](const QString &name) { return valueText(name); },
            [&computed](int expr) {
                for (const auto &[at, shown] : computed) {
                    if (at == expr)
                        return shown;
                }
                return QString();
            });
        event.taken = *holds ? 1 : 0;
        event.trace = QStringLiteral("%1: je %2? %3 → %4").arg(n.line).arg(text, filled, yesNo(*holds));
        event.detail = QStringLiteral("je %1? %2 → %3").arg(text, filled, yesNo(*holds));
        current_ = *holds ? n.next : n.otherwise;
        return event;
    }
    case NodeKind::LoopStart: {
        if (s.kind == StatementKind::ForEach) {
            const std::optional<Value> sequence = evaluate(s.expr);
            if (!sequence)
                return faulted(node);
            if (sequence->isNumber()) {
                fail(QStringLiteral("„pro každé“ prochází pole nebo text, %1 je číslo").arg(ExpressionText(program_, s.expr)));
                return faulted(node);
            }
            LoopState state{Number(), Number(), *sequence, 0};
            if (LoopState *old = loop(node))
                *old = std::move(state);
            else
                frame().loops.emplace_back(node, std::move(state));
            return eachNext(node, text, event);
        }
        const std::optional<Value> from = evaluate(s.from);
        if (!from)
            return faulted(node);
        const std::optional<Value> to = evaluate(s.to);
        if (!to)
            return faulted(node);
        const std::optional<Value> step = s.step >= 0 ? evaluate(s.step) : Value(Number::whole(1));
        if (!step)
            return faulted(node);
        for (const Value *bound : {&*from, &*to, &*step}) {
            if (!bound->isNumber()) {
                fail(QStringLiteral("cyklus „pro“ počítá s čísly, ne s %1")
                         .arg(bound->isText() ? QStringLiteral("texty") : QStringLiteral("poli")));
                return faulted(node);
            }
        }
        if (step->number().isZero()) {
            fail(QStringLiteral("krok cyklu „pro“ je nula, cyklus by neskončil"));
            return faulted(node);
        }
        LoopState state{to->number(), step->number(), Value(), 0};
        if (LoopState *old = loop(node))
            *old = std::move(state);
        else
            frame().loops.emplace_back(node, std::move(state));
        assign(s.names.value(0), *from);
        return loopTest(node, text, event);
    }
    case NodeKind::LoopEnd: {
        if (s.kind == StatementKind::ForEach)
            return eachNext(node, text, event);
        const QString &name = s.names.value(0);
        const Value *current = lookup(name);
        if (!current) {
            fail(QStringLiteral("proměnná „%1“ zatím nemá hodnotu").arg(name));
            return faulted(node);
        }
        if (!current->isNumber()) {
            fail(QStringLiteral("proměnná cyklu „%1“ už není číslo").arg(name));
            return faulted(node);
        }
        const Number now = current->number();
        const LoopState &state = *loop(s.node);
        const std::optional<Number> next = now + state.step;
        if (!next && now.isWhole() && state.step.isWhole())
            return loopPastRange(node, text, event, now);
        if (!checked(next))
            return faulted(node);
        assign(name, *next);
        return loopTest(node, text, event);
    }
    default:
        return event;
    }
}

// Whether a "pro" loop runs its body once more, with its variable just set.
StepEvent ExampleRun::loopTest(int node, const QString &what, StepEvent event)
{
    const FlowNode &n = program_.nodes[size_t(node)];
    const Statement &s = program_.statements[size_t(n.statement)];
    const LoopState &loop = *this->loop(s.node);
    const QString &name = s.names.value(0);
    const Number value = lookup(name)->number();
    const bool upward = !loop.step.isNegative();
    const int order = compare(value, loop.limit);
    const bool again = upward ? order <= 0 : order >= 0;
    const QString test = QStringLiteral("%1 %2 %3").arg(value.toText(), upward ? QStringLiteral("≤") : QStringLiteral("≥"),
                                                        loop.limit.toText());
    event.changed = QStringList{name};
    event.taken = again ? 1 : 0;
    event.trace = QStringLiteral("%1: %2 → %3 = %4; %5 → %6")
                      .arg(n.line)
                      .arg(what, name, value.toText(), test, yesNo(again));
    event.detail = QStringLiteral("%1: %2 je nyní %3; %4 → %5").arg(what, name, value.toText(), test, yesNo(again));
    event.limit = loop.limit;
    event.upward = upward;
    current_ = again ? n.next : n.otherwise;
    return event;
}

// A "pro každé" loop takes its next item, or ends when there is none. It
// goes through the array as it is at each step, so an item added on the
// way is reached too, as in Python.
StepEvent ExampleRun::eachNext(int node, const QString &what, StepEvent event)
{
    const FlowNode &n = program_.nodes[size_t(node)];
    const Statement &s = program_.statements[size_t(n.statement)];
    LoopState &state = *loop(s.node);
    const QString &name = s.names.value(0);
    const bool isText = state.sequence.isText();
    const qsizetype size = isText ? state.sequence.textValue().size() : qsizetype(state.sequence.items().size());
    const bool again = state.position < size;
    event.taken = again ? 1 : 0;
    if (again) {
        const qsizetype at = state.position++;
        assign(name, isText ? Value::text(state.sequence.textValue().mid(at, 1)) : state.sequence.items()[size_t(at)]);
        const QString shown = lookup(name)->shortText();
        const QString place = QStringLiteral("%1. %2").arg(at + 1).arg(isText ? QStringLiteral("znak") : QStringLiteral("prvek"));
        event.changed = QStringList{name};
        event.trace = QStringLiteral("%1: %2 → %3 = %4 (%5)").arg(n.line).arg(what, name, shown, place);
        event.detail = QStringLiteral("%1: %2 je nyní %3 (%4)").arg(what, name, shown, place);
        current_ = n.next;
    } else {
        const QString none = n.kind == NodeKind::LoopStart ? QStringLiteral("žádný prvek") : QStringLiteral("žádný další prvek");
        event.trace = QStringLiteral("%1: %2 → %3").arg(n.line).arg(what, none);
        event.detail = QStringLiteral("%1: %2").arg(what, none);
        current_ = n.otherwise;
    }
    return event;
}

// A "pro" loop whose next value would not fit in 64 bits has passed its
// limit (no limit lies beyond): it ends, and its variable keeps the last
// value it ran with.
StepEvent ExampleRun::loopPastRange(int node, const QString &what, StepEvent event, Number current)
{
    const FlowNode &n = program_.nodes[size_t(node)];
    const Statement &s = program_.statements[size_t(n.statement)];
    const LoopState &loop = *this->loop(s.node);
    const QString &name = s.names.value(0);
    const bool upward = !loop.step.isNegative();
    const WideInt next = WideInt(current.numerator()) + loop.step.numerator();
    const auto magnitude = static_cast<qulonglong>(next < 0 ? -next : next);
    const QString nextText = (next < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude);
    const QString test = QStringLiteral("%1 %2 %3").arg(nextText, upward ? QStringLiteral("≤") : QStringLiteral("≥"),
                                                        loop.limit.toText());
    event.taken = 0;
    event.trace = QStringLiteral("%1: %2 → %3 = %4; %5 → ne").arg(n.line).arg(what, name, current.toText(), test);
    event.detail = QStringLiteral("%1: %2 je nyní %3; %4 → ne").arg(what, name, current.toText(), test);
    event.limit = loop.limit;
    event.upward = upward;
    current_ = n.otherwise;
    return event;
}

// Gives the next name of a "čti" a value read or typed: a number, or for
// "čti text" a text; false after a fault.
bool ExampleRun::takeInput(const Statement &s, Value value, StepEvent &event)
{
    const QString &name = s.names[readIndex_];
    if (s.readsText && !value.isText()) {
        value = Value::text(value.written());
    } else if (!s.readsText && !value.isNumber()) {
        return fail(QStringLiteral("vstupní hodnota %1 pro „%2“ není číslo; text čte „čti text %2“")
                        .arg(value.toText(), name));
    }
    QString shown;
    if (!setTarget(s, readIndex_, value, shown))
        return false;
    event.changed.append(name);
    readShown_.append(QStringLiteral("%1 = %2").arg(shown, value.shortText()));
    ++readIndex_;
    return true;
}

// A "čti" takes its names' values one by one: prepared ones first, then
// typed ones if the run may ask.
StepEvent ExampleRun::readNext(int node, StepEvent event)
{
    const FlowNode &n = program_.nodes[size_t(node)];
    const Statement &s = program_.statements[size_t(n.statement)];
    if (readIndex_ == 0)
        readShown_.clear();
    while (readIndex_ < s.names.size()) {
        const QString &name = s.names[readIndex_];
        if (nextInput_ >= inputs_.size()) {
            if (!mayAsk_) {
                fail(QStringLiteral("pro „%1“ nezbyla žádná vstupní hodnota").arg(name));
                return faulted(node);
            }
            awaiting_ = true;
            pendingRead_ = event;
            StepEvent ask{StepEvent::Kind::AwaitingInput, node, n.line};
            ask.prompt = name;
            ask.wantsText = s.readsText;
            ask.detail = s.readsText ? QStringLiteral("Zadejte text proměnné %1").arg(name)
                                     : QStringLiteral("Zadejte hodnotu proměnné %1").arg(name);
            ask.changed = event.changed;
            return ask;
        }
        if (!takeInput(s, inputs_[nextInput_++], event))
            return faulted(node);
    }
    awaiting_ = false;
    const QString text = nodeText(node);
    event.kind = StepEvent::Kind::Ran;
    event.trace = QStringLiteral("%1: %2 → %3").arg(n.line).arg(text, readShown_.join(QStringLiteral(", ")));
    event.detail = text + QStringLiteral(": ") + readShown_.join(QStringLiteral(", "));
    current_ = n.next;
    return event;
}

StepEvent ExampleRun::provideInput(const QString &typed)
{
    if (!awaiting_)
        return step();
    const int node = current_;
    const Statement &s = program_.statements[size_t(program_.nodes[size_t(node)].statement)];
    const QString &name = s.names[readIndex_];
    StepEvent event = pendingRead_;
    if (s.readsText) {
        // A text is the line as typed, blanks and all.
        if (!takeInput(s, Value::text(typed.normalized(QString::NormalizationForm_C)), event))
            return faulted(node);
        return readNext(node, event);
    }
    const Number::Reading reading = Number::read(typed, true);
    if (!reading.value) {
        StepEvent event{StepEvent::Kind::InvalidInput, node, program_.nodes[size_t(node)].line};
        event.prompt = name;
        const QString written = typed.trimmed();
        switch (reading.problem) {
        case NumberProblem::TooLarge:
            event.detail = QStringLiteral("Číslo %1 je příliš velké. Zadejte hodnotu proměnné %2 znovu").arg(written, name);
            break;
        case NumberProblem::TooManyDecimals:
            event.detail = QStringLiteral("Číslo %1 má příliš mnoho desetinných míst. Zadejte hodnotu proměnné %2 znovu")
                               .arg(written, name);
            break;
        default:
            event.detail = written.isEmpty()
                               ? QStringLiteral("Nic jste nezadali. Zadejte hodnotu proměnné %1").arg(name)
                               : QStringLiteral("„%1“ není číslo. Zadejte hodnotu proměnné %2 znovu").arg(written, name);
            break;
        }
        return event;
    }
    if (!takeInput(s, Value(*reading.value), event))
        return faulted(node);
    return readNext(node, event);
}
