#include "lesson/lesson_texts.h"

#include "platform/text_panel.h"

namespace {

// The opening both terminal texts share.
QStringList terminalTextOpening()
{
    return {
        QStringLiteral("           VÝVOJOVÉ DIAGRAMY"),
        QString(),
        QStringLiteral("****************************"),
        QStringLiteral("Každy algoritmus musí mít svůj začátek a konec. Ve vývojových diagramech proto "
                       "existuje symbol, který se nazývá \"mez\", a který ma jen jednu orientovanou "
                       "hranu, která je znázornena čárou nahoře nebo dole."),
        QString(),
    };
}

}  // namespace

void ShowTerminalStartText(TextPanel &memo)
{
    memo.setFontPointSize(11);
    memo.setLines(terminalTextOpening()
                  << QStringLiteral("Pokud je mez použita jako označení začátku algoritmu, je nutno do ní "
                                    "vepsat slovo \"začátek\" a výstupní hrana pak směřuje směrem dolů."));
}

void ShowTerminalEndText(TextPanel &memo)
{
    memo.setFontPointSize(11);
    memo.setLines(terminalTextOpening()
                  << QStringLiteral("Pokud je mez použita pro označení začátku algoritmu, je nutno do ní "
                                    "vepsat slovo \"začátek\" a výstupní hrana pak směřuje směrem dolů.")
                  << QString()
                  << QStringLiteral("Pokud je mez použita pro označení konce algoritmu, je nutno do ní "
                                    "vepsat slovo \"konec\" a vstupní hrana pak směřuje směrem nahorů."));
}
