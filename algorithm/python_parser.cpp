// The Python reader's parser. Statements by recursive descent, a block
// between an Indent and its Dedent; expressions by Python's precedence,
// the binary operators in one table. A construct outside the subset throws
// a Refused inside the parser, caught where its statement began: it is
// recorded and the statement (with its block) skipped.

#include "algorithm/python_parser.h"

#include "algorithm/limits.h"
#include "algorithm/python_values.h"

#include <QHash>
#include <QSet>

#include <charconv>
#include <cmath>

namespace {

// Thrown by refuse and refuseAt with a line and a message. statementInto catches it, records it as
// a fault and skips the statement, while defStatement and formatted catch it only to restore their
// state and throw it on.
struct Refused {
    int line;
    QString message;
};

// An expression as read: a value, or a truth (a comparison, and, or,
// not, True, False), which only conditions take.
struct Typed {
    int expr = -1;
    // True for True, False, comparisons and the results of and, or and not. value() refuses a
    // truth where a number, text or list is wanted, and condition(), logical() and the not reader
    // refuse anything that is not one.
    bool truth = false;
};

// Python's binary operators from the loosest binding to the tightest.
enum Level { OrLevel = 1, AndLevel, NotLevel, ComparisonLevel, SumLevel, TermLevel, UnaryLevel, PowerLevel };

// A binary operator: its token text, its Level and the Operator it builds. binaryAhead matches
// both text and level; the Power row is never matched there, because binary() stops at UnaryLevel
// and power() reads "**" itself.
struct BinaryRow {
    const char *text;
    int level;
    Operator op;
};

constexpr BinaryRow binaryRows[] = {
    {"==", ComparisonLevel, Operator::Equal},      {"!=", ComparisonLevel, Operator::NotEqual},
    {"<", ComparisonLevel, Operator::Less},        {">", ComparisonLevel, Operator::Greater},
    {"<=", ComparisonLevel, Operator::LessEqual},  {">=", ComparisonLevel, Operator::GreaterEqual},
    {"+", SumLevel, Operator::Add},                {"-", SumLevel, Operator::Subtract},
    {"*", TermLevel, Operator::Multiply},          {"/", TermLevel, Operator::TrueDivide},
    {"//", TermLevel, Operator::FloorDivide},      {"%", TermLevel, Operator::Modulo},
    {"**", PowerLevel, Operator::Power},
};

// Augmented assignment: "x += 1" sets x to x + 1.
struct AugmentedRow {
    const char *text;
    Operator op;
};
// Looked up by assignment() once the sign after the target is known, and by isAugmented() after an
// item target; a sign ending in "=" that is not listed, such as ">>=", is refused.
constexpr AugmentedRow augmentedRows[] = {
    {"+=", Operator::Add},        {"-=", Operator::Subtract},     {"*=", Operator::Multiply}, {"/=", Operator::TrueDivide},
    {"//=", Operator::FloorDivide}, {"%=", Operator::Modulo},     {"**=", Operator::Power},
};

// Python's words and signs beyond the subset, and how a refusal names them.
struct RefusedRow {
    const char *text;
    const char *message;
};
// Checked by refuseSign against a Name token at the reader's place, so a refusal names the
// construct the pupil wrote. The for reader consumes its own "in", so only an "in" elsewhere
// reaches this row.
constexpr RefusedRow refusedWords[] = {
    {"class", "třídy (class) program nekreslí"},
    {"try", "výjimky (try, except) program nekreslí"},
    {"except", "výjimky (try, except) program nekreslí"},
    {"finally", "výjimky (try, finally) program nekreslí"},
    {"raise", "vyvolání výjimky (raise) program nekreslí"},
    {"with", "bloky with program nekreslí"},
    {"global", "globální proměnné (global) program nekreslí; předejte hodnotu funkci parametrem"},
    {"nonlocal", "proměnné nonlocal program nekreslí"},
    {"del", "mazání (del) program nekreslí"},
    {"assert", "kontroly assert program nekreslí"},
    {"lambda", "funkce lambda program nekreslí"},
    {"yield", "generátory (yield) program nekreslí"},
    {"async", "asynchronní kód (async, await) program nekreslí"},
    {"await", "asynchronní kód (async, await) program nekreslí"},
    {"None", "hodnotu None program nekreslí"},
    {"is", "porovnání is program nekreslí; porovnávejte ==, !="},
    {"in", "operátor in mimo cyklus for program nekreslí"},
};
// Matched against an Operator token's whole text; "{" is listed because dicts and sets open with
// it.
constexpr RefusedRow refusedSigns[] = {
    {"|", "bitové operátory (|, &, ^, ~, <<, >>) program nekreslí"},
    {"&", "bitové operátory (|, &, ^, ~, <<, >>) program nekreslí"},
    {"^", "bitové operátory (|, &, ^, ~, <<, >>) program nekreslí"},
    {"<<", "bitové operátory (|, &, ^, ~, <<, >>) program nekreslí"},
    {">>", "bitové operátory (|, &, ^, ~, <<, >>) program nekreslí"},
    {"~", "bitové operátory (|, &, ^, ~, <<, >>) program nekreslí"},
    {"@", "dekorátory a násobení matic (@) program nekreslí"},
    {":=", "operátor := program nekreslí; přiřaďte hodnotu na samostatném řádku"},
    {"{", "slovníky a množiny ({…}) program nekreslí"},
    {"...", "výpustku (...) program nekreslí"},
};

// Python's other functions: named, so that a refusal says which.
const QSet<QString> &otherFunctions()
{
    // Built once, on first use; name() consults it only to choose the message for a call it does
    // not draw.
    static const QSet<QString> names = {
        QStringLiteral("list"),    QStringLiteral("sorted"),   QStringLiteral("reversed"), QStringLiteral("type"),
        QStringLiteral("chr"),     QStringLiteral("ord"),      QStringLiteral("bool"),     QStringLiteral("enumerate"),
        QStringLiteral("zip"),     QStringLiteral("map"),      QStringLiteral("filter"),   QStringLiteral("open"),
        QStringLiteral("divmod"),  QStringLiteral("pow"),      QStringLiteral("format"),   QStringLiteral("isinstance"),
        QStringLiteral("dict"),    QStringLiteral("set"),      QStringLiteral("tuple"),    QStringLiteral("any"),
        QStringLiteral("all"),     QStringLiteral("exit"),     QStringLiteral("quit"),     QStringLiteral("eval"),
        QStringLiteral("exec"),    QStringLiteral("id"),       QStringLiteral("hash"),     QStringLiteral("hex"),
        QStringLiteral("bin"),     QStringLiteral("oct"),      QStringLiteral("repr"),     QStringLiteral("iter"),
        QStringLiteral("next"),    QStringLiteral("super"),    QStringLiteral("object"),   QStringLiteral("help"),
    };
    return names;
}

bool isKeyword(const QString &word)
{
    // Python's reserved words, checked for targets, parameters, names after def and for, and names
    // met in an expression. "match" is not among them: statementLine treats it as a word only
    // where it starts a statement.
    static const QSet<QString> words = {
        QStringLiteral("False"),  QStringLiteral("None"),   QStringLiteral("True"),    QStringLiteral("and"),
        QStringLiteral("as"),     QStringLiteral("assert"), QStringLiteral("async"),   QStringLiteral("await"),
        QStringLiteral("break"),  QStringLiteral("class"),  QStringLiteral("continue"), QStringLiteral("def"),
        QStringLiteral("del"),    QStringLiteral("elif"),   QStringLiteral("else"),    QStringLiteral("except"),
        QStringLiteral("finally"), QStringLiteral("for"),   QStringLiteral("from"),    QStringLiteral("global"),
        QStringLiteral("if"),     QStringLiteral("import"), QStringLiteral("in"),      QStringLiteral("is"),
        QStringLiteral("lambda"), QStringLiteral("nonlocal"), QStringLiteral("not"),   QStringLiteral("or"),
        QStringLiteral("pass"),   QStringLiteral("raise"),  QStringLiteral("return"),  QStringLiteral("try"),
        QStringLiteral("while"),  QStringLiteral("with"),   QStringLiteral("yield"),
    };
    return words.contains(word);
}

// A line of the file without its comment: a "#" outside quotes.
QString withoutComment(const QString &line)
{
    // quote holds the open quote character while inside a text; a backslash there skips the next
    // character, so an escaped quote does not end the text. E.g. in print("#1")  # count the line
    // is cut at the second "#".
    QChar quote;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (!quote.isNull()) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('#')) {
            return line.left(i);
        }
    }
    return line;
}

// Reads the token list into result_: statements, expressions and subprograms go into the program's
// vectors and refer to each other by index, refusals into the fault list. Several members keep
// per-statement or per-function state (sawCall_, operations_, depth_, function_, localNames_,
// globalReads_), which statementLine and defStatement reset. One parser object reads one file,
// through run().
class PyParser {
public:
    // tokens_ is a pointer so that formatted() can point it at an f-string's own tokens for a
    // while.
    PyParser(const std::vector<PyTok> &tokens, const QStringList &lines) : tokens_(&tokens), lines_(lines)
    {
        result_.program.dialect = Dialect::Python;
    }

