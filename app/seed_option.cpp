#include "app/seed_option.h"

const char *BadSeedText(bool czech)
{
    return czech ? "vyvojove-diagramy: --seed očekává celé číslo od 0 do 4\u00a0294\u00a0967\u00a0295, ne „%1“\n"
                 : "vyvojove-diagramy: --seed takes a whole number from 0 to 4294967295, not '%1'\n";
}
