#pragma once

#include <random>

class WindowCanvas;

inline constexpr int CreditLength = 20;

// The credit line, stored anew at the start of every tick: CreditText[0] is
// the line's first character.
extern char16_t CreditText[CreditLength];
// The character typed by the latest tick, 1 to 20; 0 before the first.
extern int MarqueePos;

// Chooses the colour of every pass after the first; seeded at start from
// std::random_device. Tests seed it themselves.
std::mt19937 &MarqueeRandom();

// Types the next character of the credit line on the window's canvas at
// x = 8 * position, y = outerHeight - 48, in the monospaced font. When the
// line is complete it starts over in a random shade from black to red.
void MarqueeTick(WindowCanvas &canvas, int outerHeight);
