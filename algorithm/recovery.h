#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The recovery files of the editor: the unsaved text of an open example,
// written after a pause in typing, so that a crash or a power cut loses
// nothing. Each is named for one open example of one running program, so
// no two ever write the same file; a lock file beside it tells a later
// start whether its writer still runs.
namespace Recovery {

// $XDG_STATE_HOME/vyvojove-diagramy (~/.local/state/vyvojove-diagramy).
QString Folder();
// A new file name in Folder(), never given before: "obnova-<uuid>.vdg".
QString NewFilePath();
// The lock file held while a recovery file's writer runs.
QString LockPathOf(const QString &recoveryPath);

struct Recovered {
    QString examplePath;  // empty for a new example never saved
    QString text;
};

// The file's contents: two comment lines, so it stays a readable example,
// then the text exactly.
//   # vyvojove-diagramy: obnova příkladu
//   # soubor: /home/žák/priklady/soucet.vdg
QByteArray Format(const Recovered &recovered);
std::optional<Recovered> Parse(const QByteArray &bytes);

}  // namespace Recovery
