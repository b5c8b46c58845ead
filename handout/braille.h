#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Czech grade 1 braille, as liblouis writes it with its Czech table.

// liblouis's tables in the order it reads them: Unicode braille for the
// output, the Czech grade 1 rules for the translation.
inline constexpr const char *BrailleTables = "unicode.dis,cs-g1.ctb";

// One braille cell: bit k set means dot k + 1 is raised (dots 1 2 3 down
// the left column, 4 5 6 down the right); 0 is a blank cell.
using BrailleCell = std::uint8_t;

// The braille of `text` as Unicode braille patterns (U+2800 …), as
// liblouis translates it; nothing when it cannot.
std::optional<QString> BrailleText(const QString &text);

// The same as cells; nothing when liblouis fails or writes anything other
// than six-dot braille.
std::optional<std::vector<BrailleCell>> BrailleCells(const QString &text);

// The back-translation of Unicode braille `braille` with the same tables;
// nothing when liblouis cannot.
std::optional<QString> TextOfBraille(const QString &braille);

// A pseudo-code line with its assignment and comparison signs in words, as
// Czech braille readers and listeners take them: ":=" „dostane hodnotu“,
// "=" „se rovná“, "≠" and "<>" „se nerovná“, "<" „je menší než“, ">" „je
// větší než“, "≤" and "<=" „je menší nebo rovno“, "≥" and ">=" „je větší nebo
// rovno“. The literary braille table gives these signs cells it shares with
// letters and quotes, so they would be misread. Texts in quotes stay as
// they are.
QString OperatorsInWords(const QString &line);

// The last text on this thread that BrailleCells could not put into
// braille since ForgetBrailleFailure(), empty when none: the reason a
// tactile handout gives when it cannot be made.
QString LastBrailleFailure();
void ForgetBrailleFailure();
