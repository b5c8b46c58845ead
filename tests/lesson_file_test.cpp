// Loading lesson files: byte-order marks, character sets, line ends, and
// every way a file can fail to load, as one table each.

#include "lesson/lesson_file.h"
#include "platform/text_capacity.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The replacement character expected wherever bytes cannot be decoded.
const QString fffd = QString(QChar(0xFFFD));

// One decoding case: the raw bytes, the character set name passed in as the locale's, and the
// lines expected.
struct DecodeCase {
    const char *name;
    QByteArray bytes;
    const char *codeset;
    QStringList lines;
};

TEST(DecodeLessonText, MarksCharacterSetsAndLineEnds)
{
    const QString prikaz = QStringLiteral("Příkaz");
    // Byte strings holding NUL bytes are built with an explicit length, since a plain literal
    // would stop at the first NUL; literals split as "\x80" "b" keep a hex escape from taking in a
    // following hex digit. In the mixed case "\n\r" counts as two ends, which gives the empty
    // line.
    const std::vector<DecodeCase> cases = {
        {"UTF-8 mark, the mark is not text", "\xEF\xBB\xBFP\xC5\x99\xC3\xAD" "kaz\r\nb", "ISO-8859-2",
         {prikaz, "b"}},
        {"UTF-16 little-endian mark", QByteArray("\xFF\xFEP\0\x59\x01\xED\0k\0a\0z\0\n\0", 16), "UTF-8", {prikaz}},
        {"UTF-16 big-endian mark", QByteArray("\xFE\xFF\0P\x01\x59\0\xED\0k\0a\0z", 14), "UTF-8", {prikaz}},
        {"no mark: the locale's UTF-8", "P\xC5\x99\xC3\xAD" "kaz", "UTF-8", {prikaz}},
        {"no mark: a single-byte locale", "P\xF8\xEDkaz", "ISO-8859-2", {prikaz}},
        {"no mark: a Windows code page", "P\xF8\xEDkaz", "CP1250", {prikaz}},
        {"no mark, bytes the locale cannot decode", "a\x80" "b", "ANSI_X3.4-1968", {"a" + fffd + "b"}},
        {"no mark, a multi-byte locale with a cut-off character", "a\xC5", "UTF-8", {"a" + fffd}},
        {"no mark, an unknown character set reads as UTF-8", "P\xC5\x99", "NO-SUCH-SET", {"P\u0159"}},
        {"UTF-8 mark with invalid bytes: replacement characters, not nothing",
         "\xEF\xBB\xBFok\xFF\xFEok", "UTF-8", {"ok" + fffd + fffd + "ok"}},
        {"UTF-16 with a lone last byte", QByteArray("\xFF\xFE" "a\0b", 5), "UTF-8", {"a" + fffd}},
        {"LF", "one\ntwo\nthree", "UTF-8", {"one", "two", "three"}},
        {"CR", "one\rtwo\rthree", "UTF-8", {"one", "two", "three"}},
        {"CR LF", "one\r\ntwo\r\nthree", "UTF-8", {"one", "two", "three"}},
        {"mixed, LF CR is two line ends", "a\r\nb\nc\rd\n\re", "UTF-8", {"a", "b", "c", "d", "", "e"}},
        {"a final line end starts no line", "one\r\ntwo\r\n", "UTF-8", {"one", "two"}},
        {"empty lines are kept", "\r\n\r\nx\r\n\r\n", "UTF-8", {"", "", "x", ""}},
        {"a lone line end is one empty line", "\n", "UTF-8", {""}},
        {"empty file", "", "UTF-8", {}},
        {"only a mark", "\xEF\xBB\xBF", "UTF-8", {}},
        {"UTF-16 line ends", QByteArray("\xFF\xFE" "a\0\r\0\n\0b\0\r\0c\0", 14), "UTF-8", {"a", "b", "c"}},
    };
    for (const DecodeCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeLessonText(c.bytes, c.codeset), c.lines);
    }
}

// A folder of lesson files made for one test, which is also the working
// directory while the test runs.
class LessonFolder : public ::testing::Test {
protected:
    // The working directory moves into the folder so bare names and relative paths resolve there;
    // the old one is kept for TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
    }
    void TearDown() override { QDir::setCurrent(previous); }

    QString path(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }
    // A short write fails the test, so every case reads back exactly the bytes given.
    void write(const char *name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir folder;
    QString previous;
};

