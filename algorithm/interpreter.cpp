// The interpreter: walks the flow one node a step, with exact numbers;
// the values of expressions are worked out in evaluation.cpp.

#include "algorithm/interpreter.h"

#include "algorithm/limits.h"
#include "algorithm/program_text.h"
#include "algorithm/python_values.h"

#include <QStringBuilder>

#include <algorithm>

namespace {

// Shared pieces of trace and detail texts, made once rather than at each step.
const QString arrow = QStringLiteral(" → ");
const QString equals = QStringLiteral(" = ");
const QString lineEnd = QStringLiteral(": ");  // after the line's number at the start of a trace line

QString yesNo(bool value) { return value ? QStringLiteral("ano") : QStringLiteral("ne"); }


// The name a statement sets first; the statement's own list when it is the
// only one, so a step shares it and allocates nothing.
QStringList firstName(const QStringList &names)
{
    // With several names, only the first is kept in a new list; an empty list gives one empty
    // name, since value(0) returns a default string.
    return names.size() == 1 ? names : QStringList{names.value(0)};
}

QString stepsLimitText() { return GroupedNumber(ExampleLimits::MaxSteps); }

}  // namespace

QString GroupedNumber(std::int64_t number)
{
    QString digits = QString::number(number);
    // Inserts a non-breaking space before each group of three digits counted from the right,
    // stopping before the first digit. 12345 has five digits, so the loop runs once, at i = 2, and
    // gives 12 345.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QChar(0x00A0));
    return digits;
}

QString StepsText(int steps)
{
    // Only one step takes the singular form; every other count, zero included, uses "krocích".
    return steps == 1 ? QStringLiteral("po 1 kroku") : QStringLiteral("po %1 krocích").arg(steps);
}

// Inputs passed in take the place of the program's own. The seed is the one given, else the
// program's, else a fresh random_device value, and it is kept in seed_. The run begins at the node
// after the start terminal, so the start itself is never a step.
ExampleRun::ExampleRun(const ExampleProgram &program, std::optional<std::vector<Value>> inputs, bool mayAsk,
                       std::optional<std::uint32_t> seed)
    : program_(program),
      inputs_(inputs ? std::move(*inputs) : program.inputs.value_or(std::vector<Value>{})),
      mayAsk_(mayAsk),
      current_(program.startNode >= 0 ? program.nodes[size_t(program.startNode)].next : -1),
      seed_(seed ? *seed : program.seed ? *program.seed : std::random_device{}()),
      random_(seed_),
      collator_(QLocale(QLocale::Czech, QLocale::CzechRepublic)),
      nodeTexts_(program.nodes.size()),
      exprSlots_(program.exprs.size(), -1),
      statementSlots_(program.statements.size(), -1)
{
    // Frames are never moved: a reference to the running one stays good
    // while a call is entered.
    frames_.reserve(size_t(ExampleLimits::MaxCallDepth) + 1);
    // The main program's frame; callStack names a frame whose chart is below zero "hlavní
    // program".
    frames_.emplace_back();
    // Without a start node, current_ is -1; marking the run finished keeps step from indexing the
    // nodes with it.
    if (current_ < 0) {
        finished_ = true;  // a program that did not read holds no flow
    }
}

// A symbol's text never changes: it is written once a run.
const QString &ExampleRun::nodeText(int node)
{
    QString &text = nodeTexts_[size_t(node)];
    // A null string means the text is not made yet, so a symbol whose text is empty is not made
    // again at each step.
    if (text.isNull())
        text = NodeText(program_, node);
    return text;
}

QStringList ExampleRun::callStack() const
{
    QStringList calls;
    // The innermost call comes first and the main program last.
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
        calls.append(it->chart < 0 ? QStringLiteral("hlavní program") : ChartTitle(program_, it->chart));
    return calls;
}

const Value *ExampleRun::lookup(const QString &name) const
{
    // Only the running frame is searched, so a subprogram does not see its caller's variables.
    const Frame &f = frames_.back();
    const auto it = f.index.constFind(name);
    return it == f.index.constEnd() ? nullptr : &f.variables[size_t(*it)].value;
}

void ExampleRun::assign(const QString &name, Value value)
{
    int slot = -1;
    // A slot of -1 makes place fall back to the hash lookup.
    assign(name, std::move(value), slot);
}

