#pragma once

#include <QString>

#include <vector>

// The example file's words and signs, each with its line.
enum class TokenKind {
    Name, Number, Text,
    Plus, Minus, Star, Slash, LeftParen, RightParen, LeftBracket, RightBracket, Comma, Assign,
    Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual,
    // Keywords ("pokud" is a synonym of "když"). "a" (and) is not one of
    // them: it is also a name, and the parser tells the two apart by where
    // it stands.
    Read, Write, If, Else, End, While, Repeat, For, From, To, Step, Div, Mod, Or, Not, Sqrt, Abs,
    Subprogram, Return, Append,
    // "název:", "vstupy:", "náhoda:", "úroveň:" or "zadání:" at the start of
    // a line; the token's text is the rest of the line.
    TitleHeader, InputsHeader, SeedHeader, LevelHeader, TaskHeader,
    // Never scanned: the parser's name for the name "a" standing between
    // two operands, where it means "and".
    And,
    Newline, EndOfFile,
    Invalid,  // the token's text is the fault's message
};

struct Token {
    TokenKind kind;
    QString text;  // as written; for a Text token its contents
    int line;
};

// The whole file as tokens, a Newline after every line that holds any and
// EndOfFile last. What cannot be read becomes an Invalid token on its line.
std::vector<Token> ScanExample(const QString &source);

// How a token is named in a message: „:=“, „konec“, "the end of the line".
QString DescribeToken(const Token &token);

// The keyword a name is, written without its diacritics or with capitals
// ("vypis", "Když" → „vypiš“, „když“): its word and kind; an empty word if
// the name is like no keyword, or is one.
struct KeywordLike {
    QString word;
    TokenKind kind = TokenKind::Name;
};
KeywordLike KeywordSpelledLike(const QString &name);
