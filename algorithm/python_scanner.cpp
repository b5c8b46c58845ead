/*
 * Turns Python source text into a list of tokens for the parser. Scanner walks the text once,
 * keeping a position, a line counter and a stack of indentation widths. It reads one logical line
 * at a time: first the indentation becomes Indent or Dedent tokens, then names, numbers, strings
 * and operators follow until a line end outside brackets gives a Newline. The first fault appends
 * an Invalid token that carries the message and stops every loop, and the list always ends with
 * EndOfFile. Plain strings are decoded by DecodePythonEscapes, which can also be called on its
 * own.
 */
#include "algorithm/python_scanner.h"

#include <array>

namespace {

// Longest first, so that "//=" is not read as "/" "/=".
constexpr std::array<const char *, 35> operators = {
    "**=", "//=", ">>=", "<<=", "...", "**", "//", "==", "!=", "<=", ">=", "+=", "-=", "*=", "/=", "%=", "->",
    ":=", "<<", ">>", "+", "-", "*", "/", "%", "=", "<", ">", "(", ")", "[", "]", "{", "}", ",",
};
// Tried only after every entry of operators has failed, so "!=" is still read whole before a lone
// "!".
constexpr std::array<char, 9> singleSigns = {':', '.', ';', '&', '|', '^', '~', '@', '!'};

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
// Marks are accepted so that combining accents continue a name, but a digit or mark never starts
// one.
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c.isMark(); }

// s_ is a reference, so the source string must outlive the Scanner; ScanPython keeps it alive for
// the whole call.
class Scanner {
public:
    explicit Scanner(const QString &source) : s_(source) {}

    std::vector<PyTok> run()
    {
        while (pos_ < s_.size() && !failed_)
            logicalLine();
        // After a fault the open indentation is left unclosed, so the Invalid token is followed
        // directly by EndOfFile.
        if (!failed_) {
            // Each level still open at the end gets one Dedent, and the base width 0 stays on the
            // stack.
            while (indents_.size() > 1) {
                indents_.pop_back();
                add(PyToken::Dedent, QString());
            }
        }
        out_.push_back({PyToken::EndOfFile, QString(), line_});
        return out_;
    }

private:
    void add(PyToken kind, const QString &text, bool fString = false) { out_.push_back({kind, text, line_, fString}); }
    // The Invalid token's text is the message, not source text, and failed_ ends the scanning
    // loops.
    void fault(const QString &message)
    {
        add(PyToken::Invalid, message);
        failed_ = true;
    }

    // One line as Python reads it: its indentation, then its tokens up to
    // a line end outside brackets.
    void logicalLine()
    {
        int width = 0;
        while (pos_ < s_.size() && (s_[pos_] == QLatin1Char(' ') || s_[pos_] == QLatin1Char('\t')
                                    || s_[pos_] == QLatin1Char('\f'))) {
            // A tab moves to the next multiple of 8 and a form feed resets to 0; for example,
            // three spaces then a tab give (3/8+1)*8 = 8.
            width = s_[pos_] == QLatin1Char('\t') ? (width / 8 + 1) * 8 : s_[pos_] == QLatin1Char('\f') ? 0 : width + 1;
            ++pos_;
        }
        if (pos_ >= s_.size())
            return;
        if (s_[pos_] == QLatin1Char('#') || s_[pos_] == QLatin1Char('\n') || s_[pos_] == QLatin1Char('\r')) {
            skipToLineEnd();
            return;  // a blank or a comment's line counts no indentation
        }
        // A deeper line pushes exactly one level, however much deeper it is.
        if (width > indents_.back()) {
            indents_.push_back(width);
            add(PyToken::Indent, QString());
        } else {
            // With a stack of {0,4,8}, width 4 pops 8 with one Dedent and matches; width 2 pops 8
            // and 4, then fails against 0, after both Dedents are already out.
            while (width < indents_.back()) {
                indents_.pop_back();
                add(PyToken::Dedent, QString());
            }
            if (width != indents_.back()) {
                fault(QStringLiteral("odsazení neodpovídá žádnému z předchozích řádků"));
                return;
            }
        }
        tokens();
    }

    // The line counter moves only when a '\n' is actually consumed, not at the end of the text.
    void skipToLineEnd()
    {
        while (pos_ < s_.size() && s_[pos_] != QLatin1Char('\n'))
            ++pos_;
        if (pos_ < s_.size()) {
            ++pos_;
            ++line_;
        }
    }

