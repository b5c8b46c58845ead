// The editor's logic without a widget: the indentation while typing, the
// line of each symbol, reading a file for the editor (and every kind of
// file it refuses), the atomic save and why it fails, the recovery files.

#include "algorithm/editing.h"
#include "algorithm/example_storage.h"
#include "algorithm/layout.h"
#include "algorithm/limits.h"
#include "algorithm/reader.h"
#include "algorithm/recovery.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <ostream>

void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

using namespace ExampleEditing;

QStringList linesOf(const char *text) { return QString::fromUtf8(text).split(QLatin1Char('\n')); }

TEST(ExampleIndentation, EnterKeepsOrDeepensTheIndentation)
{
    struct Row {
        const char *name;
        const char *lines;  // Enter is pressed at the end of the last one
        int next;
    };
    const Row rows[] = {
        {"a plain line keeps its indentation", "x := 1", 0},
        {"an indented line keeps it", "když x > 1\n    x := 2", 4},
        {"když opens a block", "když x > 1", 4},
        {"pokud opens a block", "  pokud x > 1", 6},
        {"jinak opens the other branch", "když x > 1\n    x := 2\njinak", 4},
        {"dokud of a loop opens it", "dokud n > 1", 4},
        {"opakuj opens a block", "opakuj", 4},
        {"pro opens a block", "pro i od 1 do 10", 4},
        {"the dokud that closes opakuj does not", "opakuj\n    n := n - 1\n    dokud n > 0", 0},
        {"konec not yet moved back ends at its opener", "když a\n    x := 1\n    konec", 0},
        {"nested: konec of the inner block", "pro i od 1 do 3\n    když i > 1\n        vypiš i\n        konec", 4},
        {"a comment after the keyword", "když x > 1 # větev", 4},
        {"a word beginning like a keyword", "kdyby := 1", 0},
        {"a tab counts as one level", "\tkdyž x", 8},
        {"an empty line keeps nothing", "", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QStringList lines = linesOf(row.lines);
        EXPECT_EQ(IndentAfter(lines, int(lines.size()) - 1), row.next);
    }
}

TEST(ExampleIndentation, AClosingWordStandsWhereItsBlockOpened)
{
    struct Row {
        const char *name;
        const char *lines;  // the last one is being typed
        int indentation;    // -1: it closes nothing, stays where it is
    };
    const Row rows[] = {
        {"konec of když", "když x > 1\n    x := 2\n    konec", 0},
        {"jinak of když", "  když x > 1\n      x := 2\n      jinak", 2},
        {"konec after jinak", "když x\n    a := 1\njinak\n    a := 2\n    konec", 0},
        {"dokud closing opakuj", "opakuj\n    n := n - 1\n    dokud", 0},
        {"dokud inside another loop opens one", "pro i od 1 do 2\n    dokud", -1},
        {"konec of the inner block of two", "dokud a\n    když b\n        x := 1\n        konec", 4},
        {"konec of the outer block after the inner closed", "dokud a\n    když b\n    konec\n    konec", 0},
        {"konec with nothing open", "x := 1\n    konec", -1},
        {"jinak outside když", "dokud a\n    jinak", -1},
        {"konec inside opakuj closes nothing", "opakuj\n    konec", -1},
        {"not a closing word", "když a\n    konečně := 1", -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QStringList lines = linesOf(row.lines);
        const std::optional<int> indentation = CloserIndentation(lines, int(lines.size()) - 1);
        EXPECT_EQ(indentation.value_or(-1), row.indentation);
    }
    EXPECT_EQ(WithIndentation(QStringLiteral("  \t konec"), 4), QStringLiteral("    konec"));
    EXPECT_EQ(WithIndentation(QStringLiteral("x"), -4), QStringLiteral("x"));
}

TEST(ExampleLinesAndSymbols, EachSymbolHasItsLineAndBack)
{
    const ParsedExample parsed = ReadExample(
        QStringLiteral("název: Smyčky\n"                // 1
                       "čti n\n"                        // 2
                       "# komentář\n"                   // 3
                       "pro i od 1 do n\n"              // 4
                       "    když i mod 2 = 0\n"         // 5
                       "        vypiš i\n"              // 6
                       "    jinak\n"                    // 7
                       "        vypiš 0\n"              // 8
                       "    konec\n"                    // 9
                       "konec\n"                        // 10
                       "opakuj\n"                       // 11
                       "    n := n - 1\n"               // 12
                       "dokud n > 0\n")                 // 13
            .toUtf8(),
        QStringLiteral("x"));
    ASSERT_TRUE(parsed.ok());
    const ExampleProgram &program = parsed.program;
    auto kindOf = [&](int line) {
        const int node = NodeOfLine(program, line);
        return node < 0 ? -1 : int(program.nodes[size_t(node)].kind);
    };
    struct Row {
        int line;
        int kind;  // of the node shown, -1 for none
        int back;  // the line the node leads back to
    };
    const Row rows[] = {
        {1, -1, 0},  {2, int(NodeKind::Input), 2},    {3, -1, 0},
        {4, int(NodeKind::LoopStart), 4},  {5, int(NodeKind::Decision), 5}, {6, int(NodeKind::Output), 6},
        {7, -1, 0},  {8, int(NodeKind::Output), 8},   {9, int(NodeKind::Decision), 5},
        {10, int(NodeKind::LoopEnd), 10},  {11, int(NodeKind::Decision), 13}, {12, int(NodeKind::Assign), 12},
        {13, int(NodeKind::Decision), 13}, {14, -1, 0}, {0, -1, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(kindOf(row.line), row.kind);
        EXPECT_EQ(LineOfNode(program, NodeOfLine(program, row.line)), row.back);
    }
    EXPECT_EQ(LineOfNode(program, program.startNode), 0);
    EXPECT_EQ(LineOfNode(program, int(program.nodes.size())), 0);
}

TEST(ExampleLinesAndSymbols, ASymbolIsNamedInWordsForAScreenReader)
{
    const ParsedExample parsed = ReadExample(QStringLiteral("čti a, b\n"
                                                            "max := a\n"
                                                            "když b > max\n"
                                                            "    vypiš \"velké\", b\n"
                                                            "konec\n"
                                                            "pro i od 1 do 3 krok 2\n"
                                                            "    a := a - 1\n"
                                                            "konec\n")
                                                 .toUtf8(),
                                             QStringLiteral("x"));
    ASSERT_TRUE(parsed.ok());
    const char *const names[] = {
        "čtení a, b",
        "zpracování, max dostane hodnotu a",
        "rozhodování, b je větší než max",
        "výstup velké, b",
        "rozhodování, b je větší než max",  // the konec of když
        "cyklus pro i od 1 do 3 krok 2",
        "zpracování, a dostane hodnotu a mínus 1",
        "konec cyklu pro i",
    };
    for (int line = 1; line <= 8; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(SymbolName(parsed.program, NodeOfLine(parsed.program, line)), QString::fromUtf8(names[line - 1]));
    }
    EXPECT_EQ(SymbolName(parsed.program, -1), QString());
}

TEST(ExampleLinesAndSymbols, AChartIsTheSameWhenOnlyCommentsAndBlanksChange)
{
    auto chartOf = [](const char *text) {
        const ParsedExample parsed = ReadExample(QByteArray(text), QStringLiteral("x"));
        EXPECT_TRUE(parsed.ok()) << text;
        return LayOutExample(parsed.program);
    };
    const ExampleLayout chart = chartOf("čti a\nkdyž a > 1\n    vypiš a\nkonec\n");
    struct Row {
        const char *name;
        const char *text;
        bool same;
    };
    const Row rows[] = {
        {"the same text", "čti a\nkdyž a > 1\n    vypiš a\nkonec\n", true},
        {"a comment and blanks", "čti a  # vstup\n\nkdyž a > 1\n  vypiš a\nkonec\n", true},
        {"a symbol's text", "čti a\nkdyž a > 2\n    vypiš a\nkonec\n", false},
        {"a symbol more", "čti a\nkdyž a > 1\n    vypiš a\nkonec\nvypiš 1\n", false},
        {"an else branch", "čti a\nkdyž a > 1\n    vypiš a\njinak\n    vypiš a\nkonec\n", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SameChart(chart, chartOf(row.text)), row.same);
    }
}

TEST(ExampleLimit, TheTextFitsUpToTheReadersLimit)
{
    EXPECT_TRUE(FitsLimit(QString(int(ExampleLimits::MaxFileBytes), QLatin1Char('x'))));
    EXPECT_FALSE(FitsLimit(QString(int(ExampleLimits::MaxFileBytes) + 1, QLatin1Char('x'))));
    // "č" is two bytes: half the limit of them fits, one more does not.
    EXPECT_TRUE(FitsLimit(QString(int(ExampleLimits::MaxFileBytes / 2), QChar(0x10D))));
    EXPECT_FALSE(FitsLimit(QString(int(ExampleLimits::MaxFileBytes / 2) + 1, QChar(0x10D))));
}

class ExampleStorageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    static QByteArray contentsOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(nelze číst)");
    }
    QTemporaryDir folder;
};

TEST_F(ExampleStorageTest, BadFilesAreRefusedWithTheirReason)
{
    const QString fifo = folder.filePath(QStringLiteral("roura.vdg"));
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    QDir(folder.path()).mkdir(QStringLiteral("složka.vdg"));
    struct Row {
        const char *name;
        QString path;
        const char *reason;
    };
    const Row rows[] = {
        {"Latin-2", write("latin2.vdg", "vypi\xb9 \"\xe8tvrt\xfd\"\n"), "soubor není v kódování UTF-8 (řádek 1)"},
        {"Latin-2 on line 3", write("latin2b.vdg", "a := 1\nb := 2\n\xe8 := 3\n"), "soubor není v kódování UTF-8 (řádek 3)"},
        {"UTF-16 with its mark", write("utf16.vdg", QByteArray("\xff\xfe" "a\0:\0=\0 \0" "1\0", 12)),
         "soubor je v kódování UTF-16, uložte jej v UTF-8"},
        {"UTF-16 without a mark", write("utf16b.vdg", QByteArray("a\0 \0:\0=\0 \0" "1\0\n\0", 14)),
         "soubor je v kódování UTF-16, uložte jej v UTF-8"},
        {"binary", write("obraz.vdg", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)), "není to textový soubor"},
        {"too large", write("velký.vdg", QByteArray(int(ExampleLimits::MaxFileBytes) + 1, 'x')),
         "soubor je větší než 64 KiB"},
        {"a folder", folder.filePath(QStringLiteral("složka.vdg")), "je to složka, ne soubor"},
        {"a FIFO, never opened", fifo, "není to obyčejný soubor"},
        {"gone", folder.filePath(QStringLiteral("není.vdg")), "soubor neexistuje"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const LoadedExampleText loaded = LoadExampleText(row.path);
        EXPECT_EQ(loaded.fault, QString::fromUtf8(row.reason));
        EXPECT_TRUE(loaded.text.isEmpty());
    }
    if (geteuid() != 0) {  // root reads anything
        const QString locked = write("zamčený.vdg", "a := 1\n");
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        EXPECT_EQ(LoadExampleText(locked).fault, QStringLiteral("chybí oprávnění ke čtení"));
    }
}

TEST_F(ExampleStorageTest, GoodFilesAreReadAsText)
{
    const LoadedExampleText withMark = LoadExampleText(write("bom.vdg", "\xef\xbb\xbfnázev: Č\r\nvypiš 1\r\n"));
    EXPECT_EQ(withMark.fault, QString());
    EXPECT_EQ(withMark.text, QStringLiteral("název: Č\nvypiš 1\n"));
    EXPECT_FALSE(withMark.readOnly);
    const QString exact = QString(int(ExampleLimits::MaxFileBytes) - 1, QLatin1Char('#')) + QLatin1Char('\n');
    EXPECT_EQ(LoadExampleText(write("přesně.vdg", exact.toUtf8())).text, exact);
    if (geteuid() != 0) {
        const QString readOnly = write("jen.vdg", "a := 1\n");
        QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
        EXPECT_TRUE(LoadExampleText(readOnly).readOnly);
    }
}

TEST_F(ExampleStorageTest, SavingWritesExactlyTheTextAndKeepsTheOldFileOnFailure)
{
    const QString path = folder.filePath(QStringLiteral("příklad.vdg"));
    const QString text = QStringLiteral("název: Součet\nčti a\n  vypiš a + 1");  // no final line end
    EXPECT_EQ(SaveExampleText(path, text), QString());
    EXPECT_EQ(contentsOf(path), text.toUtf8());
    EXPECT_EQ(LoadExampleText(path).text, text);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({QStringLiteral("příklad.vdg")}));  // no leftovers

    const QString missing = folder.filePath(QStringLiteral("není/příklad.vdg"));
    EXPECT_EQ(SaveExampleText(missing, text), QStringLiteral("složka %1 neexistuje").arg(folder.filePath(QStringLiteral("není"))));
    const QString tooLong(int(ExampleLimits::MaxFileBytes) + 1, QLatin1Char('x'));
    EXPECT_EQ(SaveExampleText(path, tooLong), QStringLiteral("text je delší než 64 KiB"));
    EXPECT_EQ(contentsOf(path), text.toUtf8());
    if (geteuid() != 0) {
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(SaveExampleText(path, QStringLiteral("jiný")), QStringLiteral("chybí oprávnění k zápisu"));
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(contentsOf(path), text.toUtf8());
    }
}