// A name read or set at every turn of a loop is found where it was the last
// time, without hashing it; the place is checked, as a call may keep its
// variables in another order than the call before.
int ExampleRun::place(const QString &name, int &slot) const
{
    const Frame &f = frames_.back();
    // The cached slot is used only while it is in range and holds the same name. Comparing sizes
    // first, then the shared data pointer, avoids a full string comparison in the common case.
    if (slot >= 0 && size_t(slot) < f.variables.size()) {
        const QString &held = f.variables[size_t(slot)].name;
        if (held.size() == name.size() && (held.constData() == name.constData() || held == name))
            return slot;
    }
    const auto it = f.index.constFind(name);
    if (it == f.index.constEnd())
        return -1;
    // The slot found by hashing is kept for the next time.
    slot = *it;
    return slot;
}

const Value *ExampleRun::lookup(const QString &name, int &slot) const
{
    const int at = place(name, slot);
    return at < 0 ? nullptr : &frames_.back().variables[size_t(at)].value;
}

void ExampleRun::assign(const QString &name, Value value, int &slot)
{
    Frame &f = frame();
    const int at = place(name, slot);
    if (at >= 0) {
        f.variables[size_t(at)].value = std::move(value);
        return;
    }
    // A new variable is appended and indexed by its name, and its slot is given back to the
    // caller.
    slot = int(f.variables.size());
    f.index.insert(name, slot);
    f.variables.push_back({name, std::move(value)});
}

QString ExampleRun::valueText(const QString &name) const
{
    const Value *value = lookup(name);
    // An unknown name is shown as the name itself.
    return value ? value->shortText() : name;
}

ExampleRun::LoopState *ExampleRun::loop(int node)
{
    // The running frame's loop states are keyed by their start node and searched one by one; the
    // result is nullptr when this loop has not started in this frame.
    for (auto &[start, state] : frame().loops) {
        if (start == node)
            return &state;
    }
    return nullptr;
}

void ExampleRun::fault(int node, StepEvent &event)
{
    event = faulted(node);
}

StepEvent ExampleRun::faulted(int node)
{
    // A failed evaluation while a call is pending is not an error: the step reports the call, and
    // step then enters it.
    if (suspended_)  // not a fault: a call is entered
        return StepEvent{StepEvent::Kind::Called, node, program_.nodes[size_t(node)].line};
    // A fault clears awaiting_ too, so a fault during an input does not leave the run waiting.
    failed_ = true;
    awaiting_ = false;
    const int line = program_.nodes[size_t(node)].line;
    StepEvent event{StepEvent::Kind::Fault, node, line};
    event.detail = QStringLiteral("Chyba na řádku %1: %2").arg(line).arg(faultMessage_);
    event.trace = QStringLiteral("chyba na řádku %1: %2").arg(line).arg(faultMessage_);
    event.fault = faultMessage_;
    return event;
}

// Every way out returns the one event by its name, so it is made in the
// caller's place and never moved.
StepEvent ExampleRun::step()
{
    StepEvent event{StepEvent::Kind::Ran, current_};
    // A run that has ended or is waiting for input reports its state again and makes no step.
    if (finished_ || failed_ || awaiting_) {
        event.kind = awaiting_ ? StepEvent::Kind::AwaitingInput : finished_ ? StepEvent::Kind::Finished : StepEvent::Kind::Fault;
        return event;
    }
    const int node = current_;
    const FlowNode &n = program_.nodes[size_t(node)];
    event.line = n.line;
    // Only the main program's end finishes the run; a subprogram's end is handled below as a
    // return.
    if (n.kind == NodeKind::End && n.chart < 0) {
        finished_ = true;
        event.kind = StepEvent::Kind::Finished;
        event.trace = QStringLiteral("konec ") + StepsText(steps_);
        event.detail = QStringLiteral("Konec příkladu ") + StepsText(steps_) + QLatin1Char('.');
        return event;
    }
    // The limit is checked before counting, so at most MaxSteps steps run and the next attempt
    // faults.
    if (steps_ >= ExampleLimits::MaxSteps) {
        fail(QStringLiteral("příklad se nejspíš zacyklil (víc než %1 kroků)").arg(stepsLimitText()));
        fault(node, event);
        return event;
    }
    ++steps_;
    if (n.kind == NodeKind::End) {  // a subprogram's "návrat"
        event.kind = StepEvent::Kind::Returned;
        leaveCall(node, std::nullopt, event);
        return event;
    }
    // A statement with a call may run again after the call returns; memoOn_ marks such a step for
    // the memo clearing below.
    memoOn_ = n.statement >= 0 && program_.statements[size_t(n.statement)].hasCall;
    const size_t frames = frames_.size();
    runNode(node, event);
    // runNode leaves suspended_ set when evaluation stopped at a call; the callee is entered only
    // if nothing failed.
    if (suspended_) {
        suspended_ = false;
        if (!failed_)
            event = enterCall(node, StepEvent{StepEvent::Kind::Called, node, n.line});
    } else if (memoOn_ && frames_.size() == frames) {
        frame().memo.clear();  // the statement is done; a "vrať" left its frame with it
    }
    memoOn_ = false;
    // depth is read after any call was entered or left, so it gives the depth of the frame that
    // runs next.
    event.depth = depth();
    return event;
}

