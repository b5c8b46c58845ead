// Writing on the chart: each template inserted at each kind of flow line
// reads, stands where the line is and is indented as its block; deleting a
// statement and a block both ways; many random edits in a row still read.

#include "algorithm/chart_edit.h"
#include "algorithm/layout.h"
#include "algorithm/reader.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Every test reads its text through here, as UTF-8 bytes under the fixed name "t"; no check below
// looks at that name.
ParsedExample read(const QString &text)
{
    return ReadExample(text.toUtf8(), QStringLiteral("t"));
}

// Where a statement stands: the line of the statement whose block holds it
// (0 for the outermost), whether that is its "jinak" block, its index there.
struct Place {
    int ownerLine = 0;
    bool elseBody = false;
    int index = 0;
    // The defaulted comparison compares all three fields, so one EXPECT_EQ checks owner, branch
    // and index together.
    bool operator==(const Place &) const = default;
};

bool findPlace(const ExampleProgram &p, const std::vector<int> &block, Place in, int statement, Place &found)
{
    for (size_t i = 0; i < block.size(); ++i) {
        // The index is set before the comparison so that `found` carries the position of the match
        // within this block.
        in.index = int(i);
        if (block[i] == statement) {
            found = in;
            return true;
        }
        // Blocks hold indices into `p.statements`; a statement's own blocks are searched with its
        // line as their owner.
        const Statement &s = p.statements[size_t(block[i])];
        if (findPlace(p, s.body, {s.line, false, 0}, statement, found)
            || findPlace(p, s.elseBody, {s.line, true, 0}, statement, found))
            return true;
    }
    return false;
}

// Linear search that returns the first statement starting on `line`, or -1 when none does.
int statementOnLine(const ExampleProgram &p, int line)
{
    for (size_t i = 0; i < p.statements.size(); ++i) {
        if (p.statements[i].line == line)
            return int(i);
    }
    return -1;
}

// Only spaces count; a tab ends the run, so a tab-indented line gives 0.
int blanksOf(const QString &line)
{
    int n = 0;
    while (n < line.size() && line[n] == QLatin1Char(' '))
        ++n;
    return n;
}

// The statement kind the reader should give for each template; If and IfElse both give If and are
// told apart by `hasElse` in the test.
StatementKind kindOf(ChartTemplate kind)
{
    switch (kind) {
    case ChartTemplate::Input:
        return StatementKind::Read;
    case ChartTemplate::Output:
        return StatementKind::Write;
    case ChartTemplate::Assign:
        return StatementKind::Assign;
    case ChartTemplate::If:
    case ChartTemplate::IfElse:
        return StatementKind::If;
    case ChartTemplate::While:
        return StatementKind::While;
    case ChartTemplate::Repeat:
        return StatementKind::Repeat;
    case ChartTemplate::For:
        return StatementKind::For;
    }
    // Reached only for a value outside the enumerators, as each case above returns.
    return StatementKind::Assign;
}

// Every construct, each block indented by four blanks, a comment and the
// headers above.
const char *const everything =
    "název: Vše\n# poznámka\nčti n\nkdyž n > 0\n    a := 1\nkonec\nkdyž n > 1\n    b := 2\njinak\n    b := 3\n"
    "konec\ndokud n > 5\n    n := n - 1\nkonec\nopakuj\n    n := n + 1\ndokud n < 3\npro i od 1 do n\n    vypiš i\n"
    "konec\nvypiš n\n";
// Each kind of block opener with nothing inside it, the last line without a newline, so many flow
// lines run into empty blocks.
const char *const emptyBlocks =
    "když a > 0\nkonec\nkdyž a > 1\njinak\nkonec\ndokud a > 0\nkonec\npro i od 1 do 2\nkonec\nopakuj\ndokud a > 0";
// Three blocks nested in one another, indented four, eight and twelve blanks.
const char *const nested = "pro i od 1 do 3\n    když i > 1\n        dokud i < 2\n            i := i + 1\n        konec\n"
                           "    konec\nkonec\n";
// Subprograms after the main program: one with an empty body, one with an
// early "vrať".
const char *const subprograms = "vypiš f(2)\nnic()\n\npodprogram nic()\nkonec\n\npodprogram f(k)\n"
                                "    když k < 2\n        vrať k\n    konec\n    vrať f(k - 1) + 1\nkonec\n";

