#include "lesson/startup_screen.h"

#include "diagram/symbols.h"
#include "platform/text_panel.h"

namespace {

using DrawCall = void (*)();

// Column 1: read three numbers, add them, loop back while the sum is over
// 1000, then connector 1. Column 2: take the square root unless a < 1 or
// the result is nonsense, print it, end. Texts are centred by their blanks.
constexpr DrawCall titleDiagram[] = {
    [] { DrawTerminalStart(1, 1, 0, QStringLiteral("    začátek")); },
    [] { DrawInputOutput(1, 2, 0, QStringLiteral("    čti a"), QStringLiteral("      čti b"),
                         QStringLiteral("        čti c")); },
    [] { DrawProcess(1, 3, 0, QStringLiteral("vypočti"), QStringLiteral("a+b+c"),
                     QStringLiteral("a vlož do a")); },
    [] { DrawDecision(1, 4, 0, 0, 0, -2, 1, 1, QStringLiteral("je"), QStringLiteral("  a > 1000"),
                      QStringLiteral("?")); },
    [] { DrawConnectorIn(1, 5, 0, 1); },
    [] { DrawConnectorOut(2, 1, 0, 1); },
    [] { DrawDecision(2, 2, 0, 1, 0, 2, 2, 1, QStringLiteral("je"), QStringLiteral("    a < 1"),
                      QStringLiteral("?")); },
    [] { DrawPredefinedProcess(2, 3, 0, QStringLiteral("vypočti"), QStringLiteral("odmocninu a"),
                               QStringLiteral("a vlož do a")); },
    [] { DrawDecision(2, 4, 0, 1, 0, 1, 2, 1, QStringLiteral("je"), QStringLiteral("to nesmysl"),
                      QStringLiteral("?")); },
    [] { DrawInputOutput(2, 5, 0, QStringLiteral("   vypiš"), QStringLiteral("  hodnotu"),
                         QStringLiteral("          a")); },
    [] { DrawTerminalEnd(2, 6, 0, QStringLiteral("konec")); },
};

}  // namespace

void ShowTitleDiagram()
{
    for (DrawCall draw : titleDiagram)
        draw();
}

void ShowIntroText(TextPanel &memo)
{
    memo.setFontPointSize(11);
    memo.setLines({
        QStringLiteral("           VÝVOJOVÉ DIAGRAMY"),
        QString(),
        QStringLiteral("Vývojový diagram je grafickým vyjádřením vytvořeného algoritmu. Vlastně jde o "
                       "symbolický algoritmický jazyk, kdy jsou jednotlivé příkazy tvořeny smluvenými "
                       "symboly, které jsou propojeny orientovanými čárami (šipkami) určujícími směr "
                       "postupu algoritmu."),
        QStringLiteral("Vývojové diagramy hrají svou významnou roli při snaze názorně prezentovat hlavně "
                       "méně rozsáhlé algoritmy. Jsou výborným prostřed- kem při vývoji algoritmů, "
                       "usnadňují jejich pochopení, ale také zprostřed- kovávají komunikaci mezi "
                       "analytiky a programátory. "),
        QStringLiteral("Jejich nejdůležitější význam je v tom, že je možné je snadno převést do "
                       "libovolného programovacího jazyka."),
        QStringLiteral("V ne poslední řadě jsou vhodné i pro dokumentaci již vytvořených algoritmů a "
                       "programů. Aby byly opravdu univerzálně použitelné, byly jednotlivé symboly "
                       "unifikovány v normě ČSN ISO 5807. "),
    });
}