StepEvent ExampleRun::enterCall(int node, StepEvent event)
{
    const Expr &call = program_.exprs[size_t(pendingCall_)];
    // pendingCall_ is the call expression that suspended the step; its subprogram gives the
    // parameter names.
    const Subprogram &sub = program_.subprograms[size_t(call.subprogram)];
    Frame callee;
    callee.chart = call.subprogram;
    callee.returnNode = node;
    callee.callExpr = pendingCall_;
    // The frame is pushed before the parameters are set, so assign puts them among the callee's
    // variables.
    frames_.push_back(std::move(callee));
    for (qsizetype k = 0; k < sub.parameters.size(); ++k)
        assign(sub.parameters[k], pendingArguments_[size_t(k)]);
    if (words()) {
        QStringList values;
        for (const Value &value : pendingArguments_)
            values.append(value.shortText());
        const QString written = QStringLiteral("%1(%2)").arg(sub.name, values.join(QStringLiteral(", ")));
        if (traceWords_)
            event.trace = QStringLiteral("%1: volání %2").arg(event.line).arg(written);
        if (detailWords_)
            event.detail = QStringLiteral("Volání %1").arg(written);
    }
    // callee, arguments and changed are set whether or not words are wanted; the arguments are
    // moved out and the list is cleared for the next call.
    event.callee = sub.name;
    event.arguments = std::move(pendingArguments_);
    pendingArguments_.clear();
    event.changed = sub.parameters;
    // The callee starts at the node after its start terminal, as the main program does.
    current_ = program_.nodes[size_t(sub.startNode)].next;
    return event;
}

// A "vrať" or the "návrat" of a subprogram: back to the caller's statement,
// which goes on with the value, or to the statement after a call that is
// one of its own.
void ExampleRun::leaveCall(int node, std::optional<Value> value, StepEvent &event)
{
    // The caller's data is read before the frame is popped.
    const int callExpr = frame().callExpr;
    const int caller = frame().returnNode;
    const QString &name = program_.subprograms[size_t(frame().chart)].name;
    const FlowNode &callerNode = program_.nodes[size_t(caller)];
    // The call is its own statement when the caller is a call node whose statement's expression is
    // this very call; only then is no value needed.
    const bool ownStatement = callerNode.kind == NodeKind::Call
                              && program_.statements[size_t(callerNode.statement)].expr == callExpr;
    // A call inside an expression needs a value, so leaving it without one is a fault naming the
    // line that uses it.
    if (!value && !ownStatement) {
        fail(QStringLiteral("podprogram %1 skončil bez „vrať“ s hodnotou, ale jeho hodnota se používá na řádku %2")
                 .arg(name)
                 .arg(callerNode.line));
        return fault(node, event);
    }
    frames_.pop_back();
    // A call statement goes on past itself. A call inside an expression stores its value in the
    // caller's memo under the call expression, and the caller's node runs again.
    if (ownStatement) {
        frame().memo.clear();
        current_ = callerNode.next;
    } else {
        frame().memo[callExpr] = *value;
        current_ = caller;
    }
    event.kind = StepEvent::Kind::Returned;
    event.callee = name;
    event.returned = value;
    event.depth = depth();
    if (!words())
        return;
    // A "vrať" is shown with its own text before the arrow; a "návrat" has no text of its own.
    const QString what = program_.nodes[size_t(node)].kind == NodeKind::Return ? nodeText(node) + arrow
                                                                               : QString();
    if (value) {
        const QString shown = value->shortText();
        if (traceWords_)
            event.trace = QStringLiteral("%1: %2návrat z %3, hodnota %4").arg(event.line).arg(what, name, shown);
        if (detailWords_)
            event.detail = QStringLiteral("%1návrat z %2, hodnota %3").arg(what, name, shown);
    } else {
        if (traceWords_)
            event.trace = QStringLiteral("%1: %2návrat z %3").arg(event.line).arg(what, name);
        if (detailWords_)
            event.detail = QStringLiteral("%1návrat z %2").arg(what, name);
    }
    return;
}

