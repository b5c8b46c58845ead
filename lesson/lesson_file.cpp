#include "lesson/lesson_file.h"

#include "platform/text_capacity.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char16_t replacementCharacter = 0xFFFD;

// Closes the file descriptor when the load is done, on every path.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The name resolved against the working directory, as error reports show it.
QString fullPathOf(const QString &name)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(name));
}

QString openError(const QString &name, const QString &reason)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(fullPathOf(name), reason);
}

QString decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    const qsizetype units = bytes.size() / 2;
    QString text(units + bytes.size() % 2, Qt::Uninitialized);
    QChar *out = text.data();
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < units; ++i, in += 2)
        out[i] = QChar(char16_t(bigEndian ? (in[0] << 8) | in[1] : (in[1] << 8) | in[0]));
    if (bytes.size() % 2 != 0)  // a lone last byte is half a character
        out[units] = QChar(replacementCharacter);
    return text;
}

bool isUtf8(const char *codeset)
{
    return qstricmp(codeset, "UTF-8") == 0 || qstricmp(codeset, "UTF8") == 0;
}

QString decodeInCodeset(QByteArrayView bytes, const char *codeset)
{
    if (isUtf8(codeset))
        return QString::fromUtf8(bytes);
    iconv_t converter = iconv_open("UTF-16LE", codeset);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return QString::fromUtf8(bytes);  // an unknown character set: read it as UTF-8

    QString text;
    QByteArray utf16;
    char buffer[4096];
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char *out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        utf16.append(buffer, out - buffer);
        if (result != size_t(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // An invalid or incomplete sequence: one replacement for its first
        // byte, then go on with the next.
        text += decodeUtf16(utf16, false);
        utf16.clear();
        text.append(QChar(replacementCharacter));
        ++in;
        --inLeft;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    }
    char *out = buffer;
    size_t outLeft = sizeof buffer;
    iconv(converter, nullptr, nullptr, &out, &outLeft);  // a stateful set's closing bytes
    utf16.append(buffer, out - buffer);
    iconv_close(converter);
    return text + decodeUtf16(utf16, false);
}

// The system's message is in the locale's character set, as lesson files
// without a mark are.
QString systemReason(int error)
{
    return decodeInCodeset(std::strerror(error), LocaleCodeset());
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

int openForReading(const QString &name)
{
    // O_NONBLOCK: a FIFO must not make open wait for a writer.
    return ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

// Whether the file just opened may be read: the error message, or nothing.
// Right after openForReading, so that errno still tells why it failed.
QString refusalOf(const QString &name, int fd, struct stat &status)
{
    if (fd < 0)
        return openError(name, systemReason(errno));
    if (::fstat(fd, &status) != 0)
        return openError(name, systemReason(errno));
    if (S_ISDIR(status.st_mode))
        return openError(name, systemReason(EISDIR));
    if (!S_ISREG(status.st_mode))
        return openError(name, QStringLiteral("Not a regular file"));
    // Another program writing the file holds an exclusive lock; then the
    // lesson is not read.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        return openError(name, systemReason(errno));
    return {};
}

// Reads the whole file into `bytes`, but not past the capacity: the error
// message, or nothing.
QString readWhole(const QString &name, int fd, const struct stat &status, QByteArray &bytes)
{
    bytes.clear();
    bytes.reserve(qsizetype(std::min<qint64>(status.st_size, TextPanelCapacity) + 1));
    char chunk[65536];
    while (bytes.size() <= TextPanelCapacity) {
        const qint64 wanted = std::min<qint64>(sizeof chunk, TextPanelCapacity + 1 - bytes.size());
        const ssize_t count = ::read(fd, chunk, size_t(wanted));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return QStringLiteral("Cannot read file \"%1\". %2").arg(fullPathOf(name), systemReason(errno));
        if (count == 0)
            break;
        bytes.append(chunk, count);
    }
    if (bytes.size() > TextPanelCapacity)
        return QStringLiteral("Text exceeds memo capacity");
    return {};
}

qint64 nanoseconds(const struct timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

}  // namespace

const char *LocaleCodeset()
{
    return nl_langinfo(CODESET);
}

QStringList DecodeLessonText(QByteArrayView bytes, const char *codeset)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return splitLines(QString::fromUtf8(bytes.sliced(3)));
    if (bytes.startsWith("\xFF\xFE"))
        return splitLines(decodeUtf16(bytes.sliced(2), false));
    if (bytes.startsWith("\xFE\xFF"))
        return splitLines(decodeUtf16(bytes.sliced(2), true));
    return splitLines(decodeInCodeset(bytes, codeset));
}

LessonText LoadLessonFile(const QString &name)
{
    const FileDescriptor file(openForReading(name));
    struct stat status {};
    if (QString error = refusalOf(name, file.get(), status); !error.isEmpty())
        return {{}, error};
    QByteArray bytes;
    if (QString error = readWhole(name, file.get(), status, bytes); !error.isEmpty())
        return {{}, error};
    return {DecodeLessonText(bytes, LocaleCodeset()), {}};
}

LessonFileCache::LessonFileCache(std::chrono::milliseconds settled) : settled_(settled) {}

LessonText LessonFileCache::load(const QString &name)
{
    const FileDescriptor file(openForReading(name));
    struct stat status {};
    if (QString error = refusalOf(name, file.get(), status); !error.isEmpty())
        return {{}, error};

    const Identity identity{quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
                            nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
    if (last_ && last_->identity == identity && last_->settled)
        return {last_->lines, {}};

    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    QByteArray bytes;
    ++reads_;
    if (QString error = readWhole(name, file.get(), status, bytes); !error.isEmpty()) {
        last_.reset();
        return {{}, error};
    }
    if (!last_ || last_->bytes != bytes) {
        ++decodes_;
        last_ = Loaded{identity, false, bytes, DecodeLessonText(bytes, LocaleCodeset())};
    }
    last_->identity = identity;
    const qint64 settledNanoseconds = qint64(settled_.count()) * 1000000;
    last_->settled = identity.changed + settledNanoseconds <= nanoseconds(now);
    return {last_->lines, {}};
}
