// The catalogue: every symbol of the norm with its group, Czech name, one
// sentence, the picture in words and the routine that draws it bare.

#include "atlas/catalogue.h"

#include "diagram/norm_symbols.h"
#include "diagram/symbols.h"

#include <array>

namespace {

const QString none;

// Loop limits: the lesson draws its counted loop the way Czech schools do.
constexpr const char *loopNote =
    "Lekce kreslí cyklus jako šestiúhelník se zpětnou hranou, jak je zvykem v\u00a0českých školách; "
    "norma kreslí mez cyklu jako obdélník se seříznutými rohy.";

constexpr SymbolGroup Data = SymbolGroup::Data;
constexpr SymbolGroup Process = SymbolGroup::Process;
constexpr SymbolGroup Lines = SymbolGroup::Lines;
constexpr SymbolGroup Special = SymbolGroup::Special;

const std::array catalogue = {
    // Data
    CatalogueEntry{"data", Data, "data (vstup/výstup)",
     "Data bez určení nosiče: vstup, který program čte, nebo výstup, který zapisuje.",
     "Rovnoběžník, jehož boční strany se naklánějí doprava.",
     [](int c, int r, int h) { DrawInputOutput(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"stored_data", Data, "uložená data",
     "Data uložená ve formě vhodné ke zpracování, bez určení nosiče.",
     "Obdélník, jehož levá strana je oblouk vypouklý ven a pravá strana oblouk prohnutý dovnitř.",
     [](int c, int r, int h) { DrawStoredData(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"internal_storage", Data, "vnitřní paměť",
     "Data uložená ve vnitřní (operační) paměti počítače.",
     "Obdélník s\u00a0vodorovnou čarou těsně pod horní stranou a svislou čarou těsně u\u00a0levé strany.",
     [](int c, int r, int h) { DrawInternalStorage(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"sequential_storage", Data, "paměť s postupným přístupem",
     "Data v\u00a0paměti, kterou lze číst jen postupně, například na magnetické pásce.",
     "Kruh, od jehož spodního okraje vede vodorovná čára doprava jako odvinutá páska.",
     [](int c, int r, int h) { DrawSequentialStorage(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"direct_storage", Data, "paměť s přímým přístupem",
     "Data v\u00a0paměti, kde lze přímo číst kterékoli místo, například na magnetickém disku.",
     "Ležící válec: obdélník s\u00a0oblouky na obou koncích, na pravém konci je vidět celá podstava.",
     [](int c, int r, int h) { DrawDirectStorage(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"document", Data, "dokument",
     "Data v\u00a0podobě čitelné pro člověka, například tištěná sestava nebo formulář.",
     "Obdélník, jehož spodní strana je vlnovka.",
     [](int c, int r, int h) { DrawDocument(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"manual_input", Data, "ruční vstup",
     "Data zadávaná ručně, například z\u00a0klávesnice nebo přepínači.",
     "Čtyřúhelník se svislými boky, jehož horní strana stoupá zleva doprava.",
     [](int c, int r, int h) { DrawManualInput(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"card", Data, "karta",
     "Data na kartě, například na děrném štítku nebo magnetické kartě.",
     "Obdélník se seříznutým levým horním rohem.",
     [](int c, int r, int h) { DrawCard(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"punched_tape", Data, "děrná páska",
     "Data na děrné pásce.",
     "Pruh se svislými boky, jehož horní i spodní strana je stejná vlnovka.",
     [](int c, int r, int h) { DrawPunchedTape(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"display", Data, "zobrazení",
     "Data zobrazená na obrazovce, indikátoru nebo jiném zobrazovacím zařízení.",
     "Obrazec se špičkou vlevo, rovnou horní a spodní stranou a obloukem vypouklým vpravo.",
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
     "Činnost, kterou vykonává člověk bez pomoci stroje.",
     "Lichoběžník, širší stranou nahoře.",
     [](int c, int r, int h) { DrawManualOperation(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"preparation", Process, "příprava",
     "Úprava, která připraví další zpracování, například nastavení počáteční hodnoty.",
     "Plochý šestiúhelník se špičkami vlevo a vpravo.",
     [](int c, int r, int h) { DrawPreparation(c, r, h, none, none, none); },
     "V\u00a0lekci tento šestiúhelník označuje začátek a konec cyklu, jak je zvykem v\u00a0českých školách; "
     "v\u00a0normě znamená přípravu."},
    CatalogueEntry{"decision", Process, "rozhodování",
     "Místo, kde se podle podmínky volí jedna z\u00a0cest, kudy algoritmus pokračuje.",
     "Kosočtverec postavený na špičku.",
     [](int c, int r, int h) { DrawDecision(c, r, h, 0, 0, 0, c, 0, none, none, none); }, nullptr},
    CatalogueEntry{"parallel_mode", Process, "paralelní zpracování",
     "Začátek nebo konec dvou či více činností, které probíhají současně.",
     "Dvě vodorovné rovnoběžné čáry; do horní vede shora jedna spojnice, ze spodní vycházejí dolů dvě.",
     DrawParallelMode, nullptr},
    CatalogueEntry{"loop_limit_start", Process, "mezní značka cyklu – začátek",
     "Začátek cyklu; do značky se píše jméno cyklu a podmínka nebo počet opakování.",
     "Obdélník se seříznutými horními rohy.",
     [](int c, int r, int h) { DrawLoopLimitStart(c, r, h, none, none, none); }, loopNote},
    CatalogueEntry{"loop_limit_end", Process, "mezní značka cyklu – konec",
     "Konec cyklu; nese stejné jméno jako jeho začátek.",
     "Obdélník se seříznutými dolními rohy.",
     [](int c, int r, int h) { DrawLoopLimitEnd(c, r, h, none, none, none); }, loopNote},
    // Lines
    CatalogueEntry{"flow_line", Lines, "spojnice (čára)",
     "Tok dat nebo řízení mezi značkami; šipka se kreslí, když tok nevede shora dolů nebo zleva doprava.",
     "Vodorovná čára zakončená vpravo šipkou.",
     DrawFlowLine, nullptr},
    CatalogueEntry{"control_transfer", Lines, "přenos řízení",
     "Přímé předání řízení z\u00a0jednoho procesu jinému, například skok nebo volání.",
     "Vodorovná čára s\u00a0prázdným trojúhelníkem uprostřed, který ukazuje doprava.",
     DrawControlTransfer, nullptr},
    CatalogueEntry{"communication_link", Lines, "komunikační spojení",
     "Přenos dat po komunikační lince.",
     "Lomená čára jako blesk: vodorovně, šikmo dolů a znovu vodorovně, vpravo se šipkou.",
     DrawCommunicationLink, nullptr},
    CatalogueEntry{"dashed_line", Lines, "čárkovaná spojnice",
     "Jiný vztah mezi značkami než tok, například možnost volby, nebo připojení komentáře.",
     "Vodorovná čárkovaná čára.",
     DrawDashedLine, nullptr},
    // Special
    CatalogueEntry{"connector", Special, "spojka",
     "Místo, kde se spojnice přeruší a pokračuje u\u00a0jiné spojky se stejným označením.",
     "Malý kruh s\u00a0číslem 1, ze kterého vede spojnice dolů.",
     [](int c, int r, int h) { DrawConnectorOut(c, r, h, 1); }, nullptr},
    CatalogueEntry{"terminator", Special, "mezní značka (začátek, konec)",
     "Začátek nebo konec programu, kde tok přichází z\u00a0vnějšího prostředí nebo do něj odchází.",
     "Vodorovný ovál se zaoblenými konci, ze kterého vede spojnice dolů.",
     [](int c, int r, int h) { DrawTerminalStart(c, r, h, none); }, nullptr},
    CatalogueEntry{"annotation", Special, "komentář (poznámka)",
     "Vysvětlující text, připojený ke značce čárkovanou čarou.",
     "Hranatá závorka otevřená doprava, ke které vede zleva čárkovaná čára.",
     [](int c, int r, int h) { DrawAnnotation(c, r, h, none, none, none); }, nullptr},
    CatalogueEntry{"ellipsis", Special, "výpustka",
     "Vynechaná část diagramu, například opakující se značky.",
     "Tři tečky vedle sebe.",
     DrawEllipsis, nullptr},
};

}  // namespace

std::span<const CatalogueEntry> SymbolCatalogue()
{
    return catalogue;
}

const char *SymbolGroupName(SymbolGroup group)
{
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
    return "";
}
