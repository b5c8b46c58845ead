#pragma once

#include <QString>
#include <QStringList>

// Where examples are found: the user's own in $XDG_DATA_HOME/
// vyvojove-diagramy/priklady first; then, run from its build tree, the
// examples of the source tree it was built from; else the installed ones
// (…/share/vyvojove-diagramy/priklady beside the program or in the data
// folders). Only folders that exist, each once.
QStringList ExampleFolders();
// The same for a program in `programFolder`.
QStringList ExampleFolders(const QString &programFolder);

// The data folder of the source tree a program in `programFolder` was
// built from, when that is its build tree (the build writes the folder's
// name beside the program and never installs it); empty when installed.
QString SourceTreeDataFolder(const QString &programFolder);

// What an empty list of examples says: where examples go and how to make one.
QString NoExamplesText();
