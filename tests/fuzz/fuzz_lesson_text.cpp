// libFuzzer target for reading lesson files: byte-order marks, the locale's
// character sets, line splitting and the capacity limit.
//
// The first input byte chooses the mode: values below 0xF0 pick a locale
// character set for DecodeLessonText on the rest; 0xF0 to 0xFE write the
// rest to a file and load it with LoadLessonFile; 0xFF repeats the rest to
// exactly the text panel's capacity, or one byte more, first. That last mode
// moves megabytes, so only every 64th such input runs it (the first always,
// so a saved input reproduces).

#include "lesson/lesson_file.h"
#include "platform/text_capacity.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

const char *const codesets[] = {"UTF-8", "ISO-8859-2", "CP1250", "ANSI_X3.4-1968", "EUC-JP", "GB18030",
                                "UTF-16", "SHIFT_JIS", "ISO-2022-JP", "BIG5", "NO-SUCH-SET"};

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void checkLines(const QStringList &lines, qsizetype inputSize)
{
    qsizetype characters = 0;
    for (const QString &line : lines) {
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
            fail("a line contains a line end");
        characters += line.size();
    }
    // No decoder makes more characters than bytes (a lone byte gives one
    // replacement character).
    if (characters > inputSize)
        fail("more characters than bytes");
    if (lines.size() > inputSize)
        fail("more lines than bytes");
}

QString scratchFile()
{
    // In the fuzzer's working folder (build-fuzz/), not in the system's
    // temporary folder, where it would outlive the run.
    static const QString path = QDir::current().filePath(QStringLiteral("fuzz-lesson-%1.txt").arg(getpid()));
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    if (data[0] < 0xF0) {
        const char *codeset = codesets[data[0] % std::size(codesets)];
        checkLines(DecodeLessonText(rest, codeset), rest.size());
        return 0;
    }

    QByteArray bytes = rest;
    static int capacityRuns = 0;
    if (data[0] == 0xFF && rest.size() > 1) {
        if (capacityRuns++ % 64 != 0)
            return 0;
        const qint64 target = TextPanelCapacity + (rest[0] & 1);
        bytes = rest.sliced(1).repeated(int(target / (rest.size() - 1) + 1)).left(qsizetype(target));
    }
    QFile file(scratchFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return 0;
    file.close();
    const LessonText text = LoadLessonFile(scratchFile());
    if (bytes.size() > TextPanelCapacity) {
        if (text.error != QStringLiteral("Text exceeds memo capacity"))
            fail("a text over the capacity was not refused");
    } else {
        if (!text.ok())
            fail("a text within the capacity was refused");
        checkLines(text.lines, bytes.size());
    }
    return 0;
}
