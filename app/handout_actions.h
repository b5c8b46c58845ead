#pragma once

#include "algorithm/program.h"
#include "handout/handout.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QPagedPaintDevice;
class QPrinter;
class QToolButton;
class QWidget;

// What a window hands out, in its print, large-print and tactile version.
struct HandoutDocument {
    QString name;      // in the menus and dialogs: "přehled značek"
    QString title;     // of the print job and the PDF, as HandoutTitle() gives it
    QString fileName;  // suggested when saving
    std::function<bool(QPagedPaintDevice &, HandoutKind)> paint;  // empty: nothing to hand out
};

// The catalogue's symbols, as the atlas hands them out.
HandoutDocument CatalogueHandout();
// A worked example's flowchart and pseudo-code; `fileName` is the example's
// file, whose base name the PDF suggested takes. Without a program (none
// chosen, or one with faults) there is nothing to hand out.
HandoutDocument ExampleHandout(const ExampleProgram *program, const QString &fileName);
// The same of a copy of the program made before (a long one's, while it
// was read in a worker thread).
HandoutDocument ExampleHandout(std::shared_ptr<const ExampleProgram> kept, const QString &fileName);

// Printing and saving a window's handout: Ctrl+P prints the print version
// and Ctrl+Shift+P the tactile one through the system's print dialog;
// "Uložit jako PDF" writes any into a file the user picks; the large print
// is in both menus. Two buttons with a menu of the versions make them
// reachable by mouse.
class HandoutActions : public QObject {
    Q_OBJECT
public:
    HandoutActions(QWidget *window, HandoutDocument document);

    // What is handed out from now on; a document without `paint` (no
    // example chosen, or one with faults) turns the actions off.
    void setDocument(HandoutDocument document);
    const HandoutDocument &document() const { return document_; }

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
    bool printOn(QPrinter &printer, HandoutKind kind) const;
    // Asks for a file and writes the handout there as PDF; a file that
    // cannot be written is reported in a message box. False unless written.
    bool saveAsPdf(HandoutKind kind);

private:
    QString versionName(HandoutKind kind) const;

    QWidget *window_;
    HandoutDocument document_;
    QAction *printPrint_, *printTactile_, *savePrint_, *saveTactile_, *printLarge_, *saveLarge_;
    QToolButton *printButton_, *saveButton_;
    FileChooser chooseFile_;
};
