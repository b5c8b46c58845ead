#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class QCommandLineParser;
class QWidget;

// The command line's atlas options: --atlas opens the window "Přehled
// značek" instead of the lesson, --seed=N (which opens it too) makes its
// quiz repeatable.
void AddAtlasOptions(QCommandLineParser &parser);

struct AtlasRequest {
    bool open = false;
    std::optional<std::uint32_t> seed;
    QString badSeed;  // the value given when it is not a whole number 0 .. 4294967295
};

AtlasRequest AtlasRequestOf(const QCommandLineParser &parser);

// Opens the atlas window as a window of `owner` (the lesson window, on F3),
// or raises the one it has open already. It closes with its owner.
void ShowAtlasWindow(QWidget *owner);
