#pragma once

#include <QString>

class QWidget;

// The application's title: the caption of its error reports.
QString ApplicationTitle();

// Reports an error to the user in a message box with the error icon and the
// application's title as caption. A final "." is added when the message does
// not end in one. The box is modal for the application's windows but the call
// returns at once: timers go on while it is open. The box belongs to
// `window` and closes with it. Auto-repeated Enter and Space do not close
// it. Closed, it gives the window back its keyboard focus, and the rest of
// a double or triple click on its button does not reach the window beneath.
void ShowErrorReport(QWidget *window, const QString &message);
