#pragma once

#include "platform/canvas.h"

#include <QString>

class LessonFileCache;
class TextPanel;

// Added to GridScale on every tick of a step; 0 when no step is zooming.
extern int ZoomStep;

inline constexpr TColor LessonBackground = 0x00FFE6E6;  // pale lavender
inline constexpr int LessonStepCount = 10;

// One lesson step: where its text comes from and what it draws.
struct LessonStep {
    const char *fileName;                     // lesson file, or nullptr for a built-in text
    void (*showBuiltInText)(TextPanel &memo);  // used when fileName is nullptr
    void (*drawSymbols)();                    // the step's symbols, highlighted
    const char *symbolName;                   // what the image panel shows, in Czech
};

// Steps 1 to 10.
const LessonStep &LessonStepAt(int step);

// The text of a step tick: the built-in text, or the step's lesson file
// loaded into the text panel; an unchanged file is neither read nor
// compared again (LessonFileCache). Returns the error message when the file
// could not be read; the panel then keeps what it shows.
QString ShowLessonText(int step, TextPanel &memo);

// The cache through which the steps load their lesson files.
const LessonFileCache &LessonStepFiles();

// The picture of a step tick on DiagramCanvas: the lavender background, one
// zoom step and the step's symbols at origin (250, 15). Returns true on the
// tick that finishes the zoom: the step's timer must stop then.
bool DrawLessonFrame(int step);

// What a screen reader says when step k starts: what the picture shows,
// then "Krok k z 10." A reader reads punctuation such as ":" or "()" aloud
// and is cut off by the next key, so the symbol's name comes first and the
// sentence holds only commas and full stops.
QString LessonStepAnnouncement(int step);
