#pragma once

#include <QString>

#include <vector>

// A Python file's tokens, each with its line. Indentation becomes Indent
// and Dedent tokens from one stack of column widths, as CPython's tokenizer
// makes them, so the parser never counts blanks; lines inside brackets and
// after a backslash join the line they continue; comments and blank lines
// give no token.
enum class PyToken {
    Name,     // a name or a keyword: the parser tells them apart
    Number,   // digits as written: "42", "2.5", "1e3"
    String,   // its contents, escapes decoded; an f-string's raw
    Operator, // + - * / // % ** = += … == != < > <= >= ( ) [ ] { } , : . ;
    Newline, Indent, Dedent,
    EndOfFile,
    Invalid,  // the token's text is the fault's message
};

struct PyTok {
    PyToken kind;
    QString text;
    int line;
    bool fString = false;  // String: f"…", its text the raw contents
};

std::vector<PyTok> ScanPython(const QString &source);

// Python's escapes in a text: \n, \t, \\, \', \", \xhh, \uhhhh, …; an
// unknown one stays as written. Returns false for one that is cut short.
bool DecodePythonEscapes(const QString &raw, QString &decoded);