// On the main program's chart and on each subprogram's.
TEST(ChartEdit, EveryTemplateAtEveryLineReadsAndStandsInItsPlace)
{
    // The empty text gives a chart with only its start and end joined by one flow line.
    for (const char *source : {everything, emptyBlocks, nested, "", subprograms}) {
        const ParsedExample before = read(QString::fromUtf8(source));
        ASSERT_TRUE(before.ok()) << source;
        // Chart -1 is the main program; 0 and up are the subprograms in their order.
        for (int chart = -1; chart < int(before.program.subprograms.size()); ++chart) {
            const ChartWalk walk(before.program, chart);
            for (size_t line = 0; line < walk.lines().size(); ++line) {
                const ChartGap gap = walk.lines()[line].gap;
                // The outermost block has a negative owner; it is mapped to 0 to match how `Place`
                // marks it.
                const int ownerLine = gap.owner < 0 ? 0 : before.program.statements[size_t(gap.owner)].line;
                for (const ChartTemplateRow &row : ChartTemplates()) {
                    SCOPED_TRACE(QStringLiteral("%1, chart %2, line %3, %4")
                                     .arg(QString::fromUtf8(source).left(20))
                                     .arg(chart)
                                     .arg(line)
                                     .arg(QString::fromUtf16(row.name))
                                     .toStdString());
                    // `line` indexes the walk's flow lines, not the lines of the text.
                    const std::optional<ChartEdit> edit = InsertTemplate(walk, int(line), row.kind);
                    // A "dokud" right inside an "opakuj" would close it: the
                    // language cannot say that, and it is refused.
                    const bool closesRepeat = row.kind == ChartTemplate::While && gap.owner >= 0
                                              && before.program.statements[size_t(gap.owner)].kind == StatementKind::Repeat;
                    // The edit must be refused exactly where a "dokud" would close an "opakuj",
                    // and made everywhere else.
                    ASSERT_EQ(edit.has_value(), !closesRepeat);
                    if (closesRepeat)
                        continue;
                    // The edit is applied to the text rebuilt from the program, the same text the
                    // walk was made from, not to `source` as written.
                    const QString text = EditedText(ProgramText(before.program), *edit);
                    const ParsedExample after = read(text);
                    ASSERT_TRUE(after.ok()) << text.toStdString();
                    // `edit->line` (from 1) is where the inserted statement starts, so the
                    // statement found there is the new one.
                    const int inserted = statementOnLine(after.program, edit->line);
                    ASSERT_GE(inserted, 0) << text.toStdString();
                    const Statement &s = after.program.statements[size_t(inserted)];
                    EXPECT_EQ(s.kind, kindOf(row.kind));
                    EXPECT_EQ(s.hasElse, row.kind == ChartTemplate::IfElse);
                    // Its symbol, to be selected: an opakuj's test, on its closing line.
                    const int symbol = SymbolOfLine(after.program, edit->line);
                    ASSERT_GE(symbol, 0);
                    // The selected symbol must belong to the inserted statement; for an "opakuj"
                    // it stands on its closing line, for the rest on the first.
                    EXPECT_EQ(after.program.nodes[size_t(symbol)].statement, inserted);
                    EXPECT_EQ(after.program.nodes[size_t(symbol)].line,
                              row.kind == ChartTemplate::Repeat ? s.endLine : edit->line);
                    Place place;
                    ASSERT_TRUE(findPlace(after.program, TopStatements(after.program, chart), {}, inserted, place))
                        << text.toStdString();
                    // The statement must stand in the gap the flow line showed: the same owner,
                    // branch and index.
                    EXPECT_EQ(place, (Place{ownerLine, gap.elseBody, gap.index})) << text.toStdString();
                    // Indented one step further than the block's opener (a
                    // subprogram's first line, for its body).
                    const int header = chart < 0 ? 0 : before.program.subprograms[size_t(chart)].line;
                    // `sourceLines` is indexed from 0, lines from 1, hence the -1. The main
                    // program's top block counts as opened at -4 blanks, so its statements are
                    // expected at 0; a "když" at 0 blanks expects 4 inside it.
                    const int opener = gap.owner >= 0 ? blanksOf(before.program.sourceLines[ownerLine - 1])
                                       : chart >= 0   ? blanksOf(before.program.sourceLines[header - 1])
                                                      : -4;
                    EXPECT_EQ(blanksOf(after.program.sourceLines[edit->line - 1]), opener + 4) << text.toStdString();
                    // The first place to fill is selected.
                    const QString toFill = text.mid(edit->cursor, edit->selected);
                    EXPECT_TRUE(toFill == QLatin1String("x") || toFill == QLatin1String("x > 0")
                                || toFill == QLatin1String("i"))
                        << toFill.toStdString();
                }
            }
        }
    }
}

