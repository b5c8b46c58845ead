#pragma once

#include <QString>

class QWidget;

// The examples window's keys as F1 lists them, one line a row of a table.
QString ExamplesKeyList();

// F1 in the examples window shows the list in a box that leaves the
// window usable; F1 again brings the box forward.
void AddExamplesKeyList(QWidget *window);
