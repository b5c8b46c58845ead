#pragma once

#include <span>

// The symbols of ČSN ISO 5807 in one table: the atlas, the quiz and the
// printed handouts are loops over it, so a symbol added here appears in all.

enum class SymbolGroup { Data, Process, Lines, Special };

struct CatalogueEntry {
    const char *key;       // stable ASCII identifier, e.g. "decision"
    SymbolGroup group;
    const char *name;      // the Czech name school materials use (UTF-8)
    const char *sentence;  // one Czech sentence on what the symbol means (UTF-8)
    const char *picture;   // the picture in words, for a screen reader (UTF-8)
    // Draws the bare symbol centred in a grid cell on DiagramCanvas at the
    // current GridScale, in the conventions of diagram/symbols.h.
    void (*draw)(int col, int row, int highlight);
    // nullptr, or one Czech sentence on how the lesson's own drawing of the
    // symbol differs from the norm's (UTF-8).
    const char *lessonNote;
};

std::span<const CatalogueEntry> SymbolCatalogue();

// "Datové značky", "Značky zpracování", "Značky spojnic", "Speciální značky".
const char *SymbolGroupName(SymbolGroup group);
