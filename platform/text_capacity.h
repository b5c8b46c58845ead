#pragma once

#include <QtGlobal>

// Most text the text panel takes in one piece. Lesson files larger than
// this are refused before they are read whole.
inline constexpr qint64 TextPanelCapacity = 2 * 1024 * 1024;  // bytes of a lesson file
