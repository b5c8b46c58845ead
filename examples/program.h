#pragma once

#include "examples/number.h"

#include <QString>
#include <QStringList>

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
};

// An expression is a number (a value) or a truth (a condition); the reader
// checks which each one is, so the interpreter never meets a mix.
enum class ExprKind { Literal, Variable, Unary, Binary };

struct Expr {
    ExprKind kind;
    Operator op = Operator::Add;  // Unary and Binary
    int left = -1, right = -1;    // indices into ExampleProgram::exprs
    Number value{};               // Literal
    QString name{};               // Variable
};

enum class StatementKind { Read, Write, Assign, If, While, Repeat, For };

struct OutputItem {
    QString text{};  // a text item
    int expr = -1;  // or an expression
};

struct Statement {
    StatementKind kind;
    int line;
    int endLine = 0;              // the line of its "konec" or closing "dokud"
    QStringList names{};          // Read: the variables; Assign, For: the one variable
    std::vector<OutputItem> items{};  // Write
    int expr = -1;                // Assign: the value; If, While, Repeat: the condition
    int from = -1, to = -1, step = -1;  // For; step -1 means 1
    std::vector<int> body{};      // indices into ExampleProgram::statements
    std::vector<int> elseBody{};
    bool hasElse = false;
    int node = -1;                // its symbol in the flow
    int endNode = -1;             // For: the loop-end symbol
};

// The flow the flowchart draws and the interpreter walks: one node a symbol.
enum class NodeKind { Start, End, Input, Output, Assign, Decision, LoopStart, LoopEnd };

struct FlowNode {
    NodeKind kind;
    int statement = -1;  // -1 for the terminals
    int line = 0;        // the line a step of this node marks
    int next = -1;       // the next node; a decision's when its condition holds
    int otherwise = -1;  // a decision's when it does not; where a loop ends
};

struct ExampleProgram {
    QString title;
    std::optional<std::vector<Number>> inputs;  // the file's "vstupy"
    QStringList sourceLines;
    std::vector<Expr> exprs;
    std::vector<Statement> statements;
    std::vector<int> top;  // the statements of the outermost block
    std::vector<FlowNode> nodes;
    int startNode = -1;
    int endNode = -1;
};

struct ParsedExample {
    ExampleProgram program;
    std::vector<ExampleFault> faults;  // in line order; the program runs only without any
    bool ok() const { return faults.empty(); }
};
