#pragma once

#include "algorithm/program.h"

#include <vector>

// The walk over a flowchart by keys, the main program's or a subprogram's:
// where the selection stands (a symbol or a flow line) and where each key
// takes it, computed from the flow the interpreter walks. No widgets; the
// chart view maps its keys here.

// A flow line is a place in the text where a statement can go: a block
// (the chart's outermost, a statement's body or its "jinak" body) and the
// index of the statement it stands before; the block's size stands at its
// end. The "jinak" body of a "když" without one is its "ne" line.
struct ChartGap {
    int owner = -1;         // the statement whose block it is; -1 the chart's outermost
    bool elseBody = false;
    int index = 0;
    bool operator==(const ChartGap &) const = default;
};

// How a flow line leaves its first symbol.
enum class LineStart {
    Flow,        // the symbol's only way
    Yes,         // a decision's "ano"
    No,          // a decision's "ne"
    AfterBlock,  // past a "když" block, where its ways join again
};

struct ChartLine {
    ChartGap gap;
    int from = -1;  // flow nodes
    int to = -1;
    LineStart start = LineStart::Flow;
};

// The selection: a symbol (its flow node) or a flow line (an index into
// ChartWalk::lines()).
struct ChartPlace {
    int node = -1;
    int line = -1;
    bool isSymbol() const { return node >= 0; }
    bool isLine() const { return line >= 0; }
    bool operator==(const ChartPlace &) const = default;
};

enum class ChartKey {
    Down, Up,          // the next and the previous symbol along the flow
    Right, Left,       // at a decision its "ano" and its "ne" way
    Home, End,         // "začátek", "konec"
    LineDown, LineUp,  // the flow line below and above
};

class ChartWalk {
public:
    // The program must have its flow (a faultless reading) and outlive the
    // walk. `chart`: -1 the main program's, else a subprogram's index.
    explicit ChartWalk(const ExampleProgram &program, int chart = -1);

    const ExampleProgram &program() const { return program_; }
    int chart() const { return chart_; }
    // The chart's outermost statements (the main program's or the body).
    const std::vector<int> &top() const { return *top_; }
    const std::vector<ChartLine> &lines() const { return lines_; }

    ChartPlace start() const { return {startNode_, -1}; }
    ChartPlace move(ChartPlace from, ChartKey key) const;

    // The symbol drawn below a node along the flow (a "dokud"'s body, a
    // "opakuj" test's "ne"); where only a way back leaves (the end of a
    // "dokud" block), that one. -1 at the end.
    int below(int node) const;
    // The symbol before a node along the flow, the one drawn just above it;
    // a loop end's is its loop start. -1 at the start.
    int above(int node) const;
    // The flow lines just below and just above a symbol; -1 where none.
    int lineBelow(int node) const { return lineBelow_[size_t(node)]; }
    int lineAbove(int node) const { return lineAbove_[size_t(node)]; }
    // Whether a way from one node to another runs back up the chart.
    bool isBackward(int from, int to) const { return rank(to) <= rank(from); }
    // The line of a gap; -1 if the program has no such place.
    int lineOf(ChartGap gap) const;

private:
    struct Exit {
        int node;
        LineStart start;
    };

    int rank(int node) const;
    int addLine(ChartGap gap, Exit from, int to);
    int entry(int statement) const;
    Exit exitOf(int statement) const;
    void walkBlock(const std::vector<int> &block, ChartGap gap, Exit head, int after);

    const ExampleProgram &program_;
    const int chart_;
    const std::vector<int> *top_;
    int startNode_ = -1, endNode_ = -1;
    std::vector<ChartLine> lines_;
    std::vector<int> lineBelow_;
    std::vector<int> lineAbove_;
    std::vector<std::vector<int>> predecessors_;
};