void ExampleRun::runNode(int node, StepEvent &event)
{
    const FlowNode &n = program_.nodes[size_t(node)];
    const Statement &s = program_.statements[size_t(n.statement)];
    // The symbol's text is made only when trace or detail words are wanted.
    const QString text = words() ? nodeText(node) : QString();
    switch (n.kind) {
    case NodeKind::Input:
        readIndex_ = 0;
        if (s.prompt >= 0) {  // Python's input("Zadej: ") writes its prompt first
            const std::optional<Value> prompt = evaluate(s.prompt);
            if (!prompt || !pythonText(PythonText(*prompt)))
                return fault(node, event);
            event.output = PythonText(*prompt);
        }
        // The event is kept so that a read resumed by provideInput keeps the same changes and
        // prompt output.
        pendingRead_ = event;
        return readNext(node, event);
    case NodeKind::Output: {
        QString line;
        for (const OutputItem &item : s.items) {
            // An item without an expression is literal text.
            if (item.expr < 0) {
                line += item.text;
                continue;
            }
            const std::optional<Value> value = evaluate(item.expr);
            if (!value)
                return fault(node, event);
            line += s.python ? PythonText(*value) : value->written();
            // Items stop being added once the output so far plus this line passes the limit; for a
            // non-Python write, the check below then faults.
            if (outputLetters_ + line.size() > ExampleLimits::MaxOutputLetters)
                break;
        }
        if (s.python) {
            // print()'s text and its end, which need not end the line.
            if (!pythonText(line + s.lineEnd))
                return fault(node, event);
        } else {
            // The count covers every line written in the run, not only this one.
            outputLetters_ += line.size();
            if (outputLetters_ > ExampleLimits::MaxOutputLetters) {
                fail(QStringLiteral("výpis je příliš dlouhý (víc než %1 znaků)").arg(GroupedNumber(ExampleLimits::MaxOutputLetters)));
                return fault(node, event);
            }
            output_.append(line);
        }
        event.kind = StepEvent::Kind::Output;
        // A Python print reports its end as part of its output, since that end need not end the
        // line.
        event.output = s.python ? line + s.lineEnd : line;
        if (traceWords_)
            event.trace = QStringLiteral("výstup: ") + line;
        if (detailWords_)
            event.detail = QStringLiteral("Výstup: ") + line;
        current_ = n.next;
        return;
    }
    case NodeKind::Assign: {
        const std::optional<Value> value = evaluate(s.expr);
        if (!value)
            return fault(node, event);
        QString name;
        // setItem_ is cleared before setTarget, so event.item does not take a value left by an
        // earlier step.
        setItem_ = 0;
        if (!setTarget(s, 0, *value, name))
            return fault(node, event);
        event.item = setItem_;
        // Only the first name is reported as changed.
        event.changed = firstName(s.names);
        if (words()) {
            const QString shown = value->shortText();
            if (traceWords_)
                event.trace = QString::number(n.line) % lineEnd % text % arrow % name % equals % shown;
            if (detailWords_)
                event.detail = text % QStringLiteral(", ") % name % QStringLiteral(" je nyní ") % shown;
        }
        current_ = n.next;
        return;
    }
    case NodeKind::Append: {
        const std::optional<Value> value = evaluate(s.expr);
        if (!value)
            return fault(node, event);
        const QString &name = s.names.value(0);
        // The array is looked up in the running frame. The checks below go in order: it exists, it
        // is an array, the value is not an array, and there is room.
        const Value *array = lookup(name);
        if (!array) {
            fail(QStringLiteral("proměnná „%1“ zatím nemá hodnotu").arg(name));
            return fault(node, event);
        }
        if (!array->isArray()) {
            fail(QStringLiteral("přidávat lze jen do pole; %1 je %2").arg(name, array->kindName()));
            return fault(node, event);
        }
        if (value->isArray()) {
            fail(QStringLiteral("prvek pole je číslo nebo text, ne pole"));
            return fault(node, event);
        }
        if (array->items().size() >= size_t(ExampleLimits::MaxArrayItems)) {
            fail(QStringLiteral("pole %1 je plné, smí mít nejvýše %2 prvků").arg(name, GroupedNumber(ExampleLimits::MaxArrayItems)));
            return fault(node, event);
        }
        if (!madeItems(1))
            return fault(node, event);
        array->items().push_back(*value);
        // The new item's number is the array's new size, counted from 1: appending to an array of
        // 3 gives item 4.
        event.item = int(array->items().size());
        event.changed = firstName(s.names);
        if (words()) {
            const QString item = QStringLiteral("%1[%2]").arg(name).arg(array->items().size());
            const QString shown = value->shortText();
            if (traceWords_)
                event.trace = QString::number(n.line) % lineEnd % text % arrow % item % equals % shown;
            if (detailWords_)
                event.detail = text % QStringLiteral(", ") % item % QStringLiteral(" je nyní ") % shown;
        }
        current_ = n.next;
        return;
    }
    case NodeKind::Call:
        // The step only enters the call (evaluating it always does), unless a
        // fault stops it first.
        if (!evaluate(s.expr))
            return fault(node, event);
        // Reached only when evaluation finished without entering a call.
        current_ = n.next;
        return;
    case NodeKind::Return: {
        std::optional<Value> value;
        // A "vrať" without an expression returns no value, which leaveCall accepts only for a call
        // statement.
        if (s.expr >= 0) {
            value = evaluate(s.expr);
            if (!value)
                return fault(node, event);
        }
        return leaveCall(node, std::move(value), event);
    }
    case NodeKind::Decision: {
        std::vector<std::pair<int, QString>> computed;
        // Texts of subexpressions worked out during the test are collected only when words are
        // wanted; the pointer is cleared right after, so no later evaluation writes into this
        // local list.
        computed_ = words() ? &computed : nullptr;
        const std::optional<bool> holds = test(s.expr);
        computed_ = nullptr;
        if (!holds)
            return fault(node, event);
        event.taken = *holds ? 1 : 0;
        // A true test goes to the yes branch, a false one to the no branch.
        current_ = *holds ? n.next : n.otherwise;
        if (!words())
            return;
        // The condition is written again with each name replaced by its value and each computed
        // subexpression by its text; an expression with no computed text gets an empty string.
        const QString filled = ExpressionText(
            program_, s.expr, [this](const QString &name) { return valueText(name); },
            [&computed](int expr) {
                for (const auto &[at, shown] : computed) {
                    if (at == expr)
                        return shown;
                }
                return QString();
            });
        if (traceWords_)
            event.trace = QString::number(n.line) % QStringLiteral(": je ") % text % QStringLiteral("? ") % filled % arrow
                          % yesNo(*holds);
        if (detailWords_)
            event.detail = QStringLiteral("je ") % text % QStringLiteral("? ") % filled % arrow % yesNo(*holds);
        return;
    }
    case NodeKind::LoopStart: {
        if (s.kind == StatementKind::ForEach) {
            const std::optional<Value> sequence = evaluate(s.expr);
            if (!sequence)
                return fault(node, event);
            // An array or a text can be walked, a number cannot.
            if (sequence->isNumber()) {
                fail(QStringLiteral("„pro každé“ prochází pole nebo text, %1 je číslo").arg(ExpressionText(program_, s.expr)));
                return fault(node, event);
            }
            // Entering the loop again, as on an outer loop's next turn, replaces its old state, so
            // the walk starts at position 0 over the sequence as it is evaluated now.
            LoopState state{Number(), Number(), *sequence, 0};
            if (LoopState *old = loop(node))
                *old = std::move(state);
            else
                frame().loops.emplace_back(node, std::move(state));
            return eachNext(node, text, event);
        }
        const std::optional<Value> from = evaluate(s.from);
        if (!from)
            return fault(node, event);
        const std::optional<Value> to = evaluate(s.to);
        if (!to)
            return fault(node, event);
        // Without a step, the loop counts by 1.
        const std::optional<Value> step = s.step >= 0 ? evaluate(s.step) : Value(Number::whole(1));
        if (!step)
            return fault(node, event);
        for (const Value *bound : {&*from, &*to, &*step}) {
            if (!bound->isNumber()) {
                fail(QStringLiteral("cyklus „pro“ počítá s čísly, ne s %1")
                         .arg(bound->isText() ? QStringLiteral("texty") : QStringLiteral("poli")));
                return fault(node, event);
            }
        }
        // A zero step would never pass the limit.
        if (step->number().isZero()) {
            fail(QStringLiteral("krok cyklu „pro“ je nula, cyklus by neskončil"));
            return fault(node, event);
        }
        // Only the limit and the step are kept; the variable itself holds the current value, so
        // the body may change it.
        LoopState state{to->number(), step->number(), Value(), 0};
        if (LoopState *old = loop(node))
            *old = std::move(state);
        else
            frame().loops.emplace_back(node, std::move(state));
        // The variable starts at the from value, and loopTest then decides whether the body runs
        // at all: from 5 to 3 with step 1 never runs it.
        assign(s.names.value(0), *from, statementSlots_[size_t(n.statement)]);
        return loopTest(node, text, event);
    }
    case NodeKind::LoopEnd: {
        if (s.kind == StatementKind::ForEach)
            return eachNext(node, text, event);
        const QString &name = s.names.value(0);
        // The slot cache belongs to the statement, so the start and the end of one loop share it.
        int &slot = statementSlots_[size_t(n.statement)];
        const Value *current = lookup(name, slot);
        if (!current) {
            fail(QStringLiteral("proměnná „%1“ zatím nemá hodnotu").arg(name));
            return fault(node, event);
        }
        if (!current->isNumber()) {
            fail(QStringLiteral("proměnná cyklu „%1“ už není číslo").arg(name));
            return fault(node, event);
        }
        const Number now = current->number();
        // s.node is the loop's start node, the key its state was stored under.
        const LoopState &state = *loop(s.node);
        const std::optional<Number> next = now + state.step;
        // An overflow of two whole numbers means the range has been passed; otherwise checked
        // decides, and a failure faults the step.
        if (!next && now.isWhole() && state.step.isWhole())
            return loopPastRange(node, text, event, now);
        if (!checked(next))
            return fault(node, event);
        assign(name, *next, slot);
        return loopTest(node, text, event);
    }
    case NodeKind::Jump:  // Python's break and continue
        if (traceWords_)
            event.trace = QStringLiteral("%1: %2").arg(n.line).arg(text);
        if (detailWords_)
            event.detail = text;
        current_ = n.next;
        return;
    default:
        return;
    }
}

