// The catalogue: every symbol of the norm with its group, Czech name, one
// sentence, the picture in words and the routine that draws it bare.

#include "atlas/catalogue.h"

#include "diagram/norm_symbols.h"
#include "diagram/symbols.h"

#include <array>

namespace {

// A default QString passed for every text argument of the draw routines, so each symbol is drawn
// without words; it lives as long as the table that uses it.
const QString none;

// Loop limits: the lesson draws its counted loop with the hexagon that the
// norm keeps for preparation.
constexpr const char *loopNote =
    "Lekce kreslí začátek i\u00a0konec cyklu s\u00a0pevným počtem opakování jako šestiúhelník, "
    "který v\u00a0normě znamená přípravu (například nastavení počítadla); norma kreslí cyklus "
    "mezními značkami cyklu.";

// Short names for the four groups, so each table entry stays readable.
constexpr SymbolGroup Data = SymbolGroup::Data;
constexpr SymbolGroup Process = SymbolGroup::Process;
constexpr SymbolGroup Lines = SymbolGroup::Lines;
constexpr SymbolGroup Special = SymbolGroup::Special;

// std::array deduces the element type and count from the initializers: 26 entries, listed group by
// group (10 data, 8 process, 4 lines, 4 special) in the order the atlas gets them. Each entry
// holds an identifier, its group, the Czech name, one sentence, the picture in words, a routine
// taking (c, r, h) that draws the symbol bare, and a note or nullptr. Only preparation and the two
// loop limits carry notes; both loop limits share loopNote. Routines whose signature already fits
// are passed directly; the others are wrapped in lambdas. The connector's picture says "1" because
// its routine is given 1, and the terminator entry draws the start form.
const std::array catalogue = {
    // Data
    CatalogueEntry{"data", Data, "data (vstup, výstup)",
     "Data bez určení nosiče: vstup, který program čte, nebo výstup, který zapisuje.",
     "Rovnoběžník, jehož boční strany se naklánějí doprava.",
     [](int c, int r, int h) { DrawInputOutput(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"stored_data", Data, "uložená data",
     "Data uložená ve formě vhodné ke zpracování, bez určení nosiče.",
     "Obrazec s\u00a0rovnou horní a\u00a0spodní stranou, jehož levá strana je oblouk vypouklý ven "
     "a\u00a0pravá oblouk prohnutý dovnitř.",
     [](int c, int r, int h) { DrawStoredData(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"internal_storage", Data, "vnitřní paměť",
     "Data uložená ve vnitřní (operační) paměti počítače.",
     "Obdélník s\u00a0vodorovnou čarou těsně pod horní stranou a\u00a0svislou čarou těsně u\u00a0levé strany.",
     [](int c, int r, int h) { DrawInternalStorage(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"sequential_storage", Data, "paměť se sekvenčním přístupem",
     "Data v\u00a0paměti, kterou lze číst jen postupně, například na magnetické pásce.",
     "Kruh, od jehož spodního okraje vede vodorovná čára doprava jako odvinutá páska.",
     [](int c, int r, int h) { DrawSequentialStorage(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"direct_storage", Data, "paměť s\u00a0přímým přístupem",
     "Data v\u00a0paměti, kde lze přímo číst kterékoli místo, například na magnetickém disku.",
     "Ležící válec: obdélník s\u00a0oblouky na obou koncích, na pravém konci je vidět celá podstava.",
     [](int c, int r, int h) { DrawDirectStorage(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"document", Data, "dokument",
     "Data v\u00a0podobě čitelné pro člověka, například tištěná sestava nebo formulář.",
     "Obdélník, jehož spodní strana je vlnovka.",
     [](int c, int r, int h) { DrawDocument(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"manual_input", Data, "ruční vstup",
     "Data zadávaná ručně, například na klávesnici nebo přepínači.",
     "Čtyřúhelník se svislými boky, jehož horní strana stoupá zleva doprava.",
     [](int c, int r, int h) { DrawManualInput(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"card", Data, "karta",
     "Data na kartě, například na děrném štítku nebo magnetické kartě.",
     "Obdélník se seříznutým levým horním rohem.",
     [](int c, int r, int h) { DrawCard(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"punched_tape", Data, "děrná páska",
     "Data na děrné pásce.",
     "Pruh se svislými boky, jehož horní i\u00a0spodní strana je stejná vlnovka.",
     [](int c, int r, int h) { DrawPunchedTape(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"display", Data, "zobrazení",
     "Data zobrazená na obrazovce, indikátoru nebo jiném zobrazovacím zařízení.",
     "Obrazec se špičkou vlevo, rovnou horní a\u00a0spodní stranou a\u00a0obloukem vypouklým vpravo.",
     [](int c, int r, int h) { DrawDisplay(c, r, h, none, none, none); }, nullptr},
    // Process
    CatalogueEntry{"process", Process, "zpracování (příkaz)",
     "Operace, která mění hodnotu, tvar nebo umístění dat, například výpočet nebo přiřazení.",
     "Obdélník.",
     [](int c, int r, int h) { DrawProcess(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"predefined_process", Process, "předem definovaný proces (podprogram)",
     "Proces, který je popsán jinde, například podprogram nebo funkce.",
     "Obdélník se zdvojenými svislými stranami.",
     [](int c, int r, int h) { DrawPredefinedProcess(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"manual_operation", Process, "ruční operace",
     "Jakýkoli proces, který vykonává člověk.",
     "Lichoběžník, jehož delší základna je nahoře.",
     [](int c, int r, int h) { DrawManualOperation(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"preparation", Process, "příprava",
     "Úprava, která připraví další zpracování, například nastavení počáteční hodnoty.",
     "Plochý šestiúhelník se špičkami vlevo a\u00a0vpravo.",
     [](int c, int r, int h) { DrawPreparation(c, r, h, none, none, none); },
     "Lekce tímto šestiúhelníkem kreslí začátek i\u00a0konec cyklu s\u00a0pevným počtem opakování "
     "a\u00a0nazývá ho „cyklus“; v\u00a0normě je to příprava, například nastavení počítadla cyklu."},
    CatalogueEntry{"decision", Process, "rozhodování",
     "Místo, kde se podle podmínky volí jedna z\u00a0cest, kudy algoritmus pokračuje.",
     "Kosočtverec postavený na špičku.",
     [](int c, int r, int h) { DrawDecision(c, r, h, 0, 0, 0, c, 0, none, none, none); }, nullptr},
    CatalogueEntry{"parallel_mode", Process, "paralelní zpracování",
     "Začátek nebo konec dvou či více činností, které probíhají současně.",
     "Dvě vodorovné rovnoběžné čáry; do horní vede shora jedna spojnice, ze spodní vycházejí dolů dvě.",
     DrawParallelMode, nullptr},
    CatalogueEntry{"loop_limit_start", Process, "mezní značka cyklu – začátek",
     "Začátek cyklu se jménem cyklu; testuje-li se podmínka před průchodem cyklem, píše se do této značky "
     "i\u00a0podmínka nebo počet opakování.",
     "Obdélník se seříznutými horními rohy.",
     [](int c, int r, int h) { DrawLoopLimitStart(c, r, h, none, none, none); }, loopNote},
    CatalogueEntry{"loop_limit_end", Process, "mezní značka cyklu – konec",
     "Konec cyklu se stejným jménem jako jeho začátek; testuje-li se podmínka až po průchodu cyklem, "
     "píše se do této značky.",
     "Obdélník se seříznutými dolními rohy.",
     [](int c, int r, int h) { DrawLoopLimitEnd(c, r, h, none, none, none); }, loopNote},
    // Lines
    CatalogueEntry{"flow_line", Lines, "spojnice (čára)",
     "Tok dat nebo řízení mezi značkami; šipka se musí nakreslit tam, kde tok nevede shora dolů ani zleva "
     "doprava, a\u00a0smí se kreslit i\u00a0jinde, kde usnadní čtení.",
     "Vodorovná čára zakončená vpravo šipkou.",
     DrawFlowLine, nullptr},
    CatalogueEntry{"control_transfer", Lines, "předání řízení",
     "Přímé předání řízení z\u00a0jednoho procesu jinému, někdy s\u00a0možností se po jeho skončení vrátit; "
     "do značky se píše druh předání, například volání nebo událost.",
     "Vodorovná čára s\u00a0prázdným trojúhelníkem uprostřed, který ukazuje doprava.",
     DrawControlTransfer, nullptr},
    CatalogueEntry{"communication_link", Lines, "komunikační spojení",
     "Přenos dat po komunikační lince.",
     "Lomená čára jako blesk: vodorovně, šikmo dolů a\u00a0znovu vodorovně, vpravo se šipkou.",
     DrawCommunicationLink, nullptr},
    CatalogueEntry{"dashed_line", Lines, "čárkovaná čára",
     "Alternativní vztah mezi dvěma nebo více značkami; ohraničuje také skupinu značek, ke které patří anotace.",
     "Vodorovná čárkovaná čára.",
     DrawDashedLine, nullptr},
    // Special
    CatalogueEntry{"connector", Special, "spojka",
     "Místo, kde se spojnice přeruší a\u00a0pokračuje u\u00a0jiné spojky se stejným označením.",
     "Malý kruh s\u00a0číslem 1, ze kterého vede spojnice dolů.",
     [](int c, int r, int h) { DrawConnectorOut(c, r, h, 1); }, nullptr},
    CatalogueEntry{"terminator", Special, "mezní značka (začátek, konec)",
     "Začátek nebo konec programu, kde tok přichází z\u00a0vnějšího prostředí nebo do něj odchází.",
     "Protáhlý vodorovný ovál, ze kterého vede spojnice dolů.",
     [](int c, int r, int h) { DrawTerminalStart(c, r, h, none); }, nullptr},
    CatalogueEntry{"annotation", Special, "anotace (komentář)",
     "Vysvětlující text připojený čárkovanou čarou ke značce nebo ke skupině značek.",
     "Hranatá závorka otevřená doprava, ke které vede zleva čárkovaná čára.",
     [](int c, int r, int h) { DrawAnnotation(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"ellipsis", Special, "výpustka",
     "Vynechaná značka nebo skupina značek, jejichž druh ani počet není určen; kreslí se jen na spojnici "
     "nebo mezi spojnicemi.",
     "Tři tečky vedle sebe.",
     DrawEllipsis, nullptr},
};

}  // namespace

// The span points into the array, which lives for the whole program, so callers may keep it; no
// entry is copied, and the order is the table's.
std::span<const CatalogueEntry> SymbolCatalogue()
{
    return catalogue;
}

// Gives the Czech heading of a group, as a string literal that callers may keep.
const char *SymbolGroupName(SymbolGroup group)
{
    // One case for each of the four groups used in the catalogue.
    switch (group) {
    case SymbolGroup::Data:
        return "Datové značky";
    case SymbolGroup::Process:
        return "Značky zpracování";
    case SymbolGroup::Lines:
        return "Značky spojnic";
    case SymbolGroup::Special:
        return "Speciální značky";
    }
    // Only a value outside the four enumerators reaches this line; it gets an empty name instead
    // of undefined behaviour.
    return "";
}