    ParsedExample run()
    {
        // Functions are collected first so that a call may name a def written further down;
        // checkCalls runs last because only then does every function know whether it returns a
        // value.
        collectFunctions();
        std::vector<int> top;
        while (peek().kind != PyToken::EndOfFile)
            statementInto(top, 0);
        result_.program.top = std::move(top);
        checkCalls();
        // checkCalls and defStatement append faults after later statements' faults, so the list is
        // put in line order here; stable_sort keeps the order of faults on the same line.
        std::stable_sort(result_.faults.begin(), result_.faults.end(),
                         [](const ExampleFault &a, const ExampleFault &b) { return a.line < b.line; });
        return std::move(result_);
    }

private:
    // --- tokens
    const PyTok &peek(size_t ahead = 0) const
    {
        // Looking past the end gives the last token, so lookahead never leaves the vector; the
        // token list must not be empty.
        const size_t at = std::min(pos_ + ahead, tokens_->size() - 1);
        return (*tokens_)[at];
    }
    const PyTok &advance()
    {
        const PyTok &token = peek();
        // The position stops on the last token, so repeated advance() at the end keeps returning
        // it. The returned reference stays valid because the vector is not changed while it is
        // read.
        if (pos_ + 1 < tokens_->size())
            ++pos_;
        return token;
    }
    bool isOp(const char *text, size_t ahead = 0) const
    {
        const PyTok &t = peek(ahead);
        return t.kind == PyToken::Operator && t.text == QLatin1String(text);
    }
    bool isWord(const char *text, size_t ahead = 0) const
    {
        const PyTok &t = peek(ahead);
        return t.kind == PyToken::Name && t.text == QLatin1String(text);
    }
    bool matchOp(const char *text)
    {
        if (!isOp(text))
            return false;
        advance();
        return true;
    }
    // refuse reports the line of the token at the reader's place; refuseAt takes the line of a
    // token already consumed, which may differ.
    [[noreturn]] void refuse(const QString &message) const { throw Refused{peek().line, message}; }
    [[noreturn]] static void refuseAt(int line, const QString &message) { throw Refused{line, message}; }
    // The token as a message names it.
    QString described(const PyTok &t) const
    {
        // Names a token in messages: layout tokens and texts by what they are, any other token by
        // its own text in quotes.
        switch (t.kind) {
        case PyToken::Newline:
            return QStringLiteral("konec řádku");
        case PyToken::EndOfFile:
            return QStringLiteral("konec souboru");
        case PyToken::Indent:
        case PyToken::Dedent:
            return QStringLiteral("odsazení");
        case PyToken::String:
            return QStringLiteral("text");
        default:
            return QStringLiteral("„%1“").arg(t.text);
        }
    }
    void expectOp(const char *text)
    {
        // Before the generic message refuseSign is asked, so a sign beyond the subset standing
        // where the expected one should be is named for what it is.
        if (!matchOp(text)) {
            refuseSign();
            refuse(QStringLiteral("očekávám „%1“, ale je tu %2").arg(QLatin1String(text), described(peek())));
        }
    }
    // A sign or word beyond the subset standing where the reader is.
    void refuseSign() const
    {
        // An Invalid token carries the scanner's message as its text. refuse never returns, so the
        // first match ends the reading; when nothing matches the function returns and the caller
        // adds its own message.
        const PyTok &t = peek();
        if (t.kind == PyToken::Invalid)
            refuse(t.text);
        for (const RefusedRow &row : refusedSigns) {
            if (t.kind == PyToken::Operator && t.text == QLatin1String(row.text))
                refuse(QString::fromUtf8(row.message));
        }
        for (const RefusedRow &row : refusedWords) {
            if (t.kind == PyToken::Name && t.text == QLatin1String(row.text))
                refuse(QString::fromUtf8(row.message));
        }
        if (t.kind == PyToken::Name && t.text == QLatin1String("if"))
            refuse(QStringLiteral("podmíněný výraz (… if … else …) program nekreslí; napište příkaz if"));
        if (t.kind == PyToken::Name && t.text == QLatin1String("for"))
            refuse(QStringLiteral("generátorovou notaci ([… for …]) program nekreslí; napište cyklus for"));
    }
    void endOfStatement()
    {
        // A line end is consumed and its line kept in lastLine_ for endLine; ";" and the end of
        // the file are left for the caller. Anything else is refused, a "," as a tuple, as in "x =
        // 1, 2".
        if (peek().kind == PyToken::Newline) {
            lastLine_ = advance().line;
            return;
        }
        if (isOp(";") || peek().kind == PyToken::EndOfFile)
            return;
        refuseSign();
        if (isOp(","))
            refuse(QStringLiteral("n-tice (a, b) program nekreslí"));
        refuse(QStringLiteral("očekávám konec příkazu, ale je tu %1").arg(described(peek())));
    }

    // --- the program
    int addExpr(Expr e)
    {
        // Operators, functions, calls and items count; values and names do not.
        const bool operation = e.kind == ExprKind::Unary || e.kind == ExprKind::Binary || e.kind == ExprKind::Builtin
                               || e.kind == ExprKind::Call || e.kind == ExprKind::Index;
        // operations_ counts per statement and is reset by statementLine; literals, texts,
        // variables and list literals do not count toward MaxExpressionOperations.
        if (operation && ++operations_ > ExampleLimits::MaxExpressionOperations)
            refuse(QStringLiteral("výraz je příliš složitý (víc než %1 operací)").arg(ExampleLimits::MaxExpressionOperations));
        result_.program.exprs.push_back(std::move(e));
        return int(result_.program.exprs.size() - 1);
    }
    int addStatement(Statement s)
    {
        // The returned index is the statement's place in program.statements, by which bodies,
        // elseBody and top refer to it.
        result_.program.statements.push_back(std::move(s));
        return int(result_.program.statements.size() - 1);
    }
    // The reference is good only until the next addStatement reallocates the vector, so callers
    // look the statement up again after reading a body.
    Statement &statement(int index) { return result_.program.statements[size_t(index)]; }
    // The lines from..to as the file writes them, comments left out.
    QString shownLines(int from, int to) const
    {
        QStringList parts;
        // Lines are numbered from 1; each is cut of its comment and trimmed, and the joined text
        // simplified, so "total = (a +" on one line and "b)" on the next show as "total = (a +
        // b)".
        for (int line = from; line <= to && line <= lines_.size(); ++line)
            parts.append(withoutComment(lines_.value(line - 1)).trimmed());
        return parts.join(QLatin1Char(' ')).simplified();
    }

    // Every function the file defines, before any is read: a call may name
    // one defined further down.
    void collectFunctions()
    {
        // Only a def at the start of a line outside any indented block counts. The first def of
        // each name gets the next index, used both for functionLines_ and for program.subprograms;
        // a later def of the same name is left out here and refused by defStatement. The loop
        // stops one token short so the name after def always exists.
        int depth = 0;
        bool lineStart = true;
        for (size_t i = 0; i + 1 < tokens_->size(); ++i) {
            const PyTok &t = (*tokens_)[i];
            if (t.kind == PyToken::Indent)
                ++depth;
            else if (t.kind == PyToken::Dedent)
                --depth;
            else if (lineStart && depth == 0 && t.kind == PyToken::Name && t.text == QLatin1String("def")
                     && (*tokens_)[i + 1].kind == PyToken::Name && !functions_.contains((*tokens_)[i + 1].text)) {
                functions_.insert((*tokens_)[i + 1].text, int(functionLines_.size()));
                functionLines_.push_back(t.line);
            }
            // A new line starts after a line end and after an Indent or Dedent.
            lineStart = t.kind == PyToken::Newline || t.kind == PyToken::Indent || t.kind == PyToken::Dedent;
        }
    }

    // --- statements
    void statementInto(std::vector<int> &into, int depth)
    {
        // The position where the statement began, so recover can tell an indented run that opened
        // no block and never skips back before it.
        const size_t start = pos_;
        try {
            statementLine(into, depth);
        } catch (const Refused &refused) {
            result_.faults.push_back({refused.line, refused.message});
            recover(start);
        }
    }

    // Past the statement that failed, and its block if it opened one, and
    // the elif and else that belong to it.
    void recover(size_t start)
    {
        // A statement that began with an Indent is a run of lines indented for no block, and all
        // of it is skipped. Otherwise the rest of the line is skipped, then any block it opened,
        // and again for each elif, else, except or finally line that follows, so a refused "try:"
        // is dropped together with its except branch.
        pos_ = std::max(pos_, start);
        if ((*tokens_)[start].kind == PyToken::Indent) {  // lines indented for no block: all of them
            pos_ = start;
            skipBlock();
            return;
        }
        for (;;) {
            while (peek().kind != PyToken::Newline && peek().kind != PyToken::EndOfFile)
                advance();
            if (peek().kind == PyToken::EndOfFile)
                return;
            advance();
            skipBlock();
            if (!isWord("elif") && !isWord("else") && !isWord("except") && !isWord("finally"))
                return;
        }
    }
    // An indented block, if one starts here, up to its Dedent.
    void skipBlock()
    {
        // Does nothing unless an Indent stands here. depth counts nested blocks, so the loop ends
        // right after the Dedent that closes the outer one; the end of the file also stops it.
        int depth = 0;
        while (peek().kind == PyToken::Indent || depth > 0) {
            if (peek().kind == PyToken::EndOfFile)
                return;
            if (peek().kind == PyToken::Indent)
                ++depth;
            else if (peek().kind == PyToken::Dedent)
                --depth;
            advance();
        }
    }

