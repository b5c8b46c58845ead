// The flow of a parsed program. Blocks are linked from their end backwards:
// each statement is given the node that follows it and returns its first.

#include "algorithm/flow.h"

namespace {

class FlowBuilder {
public:
    explicit FlowBuilder(ExampleProgram &program) : p_(program) {}

    void run()
    {
        p_.nodes.clear();
        p_.endNode = add(NodeKind::End, -1, 0);  // the end marks no line
        const int first = block(p_.top, p_.endNode);
        p_.startNode = add(NodeKind::Start, -1, 0);
        p_.nodes[size_t(p_.startNode)].next = first;
        // Each subprogram a chart of its own: its terminal, its body, "návrat".
        for (size_t k = 0; k < p_.subprograms.size(); ++k) {
            chart_ = int(k);
            const int end = add(NodeKind::End, -1, p_.subprograms[k].endLine);
            chartEnd_ = end;
            const std::vector<int> body = p_.subprograms[k].body;
            const int bodyFirst = block(body, end);
            const int start = add(NodeKind::Start, -1, p_.subprograms[k].line);
            node(start).next = bodyFirst;
            p_.subprograms[k].startNode = start;
            p_.subprograms[k].endNode = end;
        }
        chart_ = -1;
    }

private:
    int add(NodeKind kind, int statement, qsizetype line)
    {
        p_.nodes.push_back({kind, statement, chart_, int(line)});
        return int(p_.nodes.size() - 1);
    }
    FlowNode &node(int index) { return p_.nodes[size_t(index)]; }

    int block(const std::vector<int> &statements, int after)
    {
        for (auto it = statements.rbegin(); it != statements.rend(); ++it)
            after = statement(*it, after);
        return after;
    }

    int statement(int index, int after)
    {
        // Copies: adding nodes may not move statements, but the body lists
        // are read while nodes are added.
        const StatementKind kind = p_.statements[size_t(index)].kind;
        const int line = p_.statements[size_t(index)].line;
        const int endLine = p_.statements[size_t(index)].endLine;
        const std::vector<int> body = p_.statements[size_t(index)].body;
        const std::vector<int> elseBody = p_.statements[size_t(index)].elseBody;
        int first = -1;
        switch (kind) {
        case StatementKind::Read:
        case StatementKind::Write:
        case StatementKind::Assign:
        case StatementKind::Append:
        case StatementKind::Call:
        case StatementKind::Return: {
            const NodeKind nodeKind = kind == StatementKind::Read     ? NodeKind::Input
                                      : kind == StatementKind::Write  ? NodeKind::Output
                                      : kind == StatementKind::Append ? NodeKind::Append
                                      : kind == StatementKind::Call   ? NodeKind::Call
                                      : kind == StatementKind::Return ? NodeKind::Return
                                                                      : NodeKind::Assign;
            first = add(nodeKind, index, line);
            // "vrať" leaves for the subprogram's "návrat", whatever follows it.
            node(first).next = kind == StatementKind::Return ? chartEnd_ : after;
            break;
        }
        case StatementKind::Break:
        case StatementKind::Continue:
            // On to where its loop goes on; a loop is always around it.
            first = add(NodeKind::Jump, index, line);
            node(first).next = loops_.empty() ? after
                               : kind == StatementKind::Break ? loops_.back().breakTo
                                                              : loops_.back().continueTo;
            break;
        case StatementKind::If: {
            first = add(NodeKind::Decision, index, line);
            const int yes = block(body, after);
            const int no = block(elseBody, after);
            node(first).next = yes;
            node(first).otherwise = no;
            break;
        }
        case StatementKind::While: {
            first = add(NodeKind::Decision, index, line);
            loops_.push_back({after, first});
            node(first).next = block(body, first);
            loops_.pop_back();
            node(first).otherwise = after;
            break;
        }
        case StatementKind::Repeat: {
            // The test after the body, on the line of the closing "dokud".
            const int test = add(NodeKind::Decision, index, endLine);
            first = block(body, test);
            node(test).next = first;
            node(test).otherwise = after;
            p_.statements[size_t(index)].node = test;
            return first;
        }
        case StatementKind::For:
        case StatementKind::ForEach: {
            first = add(NodeKind::LoopStart, index, line);
            const int loopEnd = add(NodeKind::LoopEnd, index, endLine);
            loops_.push_back({after, loopEnd});
            const int bodyFirst = block(body, loopEnd);
            loops_.pop_back();
            node(first).next = bodyFirst;
            node(first).otherwise = after;
            node(loopEnd).next = bodyFirst;
            node(loopEnd).otherwise = after;
            p_.statements[size_t(index)].endNode = loopEnd;
            break;
        }
        }
        p_.statements[size_t(index)].node = first;
        return first;
    }

    // The loops around the statement being linked: where a break and a
    // continue in them go.
    struct Loop {
        int breakTo;
        int continueTo;
    };
    std::vector<Loop> loops_;
    ExampleProgram &p_;
    int chart_ = -1;     // the subprogram whose nodes are being added
    int chartEnd_ = -1;  // its "návrat"
};

}  // namespace

void BuildFlow(ExampleProgram &program)
{
    FlowBuilder(program).run();
}
