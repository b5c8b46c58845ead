#pragma once

#include <QtGlobal>

// Most text the text panel takes in one piece: 1 MiB of text and its
// byte-order mark, counted in bytes of the lesson file. Larger files are
// refused before they are read whole. The limit also bounds how long the
// panel takes to lay a text out (about 2 s for a million empty lines).
inline constexpr qint64 TextPanelCapacity = 1024 * 1024 + 3;
