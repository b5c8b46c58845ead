#include "handout/braille.h"

#include <liblouis/liblouis.h>

namespace {

constexpr char32_t firstPattern = 0x2800;
constexpr char32_t sixDotPatterns = 64;

thread_local QString lastFailure;

std::nullopt_t failed(const QString &text)
{
    lastFailure = text;
    return std::nullopt;
}

}  // namespace

std::optional<QString> BrailleText(const QString &text)
{
    static_assert(sizeof(widechar) == sizeof(char32_t), "liblouis is built with 32-bit characters");
    // A no-break space binds a one-letter word to the next one in print;
    // in braille it is the blank cell like any space.
    QString spaced = text;
    spaced.replace(QChar(0x00a0), QLatin1Char(' '));
    const std::u32string input = spaced.toStdU32String();
    if (input.empty())
        return QString();
    // Grade 1 braille is at most a few cells per letter (capital and
    // number signs, accented letters); liblouis says when it needs more.
    std::u32string output(input.size() * 4 + 16, U'\0');
    int inputLength = int(input.size());
    int outputLength = int(output.size());
    const int ok = lou_translateString(BrailleTables, reinterpret_cast<const widechar *>(input.data()),
                                       &inputLength, reinterpret_cast<widechar *>(output.data()),
                                       &outputLength, nullptr, nullptr, 0);
    if (ok == 0 || inputLength != int(input.size()))
        return std::nullopt;
    output.resize(size_t(outputLength));
    return QString::fromStdU32String(output);
}

std::optional<std::vector<BrailleCell>> BrailleCells(const QString &text)
{
    const std::optional<QString> braille = BrailleText(text);
    if (!braille)
        return failed(text);
    std::vector<BrailleCell> cells;
    for (const char32_t pattern : braille->toStdU32String()) {
        if (pattern < firstPattern || pattern >= firstPattern + sixDotPatterns)
            return failed(text);
        cells.push_back(BrailleCell(pattern - firstPattern));
    }
    return cells;
}

std::optional<QString> TextOfBraille(const QString &braille)
{
    const std::u32string input = braille.toStdU32String();
    if (input.empty())
        return QString();
    std::u32string output(input.size() * 2 + 16, U'\0');
    int inputLength = int(input.size());
    int outputLength = int(output.size());
    const int ok = lou_backTranslateString(BrailleTables, reinterpret_cast<const widechar *>(input.data()),
                                           &inputLength, reinterpret_cast<widechar *>(output.data()),
                                           &outputLength, nullptr, nullptr, 0);
    if (ok == 0 || inputLength != int(input.size()))
        return std::nullopt;
    output.resize(size_t(outputLength));
    return QString::fromStdU32String(output);
}

namespace {

struct SignInWords {
    const char16_t *sign;
    const char *words;  // UTF-8
};

// Longer signs first, so "<=" is not read as "<" and "=".
constexpr SignInWords signsInWords[] = {
    {u":=", "dostane hodnotu"},     {u"<>", "se nerovná"},           {u"<=", "je menší nebo rovno"},
    {u">=", "je větší nebo rovno"}, {u"≠", "se nerovná"},            {u"≤", "je menší nebo rovno"},
    {u"≥", "je větší nebo rovno"},  {u"=", "se rovná"},              {u"<", "je menší než"},
    {u">", "je větší než"},
};

}  // namespace

QString OperatorsInWords(const QString &line)
{
    QString out;
    QChar closing;  // inside a text: the quote that ends it
    for (qsizetype i = 0; i < line.size();) {
        const QChar c = line[i];
        if (!closing.isNull()) {
            out += c;
            ++i;
            if (c == closing)
                closing = QChar();
            continue;
        }
        if (c == u'"' || c == QChar(0x201E)) {
            closing = c == u'"' ? c : QChar(0x201C);
            out += c;
            ++i;
            continue;
        }
        bool replaced = false;
        for (const SignInWords &sign : signsInWords) {
            const QString text = QString::fromUtf16(sign.sign);
            if (QStringView(line).mid(i).startsWith(text)) {
                if (!out.isEmpty() && !out.back().isSpace())
                    out += u' ';
                out += QString::fromUtf8(sign.words);
                i += text.size();
                if (i < line.size() && !line[i].isSpace())
                    out += u' ';
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            out += c;
            ++i;
        }
    }
    return out;
}

QString LastBrailleFailure()
{
    return lastFailure;
}

void ForgetBrailleFailure()
{
    lastFailure.clear();
}
