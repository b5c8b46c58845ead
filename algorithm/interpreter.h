#pragma once

#include "algorithm/program.h"

#include <QCollator>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

// What one step did: the words --trace and the window show it in, and the
// facts a narrator tells it from (algorithm/narrator.h).
struct StepEvent {
    enum class Kind {
        Ran,           // a statement ran
        Output,        // a "vypiš" ran and wrote `output`
        AwaitingInput, // a "čti" waits for the value of `prompt`
        InvalidInput,  // what was typed is not a number; it waits again
        Finished,      // the end terminal was reached
        Fault,         // the run stopped at `node`
        Called,        // a subprogram was called: `callee` with `arguments`
        Returned,      // a subprogram returned, with `returned` if it gave a value
    };
    Kind kind;
    int node = -1;        // the symbol to highlight
    int line = 0;         // the pseudo-code line to mark
    QString trace{};        // the line --trace prints
    QString detail{};       // shown beside the diagram: "je b > max? 7 > 3 → ano"
    QStringList changed{};  // variables this step set
    QString output{};
    QString prompt{};
    int taken = -1;       // a decision's way: 1 "ano", 0 "ne"
    QString fault{};      // Fault: the message
    Number limit{};       // a "pro" loop's test: its variable against this limit,
    bool upward = true;   // with "≤" when it counts up, "≥" when down
    // What happened, as data, for those who tell it in their own words.
    QString callee{};                // Called, Returned: the subprogram
    std::vector<Value> arguments{};  // Called: the values it was given
    std::optional<Value> returned{}; // Returned: the value it gave
    int depth = 0;                   // calls under way after the step; 0 in the main program
    bool wantsText = false;          // AwaitingInput, InvalidInput: "čti text"
    int item = 0;                    // an item of an array set ("a[3] := 8", "přidej"): its place from 1
};

// Which words a step is told in: the --trace line, the window's line,
// both, or none when nobody reads them (grading a class). A fault's and
// the end's words are made always, and the facts of a step in any case.
enum class StepWords : std::uint8_t { None = 0, Trace = 1, Detail = 2, Both = 3 };

// One run of an example, a step at a time. A step runs one symbol; the
// terminals are not counted.
class ExampleRun {
public:
    struct Variable {
        QString name;
        Value value;
    };

    // `inputs` replaces the file's "vstupy"; when the prepared values run
    // out, a run that may ask waits for typed ones, any other fails.
    // `seed` replaces the file's "náhoda:"; without either, chance is drawn
    // anew for each run.
    ExampleRun(const ExampleProgram &program, std::optional<std::vector<Value>> inputs, bool mayAsk,
               std::optional<std::uint32_t> seed = std::nullopt);

    StepEvent step();
    // The words the steps make from now on; Both unless set.
    void setWords(StepWords words)
    {
        traceWords_ = (std::uint8_t(words) & std::uint8_t(StepWords::Trace)) != 0;
        detailWords_ = (std::uint8_t(words) & std::uint8_t(StepWords::Detail)) != 0;
    }
    // The value typed for an awaited "čti", with a decimal comma or point.
    StepEvent provideInput(const QString &typed);

    bool finished() const { return finished_; }
    bool failed() const { return failed_; }
    bool awaitingInput() const { return awaiting_; }
    int steps() const { return steps_; }
    int nextNode() const { return current_; }
    // The variables of the call that runs now (the main program's outside any).
    const std::vector<Variable> &variables() const { return frames_.back().variables; }
    const QStringList &output() const { return output_; }
    // The chart that runs now: -1 for the main program, else the subprogram's index.
    int chart() const { return frames_.back().chart; }
    // Calls under way: 0 in the main program.
    int depth() const { return int(frames_.size()) - 1; }
    // The calls under way, the running one first: "faktoriál(3)", …, "hlavní program".
    QStringList callStack() const;
    // The seed chance is drawn from.
    std::uint32_t seed() const { return seed_; }

private:
    struct LoopState {
        Number limit;
        Number step;
        Value sequence;          // "pro každé": the array or text it goes through
        qsizetype position = 0;  // and the item it is at, from 0
    };
    // One call under way, the main program the first.
    struct Frame {
        int chart = -1;
        std::vector<Variable> variables;
        QHash<QString, int> index;
        std::vector<std::pair<int, LoopState>> loops;  // by loop-start node
        int returnNode = -1;  // the caller's node, which goes on when this call returns
        int callExpr = -1;    // the call
        // The values of the caller's statement computed before a call in it,
        // kept while the call runs, so the statement goes on where it was.
        QHash<int, Value> memo;
    };

