#pragma once

#include "algorithm/interpreter.h"
#include "algorithm/program.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The run of an example as a history: each step keeps what it changed (the
// values set, the output written, the symbol and line, the values typed),
// never a copy of everything, and the state after any step is rebuilt from
// those changes. Back and forward move over the recorded steps; a step
// forward from the newest one runs the interpreter.
//
// A step is one call of ExampleRun::step() that ran a symbol, reached the
// end or stopped at a fault (the end and the fault are the last step). A
// "čti" that waits for typed values is one step, recorded when its last
// value is typed.
//
// The values kept are copies: an array is shared between the names that
// hold it while the run goes on, so the history keeps its items as they
// were. A step that enters or leaves a subprogram keeps the variables of
// the call it leaves and of the one it enters, and the calls under way.
class RunHistory {
public:
    using Value = decltype(ExampleRun::Variable::value);

    // What one step did, as data; its line, the symbol after it and the
    // output it wrote are read from the program and the other steps. Its
    // words are the narrators' (algorithm/narrator.h).
    struct Step {
        std::int32_t node;          // the symbol it ran
        std::uint32_t firstChange;  // its changes: [firstChange, the next step's firstChange)
        std::uint8_t kind;          // a StepEvent::Kind: Ran, Output, Finished or Fault
        std::int8_t taken;          // a decision's way: 1 "ano", 0 "ne", -1 none
        StepEvent::Kind eventKind() const { return StepEvent::Kind(kind); }
    };
    // One variable set by a step, in the call that runs.
    struct Change {
        std::int32_t variable;  // its index among variableNames()
        std::int32_t place;     // its place among the call's variables
        std::int32_t step;      // the step that set it
        std::int32_t item;      // an array's item it set, from 0; -1: the whole value
        bool had;               // whether it had a value before
        Value before;           // the value or the item before
        Value value;            // the value or the item it set
    };

    // As ExampleRun's: `inputs` replaces the file's "vstupy"; `mayAsk` lets
    // the run wait for typed values.
    // `seed` as ExampleRun's; the run drawn anew from the history uses the
    // seed the first one drew.
    RunHistory(const ExampleProgram &program, std::optional<std::vector<Value>> inputs, bool mayAsk,
               std::optional<std::uint32_t> seed = std::nullopt);

    // One step forward. From the newest step the interpreter runs and its
    // event is returned whole; over recorded steps the event carries the
    // data (kind, node, line, changed, output, taken) and no words. At the
    // end or a fault it stays there.
    StepEvent forward();
    // The words the interpreter's steps make (ExampleRun::setWords).
    void setWords(StepWords words);
    // The value typed for the awaited "čti"; as ExampleRun::provideInput.
    StepEvent provideInput(const QString &typed);
    // One step back; false at the start.
    bool back();
    // To the state after `position` steps (0 is the start), within size().
    void goTo(int position);
    // Forgets the steps after the current position and the values typed for
    // them, so the next step forward runs anew: after going back past a
    // "čti", its value is typed again and the run goes on from there.
    void discardAhead();

    // How many times discardAhead() has dropped steps, for views to start afresh.
    int cuts() const { return cuts_; }

    int position() const { return position_; }
    int size() const { return int(steps_.size()); }
    bool atNewest() const { return position_ == size(); }

    // The state after position() steps.
    const std::vector<ExampleRun::Variable> &variables() const { return variables_; }
    // The calls under way, as ExampleRun::callStack() gives them.
    const QStringList &callStack() const { return callStack_; }
    int outputLines() const { return outputLinesBefore(position_); }
    QStringList output() const { return output_.mid(0, outputLines()); }
    int node() const { return position_ == 0 ? -1 : steps_[size_t(position_ - 1)].node; }
    int line() const;
    int nextNode() const { return atNewest() ? run_->nextNode() : steps_[size_t(position_)].node; }
    // ExampleRun::steps(): the end and the step limit's fault are no steps of the run.
    int runSteps() const { return atNewest() && (finished() || failed()) ? run_->steps() : position_; }
    bool finished() const { return lastKindIs(StepEvent::Kind::Finished); }
    bool failed() const { return lastKindIs(StepEvent::Kind::Fault); }
    bool awaitingInput() const { return atNewest() && run_->awaitingInput(); }
    // How many times symbol `node` has run in the steps so far, as a count
    // beside it shows; the end and a fault are not counted.
    int timesRun(int node) const { return node >= 0 && size_t(node) < counts_.size() ? counts_[size_t(node)] : 0; }

