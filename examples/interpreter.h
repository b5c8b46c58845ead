#pragma once

#include "examples/program.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What one step did: the words --trace and the window show it in, and the
// facts a narrator tells it from (examples/narrator.h).
struct StepEvent {
    enum class Kind {
        Ran,           // a statement ran
        Output,        // a "vypiš" ran and wrote `output`
        AwaitingInput, // a "čti" waits for the value of `prompt`
        InvalidInput,  // what was typed is not a number; it waits again
        Finished,      // the end terminal was reached
        Fault,         // the run stopped at `node`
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
};

// One run of an example, a step at a time. A step runs one symbol; the
// terminals are not counted.
class ExampleRun {
public:
    struct Variable {
        QString name;
        Number value;
    };

    // `inputs` replaces the file's "vstupy"; when the prepared values run
    // out, a run that may ask waits for typed ones, any other fails.
    ExampleRun(const ExampleProgram &program, std::optional<std::vector<Number>> inputs, bool mayAsk);

    StepEvent step();
    // The value typed for an awaited "čti", with a decimal comma or point.
    StepEvent provideInput(const QString &typed);

    bool finished() const { return finished_; }
    bool failed() const { return failed_; }
    bool awaitingInput() const { return awaiting_; }
    int steps() const { return steps_; }
    int nextNode() const { return current_; }
    const std::vector<Variable> &variables() const { return variables_; }
    const QStringList &output() const { return output_; }

private:
    struct LoopState {
        Number limit;
        Number step;
    };

    std::optional<Number> evaluate(int expr);
    std::optional<bool> test(int expr);
    bool fail(const QString &message)
    {
        if (faultMessage_.isEmpty())
            faultMessage_ = message;
        return false;
    }
    std::optional<Number> checked(std::optional<Number> value)
    {
        if (!value)
            fail(QStringLiteral("číslo je příliš velké"));
        return value;
    }
    const Number *lookup(const QString &name) const;
    void assign(const QString &name, Number value);
    QString valueText(const QString &name) const;

    StepEvent runNode(int node);
    StepEvent readNext(int node, StepEvent event);
    StepEvent faulted(int node);
    StepEvent loopTest(int node, const QString &what, StepEvent event);
    StepEvent loopPastRange(int node, const QString &what, StepEvent event, Number current);

    const ExampleProgram &program_;
    std::vector<Number> inputs_;
    size_t nextInput_ = 0;
    bool mayAsk_;
    int current_;
    int steps_ = 0;
    bool finished_ = false;
    bool failed_ = false;
    bool awaiting_ = false;
    int readIndex_ = 0;           // the next name of the "čti" running now
    StepEvent pendingRead_;       // what that "čti" has read so far
    QString faultMessage_;
    std::vector<Variable> variables_;
    QHash<QString, int> index_;
    std::vector<std::optional<LoopState>> loops_;
    QStringList output_;
};

// "po 1 kroku", "po 3 krocích".
QString StepsText(int steps);
