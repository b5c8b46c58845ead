#pragma once

#include "algorithm/program.h"
#include "algorithm/program_text.h"

#include <QString>

// The program's parts in words, as a screen reader's voice should say them:
// no operator symbols, which a voice skips or misreads ("max := b" is
// "max dostane hodnotu b", "c > max" is "c je větší než max", "3,5" is
// "3 celé 5", "-5" is "mínus 5"). The window and --trace keep the symbols.

// A number as the window writes it ("-4,5", "0,3333333333…") in words:
// "mínus 4 celé 5", "přibližně 0 celá 3 3 3 …". Digits stay digits, the
// voice says them in Czech.
QString SpokenNumber(const Number &value);
QString SpokenNumberText(const QString &shown);
// A value of any kind: a number as above, "text „Eva“", "pole 5, 3, 8".
QString SpokenValue(const Value &value);

// An expression in words; with `values`, each variable is said as its value.
// Parentheses the written form needs are said "závorka … konec závorky".
QString SpokenExpression(const ExampleProgram &program, int expr, const ValueText &values = nullptr);

// A condition asked as a question: "je c větší než max?" where it is one
// comparison of "je", otherwise the condition with a question mark.
QString SpokenQuestion(const ExampleProgram &program, int expr, const ValueText &values = nullptr);

// A free text that may hold numbers and operators standing alone between
// blanks (an output line, a message, a catalogue sentence): each number and
// each such operator said in words; everything else is kept.
QString SpokenText(const QString &text);