// Whether a "pro" loop runs its body once more, with its variable just set.
void ExampleRun::loopTest(int node, const QString &what, StepEvent &event)
{
    const FlowNode &n = program_.nodes[size_t(node)];
    const Statement &s = program_.statements[size_t(n.statement)];
    const LoopState &loop = *this->loop(s.node);
    const QString &name = s.names.value(0);
    const Number value = lookup(name, statementSlots_[size_t(n.statement)])->number();
    // The step is never zero here, so a non-negative step means counting upward.
    const bool upward = !loop.step.isNegative();
    const int order = compare(value, loop.limit);
    // Upward, the body runs while value ≤ limit; downward, while value ≥ limit. From 1 to 3 with
    // step 1, the values 1, 2 and 3 run, and 4 ends the loop.
    const bool again = upward ? order <= 0 : order >= 0;
    event.changed = firstName(s.names);
    event.taken = again ? 1 : 0;
    if (words()) {
        const QString now = value.toText();
        const QString test = now % (upward ? QStringLiteral(" ≤ ") : QStringLiteral(" ≥ ")) % loop.limit.toText()
                             % arrow % yesNo(again);
        if (traceWords_)
            event.trace = QString::number(n.line) % lineEnd % what % arrow % name % equals % now % QStringLiteral("; ") % test;
        if (detailWords_)
            event.detail = what % lineEnd % name % QStringLiteral(" je nyní ") % now % QStringLiteral("; ") % test;
    }
    event.limit = loop.limit;
    event.upward = upward;
    current_ = again ? n.next : n.otherwise;
    return;
}

