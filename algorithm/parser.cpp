// The parser. Statements are read by recursive descent, one a line;
// expressions by one table of operators with their precedence.

#include "algorithm/parser.h"

#include "algorithm/limits.h"

#include <algorithm>
#include <array>

namespace {

// From the loosest to the tightest binding.
enum class Precedence { None, Or, And, Not, Comparison, Term, Factor, Unary, Postfix, Primary };

// What an expression gives, as far as the parser tells: Number is any value (a literal, a text, an
// array, a call's result), Truth is a condition, and Error is a part that could not be read.
enum class Type { Number, Truth, Error };

// A parsed part: its index in program.exprs, -1 when it failed, and its type.
struct Typed {
    int expr = -1;
    Type type = Type::Error;
};

class Parser;
using PrefixRule = Typed (Parser::*)(const Token &);
using InfixRule = Typed (Parser::*)(const Token &, Typed);

// One row of the operator table: what a token does at the start of an operand (prefix) and after
// one (infix), and how tightly it binds as an infix.
struct ParseRule {
    TokenKind token;
    PrefixRule prefix;
    InfixRule infix;
    Precedence precedence;
    Operator op;  // of a binary operator
};

// Blocks a statement opens, and what closes each.
enum class Block { Top, Then, Else, While, Repeat, For, Subprogram };

// Reads one token list into a ParsedExample. Statements and expressions all go into the flat
// vectors of result_.program and refer to each other by index. panic_ holds from a line's first
// fault until endLine, so each line reports at most one parsing fault.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    ParsedExample run()
    {
        // The top level is a block closed only by the end of the file.
        result_.program.top = parseBlock(Block::Top, 0, 0).statements;
        // Calls are checked only once every subprogram is read, since a call may come before its
        // definition.
        checkCalls();
        // A block left open is found at the end of the file; its fault
        // belongs to the line that opened it.
        std::stable_sort(result_.faults.begin(), result_.faults.end(),
                         [](const ExampleFault &a, const ExampleFault &b) { return a.line < b.line; });
        return std::move(result_);
    }

    // The rules the table names.
    Typed literal(const Token &token);
    Typed variable(const Token &token);
    Typed grouping(const Token &token);
    Typed unary(const Token &token);
    Typed function(const Token &token);
    Typed text(const Token &token);
    Typed arrayOf(const Token &token);
    Typed binary(const Token &token, Typed left);
    Typed index(const Token &token, Typed left);

private:
    struct BlockEnd {
        std::vector<int> statements;
        TokenKind closedBy;
    };

    static const ParseRule &ruleFor(TokenKind kind);
    static TokenKind infixKind(const Token &token);

    const Token &peek() const { return tokens_[pos_]; }
    // Stays on EndOfFile, so reading past the end keeps returning it and the loops that wait for a
    // line end stop there.
    const Token &advance()
    {
        const Token &token = tokens_[pos_];
        if (token.kind != TokenKind::EndOfFile)
            ++pos_;
        return token;
    }
    bool match(TokenKind kind)
    {
        if (peek().kind != kind)
            return false;
        advance();
        return true;
    }

    // Only the first fault since endLine is kept; panic_ also tells the readers of statements and
    // expressions to give up on the line.
    void fault(int line, const QString &message)
    {
        if (panic_)
            return;
        panic_ = true;
        result_.faults.push_back({line, message});
    }
    void expected(const QString &what)
    {
        fault(peek().line, QStringLiteral("očekávám %1, ale je tu %2").arg(what, DescribeToken(peek())));
    }
    // An Invalid token is reported with its own text as the message.
    bool consume(TokenKind kind, const QString &what)
    {
        if (match(kind))
            return true;
        if (peek().kind == TokenKind::Invalid)
            fault(peek().line, peek().text);
        else
            expected(what);
        return false;
    }
    // Ends a statement's line; after a fault, skips the rest of it.
    void endLine()
    {
        // Leftover tokens are a fault only if the line has none yet.
        if (!panic_ && peek().kind != TokenKind::Newline && peek().kind != TokenKind::EndOfFile)
            consume(TokenKind::Newline, QStringLiteral("konec řádku"));
        while (peek().kind != TokenKind::Newline && peek().kind != TokenKind::EndOfFile)
            advance();
        match(TokenKind::Newline);
        // Clears the state for the next line.
        panic_ = false;
    }

    // Adds a part of the expression being read; past the operations one
    // expression may hold, a fault of its line (reported once: the parser
    // skips the rest of the line).
    int addExpr(Expr expr, int line)
    {
        // Literals, names, texts and calls are not counted here; variable() counts calls itself.
        if (expr.kind == ExprKind::Unary || expr.kind == ExprKind::Binary || expr.kind == ExprKind::Index
            || expr.kind == ExprKind::ArrayOf) {
            if (++operations_ > ExampleLimits::MaxExpressionOperations) {
                fault(line, QStringLiteral("výraz je příliš složitý (víc než %1 operací)")
                                .arg(ExampleLimits::MaxExpressionOperations));
                // The -1 makes every caller return an empty Typed.
                return -1;
            }
        }
        result_.program.exprs.push_back(std::move(expr));
        return int(result_.program.exprs.size() - 1);
    }

    Typed parsePrecedence(Precedence precedence);
    Typed expression(Type wanted);

    BlockEnd parseBlock(Block block, int depth, int openedAt);
    void mendKeyword();
    int statement(int depth);
    void header(const Token &token);
    void readStatement(Statement &s);
    void writeStatement(Statement &s);
    void assignStatement(Statement &s, const Token &name);
    void blockStatement(Statement &s, int depth, const QString &opener);
    void skipBlock(bool closedByDokud);
    void subprogram(const Token &token, int depth);
    void appendStatement(Statement &s);
    void returnStatement(Statement &s, const Token &token);
    void callStatement(Statement &s);
    int target(Statement &s);
    std::vector<int> arguments(const QString &what);
    void checkCalls();

