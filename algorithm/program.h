#pragma once

#include "algorithm/number.h"
#include "algorithm/value.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// A fault of an example, the pupil's or the teacher's: its line and a Czech
// message. Faults are values; nothing is thrown.
struct ExampleFault {
    int line;
    QString message;
};

enum class Operator {
    Add, Subtract, Multiply, Divide, WholeDiv, Mod,
    Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual,
    And, Or, Not, Negate, Sqrt, Abs,
    // The functions of the language: délka, text, pole, náhodné.
    Length, ToText, MakeArray, Random,
    // Python's own, in a program read from a .py file: "/" that gives a
    // float, "//", "%", "**"; int(), float(), round(), min(), max(), sum(),
    // math.sqrt() and range() (the list a "for" goes through).
    TrueDivide, FloorDivide, Modulo, Power,
    ToInt, ToFloat, Round, Min, Max, Sum, RealSqrt, Range,
    Format,  // an f-string's {x:.2f}: the value and the format as a text
};

// Which language the program was read from; the interpreter counts and
// writes as that language does.
enum class Dialect { Pseudocode, Python };

// What a Python input() is turned into: x = input(), int(input()),
// float(input()). The pseudo-code's "čti" reads a number or, with
// readsText, a text.
enum class InputConversion { None, Int, Float };

// An expression is a value (a number, a text, an array) or a truth (a
// condition); the reader checks which each one is, so the interpreter never
// meets a mix. Which kind of value is known only when it runs.
enum class ExprKind {
    Literal, Variable, Unary, Binary,
    Text,       // a text written in quotes, in `name`
    ArrayOf,    // [a, b, c]: the items in `args`
    Index,      // left[right]
    Builtin,    // a function of the language (`op`) with `args`
    Call,       // a subprogram, by `subprogram` and `name`, with `args`
};

struct Expr {
    ExprKind kind;
    Operator op = Operator::Add;  // Unary, Binary, Builtin
    int left = -1, right = -1;    // indices into ExampleProgram::exprs
    Number value{};               // Literal
    QString name{};               // Variable, Call; Text: the text
    std::vector<int> args{};      // ArrayOf, Builtin, Call
    int subprogram = -1;          // Call: index into ExampleProgram::subprograms
    int line = 0;                 // Call: where it is written
};

enum class StatementKind {
    Read, Write, Assign, If, While, Repeat, For,
    ForEach,  // pro každé x z a … konec
    Append,   // přidej x do a
    Call,     // a subprogram called as a statement; `expr` is the call
    Return,   // vrať [výraz]
    Break,    // Python's break: on after the loop it is in
    Continue, // Python's continue: on to that loop's next pass
};

struct OutputItem {
    QString text{};  // a text item
    int expr = -1;  // or an expression
};

struct Statement {
    StatementKind kind;
    int line;
    int endLine = 0;              // the line of its "konec" or closing "dokud"
    QStringList names{};          // Read: the variables; Assign, For, ForEach, Append: the one variable
    std::vector<int> indexes{};   // Read, Assign, Append: per name, the index of "a[i]" (-1 for none)
    bool readsText = false;       // Read: "čti text jméno"
    std::vector<OutputItem> items{};  // Write
    int expr = -1;                // Assign, Append, Return: the value; If, While, Repeat: the condition;
                                  // ForEach: the array; Call: the call
    int from = -1, to = -1, step = -1;  // For; step -1 means 1
    std::vector<int> body{};      // indices into ExampleProgram::statements
    std::vector<int> elseBody{};
    bool hasElse = false;
    int node = -1;                // its symbol in the flow
    int endNode = -1;             // For, ForEach: the loop-end symbol
    bool hasCall = false;         // its expressions call a subprogram
    // A program read from Python:
    QString shown{};              // its symbol's text, as written in the file
    int prompt = -1;              // Read: input()'s prompt, written before it reads
    InputConversion conversion = InputConversion::None;  // Read
    bool python = false;          // Write: print() with Python's sep and end in
    QString lineEnd{};            // `items`, and the end it writes after them
};

// A subprogram: "podprogram název(a, b) … konec". Its chart starts with a
// terminal that names it with its parameters and ends with "návrat".
struct Subprogram {
    QString name;
    QStringList parameters;
    int line = 0;
    int endLine = 0;
    std::vector<int> body;  // indices into ExampleProgram::statements
    bool returnsValue = false;  // some "vrať" in it gives a value
    int startNode = -1;
    int endNode = -1;
};

// The flow the flowchart draws and the interpreter walks: one node a symbol.
enum class NodeKind {
    Start, End, Input, Output, Assign, Decision, LoopStart, LoopEnd,
    Call,    // a subprogram called as a statement (the predefined-process symbol)
    Append,  // přidej
    Return,  // vrať
    Jump,    // break or continue: a connector on to where the loop goes on
};

struct FlowNode {
    NodeKind kind;
    int statement = -1;  // -1 for the terminals
    int chart = -1;      // the subprogram it belongs to; -1 for the main program
    int line = 0;        // the line a step of this node marks
    int next = -1;       // the next node; a decision's when its condition holds
    int otherwise = -1;  // a decision's when it does not; where a loop ends
};

struct ExampleProgram {
    Dialect dialect = Dialect::Pseudocode;
    QString title;
    QString task;   // "zadání:", one line for the pupil
    int level = 0;  // "úroveň:", 1 to 3; 0 when not given
    std::optional<std::uint32_t> seed;  // "náhoda:"
    std::optional<std::vector<Value>> inputs;  // the file's "vstupy"
    QStringList sourceLines;
    std::vector<Expr> exprs;
    std::vector<Statement> statements;
    std::vector<int> top;  // the main program: the statements outside the subprograms
    std::vector<Subprogram> subprograms;
    std::vector<FlowNode> nodes;
    int startNode = -1;
    int endNode = -1;
};

struct ParsedExample {
    ExampleProgram program;
    std::vector<ExampleFault> faults;  // in line order; the program runs only without any
    bool ok() const { return faults.empty(); }
};
