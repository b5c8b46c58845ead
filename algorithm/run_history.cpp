// The run's history: a step's changes recorded once, applied going forward
// and undone going back.

#include "algorithm/run_history.h"

#include <algorithm>

namespace {

// A step that ran its symbol whole is counted beside it.
bool ranWhole(const RunHistory::Step &step)
{
    // Every kind but Finished and Fault counts, so the end and a fault leave timesRun() unchanged.
    return step.eventKind() != StepEvent::Kind::Finished && step.eventKind() != StepEvent::Kind::Fault;
}

// A value as it is now: an array's items copied, as the run changes them
// in place.
Value kept(const Value &value)
{
    return value.isArray() ? Value::array(value.items()) : value;
}

std::vector<ExampleRun::Variable> kept(const std::vector<ExampleRun::Variable> &variables)
{
    std::vector<ExampleRun::Variable> copies;
    copies.reserve(variables.size());
    for (const ExampleRun::Variable &variable : variables)
        copies.push_back({variable.name, kept(variable.value)});
    return copies;
}

// Values are equal only when of one kind: numbers need the same value and the same approximate
// flag, so an exact 2 and an approximate 2 differ; arrays need the same length and each item equal
// by this same test.
bool same(const Value &a, const Value &b)
{
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case Value::Kind::Number:
        return a.number() == b.number() && a.number().isApproximate() == b.number().isApproximate();
    case Value::Kind::Text:
        return a.textValue() == b.textValue();
    case Value::Kind::Array:
        return std::equal(a.items().begin(), a.items().end(), b.items().begin(), b.items().end(), same);
    }
    return false;
}

}  // namespace

// counts_ starts with one zero per symbol of the program.
RunHistory::RunHistory(const ExampleProgram &program, std::optional<std::vector<Value>> inputs, bool mayAsk,
                       std::optional<std::uint32_t> seed)
    : program_(program), inputs_(std::move(inputs)), mayAsk_(mayAsk), counts_(program.nodes.size())
{
    run_.emplace(program_, inputs_, mayAsk_, seed);
    // The seed the run actually drew, even when none was given, so rebuildRun() replays the same
    // chance.
    seed_ = run_->seed();
    callStack_ = run_->callStack();
}

int RunHistory::line() const
{
    const int n = node();
    return n < 0 ? 0 : program_.nodes[size_t(n)].line;
}

int RunHistory::outputLinesBefore(int index) const
{
    // outputSteps_ grows in step order, so the entries below index are the lines written before
    // it: with {2, 5, 9}, index 5 gives 1 and index 6 gives 2.
    return int(std::lower_bound(outputSteps_.begin(), outputSteps_.end(), index) - outputSteps_.begin());
}

StepEvent RunHistory::forward()
{
    // Replaying a recorded step: apply() brings the state after it, and the event is built from
    // the record alone, without the interpreter.
    if (!atNewest()) {
        const int index = position_;
        apply(index);
        ++position_;
        const Step &s = steps_[size_t(index)];
        StepEvent event{s.eventKind(), s.node, line()};
        // Each change in the step's range adds its variable's name; a step that entered or left a
        // call records no changes, so its list stays empty.
        for (int c = int(s.firstChange); c < changeEnd(index); ++c)
            event.changed.append(names_[changes_[size_t(c)].variable]);
        event.output = outputOf(index);
        event.taken = s.taken;
        if (s.eventKind() == StepEvent::Kind::Fault)
            event.fault = fault_;
        return event;
    }
    if (!steps_.empty()) {
        const StepEvent::Kind last = steps_.back().eventKind();
        if (last == StepEvent::Kind::Finished || last == StepEvent::Kind::Fault) {
            // The run has ended: told again, nothing recorded.
            --position_;
            // Undoing and then replaying the last step through the branch above gives the end or
            // fault again and leaves the counts as they were.
            undo(position_);
            return forward();
        }
    }
    // While a "čti" waits, no step is taken: the question last asked is given again.
    if (run_->awaitingInput())
        return waiting_;
    StepEvent event = run_->step();
    // A wait is no step; the "čti" is recorded once its last value is typed.
    if (event.kind == StepEvent::Kind::AwaitingInput)
        waiting_ = event;
    else
        record(event);
    return event;
}