    void statementLine(std::vector<int> &into, int depth)
    {
        // sawCall_ and operations_ belong to the statement about to be read, so they start afresh
        // here.
        sawCall_ = false;
        operations_ = 0;
        depth_ = 0;  // no expression is being read; a refusal inside one may have left it counted
        const PyTok &t = peek();
        if (t.kind == PyToken::Invalid)
            refuse(t.text);
        // An Indent here follows a line that opened no block; recover then skips the whole
        // indented run.
        if (t.kind == PyToken::Indent)
            refuse(QStringLiteral("řádek je odsazený, ale nezačíná jím žádný blok"));
        // An empty line adds no statement.
        if (t.kind == PyToken::Newline) {
            advance();
            return;
        }
        if (t.kind == PyToken::Name) {
            if (t.text == QLatin1String("if"))
                return ifStatement(into, depth);
            if (t.text == QLatin1String("while"))
                return whileStatement(into, depth);
            if (t.text == QLatin1String("for"))
                return forStatement(into, depth);
            if (t.text == QLatin1String("def"))
                return defStatement(depth);
            if (t.text == QLatin1String("elif") || t.text == QLatin1String("else"))
                refuse(QStringLiteral("„%1“ bez „if“ nad ním").arg(t.text));
            // match counts as a statement word only when no operator follows it, so "match = 3"
            // goes on as an assignment and "match(x)" as a call.
            if (t.text == QLatin1String("match") && peek(1).kind != PyToken::Operator)
                refuse(QStringLiteral("výběr match program nekreslí; napište if a elif"));
            // Other words listed in refusedWords are refused before any of the line is read; in,
            // is and None go on, so "None = 1" gets checkTarget's message.
            if (t.text != QLatin1String("in") && t.text != QLatin1String("is") && t.text != QLatin1String("None"))
                refuseSign();
        }
        if (t.kind == PyToken::Operator && t.text == QLatin1String("@"))
            refuse(QStringLiteral("dekorátory (@) program nekreslí"));
        // Simple statements, apart by ";".
        for (;;) {
            // Each simple statement of the line goes into the same list, in order: "a = 1; b = 2"
            // adds two.
            simpleStatement(into);
            if (!matchOp(";"))
                break;
            // A ";" at the end of the line ends the list without another statement: "x = 1;" is
            // one statement.
            if (peek().kind == PyToken::Newline || peek().kind == PyToken::EndOfFile)
                break;
        }
        endOfStatement();
    }

    // The block after a ":": indented lines, or one simple statement on the
    // same line ("if x > 0: break").
    std::vector<int> suite(int depth, const QString &opener)
    {
        // Refused past MaxBlockDepth nested blocks, before any of the block is read.
        expectOp(":");
        std::vector<int> body;
        if (depth + 1 > ExampleLimits::MaxBlockDepth)
            refuse(QStringLiteral("bloky jsou vnořené příliš hluboko (víc než %1)").arg(ExampleLimits::MaxBlockDepth));
        // A statement on the same line as the ":" is the whole body; statementLine ends that line
        // itself.
        if (peek().kind != PyToken::Newline) {
            statementLine(body, depth + 1);
            return body;
        }
        lastLine_ = advance().line;
        // Otherwise a line end, then an Indent, then statements until the matching Dedent;
        // statementInto catches refusals inside, so one bad line does not lose the rest of the
        // block.
        if (peek().kind != PyToken::Indent)
            refuse(QStringLiteral("za „%1 …:“ chybí odsazený blok").arg(opener));
        advance();
        while (peek().kind != PyToken::Dedent && peek().kind != PyToken::EndOfFile)
            statementInto(body, depth + 1);
        if (peek().kind == PyToken::Dedent)
            advance();
        return body;
    }

    Typed condition(const QString &opener)
    {
        // Only a truth may be a condition: "while n != 0:" is read, "while n:" refused.
        const Typed c = expression();
        if (!c.truth)
            refuse(QStringLiteral("podmínka za „%1“ musí být porovnání, například n != 0; "
                                  "pravdivost čísla, textu nebo seznamu program nekreslí")
                       .arg(opener));
        return c;
    }

    void ifStatement(std::vector<int> &into, int depth)
    {
        // keyword refers into the token vector, which does not change while the statement is read.
        const PyTok &keyword = advance();
        Statement s{StatementKind::If, keyword.line};
        s.expr = condition(keyword.text).expr;
        // hasCall is taken after the condition and before the body, whose statements reset
        // sawCall_.
        s.hasCall = sawCall_;
        s.shown = conditionSource(keyword);
        // The If is added before its body is read, so its index is below those of its body's
        // statements.
        const int index = addStatement(std::move(s));
        into.push_back(index);
        std::vector<int> body = suite(depth, keyword.text);
        statement(index).body = std::move(body);
        statement(index).endLine = lastLine_;
        // An elif becomes an If of its own, the only statement of the else branch: "if a: … elif
        // b: … else: …" is If(a) with else [If(b) with else […]]. The recursive call reads the
        // rest of the chain.
        if (isWord("elif")) {
            std::vector<int> elseBody;
            ifStatement(elseBody, depth);
            statement(index).elseBody = std::move(elseBody);
            statement(index).hasElse = true;
        } else if (isWord("else")) {
            advance();
            std::vector<int> elseBody = suite(depth, QStringLiteral("else"));
            statement(index).elseBody = std::move(elseBody);
            statement(index).hasElse = true;
        }
        // endLine is set again after the else branches, so it ends up the line of the last line
        // end of the whole chain.
        statement(index).endLine = lastLine_;
    }

    // The condition of "if x > 0:", as written between the keyword and the ":".
    QString conditionSource(const PyTok &keyword) const
    {
        // From the keyword's line to the line of the token now read, the ":", without the keyword
        // and the colon: "elif n % 2 == 0:" gives "n % 2 == 0".
        QString text = shownLines(keyword.line, peek().line);
        if (text.startsWith(keyword.text))
            text = text.mid(keyword.text.size()).trimmed();
        if (text.endsWith(QLatin1Char(':')))
            text.chop(1);
        return text.trimmed();
    }

    void refuseLoopElse(const QString &loop)
    {
        if (isWord("else"))
            refuse(QStringLiteral("větev else u cyklu %1 program nekreslí").arg(loop));
    }

    void whileStatement(std::vector<int> &into, int depth)
    {
        const PyTok &keyword = advance();
        Statement s{StatementKind::While, keyword.line};
        s.expr = condition(keyword.text).expr;
        s.hasCall = sawCall_;
        s.shown = conditionSource(keyword);
        const int index = addStatement(std::move(s));
        // loops_ lets break and continue in the body know they stand in a loop.
        ++loops_;
        std::vector<int> body = suite(depth, keyword.text);
        --loops_;
        statement(index).body = std::move(body);
        statement(index).endLine = lastLine_;
        // An else after the loop throws here, before the While is put in its list, so the loop is
        // left out of it and recover skips the else with its block.
        refuseLoopElse(QStringLiteral("while"));
        into.push_back(index);
    }

    void forStatement(std::vector<int> &into, int depth)
    {
        const PyTok &keyword = advance();
        // Every Python for is a ForEach over a value; range() gives that value as a list.
        Statement s{StatementKind::ForEach, keyword.line};
        const PyTok &name = peek();
        if (name.kind != PyToken::Name || isKeyword(name.text))
            refuse(QStringLiteral("za „for“ čekám jméno proměnné"));
        advance();
        // "for a, b in …" is refused at the comma.
        if (isOp(","))
            refuse(QStringLiteral("cyklus for s více proměnnými (for a, b in …) program nekreslí"));
        if (!isWord("in"))
            refuse(QStringLiteral("za „for %1“ čekám „in“").arg(name.text));
        advance();
        // The target is checked only after "in", so a missing "in" is reported first; refuseAt
        // then uses the name's own line.
        checkTarget(name);
        s.names.append(name.text);
        // Inside a function the loop variable counts as set there, so reading it raises no
        // main-program read fault.
        assigned(name.text);
        // range is read here as a Builtin with 1 to 3 arguments, since name() refuses it anywhere
        // else; any other expression after "in" must be a value, not a truth.
        if (isWord("range") && isOp("(", 1)) {
            const int line = advance().line;
            advance();
            Expr range{ExprKind::Builtin, Operator::Range};
            range.name = QStringLiteral("range");
            range.line = line;
            range.args = arguments();
            if (range.args.empty() || range.args.size() > 3)
                refuseAt(line, QStringLiteral("range() chce 1 až 3 hodnoty, dostalo %1").arg(range.args.size()));
            s.expr = addExpr(std::move(range));
        } else {
            s.expr = value(expression(), QStringLiteral("cyklus for"));
        }
        s.hasCall = sawCall_;
        // The whole header without its colon, such as "for i in range(1, n + 1)".
        s.shown = shownLines(keyword.line, peek().line);
        if (s.shown.endsWith(QLatin1Char(':')))
            s.shown.chop(1);
        const int index = addStatement(std::move(s));
        ++loops_;
        std::vector<int> body = suite(depth, keyword.text);
        --loops_;
        statement(index).body = std::move(body);
        statement(index).endLine = lastLine_;
        refuseLoopElse(QStringLiteral("for"));
        into.push_back(index);
    }