// A flow line by the lines (from 1) of the statements it joins; 0 is
// "začátek" or "konec", and `start` tells the ways of a decision apart.
int lineBetween(const ChartWalk &walk, int from, int to, LineStart start = LineStart::Flow)
{
    // Returns the index of the first flow line whose two ends and start match; on no match it
    // records a failure and gives -1.
    const ExampleProgram &p = walk.program();
    // Both terminals map to 0, so "začátek" and "konec" cannot be told apart by their line.
    const auto lineOf = [&](int node) {
        return node == p.startNode || node == p.endNode ? 0 : p.nodes[size_t(node)].line;
    };
    for (size_t i = 0; i < walk.lines().size(); ++i) {
        const ChartLine &l = walk.lines()[i];
        if (lineOf(l.from) == from && lineOf(l.to) == to && l.start == start)
            return int(i);
    }
    ADD_FAILURE() << "no line " << from << ">" << to;
    return -1;
}

// One insertion: the flow line by the lines it joins, the template, the whole expected text and
// where the cursor must land.
struct InsertCase {
    const char *name;
    const char *before;
    int from, to;
    LineStart start;
    ChartTemplate kind;
    const char *after;
    int cursorLine, cursorColumn;  // from 1 and from 0
};

const InsertCase insertCases[] = {
    {"into an empty když block, one step in", "když a > 0\nkonec\n", 1, 0, LineStart::Yes, ChartTemplate::Assign,
     "když a > 0\n    x := 0\nkonec\n", 2, 4},
    {"on the ne line of a když, a jinak is made", "když a > 0\n    a := 1\nkonec\n", 1, 0, LineStart::No,
     ChartTemplate::Output, "když a > 0\n    a := 1\njinak\n    vypiš x\nkonec\n", 4, 10},
    {"into a jinak block, at its start", "když a > 0\n    a := 1\njinak\n    a := 2\nkonec\n", 1, 4, LineStart::No,
     ChartTemplate::Input, "když a > 0\n    a := 1\njinak\n    čti x\n    a := 2\nkonec\n", 4, 8},
    {"past a když's join: after its konec", "když a > 0\n    a := 1\nkonec\nvypiš a\n", 1, 4, LineStart::AfterBlock,
     ChartTemplate::Assign, "když a > 0\n    a := 1\nkonec\nx := 0\nvypiš a\n", 4, 0},
    {"at the end of a text without its last newline", "čti a", 1, 0, LineStart::Flow, ChartTemplate::Repeat,
     "čti a\nopakuj\ndokud x > 0", 3, 6},
    {"the indentation the text uses", "dokud a < 3\n  a := a + 1\nkonec\n", 2, 1, LineStart::Flow,
     ChartTemplate::Input, "dokud a < 3\n  a := a + 1\n  čti x\nkonec\n", 3, 6},
    {"an empty example after its headers", "název: Nic\nvstupy: 1\n", 0, 0, LineStart::Flow, ChartTemplate::IfElse,
     "název: Nic\nvstupy: 1\nkdyž x > 0\njinak\nkonec\n", 3, 5},
    {"where opakuj's ano joins: the start of its block", "opakuj\n    a := 1\ndokud a > 0\n", 3, 2, LineStart::Yes,
     ChartTemplate::For, "opakuj\n    pro i od 1 do 10\n    konec\n    a := 1\ndokud a > 0\n", 2, 8},
    {"after a comment, before the statement", "# začátek\nčti a\n", 0, 2, LineStart::Flow, ChartTemplate::While,
     "# začátek\ndokud x > 0\nkonec\nčti a\n", 2, 6},
};

