/*
 * Places the editor's recovery files under the XDG state folder and turns a Recovered into bytes
 * and back: Format writes a marker line, a path line and the text, and Parse takes apart only
 * bytes that start the same way.
 */
#include "algorithm/recovery.h"

#include <QDir>
#include <QUuid>

namespace Recovery {

namespace {

const QByteArray magicLine = QByteArrayLiteral("# vyvojove-diagramy: obnova příkladu\n");
const QByteArray pathPrefix = QByteArrayLiteral("# soubor: ");

}  // namespace

QString Folder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset or relative XDG_STATE_HOME is ignored, as the XDG base directory rules allow only
    // absolute paths.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/vyvojove-diagramy");
}

QString NewFilePath()
{
    return Folder() + QStringLiteral("/obnova-") + QUuid::createUuid().toString(QUuid::WithoutBraces)
           + QStringLiteral(".vdg");
}

QString LockPathOf(const QString &recoveryPath)
{
    return recoveryPath + QStringLiteral(".lock");
}

QByteArray Format(const Recovered &recovered)
{
    QString path = recovered.examplePath;
    path.replace(QLatin1Char('\n'), QLatin1Char(' '));  // a file name on one line
    return magicLine + pathPrefix + path.toUtf8() + '\n' + recovered.text.toUtf8();
}

std::optional<Recovered> Parse(const QByteArray &bytes)
{
    if (!bytes.startsWith(magicLine))
        return std::nullopt;
    const qsizetype pathStart = magicLine.size();
    const qsizetype pathEnd = bytes.indexOf('\n', pathStart);
    // Without the marker, a line end after it or the path prefix, the bytes are no recovery file.
    if (pathEnd < 0 || bytes.mid(pathStart, pathPrefix.size()) != pathPrefix)
        return std::nullopt;
    Recovered recovered;
    recovered.examplePath = QString::fromUtf8(bytes.mid(pathStart + pathPrefix.size(), pathEnd - pathStart - pathPrefix.size()));
    recovered.text = QString::fromUtf8(bytes.mid(pathEnd + 1));
    return recovered;
}

}  // namespace Recovery
