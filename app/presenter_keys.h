#pragma once

#include <QString>
#include <Qt>

// What a key does in the lesson window: the keys of a presenter remote and
// of slide shows, beside the lesson button.
enum class PresenterAction {
    None,
    Next,        // one activation of the lesson button
    Previous,
    First,       // the start-up screen
    Last,        // step 10
    Digit,       // part of a step's number
    Confirm,     // the step typed so far
    Black,
    White,
    FullScreen,  // on and off
    Escape,      // cancels the number typed, or leaves full screen
    KeyList,
};

// Where a key acts. While the text panel has the keyboard focus, the keys
// that move or type in a text keep doing that there.
enum class KeyScope {
    Everywhere,
    OutsideText,
    Button,  // the lesson button's own key; listed, not handled
};

struct PresenterKey {
    Qt::Key key;
    PresenterAction action;
    KeyScope scope;
    const char *name;  // in the key list; nullptr: listed by another row
};

// The action of `key` (with the key's text, which tells "." and ","
// apart on any layout) where the text panel has the focus or not. Keys
// held with Ctrl, Alt or Meta do nothing here.
PresenterAction PresenterActionOf(int key, Qt::KeyboardModifiers modifiers, bool textHasFocus);

// The number a digit key stands for, 0 ... 9, or -1.
int DigitOf(int key);

// A key press as the lesson window takes it: its action, with the step's
// number that the keys typed before it make up. Digits gather into a number
// (two at most) shown until Enter takes it or Escape drops it; any other
// key drops it and does its own work. A held key acts once.
class PresenterKeyboard {
public:
    struct Command {
        PresenterAction action = PresenterAction::None;  // None: the key is not taken here
        bool taken = false;                              // swallowed, whatever the action
        int step = 0;                                    // for Confirm: the number typed
    };

    Command press(int key, Qt::KeyboardModifiers modifiers, bool textHasFocus, bool autoRepeat);
    // The number typed so far; empty when none is.
    const QString &typed() const { return typed_; }

private:
    QString typed_;
};

// The keys as a short list, in Czech, one line per action: the keys'
// names, then what they do.
QString PresenterKeyList();
