#pragma once

#include "algorithm/layout.h"
#include "algorithm/program.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the examples' editor decides without any widget: how lines are
// indented while a pupil types, and which line belongs to which symbol.
namespace ExampleEditing {

// One level of indentation, in spaces; a tab counts as one level.
inline constexpr int IndentWidth = 4;

// The columns of blanks a line begins with.
int IndentationOf(const QString &line);
// The line with its leading blanks replaced by `columns` spaces (at least 0).
QString WithIndentation(const QString &line, int columns);

// The indentation of a new line begun after lines[index] (Enter at its
// end): the same as lines[index], one level deeper after a line that
// opens a block ("když", "pokud", "jinak", "dokud" of a loop, "opakuj", "pro").
int IndentAfter(const QStringList &lines, int index);

// When lines[index] begins with a word that closes a block ("konec",
// "jinak", the "dokud" that closes "opakuj"), the indentation of the line
// that opened the block, which the closing line takes; otherwise nothing.
std::optional<int> CloserIndentation(const QStringList &lines, int index);

// The flow node (symbol) a line of the text shows, -1 for a line without
// one (blank, comment, header, "jinak"). The "konec" of a loop shows the
// loop's test; the "konec" of "pro" its loop-end symbol.
int NodeOfLine(const ExampleProgram &program, int line);
// The line a node shows, 0 for the terminals; the test of "opakuj" shows
// its closing "dokud".
int LineOfNode(const ExampleProgram &program, int node);

// A symbol as the editor names it for a screen reader, in words: its kind
// and its statement ("rozhodování, b je větší než max").
QString SymbolName(const ExampleProgram &program, int node);

// Whether two layouts draw the same chart, so a change of the text that
// leaves it alone (a comment, a blank) need not draw it again.
bool SameChart(const ExampleLayout &a, const ExampleLayout &b);

// Whether a text fits the reader's limit of bytes in UTF-8.
bool FitsLimit(const QString &text);

}  // namespace ExampleEditing
