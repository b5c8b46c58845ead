/*
 * Turns a source file's bytes into text. One decoder pass over the whole file rejects the file if
 * any byte is not UTF-8, and a line-by-line pass finds where the first such byte stands.
 */
#include "algorithm/source_text.h"

#include <QStringDecoder>

std::optional<QString> DecodeSourceText(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // CR LF must be replaced before a lone CR, or each CR LF would become two newlines.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

int FirstNonUtf8Line(const QByteArray &bytes)
{
    int line = 1;
    for (qsizetype start = 0; start < bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(bytes.mid(start, end - start));  // decodes only when converted
        if (decoder.hasError())
            return line;
        start = end + 1;
    }
    return 0;
}
