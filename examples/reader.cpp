#include "examples/reader.h"

#include "examples/flow.h"
#include "examples/limits.h"
#include "examples/parser.h"
#include "examples/scanner.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

ParsedExample failed(int line, const QString &message)
{
    ParsedExample result;
    result.faults.push_back({line, message});
    return result;
}

// The line of the first byte that is not UTF-8, or 0 if there is none.
int firstBadLine(const QByteArray &bytes)
{
    int line = 1;
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(bytes.mid(start, end - start));
        if (decoder.hasError())
            return line;
        start = end + 1;
        ++line;
    }
    return 0;
}

}  // namespace

ParsedExample ReadExample(const QByteArray &bytes, const QString &fallbackTitle)
{
    if (bytes.size() > ExampleLimits::MaxFileBytes)
        return failed(1, QStringLiteral("soubor je větší než %1 KiB").arg(ExampleLimits::MaxFileBytes / 1024));
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return failed(firstBadLine(bytes), QStringLiteral("soubor není v kódování UTF-8"));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Letters typed as a base and a combining mark read as one letter.
    text = text.normalized(QString::NormalizationForm_C);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    ParsedExample result = ParseExample(ScanExample(text));
    result.program.sourceLines = text.split(QLatin1Char('\n'));
    if (result.program.title.isEmpty())
        result.program.title = fallbackTitle;
    if (result.ok())
        BuildFlow(result.program);
    return result;
}

ParsedExample ReadExampleFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(0, file.exists() ? QStringLiteral("soubor nelze otevřít") : QStringLiteral("soubor neexistuje"));
    const QByteArray bytes = file.read(ExampleLimits::MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(0, QStringLiteral("soubor nelze přečíst"));
    QString title = QFileInfo(path).fileName();
    if (title.endsWith(QLatin1String(".vdg")))
        title.chop(4);
    return ReadExample(bytes, title);
}
