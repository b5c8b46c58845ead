#pragma once

#include "algorithm/interpreter.h"
#include "algorithm/program.h"

#include <QString>

// The screen reader's narrator: a step of a run told in words, from the
// step's event and the values the run holds just after it. The window and
// --trace tell the same event with symbols (StepEvent::detail, ::trace).

enum class Telling {
    Step,     // one step at a time: the symbol, the values it used, the result
    Running,  // a run going on by itself: the symbol and what changed, briefly
};

QString SpokenStep(const ExampleProgram &program, const ExampleRun &run, const StepEvent &event, Telling telling);

// The statement a symbol runs, in words: "max dostane hodnotu b",
// "čti a, b, c", "pro i od 1 do n", "konec cyklu pro i".
QString SpokenNode(const ExampleProgram &program, int node);
