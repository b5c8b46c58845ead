// The interpreter: walks the flow one node a step, with exact numbers.

#include "examples/interpreter.h"

#include "examples/limits.h"
#include "examples/program_text.h"

namespace {

const QString arrow = QStringLiteral(" → ");

QString yesNo(bool value) { return value ? QStringLiteral("ano") : QStringLiteral("ne"); }

QString stepsLimitText()
{
    // Thousands grouped by a no-break space, as Czech writes them.
    QString digits = QString::number(ExampleLimits::MaxSteps);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QChar(0x00A0));
    return digits;
}

}  // namespace

QString StepsText(int steps)
{
    return steps == 1 ? QStringLiteral("po 1 kroku") : QStringLiteral("po %1 krocích").arg(steps);
}

ExampleRun::ExampleRun(const ExampleProgram &program, std::optional<std::vector<Number>> inputs, bool mayAsk)
    : program_(program),
      inputs_(inputs ? std::move(*inputs) : program.inputs.value_or(std::vector<Number>{})),
      mayAsk_(mayAsk),
      current_(program.startNode >= 0 ? program.nodes[size_t(program.startNode)].next : -1),
      loops_(program.nodes.size())
{
    if (current_ < 0) {
        finished_ = true;  // a program that did not read holds no flow
    }
}

const Number *ExampleRun::lookup(const QString &name) const
{
    const auto it = index_.constFind(name);
    return it == index_.constEnd() ? nullptr : &variables_[size_t(*it)].value;
}

void ExampleRun::assign(const QString &name, Number value)
{
    const auto it = index_.constFind(name);
    if (it != index_.constEnd()) {
        variables_[size_t(*it)].value = value;
        return;
    }
    index_.insert(name, int(variables_.size()));
    variables_.push_back({name, value});
}

QString ExampleRun::valueText(const QString &name) const
{
    const Number *value = lookup(name);
    return value ? value->toText() : name;
}