    std::vector<Token> tokens_;
    size_t pos_ = 0;
    bool panic_ = false;
    // Nesting of parsePrecedence calls; zero means no expression is being read.
    int expressionDepth_ = 0;
    int operations_ = 0;  // of the expression being read
    // Each of these header kinds may appear once.
    bool titleSeen_ = false;
    bool seedSeen_ = false;
    bool levelSeen_ = false;
    bool taskSeen_ = false;
    int subprogram_ = -1;    // the subprogram being read
    bool sawCall_ = false;   // the statement being read calls a subprogram
    std::vector<int> statementCalls_;  // calls whose value is not used
    ParsedExample result_;
};

const ParseRule &Parser::ruleFor(TokenKind kind)
{
    // The size must match the number of rows. Minus has both a prefix rule (negation) and an infix
    // one; "[" starts an array in front of an operand and an index after one. The op field is read
    // only by binary().
    static const std::array<ParseRule, 22> rules = {{
        {TokenKind::Number, &Parser::literal, nullptr, Precedence::None, Operator::Add},
        {TokenKind::Text, &Parser::text, nullptr, Precedence::None, Operator::Add},
        {TokenKind::LeftBracket, &Parser::arrayOf, &Parser::index, Precedence::Postfix, Operator::Add},
        {TokenKind::Name, &Parser::variable, nullptr, Precedence::None, Operator::Add},
        {TokenKind::LeftParen, &Parser::grouping, nullptr, Precedence::None, Operator::Add},
        {TokenKind::Minus, &Parser::unary, &Parser::binary, Precedence::Term, Operator::Subtract},
        {TokenKind::Plus, nullptr, &Parser::binary, Precedence::Term, Operator::Add},
        {TokenKind::Star, nullptr, &Parser::binary, Precedence::Factor, Operator::Multiply},
        {TokenKind::Slash, nullptr, &Parser::binary, Precedence::Factor, Operator::Divide},
        {TokenKind::Div, nullptr, &Parser::binary, Precedence::Factor, Operator::WholeDiv},
        {TokenKind::Mod, nullptr, &Parser::binary, Precedence::Factor, Operator::Mod},
        {TokenKind::Equal, nullptr, &Parser::binary, Precedence::Comparison, Operator::Equal},
        {TokenKind::NotEqual, nullptr, &Parser::binary, Precedence::Comparison, Operator::NotEqual},
        {TokenKind::Less, nullptr, &Parser::binary, Precedence::Comparison, Operator::Less},
        {TokenKind::Greater, nullptr, &Parser::binary, Precedence::Comparison, Operator::Greater},
        {TokenKind::LessEqual, nullptr, &Parser::binary, Precedence::Comparison, Operator::LessEqual},
        {TokenKind::GreaterEqual, nullptr, &Parser::binary, Precedence::Comparison, Operator::GreaterEqual},
        {TokenKind::And, nullptr, &Parser::binary, Precedence::And, Operator::And},
        {TokenKind::Or, nullptr, &Parser::binary, Precedence::Or, Operator::Or},
        {TokenKind::Not, &Parser::unary, nullptr, Precedence::Not, Operator::Not},
        {TokenKind::Sqrt, &Parser::function, nullptr, Precedence::None, Operator::Sqrt},
        {TokenKind::Abs, &Parser::function, nullptr, Precedence::None, Operator::Abs},
    }};
    // Any other token kind has no rules: as a prefix it is a fault, and as an infix it ends the
    // expression.
    static const ParseRule none = {TokenKind::EndOfFile, nullptr, nullptr, Precedence::None, Operator::Add};
    for (const ParseRule &rule : rules) {
        if (rule.token == kind)
            return rule;
    }
    return none;
}

// After an operand the name "a" is the operator "and".
TokenKind Parser::infixKind(const Token &token)
{
    // Only in infix position: at the start of an operand, "a" is still read as a variable.
    if (token.kind == TokenKind::Name && token.text == QLatin1String("a"))
        return TokenKind::And;
    return token.kind;
}

// Pratt parsing: after the prefix rule reads one operand, infix operators bind while they are at
// least as tight as precedence. Example at Or, "1 + 2 * 3": "+" reads its right side at Factor,
// where "*" still binds, giving 1 + (2 * 3).
Typed Parser::parsePrecedence(Precedence precedence)
{
    // Bounds the recursion, since nested brackets and operators recurse through this function.
    if (expressionDepth_ >= ExampleLimits::MaxExpressionDepth) {
        fault(peek().line, QStringLiteral("výraz je příliš složitý (příliš mnoho do sebe vnořených částí)"));
        return {};
    }
    ++expressionDepth_;
    Typed left;
    const PrefixRule prefix = ruleFor(peek().kind).prefix;
    if (prefix == nullptr) {
        if (peek().kind == TokenKind::Invalid)
            fault(peek().line, peek().text);
        else
            expected(QStringLiteral("číslo, proměnnou nebo „(“"));
    } else {
        left = (this->*prefix)(advance());
    }
    // Stops at once after a fault, leaving the rest of the line to endLine.
    while (!panic_) {
        const ParseRule &rule = ruleFor(infixKind(peek()));
        if (rule.infix == nullptr || precedence > rule.precedence)
            break;
        const Token &token = advance();
        left = (this->*rule.infix)(token, left);
    }
    --expressionDepth_;
    return left;
}