TEST(ChartEdit, TemplatesGiveTheExpectedText)
{
    // Each case is on the main program's chart only.
    for (const InsertCase &row : insertCases) {
        SCOPED_TRACE(row.name);
        const ParsedExample before = read(QString::fromUtf8(row.before));
        ASSERT_TRUE(before.ok());
        const ChartWalk walk(before.program);
        const int line = lineBetween(walk, row.from, row.to, row.start);
        const std::optional<ChartEdit> edit = InsertTemplate(walk, line, row.kind);
        ASSERT_TRUE(edit.has_value());
        const QString text = EditedText(ProgramText(before.program), *edit);
        EXPECT_EQ(text, QString::fromUtf8(row.after));
        const QStringList lines = text.split(QLatin1Char('\n'));
        int cursor = row.cursorColumn;
        for (int i = 0; i < row.cursorLine - 1; ++i)
            cursor += int(lines[i].size()) + 1;
        EXPECT_EQ(edit->cursor, cursor);
    }
}

struct DeleteCase {
    const char *name;
    const char *before;
    // A block is found by its symbol's line: an "opakuj" by its "dokud" line, a "pro" by its
    // closing "konec", as the cases show.
    int line;  // the symbol's
    BlockDeletion how;
    const char *after;
};

// With KeepBody the body is lifted one level out and loses one step of indentation, whatever step
// the text used; nested blocks inside it keep theirs relative to it.
const DeleteCase deleteCases[] = {
    {"a statement", "čti a\nb := a\nvypiš b\n", 2, BlockDeletion::WithBody, "čti a\nvypiš b\n"},
    {"the last statement of a text without its last newline", "čti a\nvypiš a", 2, BlockDeletion::WithBody, "čti a"},
    {"a když with both its blocks", "čti a\nkdyž a > 0\n    b := 1\njinak\n    b := 2\nkonec\nvypiš b\n", 2,
     BlockDeletion::WithBody, "čti a\nvypiš b\n"},
    {"a když keeping both its blocks", "čti a\nkdyž a > 0\n    b := 1\njinak\n    b := 2\nkonec\nvypiš b\n", 2,
     BlockDeletion::KeepBody, "čti a\nb := 1\nb := 2\nvypiš b\n"},
    {"a pro by its loop end, its body keeping its own blocks",
     "pro i od 1 do 2\n    když i > 1\n        vypiš i\n    konec\nkonec\n", 5, BlockDeletion::KeepBody,
     "když i > 1\n    vypiš i\nkonec\n"},
    {"an opakuj by its test, keeping its body", "opakuj\n  a := 1\ndokud a > 0\n", 3, BlockDeletion::KeepBody,
     "a := 1\n"},
    {"a dokud with its body", "a := 1\ndokud a < 3\n    a := a + 1\nkonec\nvypiš a", 2, BlockDeletion::WithBody,
     "a := 1\nvypiš a"},
    {"a comment inside a kept body stays", "dokud a < 3\n    # krok\n    a := a + 1\nkonec\n", 1,
     BlockDeletion::KeepBody, "# krok\na := a + 1\n"},
    {"an inner block keeping its body", "dokud a < 3\n    když a > 1\n        a := 0\n    konec\nkonec\n", 2,
     BlockDeletion::KeepBody, "dokud a < 3\n    a := 0\nkonec\n"},
};

TEST(ChartEdit, DeleteAStatementAndABlockBothWays)
{
    for (const DeleteCase &row : deleteCases) {
        SCOPED_TRACE(row.name);
        const ParsedExample before = read(QString::fromUtf8(row.before));
        ASSERT_TRUE(before.ok());
        const ChartWalk walk(before.program);
        // Terminals have a negative statement and are skipped; if two symbols shared a line the
        // last one would be taken.
        int node = -1;
        for (size_t i = 0; i < before.program.nodes.size(); ++i) {
            if (before.program.nodes[i].statement >= 0 && before.program.nodes[i].line == row.line)
                node = int(i);
        }
        const std::optional<ChartEdit> edit = DeleteStatement(walk, node, row.how);
        ASSERT_TRUE(edit.has_value());
        const QString text = EditedText(ProgramText(before.program), *edit);
        EXPECT_EQ(text, QString::fromUtf8(row.after));
        // Besides the exact text, the result must read again without errors.
        EXPECT_TRUE(read(text).ok());
    }
}

