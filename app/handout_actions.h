#pragma once

#include "handout/handout.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QPrinter;
class QToolButton;
class QWidget;

// Printing and saving the catalogue's handouts from a window: Ctrl+P prints
// the print handout and Ctrl+Shift+P the tactile one through the system's
// print dialog; "Uložit jako PDF" writes either into a file the user picks.
// Two buttons with a menu of both versions make them reachable by mouse.
class HandoutActions : public QObject {
    Q_OBJECT
public:
    explicit HandoutActions(QWidget *window);

    QToolButton *printButton() const { return printButton_; }
    QToolButton *saveButton() const { return saveButton_; }
    QAction *printAction(HandoutKind kind) const;
    QAction *saveAction(HandoutKind kind) const;

    // Asks where to save a version; an empty answer cancels. The file
    // dialog unless replaced (tests replace it).
    using FileChooser = std::function<QString(HandoutKind)>;
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

    // The print dialog, then the handout onto the printer chosen.
    void print(HandoutKind kind);
    // The handout onto a printer already set up, at A4.
    static bool printOn(QPrinter &printer, HandoutKind kind);
    // Asks for a file and writes the handout there as PDF; a file that
    // cannot be written is reported in a message box. False unless written.
    bool saveAsPdf(HandoutKind kind);

private:
    QWidget *window_;
    QAction *printPrint_, *printTactile_, *savePrint_, *saveTactile_;
    QToolButton *printButton_, *saveButton_;
    FileChooser chooseFile_;
};
