#include "handout/braille.h"

#include <liblouis/liblouis.h>

namespace {

constexpr char32_t firstPattern = 0x2800;
constexpr char32_t sixDotPatterns = 64;

thread_local QString lastFailure;

std::nullopt_t failed(const QString &text)
{
    lastFailure = text;
    return std::nullopt;
}

}  // namespace

std::optional<QString> BrailleText(const QString &text)
{
    static_assert(sizeof(widechar) == sizeof(char32_t), "liblouis is built with 32-bit characters");
    const std::u32string input = text.toStdU32String();
    if (input.empty())
        return QString();
    // Grade 1 braille is at most a few cells per letter (capital and
    // number signs, accented letters); liblouis says when it needs more.
    std::u32string output(input.size() * 4 + 16, U'\0');
    int inputLength = int(input.size());
    int outputLength = int(output.size());
    const int ok = lou_translateString(BrailleTables, reinterpret_cast<const widechar *>(input.data()),
                                       &inputLength, reinterpret_cast<widechar *>(output.data()),
                                       &outputLength, nullptr, nullptr, 0);
    if (ok == 0 || inputLength != int(input.size()))
        return std::nullopt;
    output.resize(size_t(outputLength));
    return QString::fromStdU32String(output);
}

std::optional<std::vector<BrailleCell>> BrailleCells(const QString &text)
{
    const std::optional<QString> braille = BrailleText(text);
    if (!braille)
        return failed(text);
    std::vector<BrailleCell> cells;
    for (const char32_t pattern : braille->toStdU32String()) {
        if (pattern < firstPattern || pattern >= firstPattern + sixDotPatterns)
            return failed(text);
        cells.push_back(BrailleCell(pattern - firstPattern));
    }
    return cells;
}

QString LastBrailleFailure()
{
    return lastFailure;
}

void ForgetBrailleFailure()
{
    lastFailure.clear();
}
