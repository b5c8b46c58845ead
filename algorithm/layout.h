#pragma once

#include "algorithm/program.h"

#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// A program laid out as a flowchart on the grid of the symbol routines: a
// symbol a node, flowing down a column as in the start-up diagram, the
// start and end terminals added, and a numbered connector pair where the
// flow continues in the next column. Flowchart columns stand on every
// other grid column, which leaves room between them for the side lines.

enum class Shape {
    TerminalStart, TerminalEnd, Process, InputOutput, Decision, LoopStart, LoopEnd,
    PredefinedProcess,  // a call of a subprogram
    ConnectorIn, ConnectorOut,
    FlowJoin,  // a flow line through an empty cell (DrawFlowJoin)
};

struct PlacedSymbol {
    Shape shape;
    int col;
    int row;
    int node = -1;                 // the flow node it shows; -1 for connectors and lines
    std::array<QString, 3> lines{};  // its texts
    int number = 0;                // a connector's number
    // ConnectorOut: the flow from above goes on through its row, and the
    // connector stands beside that line and joins it (a break's, a
    // continue's or an early return's pair), rather than starting a column.
    bool joins = false;
    // Decision: where its side branch (always on the right) rejoins.
    int yesBelow = 1;
    int branchRows = 0;
    // Decision, LoopEnd, FlowJoin: how far out the side line runs, so
    // that the lines of nested blocks do not overlap.
    int indent = 0;
    int edgeRows = 0;              // LoopEnd: rows up to its loop start; FlowJoin: rows to the join
    // A symbol whose text does not fit its 6u is widened by `widen` grid
    // units on either side; its column then stands `shiftX` pixels further
    // right than the grid's column, past the wider columns before it.
    int widen = 0;
    int shiftX = 0;
};

// Where a column starts: before the top-level statement `statement` of the
// chart, whose text and its predecessor's are kept to find the same place
// again after an edit.
struct ColumnBreak {
    int statement = 0;
    QString before, after;
};

// The texts a layout fitted into their symbols, kept for the next layout
// of the same program with the same text widths (the rows do not matter).
struct FittedTexts;

struct ExampleLayout {
    std::vector<PlacedSymbol> symbols;
    std::vector<int> symbolOfNode;  // index into symbols, by flow node
    int columns = 1;                // flowchart columns
    int rows = 1;                   // of the longest column
    int maxIndent = 0;
    // Whether every text was found to fit inside its symbol; only known
    // when the texts were measured.
    bool textsFit = true;
    // Whether they did without breaking a word (or a quoted text) inside.
    bool wordsWhole = true;
    int rowsPerColumn = 0;            // as asked for
    int chart = -1;                   // the main program's (-1) or a subprogram's index
    int topStatements = 0;            // of the chart, outside any block
    std::vector<ColumnBreak> breaks;  // one before each column but the first
    std::vector<int> columnWiden;     // the widest symbol's widen, by column; empty when none is widened
    // The panel it was laid out for (algorithm/chart_fit.h); empty for none.
    struct Panel {
        QSize size;
        double zoom = 1.0;
    } panel;
    // The texts fitted into its symbols (by LayOutForPanel), for the next
    // layout after an edit to fit only the texts that are new.
    std::shared_ptr<const FittedTexts> fitted;
};

inline constexpr int DefaultRowsPerColumn = 8;
inline constexpr int ExampleGridScale = 12;  // u, the scale of the start-up diagram
inline constexpr int MaxWiden = 24;          // grid units a symbol may grow on either side
// The grid column of flowchart column k (counted from 0).
inline int GridColumnOf(int column) { return 1 + 2 * column; }

// How wide a text is on the chart, in canvas pixels at the font the chart
// is drawn with, at the grid scale ExampleGridScale.
using ChartTextWidth = std::function<double(const QString &)>;

// A column holds rowsPerColumn rows; a block is never split between
// columns, and a block taller than a column makes its column longer.
// Without `textWidth` a symbol's lines are counted in letters, as the
// examples window shows them; with it, they are wrapped, broken inside a
// word when they must be, and centred to stay inside their symbol's outline
// (for fonts up to the lesson's 8 points), and textsFit says whether they
// all do.
// `chart` is the main program (-1) or the index of a subprogram: each has a
// flowchart of its own. Handouts take this one: no symbol widened, columns
// of fixed widths and `rowsPerColumn` rows as their pages need.
ExampleLayout LayOutExample(const ExampleProgram &program, int rowsPerColumn = DefaultRowsPerColumn,
                            const ChartTextWidth &textWidth = {}, int chart = -1);

struct LayoutOptions {
    int rowsPerColumn = DefaultRowsPerColumn;
    ChartTextWidth textWidth;
    int chart = -1;
    // Measured texts that do not fit three lines of their symbol, or only
    // with a word broken, widen it by whole grid units (up to MaxWiden);
    // a handout's fixed columns leave it off.
    bool widen = false;
    // The chart as it was before an edit: its column breaks are kept where
    // they still hold (the rule is told at keptEditSize in layout.cpp).
    const ExampleLayout *previous = nullptr;
    // Given, each text is fitted once however many layouts share it (the
    // panel's search tries many numbers of rows).
    std::shared_ptr<FittedTexts> fitted;
};
// Empty, or those of `from` to be added to: a copy, so a layout's own
// texts are never changed once it is made (another thread may copy them).
std::shared_ptr<FittedTexts> NewFittedTexts(const FittedTexts *from = nullptr);
ExampleLayout LayOutExample(const ExampleProgram &program, const LayoutOptions &options);

// The statements of a chart outside any block: the main program's (-1) or
// a subprogram's body.
const std::vector<int> &TopStatements(const ExampleProgram &program, int chart);

// Where a widened diamond's line k starts, from its left vertex, for the
// lesson's diamond start x: the diamond is stretched, its texts with it.
inline int WidenedDiamondX(int x, int widen) { return (x * (3 + widen) + 1) / 3; }