    // The recorded steps, for the views over the whole run (the trace table).
    const Step &step(int index) const { return steps_[size_t(index)]; }
    const std::vector<Change> &changes() const { return changes_; }
    int changeEnd(int index) const
    {
        return index + 1 < size() ? int(steps_[size_t(index + 1)].firstChange) : int(changes_.size());
    }
    // Every variable the recorded run has set, in the order it first set them.
    const QStringList &variableNames() const { return names_; }
    // The output line step `index` wrote, or an empty text.
    QString outputOf(int index) const;
    // The value of variable `variable` after step `index` as the variables'
    // table shows it (a long array cut short), empty while it has none.
    QString valueTextAfter(int variable, int index) const;
    // Whether step `index` set variable `variable`.
    bool setAt(int variable, int index) const;
    // The seed chance is drawn from.
    std::uint32_t seed() const { return run_->seed(); }
    // The fault's message when the run stopped at one.
    const QString &fault() const { return fault_; }
    // The values typed for the "čti" of step `index`, in order; empty for another step.
    QStringList typedAt(int index) const;
    // The interpreter at the newest step, for the narrator's words of a step just made.
    const ExampleRun &newestRun() const { return *run_; }

    // The bytes the history holds for its steps (the vectors' capacity, the
    // texts of output and typed values); the program and the interpreter's
    // own state are not counted.
    std::size_t memoryBytes() const;

private:
    bool lastKindIs(StepEvent::Kind kind) const
    {
        return position_ > 0 && steps_[size_t(position_ - 1)].eventKind() == kind;
    }
    int outputLinesBefore(int index) const;  // lines written by the steps before step index
    void record(const StepEvent &event);
    void apply(int index);
    void undo(int index);
    int changeOf(int variable, int index) const;  // the variable's last change up to step index, or -1
    void rebuildRun();

    const ExampleProgram &program_;
    std::optional<std::vector<Value>> inputs_;
    std::uint32_t seed_ = 0;
    bool mayAsk_;
    std::optional<ExampleRun> run_;  // at the newest step
    StepWords words_ = StepWords::Both;
    StepEvent waiting_{StepEvent::Kind::AwaitingInput};  // what the run asked last, said again

    std::vector<Step> steps_;
    std::vector<Change> changes_;
    std::vector<std::vector<std::int32_t>> changesOf_;  // per variable, its changes in order
    QStringList names_;
    QStringList output_;                      // every line the recorded run wrote
    std::vector<std::int32_t> outputSteps_;   // the step that wrote each
    QStringList typed_;                       // every value typed, as typed
    std::vector<std::int32_t> typedSteps_;    // the step of the "čti" it was typed for
    // A step that entered or left a call: the variables and the calls
    // before it and after it.
    struct CallSwitch {
        std::int32_t step;
        std::vector<ExampleRun::Variable> before, after;
        QStringList stackBefore, stackAfter;
    };
    std::vector<CallSwitch> switches_;
    const CallSwitch *switchAt(int index) const;
    QString fault_;

    int position_ = 0;
    int cuts_ = 0;
    std::vector<ExampleRun::Variable> variables_;  // the state after position_ steps
    std::vector<int> counts_;                      // and each symbol's runs in them
    // Each array valueTextAfter() rebuilt last from its items' changes, by
    // variable, so reading a table row after row rebuilds it a change at a time.
    struct Rebuilt {
        int change = -1;
        Value value;
    };
    mutable std::vector<Rebuilt> rebuilt_;
    QStringList callStack_;                        // and the calls under way
};