StepEvent RunHistory::provideInput(const QString &typed)
{
    // Without a pending "čti" the typed text is ignored and this is a plain step forward.
    if (!awaitingInput())
        return forward();
    StepEvent event = run_->provideInput(typed);
    // A rejected value is not kept, so rebuildRun() never feeds it again.
    if (event.kind == StepEvent::Kind::InvalidInput)
        return event;
    typed_.append(typed);
    // Values are filed under size(), the index the waiting "čti" gets when recorded; several
    // values of one "čti" share it.
    typedSteps_.push_back(std::int32_t(size()));
    if (event.kind == StepEvent::Kind::AwaitingInput)
        waiting_ = event;
    else
        record(event);
    return event;
}

bool RunHistory::back()
{
    if (position_ == 0)
        return false;
    --position_;
    undo(position_);
    return true;
}

void RunHistory::goTo(int position)
{
    // Only recorded steps are crossed, by undo and apply; the interpreter never runs here.
    position = std::clamp(position, 0, size());
    while (position_ > position)
        back();
    while (position_ < position)
        apply(position_++);
}

void RunHistory::record(const StepEvent &event)
{
    const int index = size();
    Step s{};
    s.node = event.node;
    s.firstChange = std::uint32_t(changes_.size());
    s.kind = std::uint8_t(event.kind);
    s.taken = std::int8_t(event.taken);
    if (event.kind == StepEvent::Kind::Output) {
        output_.append(event.output);
        outputSteps_.push_back(index);
    }
    if (event.kind == StepEvent::Kind::Fault)
        fault_ = event.fault;

    // The call's variables in the order it first set them, as the history
    // keeps them; each that differs from the history's was set. Comparing
    // them all, not only the names the event gives, finds an array changed
    // through another name that shares it.
    const std::vector<ExampleRun::Variable> &values = run_->variables();
    // Entering or leaving a call, or a call depth that no longer matches the stack the history
    // holds, makes a switch: the whole variable sets of both calls are stored instead of changes.
    const bool switched = event.kind == StepEvent::Kind::Called || event.kind == StepEvent::Kind::Returned
                          || run_->depth() + 1 != callStack_.size();
    if (switched) {
        switches_.push_back({index, kept(variables_), kept(values), callStack_, run_->callStack()});
    } else {
        // Places line up because a call keeps its variables in the order first set: with [a, b]
        // held and [a, b, c] now, c at place 2 is new and had is false.
        for (size_t place = 0; place < values.size(); ++place) {
            const bool had = place < variables_.size();
            const Value &now = values[place].value;
            if (had && same(now, variables_[place].value))
                continue;
            // names_ is shared by all calls, so one name in two calls has one index; changesOf_
            // gets a list whenever a name is added, keeping both the same length.
            const qsizetype found = names_.indexOf(values[place].name);
            int variable = int(found);
            if (found < 0) {
                variable = int(names_.size());
                names_.append(values[place].name);
                changesOf_.emplace_back();
            }
            const Value &before = had ? variables_[place].value : Value();
            const auto change = [&](std::int32_t item, const Value &old, const Value &value) {
                changesOf_[size_t(variable)].push_back(std::int32_t(changes_.size()));
                changes_.push_back({variable, std::int32_t(place), index, item, had, old, value});
            };
            // Only a same-length array is split into items: a=[1,2,3] becoming [1,9,3] records
            // item 1 from 2 to 9, while an array that grew is stored whole.
            if (had && now.isArray() && before.isArray() && now.items().size() == before.items().size()) {
                // Items set in place: only those are kept, not the whole array.
                for (size_t k = 0; k < now.items().size(); ++k) {
                    if (!same(now.items()[k], before.items()[k]))
                        change(std::int32_t(k), before.items()[k], now.items()[k]);
                }
            } else {
                // kept() copies the array, so the run's later in-place changes do not alter the
                // record.
                change(-1, before, kept(now));
            }
        }
    }
    steps_.push_back(s);
    // The state and counts reach the new step through apply(), the path replay takes, so recording
    // and replaying agree.
    apply(index);
    ++position_;
    if (event.kind == StepEvent::Kind::Finished || event.kind == StepEvent::Kind::Fault) {
        // A run that has ended grows no more: its history keeps no room to grow in.
        steps_.shrink_to_fit();
        changes_.shrink_to_fit();
        for (std::vector<std::int32_t> &list : changesOf_)
            list.shrink_to_fit();
        outputSteps_.shrink_to_fit();
    }
}

