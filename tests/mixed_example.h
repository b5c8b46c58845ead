#pragma once

// An example with every kind of statement, as pupils write them, repeated to
// the size asked for: the long example of the large-chart tests and of the
// editor's and the chart's benches.

#include <QString>

namespace MixedExample {

inline const QString block = QStringLiteral(
    "čti a, b\n"
    "max := a\n"
    "když b > max\n"
    "    max := b\n"
    "jinak\n"
    "    vypiš \"menší\"\n"
    "konec\n"
    "pro i od 1 do 3\n"
    "    s := s + i * 2\n"
    "konec\n");
inline const QString header = QStringLiteral("název: Měření\nvstupy: 1, 2\ns := 0\n");

// Under `bytes` of UTF-8, with room for one more letter typed.
inline QString OfBytes(qsizetype bytes)
{
    QString text = header;
    while (text.toUtf8().size() + block.toUtf8().size() + 1 < bytes)
        text += block;
    return text;
}

// At least `lines` lines.
inline QString OfLines(int lines)
{
    QString text = header;
    while (text.count(QLatin1Char('\n')) < lines)
        text += block;
    return text;
}

}  // namespace MixedExample