TEST_F(LessonFolder, ReadsARegularFileByItsBareName)
{
    // The mark is dropped, the leading spaces and the empty line stay, and the final CR LF starts
    // no further line.
    write("t12_zprac.txt", "\xEF\xBB\xBF  P\xC5\x98\xC3\x8DKAZ\r\n\r\nSymbol.\r\n");
    const LessonText text = LoadLessonFile(QStringLiteral("t12_zprac.txt"));
    EXPECT_TRUE(text.ok()) << text.error.toStdString();
    EXPECT_EQ(text.lines, QStringList({QStringLiteral("  PŘÍKAZ"), QString(), QStringLiteral("Symbol.")}));
}

TEST_F(LessonFolder, FailuresNameTheFullPathAndTheReason)
{
    // Each entry is set up to fail in its own way: a directory, a FIFO, a link to a device, a link
    // to nothing, and a file under a lock.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.txt")));
    ASSERT_EQ(mkfifo(path("fifo.txt").toLocal8Bit().constData(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", path("zero.txt").toLocal8Bit().constData()), 0);
    ASSERT_EQ(symlink("no-such-target", path("dangling.txt").toLocal8Bit().constData()), 0);
    write("locked.txt", "text");
    // The descriptor keeps the exclusive lock until it is closed; the expected reason is the
    // system's text for an operation that would block, so the load must give up rather than wait.
    const int holder = ::open(path("locked.txt").toLocal8Bit().constData(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);  // another program writing it

    const struct {
        const char *name;
        const char *reason;
    } cases[] = {
        {"missing.txt", "No such file or directory"},
        {"dangling.txt", "No such file or directory"},
        {"folder.txt", "Is a directory"},
        {"fifo.txt", "Not a regular file"},  // must not wait for a writer
        {"zero.txt", "Not a regular file"},  // a device never ends
        {"locked.txt", "Resource temporarily unavailable"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const LessonText text = LoadLessonFile(QString::fromLatin1(c.name));
        EXPECT_FALSE(text.ok());
        EXPECT_TRUE(text.lines.isEmpty());
        // The bare name is given, yet the message must carry the absolute path inside the folder.
        EXPECT_EQ(text.error, QStringLiteral("Cannot open file \"%1\". %2")
                                  .arg(QDir(folder.path()).absoluteFilePath(QString::fromLatin1(c.name)),
                                       QString::fromLatin1(c.reason)));
    }
    ::close(holder);
    // Once the lock is released, the same name loads, so the earlier failure came from the lock
    // alone.
    EXPECT_TRUE(LoadLessonFile(QStringLiteral("locked.txt")).ok()) << "readable once the lock is gone";
}

TEST_F(LessonFolder, PathInTheMessageIsResolvedAgainstTheWorkingDirectory)
{
    // "sub" does not exist, so "./sub/../" must be removed from the path by text alone, leaving
    // the working directory plus the file name.
    const LessonText text = LoadLessonFile(QStringLiteral("./sub/../t12_data.txt"));
    EXPECT_EQ(text.error, QStringLiteral("Cannot open file \"%1/t12_data.txt\". No such file or directory")
                              .arg(QDir::currentPath()));
}

TEST_F(LessonFolder, TextLargerThanThePanelIsRefused)
{
    // Exactly TextPanelCapacity bytes load as one line; the file one byte longer is refused.
    write("full.txt", QByteArray(TextPanelCapacity, 'a'));
    const LessonText full = LoadLessonFile(QStringLiteral("full.txt"));
    EXPECT_TRUE(full.ok());
    ASSERT_EQ(full.lines.size(), 1);
    EXPECT_EQ(full.lines[0].size(), TextPanelCapacity);

    write("over.txt", QByteArray(TextPanelCapacity + 1, 'a'));
    EXPECT_EQ(LoadLessonFile(QStringLiteral("over.txt")).error, QStringLiteral("Text exceeds memo capacity"));

    // A huge sparse file fails the same way after reading just past the capacity.
    const int fd = ::open(path("huge.txt").toLocal8Bit().constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // 64 shifted left by 30 is 68,719,476,736 bytes (64 GiB); a sparse file of that size uses
    // almost no disk, and the test expects the same refusal, so the loader must stop reading
    // early.
    ASSERT_EQ(ftruncate(fd, off_t(64) << 30), 0);
    ::close(fd);
    EXPECT_EQ(LoadLessonFile(QStringLiteral("huge.txt")).error, QStringLiteral("Text exceeds memo capacity"));
}

// The locale named `name` made from its source with localedef into a
// folder of its own, and in force while the object lives; no root needed.
class GeneratedLocale {
public:
    // The name is source and codeset joined by a dot, for example "cs_CZ.ISO-8859-2"; on any
    // failure why_ is set and active_ stays false, so the test can take its fallback path.
    GeneratedLocale(const char *source, const char *codeset)
        : name_(QStringLiteral("%1.%2").arg(QLatin1String(source), QLatin1String(codeset)))
    {
        if (!folder_.isValid())
            return;
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QLatin1String(source), QStringLiteral("-f"), QLatin1String(codeset),
                         folder_.filePath(name_)});
        // A one-minute limit keeps a hung localedef from stalling the test; a crash or a nonzero
        // exit counts as failure.
        if (!localedef.waitForFinished(60000) || localedef.exitStatus() != QProcess::NormalExit
            || localedef.exitCode() != 0) {
            why_ = QStringLiteral("localedef: ") + localedef.errorString() + QLatin1Char(' ')
                   + QString::fromLocal8Bit(localedef.readAllStandardError());
            return;
        }
        // The current locale's name is copied into a std::string because the pointer setlocale
        // returns may be overwritten by the next call; it being non-empty also marks that restore
        // has work to do.
        previousLocale_ = std::setlocale(LC_ALL, nullptr);
        previousLanguage_ = qgetenv("LANGUAGE");
        hadLanguage_ = qEnvironmentVariableIsSet("LANGUAGE");
        // LOCPATH makes the C library look for locales in the generated folder, so no system-wide
        // install is needed.
        qputenv("LOCPATH", QFile::encodeName(folder_.path()));
        qunsetenv("LANGUAGE");  // it would choose the messages' language itself
        // If the locale is refused, the environment is put back at once, and active_ stays false.
        if (!std::setlocale(LC_ALL, name_.toLatin1().constData())) {
            why_ = QStringLiteral("setlocale refuses ") + name_;
            restore();
            return;
        }
        active_ = true;
    }
    ~GeneratedLocale() { restore(); }

    bool active() const { return active_; }
    const QString &whyNot() const { return why_; }

private:
    void restore()
    {
        // After a first restore the saved name is cleared, so the second call from the destructor
        // changes nothing.
        if (previousLocale_.empty())
            return;
        std::setlocale(LC_ALL, previousLocale_.c_str());
        qunsetenv("LOCPATH");
        // LANGUAGE comes back only if it was set before; otherwise it stays unset, as it was.
        if (hadLanguage_)
            qputenv("LANGUAGE", previousLanguage_);
        previousLocale_.clear();
    }

    QTemporaryDir folder_;
    QString name_;
    QString why_;
    std::string previousLocale_;
    QByteArray previousLanguage_;
    bool hadLanguage_ = false;
    bool active_ = false;
};

TEST_F(LessonFolder, TheReasonReadsCorrectlyInALatin2Locale)
{
    const GeneratedLocale czech("cs_CZ", "ISO-8859-2");
    const LessonText missing = LoadLessonFile(QStringLiteral("missing.txt"));
    const QString prefix = QStringLiteral("Cannot open file \"%1\". ").arg(path("missing.txt"));
    ASSERT_TRUE(missing.error.startsWith(prefix)) << missing.error.toStdString();
    const QString reason = missing.error.mid(prefix.size());
    if (czech.active()) {
        // The locale really uses Latin-2, so the expected Czech text shows that the system message
        // was converted from that codeset.
        ASSERT_STREQ(nl_langinfo(CODESET), "ISO-8859-2");
        EXPECT_EQ(reason, QStringLiteral("Adresář nebo soubor neexistuje"));
    } else {
        // No locale could be made here: the reason is at least the system's
        // message in the conversion of the locale there is.
        std::fprintf(stderr, "no Latin-2 locale (%s); checking the conversion alone\n",
                     qPrintable(czech.whyNot()));
        // Without a generated locale, the reason must equal the system's own message decoded in
        // whatever codeset is in force.
        EXPECT_EQ(reason, DecodeLessonText(std::strerror(ENOENT), LocaleCodeset()).join(QString()));
        // The Latin-2 decoding is also checked on its own, so that path is tested even here.
        EXPECT_EQ(DecodeLessonText("Adres\xE1\xF8 nebo soubor neexistuje", "ISO-8859-2"),
                  QStringList{QStringLiteral("Adresář nebo soubor neexistuje")});
    }
}

// How a file may change between two loads; each change must be seen.
struct FileChange {
    const char *name;
    void (*change)(const QString &path);
    std::optional<QStringList> after;  // the lines then; none: the load fails
    // Whether the size or inode tells the change even when the times do
    // not, so that a cache trusting settled times sees it too.
    bool identityTells;
};

// Rewrites the same inode through truncation, so the inode never changes; with
// keepModificationTime the access and modification times are put back, leaving size, content and
// the status-change time as the only signs of the change.
void rewriteInPlace(const QString &path, const QByteArray &bytes, bool keepModificationTime)
{
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    if (keepModificationTime) {
        // The first entry is the access time and the second the modification time, both taken from
        // the stat before the write.
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::futimens(fd, times), 0);
    }
    ::close(fd);
}

TEST_F(LessonFolder, TheCacheSeesEveryChange)
{
    const FileChange changes[] = {
        {"the same size, the modification time put back",
         [](const QString &path) { rewriteInPlace(path, "second", true); }, QStringList{"second"}, false},
        {"the same size", [](const QString &path) { rewriteInPlace(path, "second", false); }, QStringList{"second"},
         false},
        {"longer", [](const QString &path) { rewriteInPlace(path, "first\nand more", false); },
         QStringList{"first", "and more"}, true},
        {"emptied", [](const QString &path) { rewriteInPlace(path, "", false); }, QStringList{}, true},
        {"replaced by another file",
         [](const QString &path) {
             QFile other(path + QStringLiteral(".new"));
             ASSERT_TRUE(other.open(QIODevice::WriteOnly));
             other.write("second");
             other.close();
             ASSERT_EQ(::rename(QFile::encodeName(other.fileName()).constData(), QFile::encodeName(path).constData()),
                       0);
         },
         QStringList{"second"}, true},
        {"deleted", [](const QString &path) { ASSERT_TRUE(QFile::remove(path)); }, std::nullopt, true},
    };
    for (const FileChange &c : changes) {
        // 2000 ms means recent times are not trusted, so a change the times do not show must still
        // be seen; 0 ms trusts times at once, which is run only for rows whose size or inode
        // differ.
        for (const auto settled : {std::chrono::milliseconds(2000), std::chrono::milliseconds(0)}) {
            if (settled.count() == 0 && !c.identityTells)
                continue;
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(settled.count() == 0 ? "times trusted at once" : "recent times not trusted");
            // Each round rewrites the file and makes a fresh cache, so a round never starts from a
            // file that an earlier round changed or deleted.
            write("t12_data.txt", "first");
            LessonFileCache cache(settled);
            ASSERT_EQ(cache.load(QStringLiteral("t12_data.txt")).lines, QStringList{"first"});
            ASSERT_EQ(cache.load(QStringLiteral("t12_data.txt")).lines, QStringList{"first"});
            // The second load of the unchanged file must come from the cache, not from decoding
            // again.
            EXPECT_EQ(cache.decodes(), 1) << "an unchanged file is decoded once";
            c.change(path("t12_data.txt"));
            const LessonText text = cache.load(QStringLiteral("t12_data.txt"));
            EXPECT_EQ(text.ok(), c.after.has_value());
            if (c.after) {
                EXPECT_EQ(text.lines, *c.after);
                // A second decode shows the new content was decoded, not served from the cache; a
                // failed load has no decode to count.
                EXPECT_EQ(cache.decodes(), 2);
            }
        }
    }
}

TEST_F(LessonFolder, TheCacheNeitherReadsNorComparesASettledUnchangedFile)
{
    write("t12_data.txt", "first\nsecond");
    // A status-change time no later than now counts as settled.
    LessonFileCache cache(std::chrono::milliseconds(0));
    const LessonText first = cache.load(QStringLiteral("t12_data.txt"));
    // reads() counts file reads, apart from decodes, so the loop can show that no read took place.
    ASSERT_EQ(cache.reads(), 1);
    for (int tick = 0; tick < 12; ++tick) {
        const LessonText again = cache.load(QStringLiteral("t12_data.txt"));
        ASSERT_TRUE(again.ok());
        // The same list data is returned, so the cache neither decodes again nor builds a copy.
        EXPECT_EQ(again.lines.constData(), first.lines.constData()) << "the very list, no copy to compare";
    }
    EXPECT_EQ(cache.reads(), 1);
    EXPECT_EQ(cache.decodes(), 1);

    // A lock taken meanwhile still refuses the file.
    const int holder = ::open(path("t12_data.txt").toLocal8Bit().constData(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    // Although the cache reads nothing, a load still fails under the lock, so each load still
    // checks for it.
    EXPECT_FALSE(cache.load(QStringLiteral("t12_data.txt")).ok());
    ::close(holder);
}

}  // namespace
