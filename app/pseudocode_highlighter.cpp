#include "app/pseudocode_highlighter.h"

#include <QRegularExpression>

namespace {

struct Colours {
    QColor keyword, number, text, comment;
};

const Colours onLight{QColor(0x1a, 0x4b, 0xb5), QColor(0x9c, 0x40, 0x10), QColor(0x1f, 0x6e, 0x2a), QColor(0x5f, 0x5f, 0x5f)};
const Colours onDark{QColor(0x8a, 0xb4, 0xf8), QColor(0xf2, 0xa2, 0x6b), QColor(0x86, 0xd0, 0x8f), QColor(0xa8, 0xa8, 0xa8)};

const QRegularExpression &keywords()
{
    static const QRegularExpression expression(
        QStringLiteral("\\b(čti|vypiš|když|pokud|jinak|konec|dokud|opakuj|pro|od|do|krok|div|mod|nebo|ne|"
                       "odmocnina|abs)\\b|^\\s*(název|vstupy)\\s*:"),
        QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

const QRegularExpression &numbers()
{
    static const QRegularExpression expression(QStringLiteral("(?<![\\w])\\d+([.,]\\d+)?"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

}  // namespace

PseudocodeHighlighter::PseudocodeHighlighter(QTextDocument *document, bool darkBase) : QSyntaxHighlighter(document)
{
    const Colours &colours = darkBase ? onDark : onLight;
    keyword_.setForeground(colours.keyword);
    keyword_.setFontWeight(QFont::Bold);
    number_.setForeground(colours.number);
    text_.setForeground(colours.text);
    comment_.setForeground(colours.comment);
    comment_.setFontItalic(true);
}

void PseudocodeHighlighter::highlightBlock(const QString &line)
{
    // Texts and the comment first: a keyword or a number inside them is
    // neither. A comment begins at the first "#" outside a text.
    qsizetype codeEnd = line.size();
    std::vector<std::pair<qsizetype, qsizetype>> texts;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('#')) {
            codeEnd = i;
            break;
        }
        const QChar closing = c == QLatin1Char('"') ? QLatin1Char('"') : c == QChar(0x201E) ? QChar(0x201C) : QChar();
        if (closing.isNull())
            continue;
        qsizetype end = line.indexOf(closing, i + 1);
        end = end < 0 ? line.size() : end + 1;
        texts.emplace_back(i, end);
        i = end - 1;
    }
    const QString code = line.left(codeEnd);
    auto insideText = [&](qsizetype at) {
        for (const auto &[start, end] : texts)
            if (at >= start && at < end)
                return true;
        return false;
    };
    for (const QRegularExpression *rule : {&keywords(), &numbers()}) {
        for (auto match = rule->globalMatch(code); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            if (!insideText(found.capturedStart()))
                setFormat(int(found.capturedStart()), int(found.capturedLength()), rule == &keywords() ? keyword_ : number_);
        }
    }
    for (const auto &[start, end] : texts)
        setFormat(int(start), int(end - start), text_);
    if (codeEnd < line.size())
        setFormat(int(codeEnd), int(line.size() - codeEnd), comment_);
}
