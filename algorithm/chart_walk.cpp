// The walk. "Down" follows the way drawn below a symbol and "Up" the way it
// was reached from above: ways that run back up the chart (a loop's return,
// a "opakuj" test's "ano") are never taken by Up or Down, so a walk never
// circles. A node's rank is its line: the flow's symbols stand in the chart
// in the order of their lines, the start above all and the end below.
// The flow lines are the gaps between the text's statements, kept in the
// order of the text.

#include "algorithm/chart_walk.h"

#include <climits>

ChartWalk::ChartWalk(const ExampleProgram &program, int chart)
    : program_(program), chart_(chart), top_(chart < 0 ? &program.top : &program.subprograms[size_t(chart)].body),
      startNode_(chart < 0 ? program.startNode : program.subprograms[size_t(chart)].startNode),
      endNode_(chart < 0 ? program.endNode : program.subprograms[size_t(chart)].endNode)
{
    const size_t count = program.nodes.size();
    lineBelow_.assign(count, -1);
    lineAbove_.assign(count, -1);
    predecessors_.assign(count, {});
    for (size_t node = 0; node < count; ++node) {
        for (int to : {program.nodes[node].next, program.nodes[node].otherwise}) {
            if (to >= 0)
                predecessors_[size_t(to)].push_back(int(node));
        }
    }
    if (startNode_ < 0)
        return;
    walkBlock(*top_, {}, {startNode_, LineStart::Flow}, endNode_);
    lineBelow_[size_t(startNode_)] = 0;
    // The outermost block's lines are not consecutive in lines_; find its last.
    lineAbove_[size_t(endNode_)] = lineOf({-1, false, int(top_->size())});
}

int ChartWalk::rank(int node) const
{
    if (node == startNode_)
        return -1;
    if (node == endNode_)
        return INT_MAX;
    return program_.nodes[size_t(node)].line;
}

int ChartWalk::addLine(ChartGap gap, Exit from, int to)
{
    lines_.push_back({gap, from.node, to, from.start});
    return int(lines_.size() - 1);
}

// The first symbol a statement runs: a "opakuj" runs its block first.
int ChartWalk::entry(int statement) const
{
    const Statement &s = program_.statements[size_t(statement)];
    if (s.kind == StatementKind::Repeat && !s.body.empty())
        return entry(s.body.front());
    return s.node;
}

// The symbol the line below a statement leaves.
ChartWalk::Exit ChartWalk::exitOf(int statement) const
{
    const Statement &s = program_.statements[size_t(statement)];
    switch (s.kind) {
    case StatementKind::If:
        return {s.node, LineStart::AfterBlock};
    case StatementKind::While:
    case StatementKind::Repeat:
        return {s.node, LineStart::No};
    case StatementKind::For:
    case StatementKind::ForEach:
        return {s.endNode, LineStart::Flow};
    default:
        return {s.node, LineStart::Flow};
    }
}

void ChartWalk::walkBlock(const std::vector<int> &block, ChartGap gap, Exit head, int after)
{
    Exit from = head;
    for (size_t i = 0; i <= block.size(); ++i) {
        gap.index = int(i);
        int to = i < block.size() ? entry(block[i]) : after;
        // A break or continue goes on where its loop does, an early "vrať"
        // to the chart's end.
        if (from.node >= 0 && (program_.nodes[size_t(from.node)].kind == NodeKind::Jump
                               || program_.nodes[size_t(from.node)].kind == NodeKind::Return))
            to = program_.nodes[size_t(from.node)].next;
        const int line = addLine(gap, from, to);
        if (i == block.size())
            break;
        const int index = block[i];
        const Statement &s = program_.statements[size_t(index)];
        const int next = i + 1 < block.size() ? entry(block[i + 1]) : after;
        const size_t node = size_t(s.node);
        switch (s.kind) {
        case StatementKind::If:
            lineAbove_[node] = line;
            lineBelow_[node] = int(lines_.size());
            walkBlock(s.body, {index, false, 0}, {s.node, LineStart::Yes}, next);
            walkBlock(s.elseBody, {index, true, 0}, {s.node, LineStart::No}, next);
            break;
        case StatementKind::While:
            lineAbove_[node] = line;
            lineBelow_[node] = int(lines_.size());
            walkBlock(s.body, {index, false, 0}, {s.node, LineStart::Yes}, s.node);
            break;
        case StatementKind::For:
        case StatementKind::ForEach:
            lineAbove_[node] = line;
            lineBelow_[node] = int(lines_.size());
            walkBlock(s.body, {index, false, 0}, {s.node, LineStart::Flow}, s.endNode);
            lineAbove_[size_t(s.endNode)] = int(lines_.size() - 1);
            break;
        case StatementKind::Repeat:
            // The first symbol of its block has the block's own first line
            // above it, where the "ano" climbing back joins.
            walkBlock(s.body, {index, false, 0}, {s.node, LineStart::Yes}, s.node);
            lineAbove_[node] = int(lines_.size() - 1);
            break;
        default:
            lineAbove_[node] = line;
            break;
        }
        from = exitOf(index);
        if (s.kind != StatementKind::If && s.kind != StatementKind::While)
            lineBelow_[size_t(from.node)] = int(lines_.size());
    }
}

int ChartWalk::lineOf(ChartGap gap) const
{
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].gap == gap)
            return int(i);
    }
    return -1;
}

int ChartWalk::below(int node) const
{
    const FlowNode &n = program_.nodes[size_t(node)];
    for (int to : {n.next, n.otherwise}) {
        if (to >= 0 && !isBackward(node, to))
            return to;
    }
    return n.next;  // the end of a "dokud" block returns to its decision
}

int ChartWalk::above(int node) const
{
    const FlowNode &n = program_.nodes[size_t(node)];
    if (n.kind == NodeKind::LoopEnd)
        return program_.statements[size_t(n.statement)].node;
    int best = -1;
    for (int from : predecessors_[size_t(node)]) {
        if (!isBackward(from, node) && (best < 0 || rank(from) > rank(best)))
            best = from;
    }
    return best;
}

ChartPlace ChartWalk::move(ChartPlace from, ChartKey key) const
{
    const auto symbol = [&](int node) { return node >= 0 ? ChartPlace{node, -1} : from; };
    const auto line = [&](int index) {
        return index >= 0 && index < int(lines_.size()) ? ChartPlace{-1, index} : from;
    };
    if (key == ChartKey::Home)
        return symbol(startNode_);
    if (key == ChartKey::End)
        return symbol(endNode_);
    if (from.isLine()) {
        const ChartLine &l = lines_[size_t(from.line)];
        switch (key) {
        case ChartKey::Down:
            return symbol(l.to);
        case ChartKey::Up:
            return symbol(l.from);
        case ChartKey::LineDown:
            return line(from.line + 1);
        case ChartKey::LineUp:
            return line(from.line - 1);
        default:
            return from;
        }
    }
    if (!from.isSymbol())
        return start();
    const FlowNode &n = program_.nodes[size_t(from.node)];
    switch (key) {
    case ChartKey::Down:
        return symbol(below(from.node));
    case ChartKey::Up:
        return symbol(above(from.node));
    case ChartKey::Right:
        return n.kind == NodeKind::Decision ? symbol(n.next) : from;
    case ChartKey::Left:
        return n.kind == NodeKind::Decision ? symbol(n.otherwise) : from;
    case ChartKey::LineDown:
        return line(lineBelow(from.node));
    case ChartKey::LineUp:
        return line(lineAbove(from.node));
    default:
        return from;
    }
}