Typed Parser::expression(Type wanted)
{
    if (expressionDepth_ == 0)  // not a function's argument: a new expression
        operations_ = 0;
    const int line = peek().line;
    // Reads at Or, the loosest level, so any condition fits.
    const Typed result = parsePrecedence(Precedence::Or);
    if (panic_ || result.type == Type::Error)
        return {};
    if (wanted == Type::Number && result.type == Type::Truth) {
        fault(line, QStringLiteral("očekávám číslo, ne podmínku"));
        return {};
    }
    if (wanted == Type::Truth && result.type == Type::Number) {
        fault(line, QStringLiteral("očekávám podmínku (například a > b), ne číslo"));
        return {};
    }
    return result;
}

Typed Parser::literal(const Token &token)
{
    // Number literals are read with a decimal point only; any refusal that is not about decimals
    // is reported as too large.
    const Number::Reading reading = Number::read(token.text, false);
    if (!reading.value) {
        fault(token.line, reading.problem == NumberProblem::TooManyDecimals
                              ? QStringLiteral("číslo %1 má příliš mnoho desetinných míst").arg(token.text)
                              : QStringLiteral("číslo %1 je příliš velké").arg(token.text));
        return {};
    }
    Expr expr{ExprKind::Literal};
    expr.value = *reading.value;
    return {addExpr(std::move(expr), token.line), Type::Number};
}

// The functions of the language; a name not among them before "(" calls a
// subprogram. They are not keywords: a variable may be named "délka".
struct Builtin {
    const char16_t *name;
    Operator op;
    // The exact count of values the function takes.
    int arguments;
};
constexpr std::array<Builtin, 4> builtins = {{
    {u"délka", Operator::Length, 1}, {u"text", Operator::ToText, 1},
    {u"pole", Operator::MakeArray, 1}, {u"náhodné", Operator::Random, 2},
}};

// Looked up where a name comes before "(", and for the names given to subprograms.
const Builtin *builtinNamed(const QString &name)
{
    for (const Builtin &builtin : builtins) {
        if (name == QStringView(builtin.name))
            return &builtin;
    }
    return nullptr;
}

// "1 hodnotu", "2 hodnoty", "5 hodnot".
QString valuesText(qsizetype count)
{
    // Czech plural: 1, then 2 to 4, then 0 and 5 or more take "hodnot".
    if (count == 1)
        return QStringLiteral("1 hodnotu");
    if (count >= 2 && count <= 4)
        return QStringLiteral("%1 hodnoty").arg(count);
    return QStringLiteral("%1 hodnot").arg(count);
}

Typed Parser::variable(const Token &token)
{
    // A name followed by "(" is a call, of a builtin when the name is one and of a subprogram
    // otherwise; a plain name is a variable.
    if (peek().kind == TokenKind::LeftParen) {
        advance();
        const Builtin *builtin = builtinNamed(token.text);
        Expr expr{builtin ? ExprKind::Builtin : ExprKind::Call};
        expr.name = token.text;
        expr.line = token.line;
        // arguments() consumes everything up to the closing ")".
        expr.args = arguments(token.text);
        if (panic_)
            return {};
        if (builtin) {
            expr.op = builtin->op;
            // A builtin's count is known here; a subprogram's is checked in checkCalls, once all
            // definitions are read.
            if (qsizetype(expr.args.size()) != builtin->arguments) {
                fault(token.line, QStringLiteral("%1() čeká %2, dostala %3")
                                      .arg(token.text, valuesText(builtin->arguments))
                                      .arg(expr.args.size()));
                return {};
            }
        } else {
            // Only subprogram calls set sawCall_, which "čti" and hasCall look at.
            sawCall_ = true;
        }
        // A call counts as an operation: it bounds the depth of nested calls.
        if (++operations_ > ExampleLimits::MaxExpressionOperations) {
            fault(token.line, QStringLiteral("výraz je příliš složitý (víc než %1 operací)")
                                  .arg(ExampleLimits::MaxExpressionOperations));
            return {};
        }
        return {addExpr(std::move(expr), token.line), Type::Number};
    }
    Expr expr{ExprKind::Variable};
    expr.name = token.text;
    return {addExpr(std::move(expr), token.line), Type::Number};
}

// The values of a call or an array, after its opening sign, up to the
// closing one; each a value, not a condition.
std::vector<int> Parser::arguments(const QString &what)
{
    std::vector<int> values;
    // An empty what marks an array literal, closed by "]".
    const bool array = what.isEmpty();
    const TokenKind closing = array ? TokenKind::RightBracket : TokenKind::RightParen;
    const QString closingText = array ? QStringLiteral("„]“") : QStringLiteral("„)“");
    // An empty list, "f()" or "[]", is allowed.
    if (match(closing))
        return values;
    do {
        // Read with parsePrecedence, so the type check below can give its own message for a call
        // or an array.
        const Typed value = parsePrecedence(Precedence::Or);
        if (panic_)
            return {};
        if (value.type != Type::Number) {
            fault(peek().line, array ? QStringLiteral("prvek pole musí být hodnota, ne podmínka")
                                     : QStringLiteral("%1() dostává hodnoty, ne podmínky").arg(what));
            return {};
        }
        values.push_back(value.expr);
    } while (match(TokenKind::Comma));
    consume(closing, QStringLiteral("„,“ nebo %1").arg(closingText));
    return values;
}

// A text literal is a value, typed like a number, so it may stand wherever a value can.
Typed Parser::text(const Token &token)
{
    Expr expr{ExprKind::Text};
    expr.name = token.text;
    return {addExpr(std::move(expr), token.line), Type::Number};
}

Typed Parser::arrayOf(const Token &token)
{
    Expr expr{ExprKind::ArrayOf};
    expr.args = arguments(QString());
    if (panic_)
        return {};
    return {addExpr(std::move(expr), token.line), Type::Number};
}

