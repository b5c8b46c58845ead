/*
 * Reads an example from a file or from bytes, either pseudo-code or a .py program, into a
 * ParsedExample. ReadExampleFile opens the file, reads at most one byte past the size limit, and
 * hands the bytes to ReadPython or ReadExample according to the extension. Both decode through
 * decodedText, which refuses bytes that are too large or not UTF-8, then scan and parse, attach
 * the source lines and a title, and build the flow only when parsing succeeded. Every failure
 * comes back as a ParsedExample holding a single fault.
 */
#include "algorithm/reader.h"

#include "algorithm/flow.h"
#include "algorithm/limits.h"
#include "algorithm/parser.h"
#include "algorithm/python_parser.h"
#include "algorithm/python_scanner.h"
#include "algorithm/scanner.h"
#include "algorithm/source_text.h"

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

namespace {

// The file's text, or its fault.
std::optional<QString> decodedText(const QByteArray &bytes, ParsedExample &fault, bool normalize = true)
{
    // ReadExampleFile reads MaxFileBytes + 1 bytes, so an oversized file is caught here without
    // being read in full.
    if (bytes.size() > ExampleLimits::MaxFileBytes) {
        fault = failed(1, QStringLiteral("soubor je větší než %1 KiB").arg(ExampleLimits::MaxFileBytes / 1024));
        return std::nullopt;
    }
    const std::optional<QString> decoded = DecodeSourceText(bytes);
    if (!decoded) {
        // The fault points at the line of the first byte that is not valid UTF-8.
        fault = failed(FirstNonUtf8Line(bytes), QStringLiteral("soubor není v kódování UTF-8"));
        return std::nullopt;
    }
    // Letters typed as a base and a combining mark read as one letter;
    // Python keeps its texts as written.
    return normalize ? decoded->normalized(QString::NormalizationForm_C) : *decoded;
}

}  // namespace

ParsedExample ReadPython(const QByteArray &bytes, const QString &fallbackTitle)
{
    ParsedExample fault;
    const std::optional<QString> text = decodedText(bytes, fault, false);
    if (!text)
        return fault;
    // The lines are split once, handed to the parser and kept as the program's sourceLines.
    const QStringList lines = text->split(QLatin1Char('\n'));
    ParsedExample result = ParsePython(ScanPython(*text), lines);
    result.program.sourceLines = lines;
    // A .py program carries no title of its own, so the file name always serves.
    result.program.title = fallbackTitle;
    // The flow is built only from a program that parsed without faults.
    if (result.ok())
        BuildFlow(result.program);
    return result;
}

bool IsPythonFile(const QString &path)
{
    return path.endsWith(QLatin1String(".py"), Qt::CaseInsensitive);
}

ParsedExample ReadExample(const QByteArray &bytes, const QString &fallbackTitle)
{
    ParsedExample fault;
    const std::optional<QString> decoded = decodedText(bytes, fault);
    if (!decoded)
        return fault;
    const QString &text = *decoded;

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
    // One byte more than the limit is enough for decodedText to tell that the file is too large.
    const QByteArray bytes = file.read(ExampleLimits::MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(0, QStringLiteral("soubor nelze přečíst"));
    QString title = QFileInfo(path).fileName();
    if (IsPythonFile(path))
        return ReadPython(bytes, title.chopped(3));
    if (title.endsWith(QLatin1String(".vdg")))
        title.chop(4);
    return ReadExample(bytes, title);
}
