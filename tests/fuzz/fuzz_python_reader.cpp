// libFuzzer target for the Python reader: whatever the bytes, the program read
// keeps every invariant of tests/fuzz/program_invariants.h.

#include "program_invariants.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzz::CheckReadProgram(bytes, ReadPython(bytes, QStringLiteral("fuzz")), {QStringLiteral("x"), QStringLiteral(" 7"), QStringLiteral("-2.5e3")});
    return 0;
}