    std::optional<Value> evaluate(int expr);
    std::optional<Value> evaluateFresh(int expr);
    std::optional<Value> operation(const Expr &e, const Value &a, const Value &b);
    std::optional<Value> builtin(const Expr &e, const std::vector<Value> &args);
    std::optional<Value> item(const Expr &e, const Value &array, const Value &position);
    std::optional<qsizetype> position(const Value &array, const Value &index, const QString &name, int nameExpr);
    std::optional<Value> madeText(QString text);
    bool madeItems(qsizetype count);
    bool setTarget(const Statement &s, qsizetype k, const Value &value, QString &shown);
    std::optional<bool> test(int expr);
    bool fail(const QString &message)
    {
        if (faultMessage_.isEmpty())
            faultMessage_ = message;
        return false;
    }
    std::optional<Value> checked(std::optional<Number> value)
    {
        if (!value)
            fail(QStringLiteral("číslo je příliš velké"));
        return value;
    }
    // A program read from Python counts, indexes and writes as Python does
    // (python_evaluation.cpp).
    bool python() const { return program_.dialect == Dialect::Python; }
    std::optional<Value> pythonOperation(const Expr &e, const Value &a, const Value &b);
    std::optional<Value> pythonBuiltin(const Expr &e, const std::vector<Value> &args);
    std::optional<qsizetype> pythonPosition(const Value &array, const Value &index, const QString &name, int nameExpr);
    bool pythonText(const QString &text);
    std::optional<Value> pythonNumber(std::optional<Number> value, const QString &fault);
    bool pythonInput(const Statement &s, Value &value);
    const Value *lookup(const QString &name) const;
    void assign(const QString &name, Value value);
    // The same, first at the place `slot` remembers, which they then set.
    int place(const QString &name, int &slot) const;
    const Value *lookup(const QString &name, int &slot) const;
    void assign(const QString &name, Value value, int &slot);
    QString valueText(const QString &name) const;
    Frame &frame() { return frames_.back(); }
    LoopState *loop(int node);
    const QString &nodeText(int node);

    // These fill in the step's event in place: a step's event is never copied.
    void runNode(int node, StepEvent &event);
    void readNext(int node, StepEvent &event);
    bool takeInput(const Statement &s, Value value, StepEvent &event);
    StepEvent faulted(int node);
    void fault(int node, StepEvent &event);
    void loopTest(int node, const QString &what, StepEvent &event);
    void loopPastRange(int node, const QString &what, StepEvent &event, Number current);
    void eachNext(int node, const QString &what, StepEvent &event);
    StepEvent enterCall(int node, StepEvent event);
    void leaveCall(int node, std::optional<Value> value, StepEvent &event);

    const ExampleProgram &program_;
    std::vector<Value> inputs_;
    size_t nextInput_ = 0;
    bool mayAsk_;
    int current_;
    int steps_ = 0;
    bool finished_ = false;
    bool failed_ = false;
    bool awaiting_ = false;
    int readIndex_ = 0;           // the next name of the "čti" running now
    StepEvent pendingRead_;       // what that "čti" has read so far
    QStringList readShown_;       // and how its trace shows it: "a[2] = 5"
    int setItem_ = 0;             // the item setTarget set last, from 1
    QString faultMessage_;
    std::vector<Frame> frames_;
    bool memoOn_ = false;      // the node that runs calls a subprogram
    bool suspended_ = false;   // a call stopped the evaluation: not a fault
    int pendingCall_ = -1;     // that call's expression
    std::vector<Value> pendingArguments_;
    std::vector<std::pair<int, QString>> *computed_ = nullptr;  // a condition's items and calls, as shown
    QStringList output_;
    bool openLine_ = false;       // Python's print(…, end="") left the last line of output_ open
    qsizetype outputLetters_ = 0;
    qsizetype madeLetters_ = 0;   // letters of the texts joined so far
    qsizetype madeItems_ = 0;     // items of the arrays made so far
    std::uint32_t seed_;
    std::mt19937_64 random_;
    QCollator collator_;
    std::vector<QString> nodeTexts_;
    std::vector<int> exprSlots_;       // a variable's place, by the expression that reads it
    std::vector<int> statementSlots_;  // the place of the name a statement sets first
    bool traceWords_ = true;   // event.trace of a step that ran
    bool detailWords_ = true;  // event.detail of a step that ran
    bool words() const { return traceWords_ || detailWords_; }
};

// "po 1 kroku", "po 3 krocích".
QString StepsText(int steps);
// "1 000 000": thousands grouped by a no-break space, as Czech writes them.
QString GroupedNumber(std::int64_t number);