    void tokens()
    {
        int depth = 0;  // brackets open: a line end inside them joins the lines
        while (pos_ < s_.size() && !failed_) {
            const QChar c = s_[pos_];
            // Inside brackets the line is still counted, but no Newline is emitted, so the
            // statement goes on.
            if (c == QLatin1Char('\n')) {
                ++pos_;
                if (depth == 0) {
                    add(PyToken::Newline, QString());
                    ++line_;
                    return;
                }
                ++line_;
                continue;
            }
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\f')) {
                ++pos_;
                continue;
            }
            // The comment stops before its '\n', so that character then ends the line in the usual
            // way.
            if (c == QLatin1Char('#')) {
                while (pos_ < s_.size() && s_[pos_] != QLatin1Char('\n'))
                    ++pos_;
                continue;
            }
            // Continuation is accepted only directly before the line end, including a "\r\n" one.
            if (c == QLatin1Char('\\')) {
                qsizetype next = pos_ + 1;
                if (next < s_.size() && s_[next] == QLatin1Char('\r'))
                    ++next;
                if (next < s_.size() && s_[next] == QLatin1Char('\n')) {
                    pos_ = next + 1;
                    ++line_;
                    continue;
                }
                fault(QStringLiteral("za zpětným lomítkem pokračuje řádek jen na dalším řádku"));
                return;
            }
            if (isNameStart(c)) {
                // Checked first, so f"…" is read as one string and not as the name f followed by a
                // string.
                if (stringPrefix())
                    continue;
                const qsizetype start = pos_;
                while (pos_ < s_.size() && isNamePart(s_[pos_]))
                    ++pos_;
                add(PyToken::Name, s_.mid(start, pos_ - start));
                continue;
            }
            // A leading dot counts as a number only with a digit after it, as in ".5"; otherwise
            // it is an operator.
            if (c.isDigit() || (c == QLatin1Char('.') && pos_ + 1 < s_.size() && s_[pos_ + 1].isDigit())) {
                number();
                continue;
            }
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                string(false, false);
                continue;
            }
            if (!sign(depth))
                return;
        }
        // Text ending without '\n' still closes its last line with a Newline, unless a bracket is
        // left open.
        if (!failed_) {
            if (depth > 0) {
                fault(QStringLiteral("závorka zůstala otevřená až do konce souboru"));
                return;
            }
            add(PyToken::Newline, QString());
        }
    }

    // Operators are tried in array order, so the longest match wins. Depth never drops below 0,
    // and a stray ")" is still emitted as an Operator.
    bool sign(int &depth)
    {
        for (const char *op : operators) {
            const QString text = QString::fromLatin1(op);
            if (s_.mid(pos_, text.size()) == text) {
                pos_ += text.size();
                if (text == QLatin1String("(") || text == QLatin1String("[") || text == QLatin1String("{"))
                    ++depth;
                else if (text == QLatin1String(")") || text == QLatin1String("]") || text == QLatin1String("}"))
                    depth = std::max(0, depth - 1);
                add(PyToken::Operator, text);
                return true;
            }
        }
        for (const char single : singleSigns) {
            if (s_[pos_] == QLatin1Char(single)) {
                ++pos_;
                add(PyToken::Operator, QString(QLatin1Char(single)));
                return true;
            }
        }
        fault(QStringLiteral("znak „%1“ Python nezná").arg(s_[pos_]));
        return false;
    }

    // f"…", r"…", b"…" and their mixes: a prefix only right before a quote.
    bool stringPrefix()
    {
        // At most two letters are taken. In "fruit" the prefix "fr" is followed by "u", not a
        // quote, so false is returned and the word is read as a name.
        qsizetype k = pos_;
        QString prefix;
        while (k < s_.size() && k - pos_ < 2 && QStringLiteral("fFrRbBuU").contains(s_[k]))
            prefix += s_[k++].toLower();
        if (prefix.isEmpty() || k >= s_.size() || (s_[k] != QLatin1Char('"') && s_[k] != QLatin1Char('\'')))
            return false;
        if (prefix.contains(QLatin1Char('b'))) {
            fault(QStringLiteral("bajtové řetězce (b\"…\") program nekreslí"));
            // True is returned even on a fault, so tokens() does not rescan the prefix as a name,
            // and its loop ends because failed_ is set.
            return true;
        }
        pos_ = k;
        string(prefix.contains(QLatin1Char('f')), prefix.contains(QLatin1Char('r')));
        return true;
    }

    void string(bool fString, bool raw)
    {
        const QChar quote = s_[pos_];
        // Only three equal quotes open a triple string, and only three close it.
        const bool triple = s_.mid(pos_, 3) == QString(3, quote);
        pos_ += triple ? 3 : 1;
        QString text;
        for (;;) {
            // A single-quoted string may not cross a line end, but a triple-quoted one may.
            if (pos_ >= s_.size() || (!triple && s_[pos_] == QLatin1Char('\n'))) {
                fault(QStringLiteral("text nemá uzavírací uvozovky"));
                return;
            }
            const QChar c = s_[pos_];
            // The backslash and the character after it are kept together, so an escaped quote
            // never closes the string; decoding happens later.
            if (c == QLatin1Char('\\') && pos_ + 1 < s_.size()) {
                text += c;
                text += s_[pos_ + 1];
                if (s_[pos_ + 1] == QLatin1Char('\n'))
                    ++line_;
                pos_ += 2;
                continue;
            }
            if (c == quote && (!triple || s_.mid(pos_, 3) == QString(3, quote))) {
                pos_ += triple ? 3 : 1;
                break;
            }
            if (c == QLatin1Char('\n'))
                ++line_;
            text += c;
            ++pos_;
        }
        if (fString || raw) {  // a raw text's escapes stay as written; an f-string's parts are decoded by the parser
            add(PyToken::String, text, fString);
            return;
        }
        QString decoded;
        if (!DecodePythonEscapes(text, decoded)) {
            fault(QStringLiteral("neúplná úniková sekvence (\\x, \\u) v textu"));
            return;
        }
        add(PyToken::String, decoded);
    }

    // The number's text is kept as written, underscores included, for the parser to read.
    void number()
    {
        const qsizetype start = pos_;
        const auto digits = [&] {
            while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == QLatin1Char('_')))
                ++pos_;
        };
        if (s_[pos_] == QLatin1Char('0') && pos_ + 1 < s_.size() && QStringLiteral("xXoObB").contains(s_[pos_ + 1])) {
            fault(QStringLiteral("čísla v šestnáctkové, osmičkové a dvojkové soustavě program nekreslí"));
            return;
        }
        digits();
        if (pos_ < s_.size() && s_[pos_] == QLatin1Char('.')) {
            ++pos_;
            digits();
        }
        // An exponent is taken only if a digit follows. In "2e" the "e" is left behind, and the
        // name check below then refuses "2e".
        if (pos_ < s_.size() && (s_[pos_] == QLatin1Char('e') || s_[pos_] == QLatin1Char('E'))) {
            qsizetype k = pos_ + 1;
            if (k < s_.size() && (s_[k] == QLatin1Char('+') || s_[k] == QLatin1Char('-')))
                ++k;
            if (k < s_.size() && s_[k].isDigit()) {
                pos_ = k;
                digits();
            }
        }
        if (pos_ < s_.size() && (s_[pos_] == QLatin1Char('j') || s_[pos_] == QLatin1Char('J'))) {
            fault(QStringLiteral("komplexní čísla (j) program nekreslí"));
            return;
        }
        // The message shows the digits plus the first offending character, for example "12a" for
        // "12abc".
        if (pos_ < s_.size() && isNamePart(s_[pos_])) {
            fault(QStringLiteral("„%1“ není číslo ani jméno").arg(s_.mid(start, pos_ - start + 1)));
            return;
        }
        add(PyToken::Number, s_.mid(start, pos_ - start));
    }

    const QString &s_;
    qsizetype pos_ = 0;
    int line_ = 1;
    bool failed_ = false;
    // Starts at {0}; the base width is never popped, so back() is always valid.
    std::vector<int> indents_{0};
    std::vector<PyTok> out_;
};

