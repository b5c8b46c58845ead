#pragma once

#include <QWidget>

// Speaks a short text through the screen reader without moving the focus.
// Where Qt has announcement events (6.8 and later) the text is sent as one.
// Before, a screen reader speaks an object of the notification role when it
// appears: the announcer is such an object, one pixel in the window's
// corner, that takes the text as its name and is shown again for each text.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget *window);

    void announce(const QString &text);

    // The text last announced.
    QString text() const { return accessibleName(); }
};
