// Where the examples window looks: run from its build tree, the program
// lists the examples of the source tree it was built from, installed the
// installed ones; an empty list says where examples go and how to make one.

#include "app/example_folders.h"
#include "app/examples_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

TEST(ExampleFolders, TheBuildTreeFindsItsSourceTreeAndAnInstalledProgramItsShare)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_DATA_DIRS", root.filePath(QStringLiteral("system")).toUtf8());
    const QDir dir(root.path());
    for (const char *folder : {"source/data/priklady", "build", "prefix/bin", "prefix/share/vyvojove-diagramy/priklady"})
        ASSERT_TRUE(dir.mkpath(QString::fromLatin1(folder)));
    auto writeMarker = [&](const char *programFolder, const QString &dataFolder) {
        QFile marker(root.filePath(QString::fromLatin1(programFolder)) + QStringLiteral("/source-data-folder.txt"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.write(dataFolder.toUtf8() + '\n');
    };
    writeMarker("build", root.filePath(QStringLiteral("source/data")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("moved")));
    writeMarker("moved", root.filePath(QStringLiteral("gone/data")));
    const QString source = canonical(root.filePath(QStringLiteral("source/data/priklady")));
    const QString installed = canonical(root.filePath(QStringLiteral("prefix/share/vyvojove-diagramy/priklady")));

    struct Row {
        const char *name;
        const char *programFolder;
        bool findsSource;
    };
    const Row rows[] = {
        {"run from its build tree", "build", true},
        {"installed", "prefix/bin", false},
        {"a build tree whose source tree is gone", "moved", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString programFolder = root.filePath(QString::fromLatin1(row.programFolder));
        const QStringList folders = ExampleFolders(programFolder);
        EXPECT_EQ(folders.contains(source), row.findsSource) << folders.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(SourceTreeDataFolder(programFolder).isEmpty(), !row.findsSource);
    }
    // The installed examples only beside an installed program.
    EXPECT_EQ(ExampleFolders(root.filePath(QStringLiteral("prefix/bin"))), QStringList{installed});
    // The user's own come first.
    ASSERT_TRUE(dir.mkpath(QStringLiteral("home/vyvojove-diagramy/priklady")));
    EXPECT_EQ(ExampleFolders(root.filePath(QStringLiteral("build"))),
              (QStringList{canonical(root.filePath(QStringLiteral("home/vyvojove-diagramy/priklady"))), source}));
}

TEST(ExampleFolders, ThisBuildTreeNamesThisSourceTree)
{
    // The file the build writes beside the program it builds.
    EXPECT_EQ(canonical(SourceTreeDataFolder(QStringLiteral(VD_PROGRAM_DIR))), canonical(QStringLiteral(VD_DATA_DIR)));
}

TEST(ExampleFolders, AnEmptyListSaysWhereExamplesGoAndHowToMakeOne)
{
    QTemporaryDir home, empty;
    ASSERT_TRUE(home.isValid() && empty.isValid());
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    ExamplesWindow window(QStringList{empty.path()});
    EXPECT_EQ(window.list->count(), 0);
    const QString text = window.status->text();
    EXPECT_EQ(text, NoExamplesText());
    for (const QString &part : {home.filePath(QStringLiteral("vyvojove-diagramy/priklady")), QStringLiteral(".vdg"),
                                QStringLiteral("název:"), QStringLiteral("man\u00a05 vyvojove-diagramy")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
}

}  // namespace
