#pragma once

#include "algorithm/chart_walk.h"

#include <QString>

#include <optional>
#include <vector>

// Writing on the chart as edits of the text: a symbol's template inserted at
// a flow line, a symbol's statement deleted. An edit is one replacement of
// the text, so the editor applies it as one step of its undo. No widgets.

enum class ChartTemplate { Input, Output, Assign, If, IfElse, While, Repeat, For };

struct ChartTemplateRow {
    ChartTemplate kind;
    const char16_t *name;   // as the chart offers it: "Rozhodování (když)"
    const char16_t *lines;  // the statement's lines, without indentation
    // The first place to fill: its line in the template, column and length.
    int placeLine, placeColumn, placeLength;
};

// Every template, in the order the chart offers them.
const std::vector<ChartTemplateRow> &ChartTemplates();

struct ChartEdit {
    int position = 0;   // where the replacement starts in the text
    int removed = 0;    // characters replaced
    QString inserted;
    int cursor = 0;     // the cursor afterwards, in the edited text
    int selected = 0;   // characters selected after the cursor (the place to fill)
    int line = 0;       // the line (from 1) of the statement inserted, or where one was deleted
};

// The text an edit makes.
QString EditedText(const QString &text, const ChartEdit &edit);

// The text the walk's program was read from, its lines joined by "\n". An
// edit's positions count in it (as in the editor's document).
QString ProgramText(const ExampleProgram &program);

// A template inserted at a flow line with the indentation of its block; on
// the "ne" line of a "když" without "jinak", with a "jinak" before it.
// Nothing when the text would not read afterwards.
std::optional<ChartEdit> InsertTemplate(const ChartWalk &walk, int line, ChartTemplate kind);

// The symbol of the statement that begins on a line (from 1), to select
// after an insertion: an "opakuj"'s is its test. -1 where none begins.
int SymbolOfLine(const ExampleProgram &program, int line);

enum class BlockDeletion { WithBody, KeepBody };

// A symbol's statement deleted; a block with its body, or keeping the body
// one step less indented (both bodies of a "když" with "jinak", one after
// the other). Nothing for the terminals, or when the text would not read.
std::optional<ChartEdit> DeleteStatement(const ChartWalk &walk, int node, BlockDeletion how);