Typed Parser::index(const Token &token, Typed left)
{
    // The "[" is already consumed; the position is a full expression that must be a number,
    // followed by "]".
    const Typed position = expression(Type::Number);
    if (panic_ || !consume(TokenKind::RightBracket, QStringLiteral("„]“")))
        return {};
    // Checked after the brackets, so a condition before "[" is reported once the whole index has
    // been read.
    if (left.type != Type::Number) {
        fault(token.line, QStringLiteral("„[“ vybírá prvek pole, ne podmínky"));
        return {};
    }
    Expr expr{ExprKind::Index};
    expr.left = left.expr;
    expr.right = position.expr;
    const int at = addExpr(std::move(expr), token.line);
    return at < 0 ? Typed{} : Typed{at, Type::Number};
}

// Keeps the inner type, so "(a > b)" stays a condition.
Typed Parser::grouping(const Token &)
{
    const Typed inner = parsePrecedence(Precedence::Or);
    if (!panic_)
        consume(TokenKind::RightParen, QStringLiteral("„)“"));
    return panic_ ? Typed{} : inner;
}

Typed Parser::unary(const Token &token)
{
    const bool isNot = token.kind == TokenKind::Not;
    const int line = token.line;
    // "ne" reads its operand at Not, so "ne x > 1 a y > 2" is (ne x > 1) a (y > 2). "-" reads at
    // Unary, so "-2 * 3" is (-2) * 3, while in "-a[1]" the minus applies to the item, since an
    // index is Postfix.
    const Typed operand = parsePrecedence(isNot ? Precedence::Not : Precedence::Unary);
    if (panic_)
        return {};
    const Type wanted = isNot ? Type::Truth : Type::Number;
    if (operand.type != wanted) {
        fault(line, isNot ? QStringLiteral("za „ne“ očekávám podmínku, ne číslo")
                          : QStringLiteral("za „-“ očekávám číslo, ne podmínku"));
        return {};
    }
    Expr expr{ExprKind::Unary};
    expr.op = isNot ? Operator::Not : Operator::Negate;
    expr.left = operand.expr;
    const int index = addExpr(std::move(expr), line);
    return index < 0 ? Typed{} : Typed{index, wanted};
}

Typed Parser::function(const Token &token)
{
    // sqrt and abs need their parentheses and take exactly one argument, read with expression, so
    // a condition there is refused.
    if (!consume(TokenKind::LeftParen, QStringLiteral("„(“ za „%1“").arg(token.text)))
        return {};
    const Typed argument = expression(Type::Number);
    if (panic_ || !consume(TokenKind::RightParen, QStringLiteral("„)“")))
        return {};
    Expr expr{ExprKind::Unary};
    expr.op = token.kind == TokenKind::Sqrt ? Operator::Sqrt : Operator::Abs;
    expr.left = argument.expr;
    const int index = addExpr(std::move(expr), token.line);
    return index < 0 ? Typed{} : Typed{index, Type::Number};
}

Typed Parser::binary(const Token &token, Typed left)
{
    const ParseRule &rule = ruleFor(infixKind(token));
    // The right side binds one level tighter, so operators of one level group from the left: "8 -
    // 3 - 2" is (8 - 3) - 2. Comparisons do not chain: in "a < b < c" the second "<" has a
    // condition on its left and is refused.
    const Typed right = parsePrecedence(Precedence(int(rule.precedence) + 1));
    if (panic_)
        return {};
    const bool logical = rule.op == Operator::And || rule.op == Operator::Or;
    const bool comparison = rule.precedence == Precedence::Comparison;
    const Type operands = logical ? Type::Truth : Type::Number;
    if (left.type != operands || right.type != operands) {
        fault(token.line, logical ? QStringLiteral("„%1“ spojuje podmínky, ne čísla").arg(token.text)
                                  : QStringLiteral("„%1“ počítá s čísly, ne s podmínkami").arg(token.text));
        return {};
    }
    Expr expr{ExprKind::Binary};
    expr.op = rule.op;
    expr.left = left.expr;
    expr.right = right.expr;
    const int index = addExpr(std::move(expr), token.line);
    // Comparisons and the And and Or operators give conditions; arithmetic gives a number.
    return index < 0 ? Typed{} : Typed{index, logical || comparison ? Type::Truth : Type::Number};
}

// Reads statements until the token that closes this kind of block and returns without consuming
// it, so the caller can tell "konec" from "jinak" or "dokud" and read what follows it. The end of
// the file returns closedBy EndOfFile, which the caller reports against the opening line.
Parser::BlockEnd Parser::parseBlock(Block block, int depth, int openedAt)
{
    BlockEnd end{{}, TokenKind::EndOfFile};
    for (;;) {
        mendKeyword();
        const Token &token = peek();
        switch (token.kind) {
        case TokenKind::EndOfFile:
            return end;
        case TokenKind::Newline:
            advance();
            continue;
        case TokenKind::End:
            // The top level has nothing to close, and a Repeat block must end with "dokud".
            if (block != Block::Top && block != Block::Repeat) {
                end.closedBy = TokenKind::End;
                return end;
            }
            fault(token.line, block == Block::Repeat
                                  ? QStringLiteral("„opakuj“ z řádku %1 se uzavírá „dokud“, ne „konec“").arg(openedAt)
                                  : QStringLiteral("„konec“ tu nemá co ukončit"));
            // The stray word is skipped with the rest of its line.
            endLine();
            continue;
        case TokenKind::Else:
            if (block == Block::Then) {
                end.closedBy = TokenKind::Else;
                return end;
            }
            fault(token.line, QStringLiteral("„jinak“ patří jen do „když“"));
            endLine();
            continue;
        case TokenKind::While:
            if (block == Block::Repeat) {
                end.closedBy = TokenKind::While;
                return end;
            }
            // Elsewhere "dokud" starts a while loop and is read by statement().
            break;
        default:
            break;
        }
        // -1 means there is nothing to add: a header, a subprogram, or a line given up.
        const int index = statement(depth);
        if (index >= 0)
            end.statements.push_back(index);
    }
}