// Returns -1 for any character that is not a hex digit, which the escape decoder treats as a
// failed escape.
int hexValue(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

}  // namespace

std::vector<PyTok> ScanPython(const QString &source)
{
    return Scanner(source).run();
}

bool DecodePythonEscapes(const QString &raw, QString &decoded)
{
    decoded.clear();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // A lone backslash at the very end of the text is kept as it is.
        if (raw[i] != QLatin1Char('\\') || i + 1 >= raw.size()) {
            decoded += raw[i];
            continue;
        }
        const QChar c = raw[++i];
        switch (c.unicode()) {
        case '\n': break;  // a backslash at a line's end joins the lines
        case 'n': decoded += QLatin1Char('\n'); break;
        case 't': decoded += QLatin1Char('\t'); break;
        case 'r': decoded += QLatin1Char('\r'); break;
        case '0': decoded += QChar(0); break;
        case 'a': decoded += QChar(7); break;
        case 'b': decoded += QChar(8); break;
        case 'f': decoded += QChar(12); break;
        case 'v': decoded += QChar(11); break;
        case '\\': case '\'': case '"': decoded += c; break;
        case 'x': case 'u': case 'U': {
            const int length = c == QLatin1Char('x') ? 2 : c == QLatin1Char('u') ? 4 : 8;
            char32_t code = 0;
            for (int k = 0; k < length; ++k) {
                if (i + 1 >= raw.size() || hexValue(raw[i + 1]) < 0)
                    return false;
                code = code * 16 + char32_t(hexValue(raw[++i]));
            }
            if (code > 0x10FFFF)
                return false;
            decoded += QString::fromUcs4(&code, 1);
            break;
        }
        // An unknown escape keeps its backslash, so "\d" stays as the two characters "\d".
        default:
            decoded += QLatin1Char('\\');
            decoded += c;
        }
    }
    return true;
}
