/*
 * Builds the examples window's key list as text and binds F1 to show it. ExamplesKeyList joins the
 * rows of one table. AddExamplesKeyList's shortcut opens at most one box per window at a time and
 * brings an open one forward.
 */
#include "app/examples_keys.h"

#include <QMessageBox>
#include <QPointer>
#include <QShortcut>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace {

struct KeyRow {
    // Tested by its first character only, so a heading row uses "" rather than null.
    const char *keys;  // empty: a heading
    const char *does;
};

// Rows are listed in this order; the heading row splits the window's keys from the chart's.
const KeyRow keyRows[] = {
    {"Alt+Y", "seznam příkladů"},
    {"Alt+I", "výběr diagramu (hlavní program nebo podprogram)"},
    {"Alt+K, Alt+E", "krok, krok přes volání podprogramu"},
    {"Alt+S", "spustit a\u00a0pozastavit"},
    {"Alt+Z", "znovu od začátku"},
    {"Alt+R, Alt+V", "rychlost, vstup"},
    {"Alt+šipka vlevo", "krok zpět (na diagramu také Backspace); posuvník pod diagramem: kterýkoli krok"},
    {"F9", "zarážka na řádku pseudokódu nebo na vybrané značce diagramu; Spustit se na ní zastaví"},
    {"Alt+H", "hádej: před krokem otázka, co se stane (u\u00a0cesty klávesa A, nebo N)"},
    {"Alt+L, Alt+B", "trasovací tabulka, počty běhů u\u00a0značek"},
    {"Alt+D, Alt+M, Alt+G", "pseudokód, proměnné, výstup programu"},
    {"Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+Shift+S", "nový, otevřít, uložit, uložit jako"},
    {"Ctrl+Z, Ctrl+Shift+Z", "zpět, znovu"},
    {"Ctrl+P, Ctrl+Shift+P", "tisk příkladu, jeho hmatová verze"},
    {"F11, F5, Esc", "celá obrazovka a\u00a0zpět"},
    {"Ctrl+plus, Ctrl+minus, Ctrl+0", "větší a\u00a0menší písmo i\u00a0diagram, původní velikost"},
    {"F1", "tento seznam kláves"},
    {"", "Na vývojovém diagramu (dojde na něj Tab):"},
    {"šipka dolů, nahoru", "další a\u00a0předchozí značka po toku, na konci cyklu nahoru na jeho začátek"},
    {"šipka doprava, doleva", "u\u00a0rozhodování větev „ano“ a\u00a0„ne“"},
    {"Ctrl+šipka dolů, nahoru", "spojnice pod značkou a\u00a0nad ní"},
    {"Home, End", "začátek a\u00a0konec"},
    {"Enter", "kurzor pseudokódu na řádek značky"},
    {"Insert", "vložit značku na spojnici (také pravé tlačítko myši a\u00a0tlačítko Vložit značku)"},
    {"Delete", "smazat značku"},
    {"F2", "upravit text značky"},
};

}  // namespace

QString ExamplesKeyList()
{
    QStringList lines;
    for (const KeyRow &row : keyRows) {
        // A row with keys becomes "keys: does", e.g. "F1: tento seznam kláves"; a heading row
        // gives its text alone, with no colon.
        lines.append(*row.keys ? QString::fromUtf8(row.keys) + QStringLiteral(": ") + QString::fromUtf8(row.does)
                               : QString::fromUtf8(row.does));
    }
    return lines.join(QLatin1Char('\n'));
}

void AddExamplesKeyList(QWidget *window)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_F1), window);
    // Fires only while this window or one of its children is active.
    shortcut->setContext(Qt::WindowShortcut);
    // Shared so every copy of the lambda sees the same pointer; QPointer turns null once the box
    // is deleted.
    auto box = std::make_shared<QPointer<QMessageBox>>();
    QObject::connect(shortcut, &QShortcut::activated, window, [window, box] {
        // A box still open is raised instead of opening a second one.
        if (*box) {
            (*box)->raise();
            (*box)->activateWindow();
            return;
        }
        auto *shown = new QMessageBox(QMessageBox::Information, QStringLiteral("Klávesy"), ExamplesKeyList(),
                                      QMessageBox::NoButton, window);
        shown->addButton(QStringLiteral("Zavřít"), QMessageBox::AcceptRole);
        // Deleting the box on close nulls the QPointer, so the next F1 builds a fresh box.
        shown->setAttribute(Qt::WA_DeleteOnClose);
        shown->setWindowModality(Qt::NonModal);  // read beside the window while trying the keys
        *box = shown;
        shown->show();
    });
}