// A statement that starts with a keyword misspelt ("vypis", "Konec") is a
// fault with a hint, then read as that keyword, so the blocks around it
// still close where the pupil meant.
void Parser::mendKeyword()
{
    Token &token = tokens_[pos_];
    // A name before ":=" is an assignment, not a misspelt keyword.
    if (token.kind != TokenKind::Name || tokens_[pos_ + 1].kind == TokenKind::Assign)
        return;
    const KeywordLike keyword = KeywordSpelledLike(token.text);
    if (keyword.word.isEmpty())
        return;
    switch (keyword.kind) {
    case TokenKind::Read: case TokenKind::Write: case TokenKind::If: case TokenKind::Else: case TokenKind::End:
    case TokenKind::While: case TokenKind::Repeat: case TokenKind::For:
    case TokenKind::Subprogram: case TokenKind::Return: case TokenKind::Append:
        break;
    default:
        return;  // a word that starts no statement
    }
    fault(token.line, QStringLiteral("neznámý příkaz „%1“. Nemysleli jste „%2“?").arg(token.text, keyword.word));
    // Rewritten in the token list itself, so the switch in parseBlock and statement() both see the
    // keyword.
    token.kind = keyword.kind;
    token.text = keyword.word;
}

int Parser::statement(int depth)
{
    const Token &token = advance();
    // Starts as an Assign; each case sets its own kind.
    Statement s{StatementKind::Assign, token.line};
    // Reset so that hasCall reflects only this statement.
    sawCall_ = false;
    switch (token.kind) {
    case TokenKind::TitleHeader:
    case TokenKind::InputsHeader:
    case TokenKind::SeedHeader:
    case TokenKind::LevelHeader:
    case TokenKind::TaskHeader:
        header(token);
        endLine();
        return -1;
    case TokenKind::Subprogram:
        subprogram(token, depth);
        // Subprograms are kept in program.subprograms, not among the statements of a block.
        return -1;
    case TokenKind::Append:
        s.kind = StatementKind::Append;
        appendStatement(s);
        break;
    case TokenKind::Return:
        s.kind = StatementKind::Return;
        returnStatement(s, token);
        break;
    case TokenKind::Read:
        s.kind = StatementKind::Read;
        readStatement(s);
        break;
    case TokenKind::Write:
        s.kind = StatementKind::Write;
        writeStatement(s);
        break;
    case TokenKind::Name:
        if (peek().kind == TokenKind::LeftParen) {
            s.kind = StatementKind::Call;
            // Steps back onto the name so the call is read as one whole expression.
            --pos_;
            callStatement(s);
        } else {
            assignStatement(s, token);
        }
        break;
    case TokenKind::If:
    case TokenKind::While:
    case TokenKind::Repeat:
    case TokenKind::For: {
        QString opener = QStringLiteral("„%1“").arg(token.text);
        // "opakuj dokud podmínka … konec" tests before the body, as "dokud".
        const bool repeatWhile = token.kind == TokenKind::Repeat && peek().kind == TokenKind::While;
        if (repeatWhile) {
            opener = QStringLiteral("„opakuj dokud“");
            advance();
        }
        s.kind = token.kind == TokenKind::If                      ? StatementKind::If
                 : token.kind == TokenKind::While || repeatWhile ? StatementKind::While
                 : token.kind == TokenKind::Repeat               ? StatementKind::Repeat
                                                                 : StatementKind::For;
        if (depth >= ExampleLimits::MaxBlockDepth) {
            fault(token.line, QStringLiteral("příliš mnoho do sebe vnořených bloků (nejvýše %1)")
                                  .arg(ExampleLimits::MaxBlockDepth));
            // The whole block is skipped, so faults and limits inside its body are not reported.
            skipBlock(s.kind == StatementKind::Repeat);
            return -1;
        }
        blockStatement(s, depth, opener);
        break;
    }
    case TokenKind::Invalid:
        fault(token.line, token.text);
        endLine();
        return -1;
    default:
        // Steps back so that expected() names the token that cannot start a statement.
        --pos_;
        expected(QStringLiteral("příkaz (čti, vypiš, :=, když, dokud, opakuj, pro)"));
        endLine();
        return -1;
    }
    // Block statements set hasCall from their own header in blockStatement; by this point sawCall_
    // describes the last statement of their body instead.
    if (s.body.empty() && s.kind != StatementKind::Repeat && s.kind != StatementKind::While
        && s.kind != StatementKind::If && s.kind != StatementKind::For && s.kind != StatementKind::ForEach)
        s.hasCall = sawCall_;
    // Pushed after its body, so a block's statements have lower indexes than the block itself.
    result_.program.statements.push_back(std::move(s));
    return int(result_.program.statements.size() - 1);
}

