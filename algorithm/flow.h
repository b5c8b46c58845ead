#pragma once

#include "algorithm/program.h"

// Builds the program's flow: the start and end terminals and one node for
// each symbol, linked as the flowchart's lines run.
void BuildFlow(ExampleProgram &program);