// A "pro každé" loop takes its next item, or ends when there is none. It
// goes through the array as it is at each step, so an item added on the
// way is reached too, as in Python.
void ExampleRun::eachNext(int node, const QString &what, StepEvent &event)
{
    const FlowNode &n = program_.nodes[size_t(node)];
    const Statement &s = program_.statements[size_t(n.statement)];
    LoopState &state = *loop(s.node);
    const QString &name = s.names.value(0);
    const bool isText = state.sequence.isText();
    // The size is read again at each turn, so items appended during the loop are reached.
    const qsizetype size = isText ? state.sequence.textValue().size() : qsizetype(state.sequence.items().size());
    const bool again = state.position < size;
    event.taken = again ? 1 : 0;
    if (again) {
        const qsizetype at = state.position++;
        // A text is walked one QChar at a time, each given to the variable as a one-letter text.
        assign(name, isText ? Value::text(state.sequence.textValue().mid(at, 1)) : state.sequence.items()[size_t(at)]);
        event.changed = firstName(s.names);
        current_ = n.next;
        if (words()) {
            const QString shown = lookup(name)->shortText();
            const QString place = QStringLiteral("%1. %2").arg(at + 1).arg(isText ? QStringLiteral("znak") : QStringLiteral("prvek"));
            if (traceWords_)
                event.trace = QStringLiteral("%1: %2 → %3 = %4 (%5)").arg(n.line).arg(what, name, shown, place);
            if (detailWords_)
                event.detail = QStringLiteral("%1: %2 je nyní %3 (%4)").arg(what, name, shown, place);
        }
    } else {
        current_ = n.otherwise;
        // At the loop's start there was no item at all; at its end there is no further one.
        const QString none = n.kind == NodeKind::LoopStart ? QStringLiteral("žádný prvek") : QStringLiteral("žádný další prvek");
        if (traceWords_)
            event.trace = QStringLiteral("%1: %2 → %3").arg(n.line).arg(what, none);
        if (detailWords_)
            event.detail = QStringLiteral("%1: %2").arg(what, none);
    }
    return;
}