const RunHistory::CallSwitch *RunHistory::switchAt(int index) const
{
    // Steps are recorded in order, so switches_ is sorted by step and a binary search finds a
    // step's switch or gives nullptr.
    const auto found = std::lower_bound(switches_.begin(), switches_.end(), index,
                                        [](const CallSwitch &s, int step) { return s.step < step; });
    return found != switches_.end() && found->step == index ? &*found : nullptr;
}

void RunHistory::apply(int index)
{
    if (ranWhole(steps_[size_t(index)]))
        ++counts_[size_t(steps_[size_t(index)].node)];
    // The state's arrays are its own copies, as it changes their items.
    if (const CallSwitch *call = switchAt(index)) {
        // The state gets copies of the stored set, so later item changes do not write into the
        // switch.
        variables_ = kept(call->after);
        callStack_ = call->stackAfter;
        return;
    }
    for (int c = int(steps_[size_t(index)].firstChange); c < changeEnd(index); ++c) {
        const Change &change = changes_[size_t(c)];
        // Changes go in recorded order; one with had false is appended, since new variables come
        // at the end in place order.
        if (change.item >= 0)
            variables_[size_t(change.place)].value.items()[size_t(change.item)] = change.value;
        else if (!change.had)
            variables_.push_back({names_[change.variable], kept(change.value)});  // it is the newest variable
        else
            variables_[size_t(change.place)].value = kept(change.value);
    }
}

void RunHistory::undo(int index)
{
    if (ranWhole(steps_[size_t(index)]))
        --counts_[size_t(steps_[size_t(index)].node)];
    if (const CallSwitch *call = switchAt(index)) {
        variables_ = kept(call->before);
        callStack_ = call->stackBefore;
        return;
    }
    // Changes are undone from last to first, so variables the step added are popped newest first.
    for (int c = changeEnd(index) - 1; c >= int(steps_[size_t(index)].firstChange); --c) {
        const Change &change = changes_[size_t(c)];
        if (change.item >= 0)
            variables_[size_t(change.place)].value.items()[size_t(change.item)] = change.before;
        else if (!change.had)
            variables_.pop_back();
        else
            variables_[size_t(change.place)].value = kept(change.before);
    }
}

void RunHistory::discardAhead()
{
    const int keep = position_;
    // Values typed for steps before the position are kept; those for later steps, or for a "čti"
    // still waiting at size(), are dropped.
    const auto typedKept =
        qsizetype(std::lower_bound(typedSteps_.begin(), typedSteps_.end(), keep) - typedSteps_.begin());
    // With position and size() both 4 and typedSteps_ {1, 4}, one value of two is kept, so the
    // half-read "čti" is dropped and asked again from its first value.
    if (keep == size() && typed_.size() == typedKept)
        return;  // nothing ahead, nothing typed for a "čti" half read
    // Changes from the first dropped step on are removed; with no step dropped all stay.
    const auto changesKept = std::int32_t(keep < size() ? steps_[size_t(keep)].firstChange : changes_.size());
    for (std::vector<std::int32_t> &list : changesOf_) {
        // Each list is ascending, so dropped changes sit at its end; names_ is not trimmed, and a
        // name set only by dropped steps keeps an empty list.
        while (!list.empty() && list.back() >= changesKept)
            list.pop_back();
    }
    changes_.resize(size_t(changesKept));
    rebuilt_.clear();
    steps_.resize(size_t(keep));
    while (!switches_.empty() && switches_.back().step >= keep)
        switches_.pop_back();
    // outputLines() counts the lines of steps before position_, so the lines of dropped steps go.
    output_.resize(outputLines());
    outputSteps_.resize(size_t(outputLines()));
    typed_.resize(typedKept);
    typedSteps_.resize(size_t(typedKept));
    // A fault is only ever the last step, which is either dropped here or was no fault.
    fault_.clear();
    ++cuts_;
    rebuildRun();
}

// A run can only go forward, so the one at the kept newest step is a fresh
// run given the same values again.
void RunHistory::rebuildRun()
{
    // The same program, inputs, mayAsk and drawn seed make the new run take the recorded path.
    run_.emplace(program_, inputs_, mayAsk_, seed_);
    run_->setWords(StepWords::None);  // the steps again, told already
    qsizetype typed = 0;
    // One step() per recorded step; while it waits, the kept values are typed in their order.
    for (int i = 0; i < size(); ++i) {
        StepEvent event = run_->step();
        while (event.kind == StepEvent::Kind::AwaitingInput && typed < typed_.size())
            event = run_->provideInput(typed_[typed++]);
    }
    run_->setWords(words_);
}