std::optional<Number> ExampleRun::evaluate(int expr)
{
    const Expr &e = program_.exprs[size_t(expr)];
    switch (e.kind) {
    case ExprKind::Literal:
        return e.value;
    case ExprKind::Variable:
        if (const Number *value = lookup(e.name))
            return *value;
        fail(QStringLiteral("proměnná „%1“ zatím nemá hodnotu").arg(e.name));
        return std::nullopt;
    case ExprKind::Unary: {
        const std::optional<Number> a = evaluate(e.left);
        if (!a)
            return std::nullopt;
        if (e.op == Operator::Negate)
            return checked(a->negated());
        if (e.op == Operator::Abs)
            return a->absolute();
        if (a->isNegative()) {
            fail(QStringLiteral("odmocnina ze záporného čísla %1").arg(a->toText()));
            return std::nullopt;
        }
        return checked(Number::squareRoot(*a));
    }
    case ExprKind::Binary: {
        const std::optional<Number> a = evaluate(e.left);
        if (!a)
            return std::nullopt;
        const std::optional<Number> b = evaluate(e.right);
        if (!b)
            return std::nullopt;
        switch (e.op) {
        case Operator::Add:
            return checked(*a + *b);
        case Operator::Subtract:
            return checked(*a - *b);
        case Operator::Multiply:
            return checked(*a * *b);
        case Operator::Divide:
        case Operator::WholeDiv:
        case Operator::Mod:
            if (b->isZero()) {
                fail(QStringLiteral("dělení nulou"));
                return std::nullopt;
            }
            if (e.op == Operator::Divide)
                return checked(*a / *b);
            if (!a->isWhole() || !b->isWhole()) {
                const QString op = e.op == Operator::Mod ? QStringLiteral("mod") : QStringLiteral("div");
                if (!a->isWhole() && !b->isWhole())
                    fail(QStringLiteral("„%1“ počítá jen s celými čísly; %2 ani %3 nejsou celá čísla")
                             .arg(op, a->toText(), b->toText()));
                else
                    fail(QStringLiteral("„%1“ počítá jen s celými čísly; %2 není celé číslo")
                             .arg(op, (a->isWhole() ? *b : *a).toText()));
                return std::nullopt;
            }
            return checked(e.op == Operator::Mod ? Number::wholeMod(*a, *b) : Number::wholeDiv(*a, *b));
        default:
            return std::nullopt;  // conditions are tested, not evaluated
        }
    }
    }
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
    const std::optional<Number> a = evaluate(e.left);
    if (!a)
        return std::nullopt;
    const std::optional<Number> b = evaluate(e.right);
    if (!b)
        return std::nullopt;
    const int order = compare(*a, *b);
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

StepEvent ExampleRun::faulted(int node)
{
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
    if (n.kind == NodeKind::End) {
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
    return runNode(node);
}

StepEvent ExampleRun::runNode(int node)
{
    const FlowNode &n = program_.nodes[size_t(node)];
    const Statement &s = program_.statements[size_t(n.statement)];
    StepEvent event{StepEvent::Kind::Ran, node, n.line};
    const QString text = NodeText(program_, node);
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
            const std::optional<Number> value = evaluate(item.expr);
            if (!value)
                return faulted(node);
            line += value->toText();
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
        const std::optional<Number> value = evaluate(s.expr);
        if (!value)
            return faulted(node);
        const QString &name = s.names.value(0);
        assign(name, *value);
        event.changed = QStringList{name};
        event.trace = QStringLiteral("%1: %2 → %3 = %4").arg(n.line).arg(text, name, value->toText());
        event.detail = QStringLiteral("%1, %2 je nyní %3").arg(text, name, value->toText());
        current_ = n.next;
        return event;
    }
    case NodeKind::Decision: {
        const std::optional<bool> holds = test(s.expr);
        if (!holds)
            return faulted(node);
        const QString filled = ExpressionText(program_, s.expr, [this](const QString &name) { return valueText(name); });
        event.taken = *holds ? 1 : 0;
        event.trace = QStringLiteral("%1: je %2? %3 → %4").arg(n.line).arg(text, filled, yesNo(*holds));
        event.detail = QStringLiteral("je %1? %2 → %3").arg(text, filled, yesNo(*holds));
        current_ = *holds ? n.next : n.otherwise;
        return event;
    }
    case NodeKind::LoopStart: {
        const std::optional<Number> from = evaluate(s.from);
        if (!from)
            return faulted(node);
        const std::optional<Number> to = evaluate(s.to);
        if (!to)
            return faulted(node);
        const std::optional<Number> step = s.step >= 0 ? evaluate(s.step) : Number::whole(1);
        if (!step)
            return faulted(node);
        if (step->isZero()) {
            fail(QStringLiteral("krok cyklu „pro“ je nula, cyklus by neskončil"));
            return faulted(node);
        }
        loops_[size_t(node)] = LoopState{*to, *step};
        assign(s.names.value(0), *from);
        return loopTest(node, text, event);
    }
    case NodeKind::LoopEnd: {
        const int start = program_.statements[size_t(n.statement)].node;
        const LoopState &loop = *loops_[size_t(start)];
        const QString &name = s.names.value(0);
        const Number *current = lookup(name);
        if (!current) {
            fail(QStringLiteral("proměnná „%1“ zatím nemá hodnotu").arg(name));
            return faulted(node);
        }
        const std::optional<Number> next = *current + loop.step;
        if (!next && current->isWhole() && loop.step.isWhole())
            return loopPastRange(node, text, event, *current);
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
    const LoopState &loop = *loops_[size_t(s.node)];
    const QString &name = s.names.value(0);
    const Number value = *lookup(name);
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

// A "pro" loop whose next value would not fit in 64 bits has passed its
// limit (no limit lies beyond): it ends, and its variable keeps the last
// value it ran with.
StepEvent ExampleRun::loopPastRange(int node, const QString &what, StepEvent event, Number current)
{
    const FlowNode &n = program_.nodes[size_t(node)];
    const Statement &s = program_.statements[size_t(n.statement)];
    const LoopState &loop = *loops_[size_t(s.node)];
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

// A "čti" takes its names' values one by one: prepared ones first, then
// typed ones if the run may ask.
StepEvent ExampleRun::readNext(int node, StepEvent event)
{
    const FlowNode &n = program_.nodes[size_t(node)];
    const Statement &s = program_.statements[size_t(n.statement)];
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
            ask.detail = QStringLiteral("Zadejte hodnotu proměnné %1").arg(name);
            ask.changed = event.changed;
            return ask;
        }
        assign(name, inputs_[nextInput_++]);
        event.changed.append(name);
        ++readIndex_;
    }
    awaiting_ = false;
    QStringList values;
    for (const QString &name : event.changed)
        values.append(QStringLiteral("%1 = %2").arg(name, valueText(name)));
    const QString text = NodeText(program_, node);
    event.kind = StepEvent::Kind::Ran;
    event.trace = QStringLiteral("%1: %2 → %3").arg(n.line).arg(text, values.join(QStringLiteral(", ")));
    event.detail = text + QStringLiteral(": ") + values.join(QStringLiteral(", "));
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
    assign(name, *reading.value);
    StepEvent event = pendingRead_;
    event.changed.append(name);
    ++readIndex_;
    return readNext(node, event);
}
