// libFuzzer target for the worked examples' reader: whatever the bytes, the program read
// keeps every invariant of tests/fuzz/program_invariants.h.

#include "program_invariants.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzz::CheckReadProgram(bytes, ReadExample(bytes, QStringLiteral("fuzz")), {QStringLiteral("x"), QStringLiteral("2,5"), QStringLiteral("2,5")});
    return 0;
}