    void defStatement(int depth)
    {
        const PyTok &keyword = advance();
        // def is refused inside a function and inside any block, so functions_ and
        // program.subprograms hold only top-level defs.
        if (function_ >= 0)
            refuse(QStringLiteral("funkce uvnitř funkce program nekreslí"));
        if (depth > 0)
            refuse(QStringLiteral("funkci definovanou uvnitř bloku program nekreslí; napište def bez odsazení"));
        const PyTok &name = advance();
        if (name.kind != PyToken::Name || isKeyword(name.text))
            refuseAt(keyword.line, QStringLiteral("za „def“ čekám jméno funkce"));
        const int index = functions_.value(name.text, -1);
        // A def whose line differs from the one collectFunctions recorded is a later def of the
        // same name; the message names the line of the first.
        if (index < 0 || functionLines_[size_t(index)] != keyword.line)
            refuseAt(keyword.line, QStringLiteral("funkce %1 už je definována na řádku %2")
                                       .arg(name.text)
                                       .arg(functionLines_[size_t(functions_.value(name.text))]));
        Subprogram sub;
        sub.name = name.text;
        sub.line = keyword.line;
        expectOp("(");
        // Parameters are plain names separated by commas; *args, defaults, annotations and
        // repeated names are refused, and a trailing comma is allowed: "def f(a, b,)".
        while (!isOp(")")) {
            const PyTok &parameter = advance();
            if (parameter.kind == PyToken::Operator && (parameter.text == QLatin1String("*") || parameter.text == QLatin1String("**")))
                refuseAt(parameter.line, QStringLiteral("proměnný počet parametrů (*args) program nekreslí"));
            if (parameter.kind != PyToken::Name || isKeyword(parameter.text))
                refuseAt(parameter.line, QStringLiteral("očekávám jméno parametru, ale je tu %1").arg(described(parameter)));
            if (isOp("="))
                refuse(QStringLiteral("výchozí hodnoty parametrů program nekreslí"));
            if (isOp(":"))
                refuse(QStringLiteral("typové anotace program nekreslí"));
            if (sub.parameters.contains(parameter.text))
                refuseAt(parameter.line, QStringLiteral("parametr „%1“ je uveden dvakrát").arg(parameter.text));
            sub.parameters.append(parameter.text);
            if (!matchOp(","))
                break;
        }
        expectOp(")");
        if (isOp("->"))
            refuse(QStringLiteral("typové anotace program nekreslí"));
        // Keep the subprograms in the order collectFunctions numbered them.
        auto &subprograms = result_.program.subprograms;
        // Each subprogram is stored at the index collectFunctions gave, so calls read before its
        // def already point at the right slot. Slots of defs not read yet, or refused, stay
        // default with an empty name, which checkCalls skips.
        if (subprograms.size() <= size_t(index))
            subprograms.resize(size_t(index) + 1);
        subprograms[size_t(index)] = sub;
        function_ = index;
        // The function's locals start as its parameters; each assignment and for inside adds to
        // them.
        localNames_ = QSet<QString>(sub.parameters.begin(), sub.parameters.end());
        globalReads_.clear();
        // loops_ is zeroed so a break in the function's body is refused unless it stands in a loop
        // there. The outer count is restored on both paths, and on a refusal function_ too, before
        // the refusal goes on to statementInto, which skips the whole def.
        const int savedLoops = loops_;
        loops_ = 0;
        std::vector<int> body;
        try {
            body = suite(depth, QStringLiteral("def"));
        } catch (const Refused &) {
            function_ = -1;
            loops_ = savedLoops;
            throw;
        }
        loops_ = savedLoops;
        function_ = -1;
        Subprogram &added = subprograms[size_t(index)];
        added.body = std::move(body);
        added.endLine = lastLine_;
        // returnsValue_ got the index from every return with a value read in the body.
        added.returnsValue = returnsValue_.contains(index);
        // From here on the main program may call this function.
        defined_.insert(index);
        // A name the function reads and never sets is the main program's:
        // Python reads it there, the chart cannot.
        for (const auto &[read, line] : globalReads_) {
            // A read name counts as local if the function sets it anywhere, even after the read.
            // Only the first name that is not local is reported, once per function, at the line of
            // its read: def f(): print(n) with n set only outside gives one fault at the print
            // line.
            if (!localNames_.contains(read)) {
                result_.faults.push_back({line, QStringLiteral("funkce %1 čte proměnnou %2 hlavního programu; "
                                                               "program kreslí funkce, které dostanou hodnoty parametry")
                                                    .arg(sub.name, read)});
                break;
            }
        }
    }

    void simpleStatement(std::vector<int> &into)
    {
        const PyTok &first = peek();
        const int line = first.line;
        if (first.kind == PyToken::Name) {
            // pass adds no statement: "if x > 0: pass" gives an empty body.
            if (first.text == QLatin1String("pass")) {
                advance();
                return;
            }
            if (first.text == QLatin1String("break") || first.text == QLatin1String("continue")) {
                advance();
                // loops_ is 0 outside loops, and in a function's body outside its own loops.
                if (loops_ == 0)
                    refuseAt(line, QStringLiteral("„%1“ mimo cyklus").arg(first.text));
                Statement s{first.text == QLatin1String("break") ? StatementKind::Break : StatementKind::Continue, line};
                // The symbol shows the word itself, "break" or "continue".
                s.shown = first.text;
                into.push_back(addStatement(std::move(s)));
                return;
            }
            if (first.text == QLatin1String("return"))
                return returnStatement(into);
            if (first.text == QLatin1String("import"))
                return importStatement();
            if (first.text == QLatin1String("from"))
                refuse(QStringLiteral("import z modulu (from … import) program nekreslí; napište import math a math.sqrt(…)"));
        }
        // An assignment when "=" or "+=" stands in the line outside brackets.
        int depth = 0;
        // Tokens are looked at ahead without consuming, up to the line end or a ";" at bracket
        // depth 0. Any sign ending in "=" other than the four comparisons counts, so "+=", ":="
        // and ">>=" all go to assignment(), which refuses the ones it does not draw. k is the
        // sign's distance from the first token: 1 for "x = 1", 4 for "a[i] = 0".
        for (size_t k = 0;; ++k) {
            const PyTok &t = peek(k);
            if (t.kind == PyToken::Newline || t.kind == PyToken::EndOfFile || t.kind == PyToken::Invalid)
                break;
            if (t.kind != PyToken::Operator)
                continue;
            if (t.text == QLatin1String("(") || t.text == QLatin1String("[") || t.text == QLatin1String("{"))
                ++depth;
            else if (t.text == QLatin1String(")") || t.text == QLatin1String("]") || t.text == QLatin1String("}"))
                --depth;
            else if (depth == 0 && t.text == QLatin1String(";"))
                break;
            else if (depth == 0 && (t.text == QLatin1String("=") || t.text.endsWith(QLatin1Char('=')))
                     && t.text != QLatin1String("==") && t.text != QLatin1String("!=") && t.text != QLatin1String("<=")
                     && t.text != QLatin1String(">="))
                return assignment(into, k);
        }
        // With no assignment sign the line is a print, an .append(), a call, or a text standing
        // alone.
        expressionStatement(into);
    }

    void importStatement()
    {
        // Only math and random may be imported, with no alias or submodule; import adds no
        // statement and only lets math.… and random.… be read below it.
        advance();
        for (;;) {
            const PyTok &module = advance();
            if (module.kind != PyToken::Name)
                refuseAt(module.line, QStringLiteral("za „import“ čekám jméno modulu"));
            if (module.text != QLatin1String("math") && module.text != QLatin1String("random"))
                refuseAt(module.line, QStringLiteral("modul %1 program nekreslí; zná jen import math a import random").arg(module.text));
            if (isWord("as"))
                refuse(QStringLiteral("přejmenování modulu (import … as …) program nekreslí"));
            if (isOp("."))
                refuse(QStringLiteral("modul %1 nemá podmoduly, které by program kreslil").arg(module.text));
            imported_.insert(module.text);
            if (!matchOp(","))
                return;
        }
    }

    void returnStatement(std::vector<int> &into)
    {
        const PyTok &keyword = advance();
        if (function_ < 0)
            refuseAt(keyword.line, QStringLiteral("„return“ mimo funkci"));
        Statement s{StatementKind::Return, keyword.line};
        // A bare return, before ";" or the line end, keeps expr -1 and does not make the function
        // return a value.
        if (peek().kind != PyToken::Newline && !isOp(";") && peek().kind != PyToken::EndOfFile) {
            s.expr = value(expression(), QStringLiteral("return"));
            returnsValue_.insert(function_);
        }
        s.hasCall = sawCall_;
        s.shown = shownLines(keyword.line, peek().line);
        into.push_back(addStatement(std::move(s)));
    }

    void checkTarget(const PyTok &name) const
    {
        // A target must be a name, not a Python word, and not a function's name: functions_ holds
        // every def of the file, including those further down.
        if (name.kind != PyToken::Name)
            refuseAt(name.line, QStringLiteral("přiřadit lze jen do proměnné nebo prvku seznamu (a[i] = …)"));
        if (isKeyword(name.text)) {
            if (name.text == QLatin1String("True") || name.text == QLatin1String("False") || name.text == QLatin1String("None"))
                refuseAt(name.line, QStringLiteral("do %1 nelze přiřadit").arg(name.text));
            refuseAt(name.line, QStringLiteral("„%1“ je slovo Pythonu, ne jméno proměnné").arg(name.text));
        }
        if (functions_.contains(name.text))
            refuseAt(name.line, QStringLiteral("%1 je jméno funkce, ne proměnné").arg(name.text));
    }
    void assigned(const QString &name)
    {
        // Only inside a function are set names recorded, to tell its locals from the main
        // program's names it reads.
        if (function_ >= 0)
            localNames_.insert(name);
    }