TEST(ChartEdit, TerminalsAreNotDeletedAndATextPastTheLimitIsRefused)
{
    const ParsedExample small = read(QStringLiteral("čti a\n"));
    const ChartWalk walk(small.program);
    // Neither terminal can be deleted, whichever way is asked.
    EXPECT_FALSE(DeleteStatement(walk, small.program.startNode, BlockDeletion::WithBody));
    EXPECT_FALSE(DeleteStatement(walk, small.program.endNode, BlockDeletion::KeepBody));

    // A comment that leaves room for a short line (7 bytes), not a loop (23).
    const QString full = QStringLiteral("čti a\n# ") + QString(64 * 1024 - 20, QLatin1Char('x')) + QLatin1Char('\n');
    const ParsedExample big = read(full);
    ASSERT_TRUE(big.ok());
    const ChartWalk bigWalk(big.program);
    // Both calls use the same flow line, so only the length of the template's text decides which
    // is refused.
    EXPECT_FALSE(InsertTemplate(bigWalk, 1, ChartTemplate::For));
    EXPECT_TRUE(InsertTemplate(bigWalk, 1, ChartTemplate::Input));
}

// Fifty edits in a row, each at a place and of a kind drawn at random: the
// text always reads, each insertion adds one statement and each deletion
// takes at least one.
// Fifty random edits on the main program's chart, then on the charts of
// an example with a subprogram, each chart chosen at random.
TEST(ChartEdit, FiftyRandomInsertsAndDeletesStillRead)
{
    // A fixed seed gives the same fifty edits on every run.
    std::mt19937 random(26);
    for (const char *file : {"nejvetsi", "euklid_podprogram"}) {
        SCOPED_TRACE(file);
        ParsedExample current =
            ReadExampleFile(QStringLiteral(VD_DATA_DIR "/priklady/%1.vdg").arg(QLatin1String(file)));
        ASSERT_TRUE(current.ok());
        int made = 0;
        for (int step = 0; step < 50; ++step) {
            SCOPED_TRACE(step);
            // Picks a chart from -1 (main program) up to the last subprogram, drawn again each
            // step from the current program.
            const int chart = int(random() % (current.program.subprograms.size() + 1)) - 1;
            const ChartWalk walk(current.program, chart);
            const size_t statements = current.program.statements.size();
            // Only nodes that carry a statement and stand on the chosen chart may be deleted.
            std::vector<int> deletable;
            for (size_t node = 0; node < current.program.nodes.size(); ++node) {
                if (current.program.nodes[node].statement >= 0 && current.program.nodes[node].chart == chart)
                    deletable.push_back(int(node));
            }
            // With nothing to delete the step inserts; otherwise it inserts three times in five.
            const bool insert = deletable.empty() || random() % 5 < 3;
            std::optional<ChartEdit> edit;
            if (insert) {
                const int line = int(random() % walk.lines().size());
                ChartTemplate kind = ChartTemplates()[random() % ChartTemplates().size()].kind;
                const int owner = walk.lines()[size_t(line)].gap.owner;
                // The one placement the first test shows refused is turned into an assignment, so
                // every insertion here must succeed.
                if (kind == ChartTemplate::While && owner >= 0
                    && current.program.statements[size_t(owner)].kind == StatementKind::Repeat)
                    kind = ChartTemplate::Assign;  // refused there, as the test above shows
                edit = InsertTemplate(walk, line, kind);
                ASSERT_TRUE(edit.has_value());
            } else {
                const int node = deletable[random() % deletable.size()];
                // A second draw picks deleting with the body or keeping it.
                edit = DeleteStatement(walk, node, random() % 2 ? BlockDeletion::WithBody : BlockDeletion::KeepBody);
                // The last "vrať" of a subprogram whose value is used cannot go:
                // the text would not read.
                if (!edit) {
                    // A refused deletion is allowed only for a return symbol; the step is skipped
                    // and not counted in `made`.
                    ASSERT_EQ(current.program.nodes[size_t(node)].kind, NodeKind::Return);
                    continue;
                }
            }
            const QString text = EditedText(ProgramText(current.program), *edit);
            ParsedExample next = read(text);
            ASSERT_TRUE(next.ok()) << text.toStdString();
            // An insertion adds exactly one statement; a deletion removes the opener at least, and
            // the body too with WithBody.
            if (insert)
                EXPECT_EQ(next.program.statements.size(), statements + 1);
            else
                EXPECT_LT(next.program.statements.size(), statements);
            // The next step edits the text just read, so edits pile on one another.
            current = std::move(next);
            ++made;
        }
        // Most steps must have made an edit, so refused deletions cannot leave the test almost
        // empty.
        EXPECT_GT(made, 40);
    }
}

}  // namespace
