#pragma once

#include "algorithm/program.h"
#include "algorithm/scanner.h"

// The parser: tokens to statements and expressions. A fault is recorded
// with its line and the parser skips to the end of that line, so one run
// reports every fault of the file. The flow is not built here.
ParsedExample ParseExample(const std::vector<Token> &tokens);