// A "pro" loop whose next value would not fit in 64 bits has passed its
// limit (no limit lies beyond): it ends, and its variable keeps the last
// value it ran with.
void ExampleRun::loopPastRange(int node, const QString &what, StepEvent &event, Number current)
{
    const FlowNode &n = program_.nodes[size_t(node)];
    const Statement &s = program_.statements[size_t(n.statement)];
    const LoopState &loop = *this->loop(s.node);
    const QString &name = s.names.value(0);
    const bool upward = !loop.step.isNegative();
    // The sum is formed in WideInt so it cannot overflow; both numbers are whole here, so their
    // numerators are their values.
    const WideInt next = WideInt(current.numerator()) + loop.step.numerator();
    // The magnitude is printed with its sign written separately.
    const auto magnitude = static_cast<qulonglong>(next < 0 ? -next : next);
    const QString nextText = (next < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude);
    const QString test = QStringLiteral("%1 %2 %3").arg(nextText, upward ? QStringLiteral("≤") : QStringLiteral("≥"),
                                                        loop.limit.toText());
    event.taken = 0;
    // These texts are written whether or not words are wanted.
    event.trace = QStringLiteral("%1: %2 → %3 = %4; %5 → ne").arg(n.line).arg(what, name, current.toText(), test);
    event.detail = QStringLiteral("%1: %2 je nyní %3; %4 → ne").arg(what, name, current.toText(), test);
    event.limit = loop.limit;
    event.upward = upward;
    current_ = n.otherwise;
    return;
}

// Gives the next name of a "čti" a value read or typed: a number, or for
// "čti text" a text; false after a fault.
bool ExampleRun::takeInput(const Statement &s, Value value, StepEvent &event)
{
    const QString &name = s.names[readIndex_];
    if (python()) {
        if (!pythonInput(s, value))
            return false;
    } else if (s.readsText && !value.isText()) {
        // For "čti text", any value read is taken as its written text.
        value = Value::text(value.written());
    } else if (!s.readsText && !value.isNumber()) {
        // Any other value must be a number; the false result goes back to readNext or
        // provideInput, which fault the step.
        return fail(QStringLiteral("vstupní hodnota %1 pro „%2“ není číslo; text čte „čti text %2“")
                        .arg(value.toText(), name));
    }
    QString shown;
    if (!setTarget(s, readIndex_, value, shown))
        return false;
    event.changed.append(name);
    // readShown_ collects "name = value" pairs for the text shown once the last name is read.
    if (words())
        readShown_.append(QStringLiteral("%1 = %2").arg(shown, value.shortText()));
    ++readIndex_;
    return true;
}

