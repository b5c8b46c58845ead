// The scanner: the example's text as tokens. Comments run from "#" to the
// end of the line, outside texts; line ends end statements.

#include "algorithm/scanner.h"

#include "algorithm/number.h"

#include <array>

namespace {

// A keyword matches exactly and case-sensitively; "když" and "pokud" both give If, and a word
// spelt otherwise becomes a Name.
struct Keyword {
    const char16_t *word;
    TokenKind kind;
};

constexpr std::array<Keyword, 21> keywords = {{
    {u"čti", TokenKind::Read},     {u"vypiš", TokenKind::Write},   {u"když", TokenKind::If},
    {u"pokud", TokenKind::If},
    {u"jinak", TokenKind::Else},   {u"konec", TokenKind::End},     {u"dokud", TokenKind::While},
    {u"opakuj", TokenKind::Repeat}, {u"pro", TokenKind::For},      {u"od", TokenKind::From},
    {u"do", TokenKind::To},        {u"krok", TokenKind::Step},     {u"div", TokenKind::Div},
    {u"mod", TokenKind::Mod},      {u"nebo", TokenKind::Or},       {u"ne", TokenKind::Not},
    {u"odmocnina", TokenKind::Sqrt}, {u"abs", TokenKind::Abs},
    {u"podprogram", TokenKind::Subprogram}, {u"vrať", TokenKind::Return}, {u"přidej", TokenKind::Append},
}};

// ASCII and Unicode forms give the same kinds, so "≠" and "<>" are both NotEqual and "−" is Minus
// as "-" is; a lone ":" is no sign.
struct Sign {
    const char16_t *text;
    TokenKind kind;
};

// Longer signs first, so "<=" is not read as "<" and "=".
constexpr std::array<Sign, 20> signs = {{
    {u":=", TokenKind::Assign},    {u"<>", TokenKind::NotEqual},  {u"<=", TokenKind::LessEqual},
    {u">=", TokenKind::GreaterEqual}, {u"≠", TokenKind::NotEqual}, {u"≤", TokenKind::LessEqual},
    {u"≥", TokenKind::GreaterEqual}, {u"=", TokenKind::Equal},     {u"<", TokenKind::Less},
    {u">", TokenKind::Greater},    {u"+", TokenKind::Plus},        {u"-", TokenKind::Minus},
    {u"−", TokenKind::Minus},      {u"*", TokenKind::Star},        {u"/", TokenKind::Slash},
    {u"(", TokenKind::LeftParen},  {u")", TokenKind::RightParen},  {u",", TokenKind::Comma},
    {u"[", TokenKind::LeftBracket}, {u"]", TokenKind::RightBracket},
}};

bool startsName(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
// Combining marks continue a name, so a letter written with a separate accent stays one name.
bool continuesName(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c.isMark(); }
// Only the ASCII digits 0 to 9, not the other scripts' digits QChar::isDigit accepts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Texts are written in straight quotes, in Czech ones „like this“ or in
// English ones “like this”; a curly text ends at “ or ”, whichever a
// keyboard gave.
bool opensText(QChar c) { return c == QLatin1Char('"') || c == QChar(0x201E) || c == QChar(0x201C); }
// A straight quote is closed only by another straight quote, never by a curly one.
bool closesText(QChar opening, QChar c)
{
    if (opening == QLatin1Char('"'))
        return c == opening;
    return c == QChar(0x201C) || c == QChar(0x201D);
}

// A word as a keyword is compared when it is misspelt: small letters
// without diacritics.
QString folded(const QString &word)
{
    // Decomposition splits accents off as marks, which are dropped, and letters go to lower case:
    // "Název" becomes "nazev".
    QString plain;
    for (const QChar c : word.normalized(QString::NormalizationForm_D)) {
        if (!c.isMark())
            plain.append(c.toLower());
    }
    return plain;
}

class Scanner {
public:
    explicit Scanner(const QString &source) : source_(source) {}

    std::vector<Token> run()
    {
        while (pos_ < source_.size())
            scanLine();
        // The end token carries the number one past the last line scanned.
        tokens_.push_back({TokenKind::EndOfFile, QString(), line_});
        return std::move(tokens_);
    }

private:
    void add(TokenKind kind, const QString &text) { tokens_.push_back({kind, text, line_}); }

    // Stops at the line end or a "#", so a comment after a header is not part of its text.
    QString restOfLine()
    {
        const qsizetype start = pos_;
        while (pos_ < source_.size() && source_[pos_] != QLatin1Char('\n') && source_[pos_] != QLatin1Char('#'))
            ++pos_;
        return source_.mid(start, pos_ - start).trimmed();
    }

    // "název:", "vstupy:" and the other headers open a header line; "název := 1" is a
    // statement. "nazev:" is a fault with a hint.
    bool scanHeader()
    {
        // A header word must start at a name character; the caller tries this only at a line's
        // first non-space character.
        if (!startsName(source_[pos_]))
            return false;
        qsizetype after = pos_;
        while (after < source_.size() && continuesName(source_[after]))
            ++after;
        const QString word = source_.mid(pos_, after - pos_);
        while (after < source_.size() && (source_[after] == QLatin1Char(' ') || source_[after] == QLatin1Char('\t')))
            ++after;
        // Spaces or tabs may come before ":"; a ":=" there makes it an assignment, not a header.
        if (after >= source_.size() || source_[after] != QLatin1Char(':')
            || (after + 1 < source_.size() && source_[after + 1] == QLatin1Char('=')))
            return false;
        for (const auto &[header, kind] : {std::pair{u"název", TokenKind::TitleHeader},
                                           std::pair{u"vstupy", TokenKind::InputsHeader},
                                           std::pair{u"náhoda", TokenKind::SeedHeader},
                                           std::pair{u"úroveň", TokenKind::LevelHeader},
                                           std::pair{u"zadání", TokenKind::TaskHeader}}) {
            const QString w = QString::fromUtf16(header);
            // An exact match makes a header token whose text is the rest of the line.
            if (word == w) {
                pos_ = after + 1;
                add(kind, restOfLine());
                return true;
            }
            // A match only after folding, as "Nazev:" or "nazev:", consumes the line and leaves an
            // Invalid token with a hint naming the header.
            if (folded(word) == folded(w)) {
                pos_ = after + 1;
                restOfLine();
                add(TokenKind::Invalid, QStringLiteral("neznámý úvodní řádek „%1:“. Nemysleli jste „%2:“?").arg(word, w));
                return true;
            }
        }
        return false;
    }

    void scanLine()
    {
        const size_t before = tokens_.size();
        // Open brackets never carry over to the next line.
        lists_.clear();
        bool first = true;
        while (pos_ < source_.size() && source_[pos_] != QLatin1Char('\n')) {
            const QChar c = source_[pos_];
            if (c.isSpace()) {
                ++pos_;
            } else if (c == QLatin1Char('#')) {
                while (pos_ < source_.size() && source_[pos_] != QLatin1Char('\n'))
                    ++pos_;
            } else if (first && scanHeader()) {
                // the header took the rest of the line
            } else {
                scanToken();
            }
            // Only the first non-space character of a line can open a header.
            if (!c.isSpace())
                first = false;
        }
        // A blank or comment-only line adds no Newline, so it ends no statement.
        if (tokens_.size() > before)
            add(TokenKind::Newline, QString());
        // Skips the line end; past the last line it goes one beyond the size, which ends run().
        ++pos_;
        ++line_;
    }

    void scanToken()
    {
        const QChar c = source_[pos_];
        const qsizetype start = pos_;
        if (startsName(c)) {
            while (pos_ < source_.size() && continuesName(source_[pos_]))
                ++pos_;
            const QString word = source_.mid(start, pos_ - start);
            for (const Keyword &keyword : keywords) {
                if (word == QStringView(keyword.word)) {
                    add(keyword.kind, word);
                    return;
                }
            }
            add(TokenKind::Name, word);
            return;
        }
        if (isDigit(c)) {
            while (pos_ < source_.size() && isDigit(source_[pos_]))
                ++pos_;
            // A point must be followed by a digit: "3." is Invalid, and scanning resumes after the
            // point.
            if (pos_ < source_.size() && source_[pos_] == QLatin1Char('.')) {
                ++pos_;
                if (pos_ >= source_.size() || !isDigit(source_[pos_])) {
                    add(TokenKind::Invalid, QStringLiteral("za desetinnou tečkou chybí číslice"));
                    return;
                }
                while (pos_ < source_.size() && isDigit(source_[pos_]))
                    ++pos_;
            } else if (pos_ + 1 < source_.size() && source_[pos_] == QLatin1Char(',') && isDigit(source_[pos_ + 1])
                       && (lists_.empty() || !lists_.back())) {
                // "1,5": the decimal comma of Czech, where the file wants a point.
                const QString before = source_.mid(start, pos_ - start);
                // Outside a list or call the fault takes both digit groups: "x := 1,5" and "(1,5)"
                // give it, while "[1,5]" and "max(1,5)" give 1, a comma and 5.
                const qsizetype decimals = ++pos_;
                while (pos_ < source_.size() && isDigit(source_[pos_]))
                    ++pos_;
                add(TokenKind::Invalid, DecimalCommaFault(before, source_.mid(decimals, pos_ - decimals),
                                                          QStringLiteral("v souboru")));
                return;
            }
            add(TokenKind::Number, source_.mid(start, pos_ - start));
            return;
        }
        if (opensText(c)) {
            ++pos_;
            // A text cannot span lines: without its closing quote before the line end it is
            // Invalid, and the line end is left for scanLine().
            while (pos_ < source_.size() && !closesText(c, source_[pos_]) && source_[pos_] != QLatin1Char('\n'))
                ++pos_;
            if (pos_ >= source_.size() || !closesText(c, source_[pos_])) {
                add(TokenKind::Invalid, QStringLiteral("text nemá uzavírací uvozovky"));
                return;
            }
            // The token holds the text without its quotes.
            add(TokenKind::Text, source_.mid(start + 1, pos_ - start - 1));
            ++pos_;
            return;
        }
        // The first sign in array order that the source starts with wins.
        for (const Sign &sign : signs) {
            const QStringView text(sign.text);
            if (QStringView(source_).mid(pos_).startsWith(text)) {
                pos_ += text.size();
                trackList(sign.kind);
                add(sign.kind, text.toString());
                return;
            }
        }
        // Any other character is consumed alone as Invalid; a control character is shown in at
        // least four upper-case hex digits, so code 7 reads "U+0007".
        ++pos_;
        if (c == QLatin1Char(':'))
            add(TokenKind::Invalid, QStringLiteral("„:“ samo nic neznamená; přiřazení se píše „:=“"));
        else if (c.isPrint())
            add(TokenKind::Invalid, QStringLiteral("neznámý znak „%1“").arg(c));
        else  // a control character, named by its code
            add(TokenKind::Invalid, QStringLiteral("neznámý znak U+%1")
                                        .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
    }

    // Inside "[1,2]" and a call "max(1,2)" a comma between digits parts
    // values; elsewhere "1,5" is the decimal comma of Czech.
    void trackList(TokenKind kind)
    {
        if (kind == TokenKind::LeftBracket) {
            lists_.push_back(true);
        } else if (kind == TokenKind::LeftParen) {
            // A "(" holds arguments only right after a Name on this line; "odmocnina" and "abs"
            // are keywords, not Names, so "odmocnina(1,5)" gets the decimal comma fault.
            const bool call = tokens_.size() > 0 && tokens_.back().kind == TokenKind::Name
                              && tokens_.back().line == line_;
            lists_.push_back(call);
        } else if ((kind == TokenKind::RightBracket || kind == TokenKind::RightParen) && !lists_.empty()) {
            lists_.pop_back();
        }
    }

    // Only a reference: the Scanner must not outlive the source text, as in ScanExample() where it
    // lives for one call.
    const QString &source_;
    std::vector<bool> lists_;  // the brackets open on this line: whether each holds a list
    qsizetype pos_ = 0;
    int line_ = 1;
    std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> ScanExample(const QString &source)
{
    return Scanner(source).run();
}

KeywordLike KeywordSpelledLike(const QString &name)
{
    // Finds, in keyword order, the keyword the name matches after folding but not exactly: "cti"
    // gives "čti" and Read; an exact keyword or a word like none gives an empty KeywordLike.
    const QString plain = folded(name);
    for (const Keyword &keyword : keywords) {
        const QString word = QString::fromUtf16(keyword.word);
        if (name != word && plain == folded(word))
            return {word, keyword.kind};
    }
    return {};
}

QString DescribeToken(const Token &token)
{
    // Newline and EndOfFile tokens have empty text, so they are named in words; the others are
    // shown by their text in Czech quotes.
    switch (token.kind) {
    case TokenKind::Newline:
        return QStringLiteral("konec řádku");
    case TokenKind::EndOfFile:
        return QStringLiteral("konec souboru");
    case TokenKind::Text:
        return QStringLiteral("text „%1“").arg(token.text);
    default:
        return QStringLiteral("„%1“").arg(token.text);
    }
}
