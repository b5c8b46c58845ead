#pragma once

// The message for a --seed that is not a whole number from 0 to
// 4294967295; %1 is the value as given. The atlas's quiz, the examples and
// the console run share the option.
const char *BadSeedText(bool czech);
