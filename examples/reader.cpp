#include "examples/reader.h"

#include "examples/flow.h"
#include "examples/limits.h"
#include "examples/parser.h"
#include "examples/scanner.h"
#include "examples/source_text.h"

#include <QFile>
#include <QFileInfo>

namespace {

ParsedExample failed(int line, const QString &message)
{
    ParsedExample result;
    result.faults.push_back({line, message});
    return result;
}

}  // namespace

ParsedExample ReadExample(const QByteArray &bytes, const QString &fallbackTitle)
{
    if (bytes.size() > ExampleLimits::MaxFileBytes)
        return failed(1, QStringLiteral("soubor je větší než %1 KiB").arg(ExampleLimits::MaxFileBytes / 1024));
    const std::optional<QString> decoded = DecodeSourceText(bytes);
    if (!decoded)
        return failed(FirstNonUtf8Line(bytes), QStringLiteral("soubor není v kódování UTF-8"));
    // Letters typed as a base and a combining mark read as one letter.
    const QString text = decoded->normalized(QString::NormalizationForm_C);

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