// Skips a block nested too deep, up to the line that closes it, without
// reading what it holds: its fault is reported once, and the blocks
// around it close where they should. It counts openers and closers on one
// stack, not by recursion, however deep they go.
void Parser::skipBlock(bool closedByDokud)
{
    // Example: an "opakuj" pushes true and an inner "když" pushes false; "konec" pops the "když",
    // and "dokud x" then pops the "opakuj", ending the skip. A "dokud" over a block that ends with
    // "konec" opens a new while loop instead.
    std::vector<bool> open{closedByDokud};  // whether each open block ends with "dokud"
    // Skips the opener's own line.
    endLine();
    while (!open.empty() && peek().kind != TokenKind::EndOfFile) {
        TokenKind first = peek().kind;
        if (first == TokenKind::Name && tokens_[pos_ + 1].kind != TokenKind::Assign) {
            const KeywordLike keyword = KeywordSpelledLike(peek().text);  // "Konec" closes here too
            if (!keyword.word.isEmpty())
                first = keyword.kind;
        }
        if (first == TokenKind::While && open.back()) {
            open.pop_back();
        } else if (first == TokenKind::End) {
            open.pop_back();
        } else if (first == TokenKind::If || first == TokenKind::While || first == TokenKind::For) {
            open.push_back(false);
        } else if (first == TokenKind::Repeat) {
            // "opakuj dokud" ends with "konec", a plain "opakuj" with "dokud".
            open.push_back(tokens_[pos_ + 1].kind != TokenKind::While);
        }
        panic_ = true;  // nothing on these lines is reported
        // Consumes the whole line, including a closing line just popped.
        endLine();
    }
}

void Parser::header(const Token &token)
{
    if (token.kind == TokenKind::SeedHeader || token.kind == TokenKind::LevelHeader || token.kind == TokenKind::TaskHeader) {
        const bool seed = token.kind == TokenKind::SeedHeader, level = token.kind == TokenKind::LevelHeader;
        bool &seen = seed ? seedSeen_ : level ? levelSeen_ : taskSeen_;
        const QString word = seed ? QStringLiteral("náhoda") : level ? QStringLiteral("úroveň") : QStringLiteral("zadání");
        if (seen) {
            fault(token.line, QStringLiteral("řádek „%1:“ smí být v souboru jen jednou").arg(word));
            return;
        }
        seen = true;
        bool ok = false;
        // Read in base 10 only.
        const qulonglong number = token.text.toULongLong(&ok, 10);
        if (seed) {
            // The range is that of the stored std::uint32_t; a leading "+" is refused.
            if (!ok || number > 0xFFFFFFFFull || token.text.startsWith(QLatin1Char('+')))
                fault(token.line, QStringLiteral("za „náhoda:“ patří celé číslo od 0 do 4\u00a0294\u00a0967\u00a0295"));
            else
                result_.program.seed = std::uint32_t(number);
        } else if (level) {
            if (!ok || number < 1 || number > 3 || token.text.startsWith(QLatin1Char('+')))
                fault(token.line, QStringLiteral("za „úroveň:“ patří 1, 2 nebo 3"));
            else
                result_.program.level = int(number);
        } else if (token.text.isEmpty()) {
            fault(token.line, QStringLiteral("za „zadání:“ chybí úloha pro žáka"));
        } else {
            result_.program.task = token.text;
        }
        return;
    }
    if (token.kind == TokenKind::TitleHeader) {
        if (titleSeen_)
            fault(token.line, QStringLiteral("řádek „název:“ smí být v souboru jen jednou"));
        else if (token.text.isEmpty())
            fault(token.line, QStringLiteral("za „název:“ chybí název příkladu"));
        // The title is stored even when its line is faulted, so the last one given stays.
        titleSeen_ = true;
        result_.program.title = token.text;
        return;
    }
    // inputs is set only by a list read without fault, and once set it marks the line as given.
    if (result_.program.inputs) {
        fault(token.line, QStringLiteral("řádek „vstupy:“ smí být v souboru jen jednou"));
        return;
    }
    if (token.text.isEmpty()) {
        fault(token.line, QStringLiteral("za „vstupy:“ chybí hodnoty; bez hodnot řádek vynechte a okno se na ně zeptá"));
        return;
    }
    std::vector<Value> values;
    const QString problem = ReadInputList(token.text, QStringLiteral("v řádku „vstupy:“"), QStringLiteral("v souboru"), values);
    if (!problem.isEmpty()) {
        fault(token.line, problem);
        return;
    }
    result_.program.inputs = std::move(values);
}

// A name, or an item of an array "a[i]", that a statement gives a value;
// returns the index expression, -1 for a plain name.
int Parser::target(Statement &s)
{
    const Token &name = peek();
    if (!consume(TokenKind::Name, QStringLiteral("jméno proměnné")))
        return -1;
    // names and indexes grow in step, one entry per target.
    s.names.append(name.text);
    int position = -1;
    if (match(TokenKind::LeftBracket)) {
        position = expression(Type::Number).expr;
        if (!panic_)
            consume(TokenKind::RightBracket, QStringLiteral("„]“"));
    }
    s.indexes.push_back(position);
    return position;
}

void Parser::readStatement(Statement &s)
{
    // "čti text jméno" reads a whole line as a text; "čti text" alone reads
    // the number of a variable named "text".
    if (peek().kind == TokenKind::Name && peek().text == QLatin1String("text")
        && tokens_[pos_ + 1].kind == TokenKind::Name) {
        advance();
        s.readsText = true;
    }
    // Names are separated by commas; two names side by side get a hint about the missing comma.
    do {
        target(s);
        if (!panic_ && peek().kind == TokenKind::Name)
            expected(QStringLiteral("„,“ mezi jmény proměnných"));
    } while (!panic_ && match(TokenKind::Comma));
    // Here a call can only sit in an index, as in "čti a[f(1)]".
    if (!panic_ && sawCall_)
        fault(s.line, QStringLiteral("v příkazu „čti“ nelze volat podprogram"));
    endLine();
}

void Parser::appendStatement(Statement &s)
{
    // s.expr holds the value; the array's name goes into names with -1, as for a plain name.
    s.expr = expression(Type::Number).expr;
    if (!panic_ && consume(TokenKind::To, QStringLiteral("„do“ a jméno pole"))) {
        const Token &name = peek();
        if (consume(TokenKind::Name, QStringLiteral("jméno pole"))) {
            s.names.append(name.text);
            s.indexes.push_back(-1);
        }
    }
    endLine();
}