// A disk of 64 KiB of its own (a tmpfs, mounted when the test runs as
// root): filled up, and made read-only.
class SmallDiskTest : public ExampleStorageTest {
protected:
    void SetUp() override
    {
        ExampleStorageTest::SetUp();
        if (geteuid() != 0)
            GTEST_SKIP() << "a tmpfs is mounted only by root";
        mountPoint = folder.filePath(QStringLiteral("disk"));
        QDir().mkpath(mountPoint);
        mounted = QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mountPoint}) == 0;
        if (!mounted)
            GTEST_SKIP() << "no tmpfs could be mounted";
    }
    void TearDown() override
    {
        if (mounted)
            QProcess::execute(QStringLiteral("umount"), {mountPoint});
    }
    QString mountPoint;
    bool mounted = false;
};

TEST_F(SmallDiskTest, AFullDiskAndAReadOnlyDiskAreSaid)
{
    const QString path = mountPoint + QStringLiteral("/příklad.vdg");
    const QString old = QStringLiteral("název: Starý\nvypiš 1\n");
    ASSERT_EQ(SaveExampleText(path, old), QString());
    // Filled up to its last few hundred bytes by another file.
    {
        QFile filler(mountPoint + QStringLiteral("/výplň"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    const QString longer = QStringLiteral("# dlouhý\n") + QString(20000, QLatin1Char('a'));
    EXPECT_EQ(SaveExampleText(path, longer), QStringLiteral("disk je plný"));
    EXPECT_EQ(contentsOf(path), old.toUtf8());
    QFile::remove(mountPoint + QStringLiteral("/výplň"));

    ASSERT_EQ(QProcess::execute(QStringLiteral("mount"), {"-o", "remount,ro", mountPoint}), 0);
    EXPECT_EQ(SaveExampleText(path, longer), QStringLiteral("disk je jen pro čtení"));
    EXPECT_EQ(contentsOf(path), old.toUtf8());
    EXPECT_TRUE(LoadExampleText(path).readOnly);
}

TEST(ExampleRecovery, TheFileHoldsTheExamplesNameAndItsTextExactly)
{
    const Recovery::Recovered rows[] = {
        {QStringLiteral("/home/žák/priklady/součet.vdg"), QStringLiteral("název: Součet\nčti a\n")},
        {QString(), QString()},
        {QStringLiteral("/tmp/a.vdg"), QStringLiteral("# vyvojove-diagramy: obnova příkladu\n# soubor: /jiný\nx")},
        {QStringLiteral("/tmp/b.vdg"), QStringLiteral("bez konce řádku")},
    };
    for (const Recovery::Recovered &row : rows) {
        SCOPED_TRACE(row.examplePath.toStdString());
        const std::optional<Recovery::Recovered> back = Recovery::Parse(Recovery::Format(row));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->examplePath, row.examplePath);
        EXPECT_EQ(back->text, row.text);
    }
    // Any other file in the folder is not taken for one.
    EXPECT_FALSE(Recovery::Parse("název: Součet\n").has_value());
    EXPECT_FALSE(Recovery::Parse("# vyvojove-diagramy: obnova příkladu\n").has_value());
    // The recovered text is a readable example: its header lines are comments.
    const ParsedExample read = ReadExample(Recovery::Format(rows[0]), QStringLiteral("x"));
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(read.program.title, QStringLiteral("Součet"));
}

TEST(ExampleRecovery, NamesAreNeverGivenTwiceAndLiveInTheStateFolder)
{
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/tmp/stav");
    EXPECT_EQ(Recovery::Folder(), QStringLiteral("/tmp/stav/vyvojove-diagramy"));
    QSet<QString> names;
    for (int i = 0; i < 100; ++i) {
        const QString path = Recovery::NewFilePath();
        EXPECT_TRUE(path.startsWith(QStringLiteral("/tmp/stav/vyvojove-diagramy/obnova-")));
        EXPECT_TRUE(path.endsWith(QStringLiteral(".vdg")));
        names.insert(path);
    }
    EXPECT_EQ(names.size(), 100);
    qputenv("XDG_STATE_HOME", "relativní");  // ignored, as the XDG rules say
    EXPECT_EQ(Recovery::Folder(), QDir::homePath() + QStringLiteral("/.local/state/vyvojove-diagramy"));
    qputenv("XDG_STATE_HOME", saved);
}

}  // namespace