void RunHistory::setWords(StepWords words)
{
    words_ = words;
    run_->setWords(words);
}

QString RunHistory::outputOf(int index) const
{
    const Step &s = steps_[size_t(index)];
    // The lines before a step also index its own line: with outputSteps_ {2, 5}, step 5 reads
    // output_[1].
    return s.eventKind() == StepEvent::Kind::Output ? output_[outputLinesBefore(index)] : QString();
}

QStringList RunHistory::typedAt(int index) const
{
    // typedSteps_ is ascending, so one step's values form a run of equal entries between the two
    // bounds.
    const auto first = std::lower_bound(typedSteps_.begin(), typedSteps_.end(), index);
    const auto last = std::upper_bound(first, typedSteps_.end(), index);
    return typed_.mid(qsizetype(first - typedSteps_.begin()), qsizetype(last - first));
}

int RunHistory::changeOf(int variable, int index) const
{
    if (variable < 0 || size_t(variable) >= changesOf_.size())
        return -1;
    const std::vector<std::int32_t> &list = changesOf_[size_t(variable)];
    // A variable's changes are in step order; this finds the first one past index, and the one
    // before it is the last at or before index.
    const auto after = std::upper_bound(list.begin(), list.end(), index,
                                        [this](int step, std::int32_t c) { return step < changes_[size_t(c)].step; });
    return after == list.begin() ? -1 : *(after - 1);
}

QString RunHistory::valueTextAfter(int variable, int index) const
{
    const int c = changeOf(variable, index);
    if (c < 0)
        return QString();
    if (changes_[size_t(c)].item < 0)
        return changes_[size_t(c)].value.shortText();
    // An array whose items were set: from its last whole value, or from the
    // one rebuilt last when that lies between, its items' changes up to c.
    const std::vector<std::int32_t> &list = changesOf_[size_t(variable)];
    const auto at = std::lower_bound(list.begin(), list.end(), c);
    if (rebuilt_.size() <= size_t(variable))
        rebuilt_.resize(size_t(variable) + 1);
    Rebuilt &rebuilt = rebuilt_[size_t(variable)];
    // The cache only moves forward over item changes, so an empty cache or one past c is rebuilt
    // from the nearest whole value at or before c.
    if (rebuilt.change < 0 || rebuilt.change > c) {
        auto whole = at;
        while (changes_[size_t(*whole)].item >= 0)
            --whole;  // the first change of a variable is a whole value
        rebuilt = {*whole, kept(changes_[size_t(*whole)].value)};
    }
    // Applies each change after the cached one up to c: with the cache at change 10, c 14 and the
    // list {3, 10, 12, 14}, changes 12 and 14 are applied.
    for (auto next = std::upper_bound(list.begin(), list.end(), rebuilt.change); next <= at; ++next) {
        const Change &change = changes_[size_t(*next)];
        if (change.item >= 0)
            rebuilt.value.items()[size_t(change.item)] = change.value;
        else
            rebuilt.value = kept(change.value);
    }
    rebuilt.change = c;
    return rebuilt.value.shortText();
}

bool RunHistory::setAt(int variable, int index) const
{
    const int c = changeOf(variable, index);
    return c >= 0 && changes_[size_t(c)].step == index;
}

std::size_t RunHistory::memoryBytes() const
{
    const auto textBytes = [](const QStringList &texts) {
        std::size_t bytes = size_t(texts.capacity()) * sizeof(QString);
        for (const QString &text : texts)
            bytes += size_t(text.capacity()) * sizeof(QChar);
        return bytes;
    };
    std::size_t bytes = steps_.capacity() * sizeof(Step) + changes_.capacity() * sizeof(Change);
    bytes += (outputSteps_.capacity() + typedSteps_.capacity()) * sizeof(std::int32_t);
    bytes += changesOf_.capacity() * sizeof(changesOf_[0]);
    for (const std::vector<std::int32_t> &list : changesOf_)
        bytes += list.capacity() * sizeof(std::int32_t);
    bytes += switches_.capacity() * sizeof(CallSwitch);
    // Stored variables count as their number times sizeof(Variable), not what the values hold; the
    // two stacks are not counted.
    for (const CallSwitch &call : switches_)
        bytes += (call.before.size() + call.after.size()) * sizeof(ExampleRun::Variable);
    return bytes + textBytes(names_) + textBytes(output_) + textBytes(typed_);
}