void Parser::returnStatement(Statement &s, const Token &token)
{
    // Outside a subprogram this fault sets panic_, so the rest of the line is skipped without
    // being read.
    if (subprogram_ < 0)
        fault(token.line, QStringLiteral("„vrať“ patří jen do podprogramu"));
    if (!panic_ && peek().kind != TokenKind::Newline && peek().kind != TokenKind::EndOfFile) {
        s.expr = expression(Type::Number).expr;
        // A bare "vrať" leaves s.expr untouched and does not mark the subprogram; one "vrať" with
        // a value is enough for checkCalls to let its calls be used as values.
        if (subprogram_ >= 0 && s.expr >= 0)
            result_.program.subprograms[size_t(subprogram_)].returnsValue = true;
    }
    endLine();
}

void Parser::callStatement(Statement &s)
{
    // Read from the name onward, so an operator after the call makes the whole a Binary, not a
    // Call.
    const Typed call = expression(Type::Number);
    if (!panic_) {
        const Expr &e = result_.program.exprs[size_t(call.expr)];
        if (e.kind != ExprKind::Call) {
            // The last token read, shown in the fault.
            const QString written = tokens_[pos_ - 1].text;
            fault(s.line, e.kind == ExprKind::Builtin
                              ? QStringLiteral("hodnota %1() se nikam neukládá; napište například „x := %1(…)“").arg(e.name)
                              : QStringLiteral("očekávám konec řádku, ale je tu „%1“").arg(written));
        } else {
            s.expr = call.expr;
            // Listed so that checkCalls allows this call even to a subprogram that returns no
            // value.
            statementCalls_.push_back(call.expr);
        }
    }
    endLine();
}

void Parser::subprogram(const Token &token, int depth)
{
    const Token &name = peek();
    // Only at the top level: depth 0 and not inside another subprogram's body.
    if (depth > 0 || subprogram_ >= 0) {
        fault(token.line, QStringLiteral("podprogram se píše mimo ostatní bloky, ne uvnitř nich"));
        skipBlock(false);  // its body, up to its "konec", is not read
        return;
    }
    if (name.kind != TokenKind::Name) {
        // Relies on the keyword kinds lying between Read and Append in TokenKind.
        if (name.kind >= TokenKind::Read && name.kind <= TokenKind::Append)
            fault(token.line, QStringLiteral("podprogram se nemůže jmenovat „%1“, to je slovo jazyka").arg(name.text));
        else
            expected(QStringLiteral("jméno podprogramu"));
    } else if (builtinNamed(name.text)) {
        fault(token.line, QStringLiteral("podprogram se nemůže jmenovat „%1“, tak se jmenuje funkce jazyka").arg(name.text));
    }
    // Added even with a faulty name, so its body is still read as a subprogram's body.
    Subprogram sub;
    sub.name = name.text;
    sub.line = token.line;
    // After a fault on the name the parameters are not read; endLine skips them.
    if (!panic_) {
        advance();
        if (consume(TokenKind::LeftParen, QStringLiteral("„(“ za jménem podprogramu")) && !match(TokenKind::RightParen)) {
            do {
                const Token &parameter = peek();
                if (!consume(TokenKind::Name, QStringLiteral("jméno parametru")))
                    break;
                // A repeated parameter is faulted and still appended; the fault sets panic_, which
                // also ends the list.
                if (sub.parameters.contains(parameter.text))
                    fault(parameter.line, QStringLiteral("parametr „%1“ je uveden dvakrát").arg(parameter.text));
                sub.parameters.append(parameter.text);
            } while (!panic_ && match(TokenKind::Comma));
            if (!panic_)
                consume(TokenKind::RightParen, QStringLiteral("„,“ nebo „)“"));
        }
    }
    endLine();
    result_.program.subprograms.push_back(sub);
    // Set while the body is read, so a "vrať" inside it knows its subprogram.
    subprogram_ = int(result_.program.subprograms.size() - 1);
    BlockEnd end = parseBlock(Block::Subprogram, depth + 1, sub.line);
    // Fetched again by index once the body is read.
    Subprogram &added = result_.program.subprograms[size_t(subprogram_)];
    added.body = std::move(end.statements);
    subprogram_ = -1;
    if (end.closedBy == TokenKind::EndOfFile) {
        fault(sub.line, QStringLiteral("„podprogram“ z řádku %1 nemá svůj „konec“").arg(sub.line));
        // Reset here because no endLine follows this fault.
        panic_ = false;
        return;
    }
    // Consumes the closing "konec" and keeps its line.
    added.endLine = advance().line;
    endLine();
}

