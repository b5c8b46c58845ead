#pragma once

class QWidget;

// A held Enter, Return or Space is one press for `widget`: the repeated
// presses (and the releases Qt recognises as repeated) that the keyboard
// sends while the key is held do not reach it, so a button is clicked
// once, however long the key is held. A new press after the key was
// released does reach it.
void IgnoreHeldKeys(QWidget *widget);
