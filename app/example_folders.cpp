/*
 * Finds the folders that hold example files, and builds the text shown when none is found.
 * ExampleFolders lists candidates with the user's writable data folder first. It then adds either
 * the source tree named by a marker file beside the program, or the installed share locations, and
 * keeps each folder that exists once. NoExamplesText names the same user folder the search starts
 * from.
 */
#include "app/example_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString examplesSub = QStringLiteral("vyvojove-diagramy/priklady");

QString userExamplesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + examplesSub;
}

}  // namespace

QString SourceTreeDataFolder(const QString &programFolder)
{
    QFile marker(programFolder + QStringLiteral("/source-data-folder.txt"));
    // A marker that cannot be opened, or is absent, means an installed program, so the result is
    // empty.
    if (!marker.open(QIODevice::ReadOnly))
        return {};
    // Only the marker's first line counts, and a folder that does not exist also gives empty.
    const QString folder = QString::fromUtf8(marker.readLine()).trimmed();
    return QFileInfo(folder).isDir() ? folder : QString();
}

QStringList ExampleFolders()
{
    return ExampleFolders(QCoreApplication::applicationDirPath());
}

QStringList ExampleFolders(const QString &programFolder)
{
    // The user's own first, so a teacher's example of the same name is theirs.
    QStringList folders{userExamplesFolder()};
    const QString source = SourceTreeDataFolder(programFolder);
    if (!source.isEmpty()) {
        folders.append(source + QStringLiteral("/priklady"));
    } else {
        folders.append(programFolder + QStringLiteral("/../share/") + examplesSub);
        folders.append(
            QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, examplesSub, QStandardPaths::LocateDirectory));
    }
    QStringList existing;
    for (const QString &folder : folders) {
        // canonicalFilePath is empty for a missing folder and resolves "..", so the share path
        // beside the program and a located path to the same folder end up as one entry.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (!canonical.isEmpty() && !existing.contains(canonical))
            existing.append(canonical);
    }
    return existing;
}

QString NoExamplesText()
{
    return QStringLiteral("Žádné příklady nebyly nalezeny. Příklad je textový soubor s\u00a0příponou .vdg: "
                          "na prvním řádku „název: Můj příklad“, pod ním příkazy pseudokódu, například "
                          "„vypiš \"Ahoj\"“. Uložte jej do složky %1; v\u00a0seznamu bude po novém spuštění "
                          "programu. Jazyk příkladů popisuje „man\u00a05 vyvojove-diagramy“.")
        .arg(QDir::toNativeSeparators(userExamplesFolder()));
}