    // "x = …", "a[i] = …", "x += …", and input() read into a variable.
    void assignment(std::vector<int> &into, size_t signAhead)
    {
        const PyTok &name = peek();
        const int line = name.line;
        // signAhead 1 is "x = …"; any other distance is allowed only for an item target "a[i] =
        // …". A comma right after the name marks "a, b = …".
        if (signAhead != 1 && !(isOp("[", 1)))
            refuse(isOp(",", 1) ? QStringLiteral("přiřazení více proměnným najednou (a, b = …) program nekreslí")
                                : QStringLiteral("přiřadit lze jen do proměnné nebo prvku seznamu (a[i] = …)"));
        checkTarget(name);
        advance();
        int index = -1;
        bool indexCalls = false;
        if (matchOp("[")) {
            // Setting an item reads the list, so inside a function the list's name counts as read.
            variableRead(name.text, line);
            index = value(expression(), QStringLiteral("index"));
            // indexCalls remembers whether the index called a function, since the augmented form
            // evaluates the index twice.
            indexCalls = sawCall_;
            if (isOp(":"))
                refuse(QStringLiteral("výřezy (a[1:3]) program nekreslí"));
            expectOp("]");
            // After "]" only "=" or an augmented sign may follow; "a[i][j] = …" is refused at the
            // second "[".
            if (!isOp("=") && !isAugmented())
                refuse(isOp("[") ? QStringLiteral("seznamy v seznamu (a[i][j]) program nekreslí")
                                 : QStringLiteral("přiřadit lze jen do proměnné nebo prvku seznamu (a[i] = …)"));
        }
        const PyTok &sign = advance();
        Statement s{StatementKind::Assign, line};
        s.names.append(name.text);
        // names and indexes get one entry each; the index is -1 for a plain variable.
        s.indexes.push_back(index);
        if (sign.text == QLatin1String("=")) {
            // x = input(…) and its int, float and str forms become a Read into the same target, so
            // "a[i] = int(input())" reads into an item.
            if (inputAhead()) {
                readInto(s);
            } else {
                s.expr = value(expression(), QStringLiteral("přiřazení"));
                if (isOp("="))
                    refuse(QStringLiteral("řetězené přiřazení (a = b = 0) program nekreslí"));
            }
        } else {
            // The sign is looked up in augmentedRows; ":=" and unlisted signs are refused at the
            // sign's line.
            Operator op = Operator::Add;
            bool known = false;
            for (const AugmentedRow &row : augmentedRows) {
                if (sign.text == QLatin1String(row.text)) {
                    op = row.op;
                    known = true;
                }
            }
            if (!known)
                refuseAt(sign.line, sign.text == QLatin1String(":=")
                                        ? QStringLiteral("operátor := program nekreslí")
                                        : QStringLiteral("přiřazení „%1“ program nekreslí").arg(sign.text));
            // a[i] += 1 reads and sets the item: an index that calls a function would call it twice.
            if (indexCalls)
                refuseAt(line, QStringLiteral("%1 s voláním funkce v indexu program nekreslí; uložte index do proměnné")
                                   .arg(sign.text));
            // x op= e reads x, then builds x op e: current is the variable, or the item using the
            // same index expression as the target. E.g. "a[i] += 2" becomes a[i] := a[i] + 2, with
            // i's expression shared by both places.
            variableRead(name.text, line);
            Expr current{index < 0 ? ExprKind::Variable : ExprKind::Index};
            current.name = name.text;
            if (index >= 0) {
                Expr array{ExprKind::Variable};
                array.name = name.text;
                current.left = addExpr(std::move(array));
                current.right = index;
            }
            Expr sum{ExprKind::Binary, op};
            sum.left = addExpr(std::move(current));
            sum.right = value(expression(), QStringLiteral("přiřazení"));
            s.expr = addExpr(std::move(sum));
        }
        assigned(name.text);
        s.hasCall = sawCall_;
        // shown holds the statement's lines as written, such as "total += a[i]".
        s.shown = shownLines(line, peek().line);
        into.push_back(addStatement(std::move(s)));
    }
    bool isAugmented() const
    {
        // Tells whether the sign after an item target is an augmented one; ":=" counts too, so
        // assignment() refuses it with its own message.
        for (const AugmentedRow &row : augmentedRows) {
            if (isOp(row.text))
                return true;
        }
        return isOp(":=");
    }

    // input(…), int(input(…)) or float(input(…)), and nothing after it.
    bool inputAhead() const
    {
        // Looks ahead without consuming: input( alone, or int(, float( or str( directly around
        // input(. Anything else, such as "x = 2 * int(input())", is read as an expression, where
        // name() refuses input.
        if (isWord("input") && isOp("(", 1))
            return true;
        return (isWord("int") || isWord("float") || isWord("str")) && isOp("(", 1) && isWord("input", 2) && isOp("(", 3);
    }
    void readInto(Statement &s)
    {
        // A bare input() reads a text; int and float set the conversion and read a number; str
        // keeps a text.
        s.kind = StatementKind::Read;
        s.readsText = true;
        int closing = 0;
        if (!isWord("input")) {
            const QString conversion = advance().text;
            s.readsText = conversion == QLatin1String("str");
            s.conversion = conversion == QLatin1String("int")     ? InputConversion::Int
                           : conversion == QLatin1String("float") ? InputConversion::Float
                                                                  : InputConversion::None;
            advance();
            // closing counts the extra ")" of the conversion around input().
            closing = 1;
        }
        // Skips "input" and its "(", which inputAhead has already seen.
        advance();
        advance();
        if (!isOp(")")) {
            // The prompt may not call a function; sawCall_ is compared with its value before the
            // prompt, so a call in the target's index does not count.
            const bool callsBefore = sawCall_;
            s.prompt = value(expression(), QStringLiteral("input()"));
            if (sawCall_ && !callsBefore)
                refuse(QStringLiteral("input() s voláním funkce v otázce program nekreslí"));
        }
        expectOp(")");
        for (int k = 0; k < closing; ++k) {
            // int(input(), 2) is refused at its comma.
            if (isOp(","))
                refuse(QStringLiteral("int() se základem soustavy program nekreslí"));
            expectOp(")");
        }
        // Nothing may follow in the statement: "x = int(input()) + 1" is refused.
        if (!isOp(";") && peek().kind != PyToken::Newline && peek().kind != PyToken::EndOfFile)
            refuse(QStringLiteral("input() patří do přiřazení samo: x = input(), x = int(input()) nebo x = float(input())"));
    }

    void expressionStatement(std::vector<int> &into)
    {
        const PyTok &first = peek();
        const int line = first.line;
        // A plain text alone on its line, such as a docstring, adds nothing; an f-string alone
        // goes on and is refused as an expression that does nothing.
        if (first.kind == PyToken::String && !first.fString && (peek(1).kind == PyToken::Newline || peek(1).kind == PyToken::EndOfFile)) {
            advance();  // a text standing alone, as a docstring: a comment
            return;
        }
        if (isWord("print") && isOp("(", 1))
            return printStatement(into);
        // name.name( where the first name is no module is a method call, of which only .append()
        // is drawn. The four advances skip the list's name, ".", "append" and "(".
        if (first.kind == PyToken::Name && isOp(".", 1) && peek(2).kind == PyToken::Name && isOp("(", 3)
            && !imported_.contains(first.text) && first.text != QLatin1String("math") && first.text != QLatin1String("random")) {
            if (peek(2).text != QLatin1String("append"))
                refuseAt(line, QStringLiteral("metodu .%1() program nekreslí; ze seznamů umí jen .append()").arg(peek(2).text));
            checkTarget(first);
            variableRead(first.text, line);
            advance();
            advance();
            advance();
            advance();
            Statement s{StatementKind::Append, line};
            s.names.append(first.text);
            s.expr = value(expression(), QStringLiteral(".append()"));
            if (isOp(","))
                refuse(QStringLiteral(".append() chce jednu hodnotu"));
            expectOp(")");
            s.hasCall = sawCall_;
            s.shown = shownLines(line, peek().line);
            into.push_back(addStatement(std::move(s)));
            return;
        }
        const Typed e = expression();
        const Expr &expr = result_.program.exprs[size_t(e.expr)];
        // Any other expression statement must be a call of a def of the file; "f(x) + 1" is
        // refused, and so is a builtin such as "len(a)".
        if (expr.kind != ExprKind::Call)
            refuseAt(line, QStringLiteral("výraz, který nic nedělá, program nekreslí; napište přiřazení nebo volání funkce"));
        // statementCalls_ marks the call as one whose value is not used, so checkCalls accepts a
        // function without a return of a value.
        statementCalls_.insert(e.expr);
        Statement s{StatementKind::Call, line};
        s.expr = e.expr;
        s.hasCall = true;
        s.shown = shownLines(line, peek().line);
        into.push_back(addStatement(std::move(s)));
    }

    // print(a, b, sep="", end=""): the items apart by sep, then end.
    void printStatement(std::vector<int> &into)
    {
        // Skips "print" and "("; lineEnd starts as a line end and sep as a blank.
        const int line = advance().line;
        advance();
        Statement s{StatementKind::Write, line};
        s.python = true;
        s.lineEnd = QStringLiteral("\n");
        QString sep = QStringLiteral(" ");
        std::vector<int> values;
        bool named = false;
        while (!isOp(")")) {
            // A keyword argument: only sep and end, each given one plain text followed by "," or
            // ")"; two texts side by side and f-strings are refused.
            if (peek().kind == PyToken::Name && isOp("=", 1)) {
                const PyTok &keyword = advance();
                advance();
                const PyTok &text = peek();
                if (keyword.text != QLatin1String("sep") && keyword.text != QLatin1String("end"))
                    refuseAt(keyword.line, QStringLiteral("print() s %1= program nekreslí; umí sep= a end=").arg(keyword.text));
                if (text.kind != PyToken::String || text.fString || (peek(1).kind == PyToken::String)
                    || (!isOp(",", 1) && !isOp(")", 1)))
                    refuseAt(keyword.line, QStringLiteral("%1= v print() musí být text v uvozovkách").arg(keyword.text));
                advance();
                (keyword.text == QLatin1String("sep") ? sep : s.lineEnd) = text.text;
                named = true;
            } else {
                // Values must come before sep= and end=.
                if (named)
                    refuse(QStringLiteral("hodnoty print() se píší před sep= a end="));
                if (isOp("*"))
                    refuse(QStringLiteral("rozbalení seznamu (*a) program nekreslí"));
                const Typed item = expression();
                if (item.truth)
                    refuse(QStringLiteral("výpis logické hodnoty (True, False) program nekreslí; vypište text podle podmínky if"));
                values.push_back(item.expr);
            }
            if (!matchOp(","))
                break;
        }
        expectOp(")");
        // sep becomes a text item between values, none when it is empty: print(a, b, sep="-",
        // end="") gives items a, "-", b and an empty lineEnd, and print() gives no items and only
        // the line end.
        for (size_t k = 0; k < values.size(); ++k) {
            if (k > 0 && !sep.isEmpty())
                s.items.push_back({sep, -1});
            s.items.push_back({QString(), values[k]});
        }
        s.hasCall = sawCall_;
        s.shown = shownLines(line, peek().line);
        into.push_back(addStatement(std::move(s)));
    }