// What can be known of the calls by reading the file: each names a
// subprogram defined once, with as many values as it has parameters.
void Parser::checkCalls()
{
    ExampleProgram &p = result_.program;
    for (size_t i = 0; i < p.subprograms.size(); ++i) {
        // Each later definition of a name is faulted once, against the first earlier one found.
        for (size_t j = 0; j < i; ++j) {
            if (p.subprograms[j].name == p.subprograms[i].name) {
                // These faults are pushed directly, not through fault(), so panic_ does not hold
                // them back; the sort in run orders them by line.
                result_.faults.push_back({p.subprograms[i].line, QStringLiteral("podprogram %1 už je definován na řádku %2")
                                                                     .arg(p.subprograms[i].name)
                                                                     .arg(p.subprograms[j].line)});
                break;
            }
        }
    }
    for (size_t e = 0; e < p.exprs.size(); ++e) {
        Expr &expr = p.exprs[e];
        if (expr.kind != ExprKind::Call)
            continue;
        // A call binds to the first definition of its name.
        for (size_t k = 0; k < p.subprograms.size() && expr.subprogram < 0; ++k) {
            if (p.subprograms[k].name == expr.name)
                expr.subprogram = int(k);
        }
        if (expr.subprogram < 0) {
            result_.faults.push_back({expr.line, QStringLiteral("neznámý podprogram %1").arg(expr.name)});
            continue;
        }
        const Subprogram &sub = p.subprograms[size_t(expr.subprogram)];
        if (expr.args.size() != size_t(sub.parameters.size())) {
            result_.faults.push_back({expr.line, QStringLiteral("podprogram %1 čeká %2, dostal %3")
                                                     .arg(sub.name, valuesText(sub.parameters.size()))
                                                     .arg(expr.args.size())});
        } else if (!sub.returnsValue
                   && std::find(statementCalls_.begin(), statementCalls_.end(), int(e)) == statementCalls_.end()) {
            // A subprogram with no "vrať" that gives a value may only be called as a statement of
            // its own.
            result_.faults.push_back({expr.line, QStringLiteral("podprogram %1 nevrací hodnotu (nemá „vrať“ s hodnotou)")
                                                     .arg(sub.name)});
        }
    }
}

void Parser::writeStatement(Statement &s)
{
    do {
        // Looks at the token after the current one.
        const TokenKind after = tokens_[pos_ + 1].kind;
        // A text standing alone as an item is kept as text with expr -1; a text followed by
        // anything else is read as part of an expression.
        if (peek().kind == TokenKind::Text
            && (after == TokenKind::Comma || after == TokenKind::Newline || after == TokenKind::EndOfFile)) {
            s.items.push_back({advance().text, -1});
            // continue in a do-while still tests for the comma.
            continue;
        }
        const Typed value = expression(Type::Number);
        if (panic_)
            break;
        s.items.push_back({QString(), value.expr});
    } while (match(TokenKind::Comma));
    endLine();
}

void Parser::assignStatement(Statement &s, const Token &name)
{
    // Steps back onto the name so that target reads it together with its index.
    --pos_;
    target(s);
    if (!panic_ && consume(TokenKind::Assign, QStringLiteral("„:=“ za jménem „%1“").arg(name.text)))
        s.expr = expression(Type::Number).expr;
    endLine();
}

void Parser::blockStatement(Statement &s, int depth, const QString &opener)
{
    // "pro každé x z a": a variable named "každé" still counts in "pro každé od 1 do 3".
    if (s.kind == StatementKind::For && peek().kind == TokenKind::Name && peek().text == QStringLiteral("každé")
        && tokens_[pos_ + 1].kind == TokenKind::Name && tokens_[pos_ + 2].kind == TokenKind::Name
        && tokens_[pos_ + 2].text == QLatin1String("z")) {
        // Three tokens ahead: "každé", a name, then "z"; only then is it a loop over the items of
        // a value.
        s.kind = StatementKind::ForEach;
        advance();
        s.names.append(advance().text);
        advance();
        s.expr = expression(Type::Number).expr;
    } else if (s.kind == StatementKind::For) {
        const Token &name = peek();
        if (consume(TokenKind::Name, QStringLiteral("jméno proměnné cyklu"))) {
            s.names.append(name.text);
            if (consume(TokenKind::From, QStringLiteral("„od“")))
                s.from = expression(Type::Number).expr;
            if (!panic_ && consume(TokenKind::To, QStringLiteral("„do“")))
                s.to = expression(Type::Number).expr;
            if (!panic_ && match(TokenKind::Step))
                s.step = expression(Type::Number).expr;
        }
    } else if (s.kind != StatementKind::Repeat) {
        // "když" and "dokud" take a condition here; a plain "opakuj" has none, since its condition
        // follows the closing "dokud".
        s.expr = expression(Type::Truth).expr;
    }
    // At this point sawCall_ covers only the header.
    s.hasCall = sawCall_;
    endLine();

    // ForEach and For both read a For block.
    const Block inner = s.kind == StatementKind::If       ? Block::Then
                        : s.kind == StatementKind::While  ? Block::While
                        : s.kind == StatementKind::Repeat ? Block::Repeat
                                                          : Block::For;
    BlockEnd end = parseBlock(inner, depth + 1, s.line);
    s.body = std::move(end.statements);
    if (end.closedBy == TokenKind::Else) {
        // Consumes "jinak"; the else part then closes with "konec".
        const int elseLine = advance().line;
        endLine();
        s.hasElse = true;
        BlockEnd elseEnd = parseBlock(Block::Else, depth + 1, elseLine);
        s.elseBody = std::move(elseEnd.statements);
        // The closer of the else part stands for the whole statement.
        end.closedBy = elseEnd.closedBy;
    }
    if (end.closedBy == TokenKind::EndOfFile) {
        // Reported at the opening line; the stable sort in run puts it in line order.
        fault(s.line, QStringLiteral("%1 z řádku %2 nemá svůj „%3“")
                          .arg(opener)
                          .arg(s.line)
                          .arg(s.kind == StatementKind::Repeat ? QStringLiteral("dokud") : QStringLiteral("konec")));
        // Reset here because no endLine follows this fault.
        panic_ = false;
        return;
    }
    s.endLine = advance().line;  // "konec", or the closing "dokud"
    if (s.kind == StatementKind::Repeat) {
        // Reset because the statements of the body changed it, so hasCall covers only the final
        // condition.
        sawCall_ = false;
        s.expr = expression(Type::Truth).expr;
        s.hasCall = sawCall_;
    }
    endLine();
}

}  // namespace

ParsedExample ParseExample(const std::vector<Token> &tokens)
{
    // The Parser takes its own copy of the tokens, which mendKeyword may rewrite; the caller's
    // tokens stay unchanged.
    return Parser(tokens).run();
}