// A "čti" takes its names' values one by one: prepared ones first, then
// typed ones if the run may ask.
void ExampleRun::readNext(int node, StepEvent &event)
{
    const FlowNode &n = program_.nodes[size_t(node)];
    const Statement &s = program_.statements[size_t(n.statement)];
    // The list is cleared only at the first name, so values typed one by one over several calls
    // are shown together.
    if (readIndex_ == 0)
        readShown_.clear();
    while (readIndex_ < s.names.size()) {
        const QString &name = s.names[readIndex_];
        // The prepared inputs are shared by every "čti" of the run and taken in order.
        if (nextInput_ >= inputs_.size()) {
            if (!mayAsk_) {
                fail(QStringLiteral("pro „%1“ nezbyla žádná vstupní hodnota").arg(name));
                return fault(node, event);
            }
            // The run waits: the event so far is kept, and the event returned asks for this name,
            // carrying what the read has changed and any prompt already written.
            awaiting_ = true;
            pendingRead_ = event;
            StepEvent ask{StepEvent::Kind::AwaitingInput, node, n.line};
            ask.prompt = name;
            ask.wantsText = s.readsText;
            ask.detail = s.readsText ? QStringLiteral("Zadejte text proměnné %1").arg(name)
                                     : QStringLiteral("Zadejte hodnotu proměnné %1").arg(name);
            ask.changed = event.changed;
            ask.output = event.output;  // Python's prompt, written before the line is read
            event = std::move(ask);
            return;
        }
        if (!takeInput(s, inputs_[nextInput_++], event))
            return fault(node, event);
    }
    // All names have values, so the read ends as one Ran step and the flow moves on.
    awaiting_ = false;
    event.kind = StepEvent::Kind::Ran;
    current_ = n.next;
    if (words()) {
        const QString &text = nodeText(node);
        const QString read = readShown_.join(QStringLiteral(", "));
        if (traceWords_)
            event.trace = QStringLiteral("%1: %2 → %3").arg(n.line).arg(text, read);
        if (detailWords_)
            event.detail = text + QStringLiteral(": ") + read;
    }
    return;
}

StepEvent ExampleRun::provideInput(const QString &typed)
{
    // Without a pending read, typing acts as a plain step.
    if (!awaiting_)
        return step();
    const int node = current_;
    const Statement &s = program_.statements[size_t(program_.nodes[size_t(node)].statement)];
    const QString &name = s.names[readIndex_];
    // Resuming from the kept event keeps the changes and the prompt of the names read before.
    StepEvent event = pendingRead_;
    if (python() && s.conversion != InputConversion::None) {
        // int(input()) and float(input()) read the line as Python reads it.
        QString fault;
        const std::optional<Number> number = s.conversion == InputConversion::Int ? PythonIntOf(typed, fault)
                                                                                  : PythonFloatOf(typed, fault);
        // A line Python cannot convert is asked for again: the run stays waiting and the kept
        // event is unchanged.
        if (!number) {
            StepEvent invalid{StepEvent::Kind::InvalidInput, node, program_.nodes[size_t(node)].line};
            invalid.prompt = name;
            invalid.detail = QStringLiteral("%1. Zadejte hodnotu proměnné %2 znovu").arg(fault, name);
            return invalid;
        }
        // A failed assignment becomes a Fault event through faulted.
        if (!takeInput(s, Value(*number), event))
            return faulted(node);
        // readNext goes on with the remaining names, or ends the read.
        readNext(node, event);
        return event;
    }
    if (python()) {  // input(): the line exactly as typed
        if (!takeInput(s, Value::text(typed), event))
            return faulted(node);
        readNext(node, event);
        return event;
    }
    // NFC turns a letter typed as a base letter plus a combining mark into the same string as its
    // precomposed form.
    if (s.readsText) {
        // A text is the line as typed, blanks and all.
        if (!takeInput(s, Value::text(typed.normalized(QString::NormalizationForm_C)), event))
            return faulted(node);
        readNext(node, event);
        return event;
    }
    // Number::read is called with the flag true; when it gives no value, its problem picks the
    // message below.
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
            // An empty line gets its own message, which asks for the value rather than asking
            // again.
            event.detail = written.isEmpty()
                               ? QStringLiteral("Nic jste nezadali. Zadejte hodnotu proměnné %1").arg(name)
                               : QStringLiteral("„%1“ není číslo. Zadejte hodnotu proměnné %2 znovu").arg(written, name);
            break;
        }
        return event;
    }
    if (!takeInput(s, Value(*reading.value), event))
        return faulted(node);
    readNext(node, event);
    return event;
}