    // --- expressions
    int value(Typed typed, const QString &where) const
    {
        // Takes an expression where a value is needed; a truth there is refused, the message
        // naming the place given in where.
        if (typed.truth)
            refuse(QStringLiteral("logickou hodnotu (True, False, výsledek porovnání) program jako hodnotu (%1) nekreslí; "
                                  "porovnání patří do if a while")
                       .arg(where));
        return typed.expr;
    }

    struct Depth {
        // Counts nesting through primary, unary, not and power, so a deeply nested expression is
        // refused before recursion goes too deep. The message gives the limit less one, as a plain
        // atom's primary already takes a level.
        explicit Depth(PyParser &parser) : p(parser)
        {
            if (++p.depth_ > ExampleLimits::MaxExpressionDepth)
                p.refuse(QStringLiteral("výraz je vnořený příliš hluboko (víc než %1 závorek)")
                             .arg(ExampleLimits::MaxExpressionDepth - 1));
        }
        // A refusal thrown from the constructor skips this destructor and leaves depth_ counted;
        // statementLine sets it to 0 again.
        ~Depth() { --p.depth_; }
        PyParser &p;
    };

    Typed expression()
    {
        // After a whole expression, "if" or "for" can only start a conditional expression or a
        // comprehension, both refused.
        const Typed e = orExpression();
        if (isWord("if"))
            refuse(QStringLiteral("podmíněný výraz (… if … else …) program nekreslí; napište příkaz if"));
        if (isWord("for"))
            refuse(QStringLiteral("generátorovou notaci ([… for …]) program nekreslí; napište cyklus for"));
        return e;
    }

    Typed logical(Operator op, Typed left, Typed right, const char *word)
    {
        // and and or join truths only: "x > 0 and y > 0" is read, while "x and y" with numbers is
        // refused.
        if (!left.truth || !right.truth)
            refuse(QStringLiteral("„%1“ spojuje porovnání; s čísly a texty (x %1 y) ho program nekreslí").arg(QLatin1String(word)));
        Expr e{ExprKind::Binary, op};
        e.left = left.expr;
        e.right = right.expr;
        return {addExpr(std::move(e)), true};
    }

    Typed orExpression()
    {
        // or binds loosest; this loop and and's are left-associative: "a or b or c" is (a or b) or
        // c.
        Typed left = andExpression();
        while (isWord("or")) {
            advance();
            left = logical(Operator::Or, left, andExpression(), "or");
        }
        return left;
    }
    Typed andExpression()
    {
        Typed left = notExpression();
        while (isWord("and")) {
            advance();
            left = logical(Operator::And, left, notExpression(), "and");
        }
        return left;
    }
    Typed notExpression()
    {
        // not recurses for "not not x" and needs a truth beneath it.
        if (!isWord("not"))
            return comparison();
        advance();
        const Depth depth(*this);
        const Typed operand = notExpression();
        if (!operand.truth)
            refuse(QStringLiteral("„not“ obrací porovnání; pravdivost čísla nebo textu program nekreslí"));
        Expr e{ExprKind::Unary, Operator::Not};
        e.left = operand.expr;
        return {addExpr(std::move(e)), true};
    }

    const BinaryRow *binaryAhead(int level) const
    {
        // Returns the row of the operator at the reader's place only if it belongs to the asked
        // level, otherwise nullptr, so the loop of one level stops at an operator of another.
        const PyTok &t = peek();
        if (t.kind != PyToken::Operator)
            return nullptr;
        for (const BinaryRow &row : binaryRows) {
            if (row.level == level && t.text == QLatin1String(row.text))
                return &row;
        }
        return nullptr;
    }

    // a < b < c is a < b and b < c, as in Python.
    Typed comparison()
    {
        // A chain makes one comparison per operator, joined by and, with the middle operand's
        // expression used by both: "0 < x < 10" gives (0 < x) and (x < 10), x's index shared. With
        // no comparison the sum-level result comes back as it is.
        Typed left = binary(SumLevel);
        Typed result{};
        while (const BinaryRow *row = binaryAhead(ComparisonLevel)) {
            advance();
            const Typed right = binary(SumLevel);
            Expr e{ExprKind::Binary, row->op};
            e.left = value(left, QStringLiteral("porovnání"));
            e.right = value(right, QStringLiteral("porovnání"));
            const Typed compared{addExpr(std::move(e)), true};
            result = result.expr < 0 ? compared : logical(Operator::And, result, compared, "and");
            left = right;
        }
        // in, not in and is are refused here, after the operand before them is read.
        if (isWord("in") || (isWord("not") && isWord("in", 1)))
            refuse(QStringLiteral("operátor in mimo cyklus for program nekreslí"));
        if (isWord("is"))
            refuse(QStringLiteral("porovnání is program nekreslí; porovnávejte ==, !="));
        return result.expr < 0 ? left : result;
    }

    Typed binary(int level)
    {
        // Levels go SumLevel, TermLevel, then unary; each loop is left-associative, so "a - b - c"
        // is (a - b) - c and "a / b * c" is (a / b) * c. Both operands must be values.
        if (level == UnaryLevel)
            return unary();
        Typed left = binary(level + 1);
        while (const BinaryRow *row = binaryAhead(level)) {
            advance();
            const Typed right = binary(level + 1);
            Expr e{ExprKind::Binary, row->op};
            e.left = value(left, QStringLiteral("počítání"));
            e.right = value(right, QStringLiteral("počítání"));
            left = {addExpr(std::move(e)), false};
        }
        return left;
    }

    Typed unary()
    {
        // A leading "+" builds nothing and gives its operand back; "-" wraps it in Negate. Signs
        // nest: "--x" is Negate(Negate(x)).
        if (isOp("-") || isOp("+")) {
            const bool negate = advance().text == QLatin1String("-");
            const Depth depth(*this);
            const int operand = value(unary(), QStringLiteral("znaménko"));
            if (!negate)
                return {operand, false};
            Expr e{ExprKind::Unary, Operator::Negate};
            e.left = operand;
            return {addExpr(std::move(e)), false};
        }
        return power();
    }

    // "**" binds tighter than a sign on its left, looser than one on its
    // right: -2 ** -1 is -(2 ** (-1)).
    Typed power()
    {
        // The exponent is read by unary(), which may come back here, so "**" is right-associative:
        // 2 ** 3 ** 2 is 2 ** (3 ** 2).
        const Typed base = primary();
        if (!isOp("**"))
            return base;
        advance();
        const Depth depth(*this);
        Expr e{ExprKind::Binary, Operator::Power};
        e.left = value(base, QStringLiteral("počítání"));
        e.right = value(unary(), QStringLiteral("počítání"));
        return {addExpr(std::move(e)), false};
    }

    Typed primary()
    {
        // Each index wraps the value read so far; a second index in a row, a slice, a method or
        // property, and a call on anything but a plain name are refused.
        const Depth depth(*this);
        Typed e = atom();
        while (isOp("[")) {
            advance();
            if (isOp(":"))
                refuse(QStringLiteral("výřezy (a[1:3]) program nekreslí"));
            const int index = value(expression(), QStringLiteral("index"));
            if (isOp(":"))
                refuse(QStringLiteral("výřezy (a[1:3]) program nekreslí"));
            expectOp("]");
            Expr item{ExprKind::Index};
            item.left = value(e, QStringLiteral("seznam"));
            item.right = index;
            e = {addExpr(std::move(item)), false};
            if (isOp("["))
                refuse(QStringLiteral("seznamy v seznamu (a[i][j]) program nekreslí"));
        }
        if (isOp("."))
            refuse(QStringLiteral("metody a vlastnosti (.%1) program nekreslí").arg(peek(1).text));
        if (isOp("("))
            refuse(QStringLiteral("volat lze jen funkci jménem, například f(x)"));
        return e;
    }

    Typed atom()
    {
        const PyTok &t = peek();
        switch (t.kind) {
        case PyToken::Number:
            advance();
            return {numberLiteral(t), false};
        case PyToken::String:
            return {textLiteral(), false};
        case PyToken::Name:
            return name();
        case PyToken::Operator:
            // A parenthesized expression gives back what it holds, truth or value, so "(a < b) and
            // c > 0" reads; "()" and "(a, b)" are refused as tuples.
            if (t.text == QLatin1String("(")) {
                advance();
                if (isOp(")"))
                    refuse(QStringLiteral("n-tice (a, b) program nekreslí"));
                const Typed inner = expression();
                if (isOp(","))
                    refuse(QStringLiteral("n-tice (a, b) program nekreslí"));
                expectOp(")");
                return inner;
            }
            if (t.text == QLatin1String("["))
                return {listLiteral(), false};
            refuseSign();
            break;
        default:
            break;
        }
        // Any other token: refuseSign names it if it can, otherwise the generic message; refuse
        // never returns, so no value is needed after it.
        refuseSign();
        refuse(QStringLiteral("očekávám hodnotu, ale je tu %1").arg(described(t)));
    }

