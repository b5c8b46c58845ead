#pragma once

#include <QStringList>

// Without a display Qt ends the program with an abort. Before QApplication
// is made, this lets Qt try its usual window systems and then fall back to
// its display-less "minimal" platform, quietly; afterwards the program asks
// whether the fallback was taken and ends with a clear message instead.
// A platform the user chose (QT_QPA_PLATFORM, -platform) is left alone.
class DisplayFallback {
public:
    explicit DisplayFallback(const QStringList &arguments);
    ~DisplayFallback();
    DisplayFallback(const DisplayFallback &) = delete;
    DisplayFallback &operator=(const DisplayFallback &) = delete;

    // Call once QApplication exists: true when no display answered.
    bool noDisplay();

private:
    bool offered_ = false;
};
