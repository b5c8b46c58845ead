#include "app/presenter_keys.h"

#include <QStringList>

#include <utility>

namespace {

using enum PresenterAction;
using enum KeyScope;

// The one table of keys. Remotes send PageDown and PageUp, F5 and Escape,
// "." or B; the rest is what slide shows take.
const PresenterKey presenterKeys[] = {
    {Qt::Key_PageDown, Next, Everywhere, "PageDown"},
    {Qt::Key_Right, Next, OutsideText, "šipka vpravo"},
    {Qt::Key_Down, Next, OutsideText, "šipka dolů"},
    {Qt::Key_N, Next, OutsideText, "N"},
    {Qt::Key_Space, Next, Button, "mezerník a\u00a0Enter na tlačítku"},
    {Qt::Key_PageUp, Previous, Everywhere, "PageUp"},
    {Qt::Key_Left, Previous, OutsideText, "šipka vlevo"},
    {Qt::Key_Up, Previous, OutsideText, "šipka nahoru"},
    {Qt::Key_Backspace, Previous, OutsideText, "Backspace"},
    {Qt::Key_P, Previous, OutsideText, "P"},
    {Qt::Key_Home, First, OutsideText, "Home"},
    {Qt::Key_End, Last, OutsideText, "End"},
    {Qt::Key_1, Digit, OutsideText, "číslo 1 až 10, pak Enter"},
    {Qt::Key_0, Digit, OutsideText, nullptr},
    {Qt::Key_2, Digit, OutsideText, nullptr},
    {Qt::Key_3, Digit, OutsideText, nullptr},
    {Qt::Key_4, Digit, OutsideText, nullptr},
    {Qt::Key_5, Digit, OutsideText, nullptr},
    {Qt::Key_6, Digit, OutsideText, nullptr},
    {Qt::Key_7, Digit, OutsideText, nullptr},
    {Qt::Key_8, Digit, OutsideText, nullptr},
    {Qt::Key_9, Digit, OutsideText, nullptr},
    {Qt::Key_Return, Confirm, OutsideText, nullptr},
    {Qt::Key_Enter, Confirm, OutsideText, nullptr},
    {Qt::Key_B, Black, OutsideText, "B"},
    {Qt::Key_Period, Black, OutsideText, "tečka"},
    {Qt::Key_W, White, OutsideText, "W"},
    {Qt::Key_Comma, White, OutsideText, "čárka"},
    {Qt::Key_F5, FullScreen, Everywhere, "F5"},
    {Qt::Key_F11, FullScreen, Everywhere, "F11"},
    {Qt::Key_Escape, Escape, Everywhere, "Esc"},
    {Qt::Key_F1, KeyList, Everywhere, "F1"},
    {Qt::Key_F2, Examples, Everywhere, "F2"},
    {Qt::Key_F3, Atlas, Everywhere, "F3"},
};

// What each action does, in the key list's order.
struct ActionText {
    PresenterAction action;
    const char *text;
};
const ActionText actionTexts[] = {
    {Next, "další krok"},
    {Previous, "předchozí krok"},
    {First, "úvod"},
    {Last, "krok 10"},
    {Digit, "krok s\u00a0tímto číslem (Esc číslo zruší)"},
    {Black, "černá obrazovka, zruší ji další klávesa nebo klepnutí"},
    {White, "bílá obrazovka, zruší ji další klávesa nebo klepnutí"},
    {FullScreen, "celá obrazovka a\u00a0zpět"},
    {Escape, "ukončení celé obrazovky"},
    {KeyList, "tento seznam kláves"},
    {Examples, "okno s\u00a0řešenými příklady"},
    {Atlas, "přehled všech značek normy a\u00a0kvíz"},
};

// The keys of the examples window and the atlas, for showing them to a
// class (app/window_zoom), listed after the lesson's.
const char *const shownWindowKeys[] = {
    "F11, F5: celá obrazovka a\u00a0zpět, Esc: ukončení celé obrazovky",
    "Ctrl+plus, Ctrl+minus: větší a\u00a0menší písmo i\u00a0obrázky, Ctrl+0: původní velikost "
    "(velikost zůstane i\u00a0po dalším spuštění)",
};

}  // namespace

PresenterAction PresenterActionOf(int key, Qt::KeyboardModifiers modifiers, bool textHasFocus)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return None;
    for (const PresenterKey &row : presenterKeys) {
        if (row.key != key)
            continue;
        if (row.scope == Button || (row.scope == OutsideText && textHasFocus))
            return None;
        return row.action;
    }
    return None;
}

int DigitOf(int key)
{
    return key >= Qt::Key_0 && key <= Qt::Key_9 ? key - Qt::Key_0 : -1;
}

PresenterKeyboard::Command PresenterKeyboard::press(int key, Qt::KeyboardModifiers modifiers, bool textHasFocus,
                                                   bool autoRepeat)
{
    const PresenterAction action = PresenterActionOf(key, modifiers, textHasFocus);
    if (action == None) {
        typed_.clear();
        return {};
    }
    if (autoRepeat)
        return {None, true};
    if (action == Digit) {
        if (typed_.size() < 2)
            typed_ += QString::number(DigitOf(key));
        return {None, true};
    }
    const QString typed = std::exchange(typed_, QString());
    if (typed.isEmpty())
        // Enter on the button is the button's own; Escape acts where there
        // is something to leave.
        return {action == Confirm ? None : action, action != Confirm && action != Escape};
    if (action == Confirm)
        return {Confirm, true, typed.toInt()};
    if (action == Escape)
        return {None, true};
    return {action, true};
}

QString PresenterKeyList()
{
    QStringList lines;
    for (const ActionText &described : actionTexts) {
        QStringList names;
        for (const PresenterKey &row : presenterKeys)
            if (row.action == described.action && row.name)
                names.append(QString::fromUtf8(row.name));
        lines.append(names.join(QStringLiteral(", ")) + QStringLiteral(": ") + QString::fromUtf8(described.text));
    }
    lines.append(QStringLiteral("V\u00a0oknech s\u00a0příklady a\u00a0s\u00a0přehledem značek:"));
    for (const char *keys : shownWindowKeys)
        lines.append(QString::fromUtf8(keys));
    return lines.join(QLatin1Char('\n'));
}