    int numberLiteral(const PyTok &t)
    {
        QString digits = t.text;
        // Underscores are removed first: 1_000 reads as 1000.
        digits.remove(QLatin1Char('_'));
        Expr e{ExprKind::Literal};
        // A ".", "e" or "E" makes the number real. from_chars leaves real unchanged when out of
        // range, so it is set here: a tiny exponent such as 1e-400 gives 0.0, a huge one such as
        // 1e400 gives HUGE_VAL.
        if (digits.contains(QLatin1Char('.')) || digits.contains(QLatin1Char('e')) || digits.contains(QLatin1Char('E'))) {
            const QByteArray bytes = digits.toLatin1();
            double real = 0;
            const auto read = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), real);
            if (read.ec == std::errc::result_out_of_range)
                real = digits.contains(QStringLiteral("e-")) ? 0.0 : HUGE_VAL;
            e.value = Number::real(real);
        } else {
            // A whole number with a leading zero is refused unless it is all zeros: "007" is
            // refused, "000" and "0" are read.
            if (digits.size() > 1 && digits.startsWith(QLatin1Char('0')) && digits.count(QLatin1Char('0')) != digits.size())
                refuse(QStringLiteral("celé číslo se nepíše s nulou na začátku (%1)").arg(t.text));
            QString fault;
            const std::optional<Number> whole = PythonIntOf(digits, fault);
            // PythonIntOf gives nothing for a number beyond 64 bits; the message names the token
            // as written.
            if (!whole)
                refuseAt(t.line, QStringLiteral("číslo %1 je větší, než program umí (celá čísla do 64 bitů)").arg(t.text));
            e.value = *whole;
        }
        return addExpr(std::move(e));
    }

    int text(const QString &contents)
    {
        Expr e{ExprKind::Text};
        e.name = contents;
        return addExpr(std::move(e));
    }
    int join(int left, int right)
    {
        // left -1 means nothing is joined yet, and the right part stands alone; otherwise both are
        // joined by +.
        if (left < 0)
            return right;
        Expr e{ExprKind::Binary, Operator::Add};
        e.left = left;
        e.right = right;
        return addExpr(std::move(e));
    }

    // Texts side by side are one: "a" "b" is "ab". An f-string is its parts
    // joined by "+", each value through str() or its format.
    int textLiteral()
    {
        // Plain texts gather in plain until an f-string comes, which first flushes them as one
        // Text. E.g. "Ahoj " f"{n}" "!" gives Text("Ahoj ") + str(n) + Text("!"). An empty plain
        // text alone still yields a Text, so the result is never -1.
        int joined = -1;
        QString plain;
        bool anyPlain = false;
        while (peek().kind == PyToken::String) {
            const PyTok &t = advance();
            if (!t.fString) {
                plain += t.text;
                anyPlain = true;
                continue;
            }
            if (anyPlain) {
                joined = join(joined, text(plain));
                plain.clear();
                anyPlain = false;
            }
            joined = fString(t, joined);
        }
        if (anyPlain || joined < 0)
            joined = join(joined, text(plain));
        return joined;
    }

    int fString(const PyTok &t, int joined)
    {
        const QString &raw = t.text;
        QString literal;
        // Turns the literal run read so far into a Text, decoding its escapes with
        // DecodePythonEscapes; an empty run adds nothing.
        const auto flush = [&] {
            if (literal.isEmpty())
                return;
            QString decoded;
            if (!DecodePythonEscapes(literal, decoded))
                refuseAt(t.line, QStringLiteral("neúplná úniková sekvence (\\x, \\u) v textu"));
            joined = join(joined, text(decoded));
            literal.clear();
        };
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const QChar c = raw[i];
            // A doubled brace stands for one: "}}" and "{{" each add a single brace to the
            // literal, while a lone "}" is refused.
            if (c == QLatin1Char('}')) {
                if (i + 1 < raw.size() && raw[i + 1] == QLatin1Char('}')) {
                    literal += c;
                    ++i;
                    continue;
                }
                refuseAt(t.line, QStringLiteral("v f-řetězci je „}“ bez „{“; samotnou závorku píše „}}“"));
            }
            if (c != QLatin1Char('{')) {
                literal += c;
                continue;
            }
            if (i + 1 < raw.size() && raw[i + 1] == QLatin1Char('{')) {
                literal += c;
                ++i;
                continue;
            }
            // The expression up to its "}" or ":", brackets and texts skipped.
            qsizetype k = i + 1;
            // depth counts brackets inside the expression, so the ":" in f"{a[1:2]}" or an inner
            // "}" does not end it; quote skips texts; "!=" is a comparison, not a conversion.
            int depth = 0;
            QChar quote;
            for (; k < raw.size(); ++k) {
                const QChar d = raw[k];
                if (!quote.isNull()) {
                    if (d == quote)
                        quote = QChar();
                } else if (d == QLatin1Char('\'') || d == QLatin1Char('"')) {
                    quote = d;
                } else if (d == QLatin1Char('(') || d == QLatin1Char('[') || d == QLatin1Char('{')) {
                    ++depth;
                } else if (d == QLatin1Char(')') || d == QLatin1Char(']') || d == QLatin1Char('}')) {
                    if (depth == 0)
                        break;
                    --depth;
                } else if (depth == 0 && (d == QLatin1Char(':') || d == QLatin1Char('!'))
                           && !(d == QLatin1Char('!') && k + 1 < raw.size() && raw[k + 1] == QLatin1Char('='))) {
                    break;
                }
            }
            // Reaching the end with no stop means the closing "}" is missing.
            if (k >= raw.size())
                refuseAt(t.line, QStringLiteral("v f-řetězci chybí „}“"));
            const QString source = raw.mid(i + 1, k - i - 1).trimmed();
            if (source.isEmpty())
                refuseAt(t.line, QStringLiteral("v f-řetězci je prázdné {}"));
            // {x=} and {x!r} are refused, while {a == b} passes the first check because it ends in
            // "==".
            if (source.endsWith(QLatin1Char('=')) && !source.endsWith(QStringLiteral("==")))
                refuseAt(t.line, QStringLiteral("ladicí zápis {x=} v f-řetězci program nekreslí"));
            if (raw[k] == QLatin1Char('!'))
                refuseAt(t.line, QStringLiteral("převod !r, !s v f-řetězci program nekreslí"));
            QString pattern;
            // The pattern runs from ":" to the next "}", such as ".2f" in "{x:.2f}"; a "{" inside
            // it, a nested format, is refused.
            if (raw[k] == QLatin1Char(':')) {
                const qsizetype end = raw.indexOf(QLatin1Char('}'), k);
                if (end < 0)
                    refuseAt(t.line, QStringLiteral("v f-řetězci chybí „}“"));
                pattern = raw.mid(k + 1, end - k - 1);
                if (pattern.contains(QLatin1Char('{')))
                    refuseAt(t.line, QStringLiteral("vnořený formát v f-řetězci program nekreslí"));
                k = end;
            }
            // The literal before the braces is flushed first so the parts stay in order: f"n =
            // {n:.2f}!" gives Text("n = ") + format(n, ".2f") + Text("!").
            flush();
            joined = join(joined, formatted(t.line, source, pattern));
            i = k;
        }
        flush();
        // An f-string with no parts, f"", still gives an empty Text.
        return joined < 0 ? text(QString()) : joined;
    }

    // One {expression:pattern} of an f-string, read by this parser from its own tokens.
    int formatted(int line, const QString &source, const QString &pattern)
    {
        // The source is scanned into its own tokens, each given the f-string's line so refusals
        // point at it. The parser then reads them with its usual methods by pointing tokens_ and
        // pos_ there, and sets both back on either path; sawCall_, operations_ and depth_ stay
        // shared with the statement around it.
        std::vector<PyTok> inner = ScanPython(source);
        for (PyTok &token : inner)
            token.line = line;
        const std::vector<PyTok> *outer = tokens_;
        const size_t outerPos = pos_;
        tokens_ = &inner;
        pos_ = 0;
        int expr = -1;
        try {
            if (peek().kind == PyToken::Invalid)
                refuse(peek().text);
            expr = value(expression(), QStringLiteral("f-řetězec"));
            // The braces must hold one expression: a token left before the end is refused.
            if (peek().kind != PyToken::Newline && peek().kind != PyToken::EndOfFile) {
                refuseSign();
                refuse(QStringLiteral("v {} f-řetězce je víc než jeden výraz"));
            }
        } catch (const Refused &) {
            tokens_ = outer;
            pos_ = outerPos;
            throw;
        }
        tokens_ = outer;
        pos_ = outerPos;
        // The value is wrapped in str() when no pattern is given, or in format() with the pattern
        // as a second Text argument. PythonFormatKnown checks the pattern while reading, so an
        // unknown one is refused before any run.
        Expr e{ExprKind::Builtin, pattern.isEmpty() ? Operator::ToText : Operator::Format};
        e.name = pattern.isEmpty() ? QStringLiteral("str") : QStringLiteral("format");
        e.args.push_back(expr);
        if (!pattern.isEmpty()) {
            QString fault;
            if (!PythonFormatKnown(pattern, fault))
                refuseAt(line, fault);
            e.args.push_back(text(pattern));
        }
        return addExpr(std::move(e));
    }

    int listLiteral()
    {
        // Items are values separated by commas, a trailing comma allowed: "[1, 2,]". An item
        // starting with "[" is refused as a nested list.
        advance();
        Expr e{ExprKind::ArrayOf};
        while (!isOp("]")) {
            if (isOp("["))
                refuse(QStringLiteral("seznamy v seznamu ([[…]]) program nekreslí"));
            e.args.push_back(value(expression(), QStringLiteral("prvek seznamu")));
            if (!matchOp(","))
                break;
        }
        expectOp("]");
        return addExpr(std::move(e));
    }

    std::vector<int> arguments()
    {
        // Reads up to ")" and consumes it; keyword arguments and unpacking are refused, a trailing
        // comma allowed.
        std::vector<int> args;
        while (!isOp(")")) {
            if (peek().kind == PyToken::Name && isOp("=", 1))
                refuse(QStringLiteral("pojmenované argumenty (%1=…) program kreslí jen u print()").arg(peek().text));
            if (isOp("*") || isOp("**"))
                refuse(QStringLiteral("rozbalení seznamu (*a) program nekreslí"));
            args.push_back(value(expression(), QStringLiteral("argument funkce")));
            if (!matchOp(","))
                break;
        }
        expectOp(")");
        return args;
    }

    void variableRead(const QString &name, int line)
    {
        // Inside a function each read is noted with its line, for defStatement to check against
        // the names the function sets.
        if (function_ >= 0)
            globalReads_.push_back({name, line});
    }

    struct BuiltinRow {
        const char *name;
        Operator op;
        // name() reports these bounds in its message: one number when they are equal, a range for
        // round, an "at least" form for min and max.
        int fewest, most;  // arguments; -1: any number
    };

    Typed name()
    {
        const PyTok &t = advance();
        const QString &word = t.text;
        // True and False become whole literals 1 and 0 that keep their name for the symbol and
        // read as truths, so "while True:" is a condition.
        if (word == QLatin1String("True") || word == QLatin1String("False")) {
            Expr e{ExprKind::Literal};
            e.value = Number::whole(word == QLatin1String("True") ? 1 : 0);
            e.name = word;
            return {addExpr(std::move(e)), true};
        }
        if (word == QLatin1String("math") || word == QLatin1String("random"))
            return moduleMember(t);
        // A keyword reaching here is stepped back over so refuseSign finds it at the reader's
        // place and can name it.
        if (isKeyword(word)) {
            --pos_;
            refuseSign();
            refuseAt(t.line, QStringLiteral("„%1“ sem nepatří").arg(word));
        }
        // Without "(" the name is a variable; a function's name may only be called.
        if (!isOp("(")) {
            if (functions_.contains(word))
                refuseAt(t.line, QStringLiteral("funkci %1 lze jen volat: %1(…)").arg(word));
            variableRead(word, t.line);
            Expr e{ExprKind::Variable};
            e.name = word;
            return {addExpr(std::move(e)), false};
        }
        advance();
        static const BuiltinRow builtins[] = {
            {"len", Operator::Length, 1, 1},  {"str", Operator::ToText, 1, 1},  {"int", Operator::ToInt, 1, 1},
            {"float", Operator::ToFloat, 1, 1}, {"abs", Operator::Abs, 1, 1}, {"round", Operator::Round, 1, 2},
            {"min", Operator::Min, 1, -1},     {"max", Operator::Max, 1, -1},  {"sum", Operator::Sum, 1, 1},
        };
        // input, print and range have their own places: an assignment, a statement of their own, a
        // for.
        if (word == QLatin1String("input"))
            refuseAt(t.line, QStringLiteral("input() patří do přiřazení samo: x = input(), x = int(input()) nebo x = float(input())"));
        if (word == QLatin1String("print"))
            refuseAt(t.line, QStringLiteral("print() se píše jako samostatný příkaz"));
        if (word == QLatin1String("range"))
            refuseAt(t.line, QStringLiteral("range() program kreslí jen v cyklu for"));
        for (const BuiltinRow &row : builtins) {
            if (word != QLatin1String(row.name))
                continue;
            std::vector<int> args = arguments();
            if (int(args.size()) < row.fewest || (row.most >= 0 && int(args.size()) > row.most))
                refuseAt(t.line, QStringLiteral("%1() chce %2 hodnot, dostala %3")
                                     .arg(word, row.most == row.fewest ? QString::number(row.fewest)
                                                : row.most < 0     ? QStringLiteral("alespoň %1").arg(row.fewest)
                                                                   : QStringLiteral("%1 až %2").arg(row.fewest).arg(row.most))
                                     .arg(args.size()));
            // abs() becomes a Unary Abs rather than a Builtin.
            if (row.op == Operator::Abs) {
                Expr e{ExprKind::Unary, Operator::Abs};
                e.left = args[0];
                return {addExpr(std::move(e)), false};
            }
            Expr e{ExprKind::Builtin, row.op};
            e.name = word;
            e.args = std::move(args);
            e.line = t.line;
            return {addExpr(std::move(e)), false};
        }
        if (functions_.contains(word)) {
            const int index = functions_.value(word);
            // A def called from the main program must be defined above the call; inside a function
            // any def of the file may be called. A call sets sawCall_ for the statement being
            // read.
            if (function_ < 0 && !defined_.contains(index))
                refuseAt(t.line, QStringLiteral("funkce %1 je volána dřív, než ji def na řádku %2 definuje")
                                     .arg(word)
                                     .arg(functionLines_[size_t(index)]));
            Expr e{ExprKind::Call};
            e.name = word;
            e.subprogram = index;
            e.line = t.line;
            e.args = arguments();
            sawCall_ = true;
            return {addExpr(std::move(e)), false};
        }
        // Other known Python functions are named in the refusal; any other name is reported as
        // unknown.
        if (otherFunctions().contains(word))
            refuseAt(t.line, QStringLiteral("funkci %1() program nekreslí").arg(word));
        refuseAt(t.line, QStringLiteral("neznámá funkce %1()").arg(word));
    }

    // math.sqrt(x), math.pi, random.randint(a, b).
    Typed moduleMember(const PyTok &module)
    {
        // A module must be imported and used with a dot. math.pi and math.e become real literals
        // that keep their written name; math.sqrt needs 1 argument and random.randint 2.
        if (!isOp("."))
            refuseAt(module.line, QStringLiteral("modul %1 lze použít jen s tečkou: %1.…").arg(module.text));
        if (!imported_.contains(module.text))
            refuseAt(module.line, QStringLiteral("%1.… bez „import %1“ nad tím").arg(module.text));
        advance();
        const PyTok &member = advance();
        const QString full = module.text + QLatin1Char('.') + member.text;
        if (full == QLatin1String("math.pi") || full == QLatin1String("math.e")) {
            Expr e{ExprKind::Literal};
            e.value = Number::real(full == QLatin1String("math.pi") ? 3.141592653589793 : 2.718281828459045);
            e.name = full;
            return {addExpr(std::move(e)), false};
        }
        const bool sqrt = full == QLatin1String("math.sqrt");
        if ((!sqrt && full != QLatin1String("random.randint")) || !isOp("("))
            refuseAt(member.line, QStringLiteral("%1 program nekreslí; z modulů zná math.sqrt(), math.pi a random.randint()").arg(full));
        advance();
        Expr e{ExprKind::Builtin, sqrt ? Operator::RealSqrt : Operator::Random};
        e.name = full;
        e.line = member.line;
        e.args = arguments();
        if (e.args.size() != (sqrt ? 1u : 2u))
            refuseAt(member.line, QStringLiteral("%1() chce %2, dostala %3")
                                      .arg(full, sqrt ? QStringLiteral("1 hodnotu") : QStringLiteral("2 hodnoty"))
                                      .arg(e.args.size()));
        return {addExpr(std::move(e)), false};
    }

    // Each call gives its function as many values as it has parameters, and
    // one whose value is used returns one.
    void checkCalls()
    {
        // Runs after every def is read. Calls into a refused def, with an empty name, are skipped.
        // A call with the wrong number of arguments, or whose value is used though the function
        // has no return with a value, adds a fault at the call's line: f(1) to def f(a, b) reports
        // 2 wanted and 1 given.
        const ExampleProgram &p = result_.program;
        for (size_t e = 0; e < p.exprs.size(); ++e) {
            const Expr &expr = p.exprs[e];
            if (expr.kind != ExprKind::Call || expr.subprogram < 0 || size_t(expr.subprogram) >= p.subprograms.size())
                continue;
            const Subprogram &sub = p.subprograms[size_t(expr.subprogram)];
            if (sub.name.isEmpty())
                continue;  // its def was refused
            if (expr.args.size() != size_t(sub.parameters.size()))
                result_.faults.push_back({expr.line, QStringLiteral("funkce %1 chce %2 hodnot, dostala %3")
                                                         .arg(sub.name)
                                                         .arg(sub.parameters.size())
                                                         .arg(expr.args.size())});
            else if (!sub.returnsValue && !statementCalls_.contains(int(e)))
                result_.faults.push_back({expr.line, QStringLiteral("funkce %1 nevrací hodnotu (nemá return s hodnotou), "
                                                                    "a přece se její hodnota používá")
                                                         .arg(sub.name)});
        }
    }

    // Points at the file's tokens, or at an f-string's while formatted() reads it.
    const std::vector<PyTok> *tokens_;
    size_t pos_ = 0;
    // A reference to the caller's lines, so the parser must not outlive them.
    const QStringList &lines_;
    ParsedExample result_;
    int lastLine_ = 0;        // the line of the last line end read
    int loops_ = 0;           // loops the statement being read is in
    int depth_ = 0;           // expression nesting
    int operations_ = 0;      // of the statement being read
    bool sawCall_ = false;    // the statement being read calls a function
    int function_ = -1;       // the function being read
    // Maps each top-level def's name to its index in functionLines_ and program.subprograms.
    QHash<QString, int> functions_;  // every def of the file, by name
    // The line of each collected def, by that index.
    std::vector<int> functionLines_;
    QSet<int> defined_;       // the functions read so far
    // Indexes of the functions with a return that gives a value.
    QSet<int> returnsValue_;
    QSet<int> statementCalls_;  // calls that are statements of their own
    // Modules named by import so far; a module's members are refused above its import.
    QSet<QString> imported_;
    QSet<QString> localNames_;  // the parameters and variables the function being read sets
    // Names read inside the function being read, with their lines; cleared at each def.
    std::vector<std::pair<QString, int>> globalReads_;
};

}  // namespace

ParsedExample ParsePython(const std::vector<PyTok> &tokens, const QStringList &lines)
{
    // One parser reads the file and is dropped; the tokens and lines need to live only for this
    // call.
    return PyParser(tokens, lines).run();
}
