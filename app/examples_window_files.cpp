// The examples window's files: the menus Soubor and Úpravy, new, open,
// save and save as, the question about unsaved changes, the recovery file
// written after a pause in typing and offered at the next start, and a
// file changed on disk by another program.

#include "app/examples_window.h"

#include "algorithm/python_writer.h"
#include "algorithm/reader.h"

#include "app/example_editor.h"
#include "algorithm/example_storage.h"
#include "algorithm/python_writer.h"
#include "algorithm/reader.h"
#include "algorithm/recovery.h"
#include "platform/announcer.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QListWidget>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Used at 281 as the single-shot recovery timer's interval, so a backup is written only once
// typing pauses this long.
constexpr int recoveryPause = 2000;  // ms after the last key; the file is on disk within 3 s

// Paths in messages are shown with the platform's separators, e.g. backslashes on Windows.
QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// A menu bar that Alt alone does not enter. Qt enters it when Alt is let go
// after a shortcut such as Alt+K took the key in between: the focus moved
// into the menu bar and a screen reader said "Soubor" at every step. The
// menus' own mnemonics, Alt+O and Alt+A, still open them; F10 is not bound.
class MenuBarWithoutAltEntry : public QMenuBar {
public:
    using QMenuBar::QMenuBar;

protected:
    // Returning false without calling the base class lets every filtered event pass on unhandled,
    // so the bar's own Alt-key handling on the window never runs.
    bool eventFilter(QObject *, QEvent *) override { return false; }
};

}  // namespace

// The folder is not created here; saveAs makes it with mkpath before suggesting a name inside it.
QString ExamplesWindow::UserFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/vyvojove-diagramy/priklady");
}

void ExamplesWindow::buildMenus()
{
    // Builds an action with a standard shortcut and connects it to a slot that takes nothing and
    // returns nothing. save, saveAs and exportPython return bool, so they are wired through
    // lambdas instead.
    auto action = [this](const QString &text, QKeySequence::StandardKey keys, void (ExamplesWindow::*slot)()) {
        auto *created = new QAction(text, this);
        created->setShortcuts(keys);
        connect(created, &QAction::triggered, this, slot);
        return created;
    };
    newAction = action(QStringLiteral("&Nový"), QKeySequence::New, &ExamplesWindow::newExample);
    openAction = action(QStringLiteral("&Otevřít…"), QKeySequence::Open, &ExamplesWindow::openWithDialog);
    saveAction = new QAction(QStringLiteral("&Uložit"), this);
    saveAction->setShortcuts(QKeySequence::Save);
    connect(saveAction, &QAction::triggered, this, [this] { save(); });
    saveAsAction = new QAction(QStringLiteral("Uložit &jako…"), this);
    saveAsAction->setShortcuts(QKeySequence::SaveAs);
    connect(saveAsAction, &QAction::triggered, this, [this] { saveAs(); });
    pythonAction = new QAction(QStringLiteral("&Převést do Pythonu…"), this);
    connect(pythonAction, &QAction::triggered, this, [this] { exportPython(); });
    undoAction = new QAction(QStringLiteral("&Zpět"), this);
    undoAction->setShortcuts(QKeySequence::Undo);
    redoAction = new QAction(QStringLiteral("Z&novu"), this);
    redoAction->setShortcuts(QKeySequence::Redo);
    // Ctrl+Y as well as Ctrl+Shift+Z, as pupils know both.
    if (!redoAction->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        redoAction->setShortcuts(redoAction->shortcuts() << QKeySequence(Qt::CTRL | Qt::Key_Y));
    // Both start disabled; the editor's undoAvailable and redoAvailable signals enable and disable
    // them as its undo history changes.
    undoAction->setEnabled(false);
    redoAction->setEnabled(false);
    connect(undoAction, &QAction::triggered, code, &QPlainTextEdit::undo);
    connect(redoAction, &QAction::triggered, code, &QPlainTextEdit::redo);
    connect(code, &QPlainTextEdit::undoAvailable, undoAction, &QAction::setEnabled);
    connect(code, &QPlainTextEdit::redoAvailable, redoAction, &QAction::setEnabled);

    // Alt+O and Alt+A: the run controls and labels use K, S, P, Z, R, V, D,
    // M, G, Y and T.
    auto *bar = new MenuBarWithoutAltEntry(this);
    QMenu *file = bar->addMenu(QStringLiteral("Soub&or"));
    file->addActions({newAction, openAction});
    file->addSeparator();
    file->addActions({saveAction, saveAsAction});
    file->addSeparator();
    file->addAction(pythonAction);
    QMenu *edit = bar->addMenu(QStringLiteral("Úpr&avy"));
    edit->addActions({undoAction, redoAction});
    // Needs the window's layout and the code editor to exist before this runs, since both are used
    // here without checks.
    layout()->setMenuBar(bar);

    // Single-shot, so restarting it before it fires pushes the write back by the whole pause.
    recoveryTimer = new QTimer(this);
    recoveryTimer->setSingleShot(true);
    recoveryTimer->setInterval(recoveryPause);
    connect(recoveryTimer, &QTimer::timeout, this, &ExamplesWindow::writeRecovery);
    // When the text becomes unmodified (saved, discarded, or reset before a switch), any recovery
    // file is deleted. This is why saveTo, newExample and closeEvent only need to call
    // setModified(false).
    connect(code->document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
        if (!modified)
            dropRecovery();
    });
    // Holds at most the current example's file; watchCurrent replaces the watched path.
    watcher = new QFileSystemWatcher(this);
    connect(watcher, &QFileSystemWatcher::fileChanged, this, &ExamplesWindow::fileChangedOnDisk);

    // Every question and warning goes through this. The box title is the window title without the
    // "[*]" placeholder, which a message box would show literally. Standard buttons get Czech
    // texts, and the clicked button is returned.
    ask = [this](QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons) {
        QMessageBox box(icon, windowTitle().remove(QStringLiteral("[*]")), text, buttons, this);
        if (QAbstractButton *save = box.button(QMessageBox::Save))
            save->setText(QStringLiteral("Uložit"));
        if (QAbstractButton *discard = box.button(QMessageBox::Discard))
            discard->setText(QStringLiteral("Zahodit"));
        if (QAbstractButton *cancel = box.button(QMessageBox::Cancel))
            cancel->setText(QStringLiteral("Zrušit"));
        if (QAbstractButton *yes = box.button(QMessageBox::Yes))
            yes->setText(QStringLiteral("Ano"));
        if (QAbstractButton *no = box.button(QMessageBox::No))
            no->setText(QStringLiteral("Ne"));
        return QMessageBox::StandardButton(box.exec());
    };
    // Saving with a .py suggestion opens the Python dialog (exportPython, or Save As of a Python
    // program). Other saves offer .vdg. Opening accepts both kinds.
    chooseFile = [this](bool saving, const QString &suggested) {
        if (saving && IsPythonFile(suggested))
            return QFileDialog::getSaveFileName(this, QStringLiteral("Převést do Pythonu"), suggested,
                                                QStringLiteral("Programy v Pythonu (*.py)"));
        if (saving)
            return QFileDialog::getSaveFileName(this, QStringLiteral("Uložit příklad jako"), suggested,
                                                QStringLiteral("Příklady (*.vdg)"));
        return QFileDialog::getOpenFileName(this, QStringLiteral("Otevřít příklad"), suggested,
                                            QStringLiteral("Příklady a programy v Pythonu (*.vdg *.py)"));
    };
}

// The file name without its suffix, e.g. "/home/x/soucet.vdg" gives "soucet".
QString ExamplesWindow::fallbackTitle() const
{
    if (!current_ || current_->path.isEmpty())
        return QStringLiteral("Nový příklad");
    QString title = QFileInfo(current_->path).fileName();
    if (title.endsWith(QLatin1String(".vdg")))
        title.chop(4);
    else if (IsPythonFile(title))
        title.chop(3);
    return title;
}

// True only while the status line still shows this exact message; any later message makes it
// false.
bool ExamplesWindow::runEnded() const
{
    return status->text() == QStringLiteral("Běh ukončen: příklad se změnil");
}

// Qt shows an asterisk at "[*]" when the window is modified, e.g. "Součet (jen pro čtení)* –
// Příklady – vývojové diagramy".
void ExamplesWindow::updateTitle()
{
    QString title = QStringLiteral("Příklady – vývojové diagramy");
    if (current_) {
        const QString name = current_->parsed.program.title.isEmpty() ? fallbackTitle() : current_->parsed.program.title;
        title = name + (current_->readOnly ? QStringLiteral(" (jen pro čtení)") : QString()) + QStringLiteral("[*] – ")
                + title;
    }
    setWindowTitle(title);
    setWindowModified(code->document()->isModified());
}

// Shown in the status line and also announced to a screen reader.
void ExamplesWindow::say(const QString &message)
{
    status->setText(message);
    announcer->announce(message);
}

// A file already in the list is selected rather than opened twice. The result is true only if that
// entry actually became current.
bool ExamplesWindow::openFile(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i]->path.isEmpty() && QFileInfo(entries_[i]->path).absoluteFilePath() == absolute) {
            list->setCurrentEntry(int(i));
            return current_ == entries_[i].get();
        }
    }
    // The file is read before asking about unsaved changes, so an unreadable file never costs the
    // pupil that question.
    const LoadedExampleText loaded = LoadExampleText(absolute);
    if (!loaded.fault.isEmpty()) {
        ask(QMessageBox::Warning, QStringLiteral("Příklad %1 nelze otevřít: %2").arg(native(absolute), loaded.fault),
            QMessageBox::Ok);
        return false;
    }
    if (current_ && !maySwitchAway())
        return false;
    // Clearing the flag keeps the list's switch from asking again. It also deletes the recovery
    // file through modificationChanged.
    code->document()->setModified(false);  // asked already
    addEntry(absolute, false);
    list->setCurrentEntry(int(entries_.size()) - 1);
    return true;
}

// An existing file opens normally. A missing path starts an empty example already bound to that
// path, so the first Save writes there. The editor gets focus even when the switch was refused.
void ExamplesWindow::editFile(const QString &path)
{
    const QFileInfo file(path);
    if (file.exists()) {
        openFile(path);
    } else if (maySwitchAway()) {
        code->document()->setModified(false);
        Entry *entry = addEntry(QString());
        entry->path = file.absoluteFilePath();
        entry->madeAtFirstSave = true;
        list->setCurrentEntry(int(entries_.size()) - 1);
        showText(QString());
        code->setReadOnly(false);
        updateTitle();
    }
    code->setFocus();
}

void ExamplesWindow::newExample()
{
    if (!maySwitchAway())
        return;
    code->document()->setModified(false);
    addEntry(QString());
    list->setCurrentEntry(int(entries_.size()) - 1);
    code->setFocus();
}

// The dialog starts in the current file's folder, or in the user folder for a new example.
void ExamplesWindow::openWithDialog()
{
    const QString folder = current_ && !current_->path.isEmpty() ? QFileInfo(current_->path).absolutePath() : UserFolder();
    const QString path = chooseFile(false, folder);
    if (!path.isEmpty())
        openFile(path);
}

// Save returns save()'s own result, so cancelling the Save As dialog also keeps the pupil here.
// Closing the box counts as Cancel.
bool ExamplesWindow::maySwitchAway()
{
    if (!current_ || !code->document()->isModified())
        return true;
    const QString name = current_->parsed.program.title.isEmpty() ? fallbackTitle() : current_->parsed.program.title;
    switch (ask(QMessageBox::Question, QStringLiteral("Uložit změny v příkladu „%1“?").arg(name),
                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)) {
    case QMessageBox::Save:
        return save();
    case QMessageBox::Discard:
        dropRecovery();
        return true;
    default:
        return false;
    }
}

bool ExamplesWindow::save()
{
    if (!current_)
        return false;
    // New, installed and read-only examples are saved under a new name.
    if (current_->path.isEmpty() || current_->bundled || current_->readOnly)
        return saveAs();
    return saveTo(current_->path);
}

// The suggested name comes from the program's title for a new example, else from the file's base
// name. A user-typed "soucet" becomes "soucet.vdg". The suffix check ignores case, so "A.VDG" is
// kept as typed.
bool ExamplesWindow::saveAs()
{
    if (!current_)
        return false;
    QDir().mkpath(UserFolder());
    QString stem = current_->path.isEmpty() ? current_->parsed.program.title : QFileInfo(current_->path).completeBaseName();
    if (stem.isEmpty())
        stem = QStringLiteral("novy-priklad");
    // A Python program stays one.
    const QString suffix = IsPythonFile(current_->path) ? QStringLiteral(".py") : QStringLiteral(".vdg");
    const QString suggested = current_->path.isEmpty() || current_->bundled || current_->readOnly
                                  ? UserFolder() + QLatin1Char('/') + stem + suffix
                                  : current_->path;
    QString path = chooseFile(true, suggested);
    if (path.isEmpty())
        return false;
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    path = QFileInfo(path).absoluteFilePath();
    // Kept because saving a copy makes a different entry current below.
    Entry *previous = current_;
    if (!saveTo(path))
        return false;
    // A new example takes its name; a copy of another stands in the list
    // beside it, and the other is read again from its file when chosen.
    if (previous->path.isEmpty()) {
        previous->path = path;
    } else if (previous->path != path) {
        // If the new path is already in the list, that entry is reused (the last match); otherwise
        // one is added.
        Entry *saved = nullptr;
        for (const auto &entry : entries_)
            if (entry->path == path)
                saved = entry.get();
        if (!saved)
            saved = addEntry(path);
        saved->parsed = std::move(previous->parsed);
        saved->layout = std::move(previous->layout);
        saved->hasLayout = previous->hasLayout;
        // The entry saved from is read again from its own file, so it shows its saved state rather
        // than the edits that went into the copy.
        previous->parsed = ReadExampleFile(previous->path);
        previous->hasLayout = false;
        updateListItem(*previous);
        current_ = saved;
        // Signals are blocked so that selecting the copy does not run the list's normal switch,
        // which would ask and reload.
        const QSignalBlocker blocker(list);
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].get() == saved)
                list->setCurrentEntry(int(i));
        if (current_->hasLayout)
            diagram->setDiagram(&current_->layout);
        readText(false);
    }
    // The copy is the pupil's own file, so it is writable and Save writes to it directly from now
    // on.
    current_->bundled = false;
    current_->readOnly = false;
    updateListItem(*current_);
    watchCurrent();
    updateTitle();
    return true;
}

// SaveExampleText returns an empty string on success, otherwise the reason shown to the pupil.
bool ExamplesWindow::saveTo(const QString &path)
{
    const QString reason = SaveExampleText(path, code->toPlainText());
    if (!reason.isEmpty()) {
        ask(QMessageBox::Warning, QStringLiteral("Příklad nelze uložit do %1: %2").arg(native(path), reason), QMessageBox::Ok);
        return false;
    }
    code->document()->setModified(false);
    current_->madeAtFirstSave = false;
    const QString saved = QStringLiteral("Příklad uložen do %1.").arg(native(path));
    // With quietSaves the message only reaches the status line and is not announced.
    if (quietSaves)
        status->setText(saved);
    else
        say(saved);
    return true;
}

// Programs already in Python, or with parse errors, are refused. The example's path and modified
// state are left as they were.
bool ExamplesWindow::exportPython()
{
    if (!current_)
        return false;
    if (current_->parsed.program.dialect == Dialect::Python) {
        say(QStringLiteral("Program už je v Pythonu."));
        return false;
    }
    if (!current_->parsed.ok()) {
        say(QStringLiteral("Příklad má chyby; do Pythonu ho převést nelze."));
        return false;
    }
    const QString stem = current_->path.isEmpty() ? QStringLiteral("novy-priklad") : QFileInfo(current_->path).completeBaseName();
    QString path = chooseFile(true, UserFolder() + QLatin1Char('/') + stem + QStringLiteral(".py"));
    if (path.isEmpty())
        return false;
    if (!IsPythonFile(path))
        path += QStringLiteral(".py");
    const QByteArray text = WritePython(current_->parsed.program).toUtf8();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile replaces an existing file only on commit, and a short write also counts as a
    // failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        ask(QMessageBox::Warning, QStringLiteral("Program v Pythonu nelze uložit do %1: %2").arg(native(path), file.errorString()),
            QMessageBox::Ok);
        return false;
    }
    say(QStringLiteral("Příklad převeden do Pythonu: %1.").arg(native(path)));
    return true;
}

// Ignoring the event keeps the window open. Clearing the flag afterwards deletes the recovery file
// and keeps later checks from asking again.
void ExamplesWindow::closeEvent(QCloseEvent *event)
{
    if (!maySwitchAway())
        return event->ignore();
    code->document()->setModified(false);
    QWidget::closeEvent(event);
}

// The unsaved text, atomically beside the others of this program; the
// lock tells a later start that this program still writes it.
void ExamplesWindow::writeRecovery()
{
    if (!current_ || !code->document()->isModified())
        return;
    // The first write picks a new recovery path and locks it with one attempt and no waiting.
    // Later writes reuse the path, and so does a write after a failed one.
    if (recoveryPath_.isEmpty()) {
        QDir().mkpath(Recovery::Folder());
        recoveryPath_ = Recovery::NewFilePath();
        recoveryLock_ = std::make_unique<QLockFile>(Recovery::LockPathOf(recoveryPath_));
        recoveryLock_->setStaleLockTime(0);
        recoveryLock_->tryLock(0);
    }
    QSaveFile file(recoveryPath_);
    // The file holds the example's path (empty for a new one) together with the whole text.
    const QByteArray bytes = Recovery::Format({current_->path, code->toPlainText()});
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        say(QStringLiteral("Neuložený text nelze zálohovat do %1: %2").arg(native(recoveryPath_), file.errorString()));
}

void ExamplesWindow::dropRecovery()
{
    // Also cancels a backup still waiting on the timer.
    recoveryTimer->stop();
    if (recoveryPath_.isEmpty())
        return;
    QFile::remove(recoveryPath_);
    recoveryLock_.reset();  // unlocks and removes the lock file
    recoveryPath_.clear();
}

void ExamplesWindow::offerRecovery()
{
    const QDir folder(Recovery::Folder());
    // Sorted by modification time, newest first, so the latest unsaved work is offered first.
    const QStringList names = folder.entryList({QStringLiteral("obnova-*.vdg")}, QDir::Files, QDir::Time);
    for (const QString &name : names) {
        const QString path = folder.filePath(name);
        if (path == recoveryPath_)
            continue;
        auto lock = std::make_unique<QLockFile>(Recovery::LockPathOf(path));
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0))
            continue;  // its program still runs
        // Unreadable or unparsable files are skipped but left on disk.
        QFile file(path);
        const std::optional<Recovery::Recovered> recovered =
            file.open(QIODevice::ReadOnly) ? Recovery::Parse(file.readAll()) : std::nullopt;
        file.close();
        if (!recovered)
            continue;
        const QString example = recovered->examplePath.isEmpty()
                                    ? QStringLiteral("nový příklad")
                                    : QStringLiteral("„%1“").arg(native(recovered->examplePath));
        const QMessageBox::StandardButton answer =
            ask(QMessageBox::Question, QStringLiteral("Obnovit neuložený příklad %1?").arg(example),
                QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Cancel);
        // Discard deletes the file and moves on to the next one. Cancel, or refusing to leave the
        // current example, also moves on but keeps the file.
        if (answer == QMessageBox::Discard) {
            QFile::remove(path);
            continue;
        }
        if (answer != QMessageBox::Yes || !maySwitchAway())
            continue;
        // The example opened, then its text replaced by the recovered one
        // as one edit: unsaved, and Zpět gives back the file's text.
        if (recovered->examplePath.isEmpty())
            newExample();
        else
            editFile(recovered->examplePath);
        // The text is replaced only if the example actually became current; editFile can be
        // refused at the question about unsaved changes.
        if (recovered->examplePath.isEmpty() || current_->path == QFileInfo(recovered->examplePath).absoluteFilePath()) {
            QTextCursor cursor(code->document());
            cursor.select(QTextCursor::Document);
            cursor.insertText(recovered->text);
            code->document()->setModified(true);
            // Parses the restored text at once rather than after the typing pause.
            readTextNow();
            // This window's own earlier recovery file, if any, is deleted first. The found file
            // and its lock are then adopted, so later backups overwrite it.
            dropRecovery();
            recoveryPath_ = path;  // this program writes it from now on
            recoveryLock_ = std::move(lock);
        }
        // At most one recovery is restored per call.
        return;
    }
}

void ExamplesWindow::watchCurrent()
{
    // Clears every watched path, so only the current example's file is watched afterwards.
    if (!watcher->files().isEmpty())
        watcher->removePaths(watcher->files());
    if (current_ && !current_->path.isEmpty() && QFileInfo::exists(current_->path))
        watcher->addPath(current_->path);
}

void ExamplesWindow::fileChangedOnDisk(const QString &path)
{
    // Notices for files no longer current are ignored.
    if (!current_ || current_->path != path)
        return;
    watchCurrent();  // a file replaced by a rename is watched again
    if (!QFileInfo::exists(path)) {
        // Marked modified so that switching away or closing asks to save the text that is left.
        code->document()->setModified(true);
        say(QStringLiteral("Soubor %1 zmizel z disku; text zůstává v editoru, uložte jej.").arg(native(path)));
        return;
    }
    const LoadedExampleText loaded = LoadExampleText(path);
    // Identical text, which includes this window's own saves, needs no question.
    if (!loaded.fault.isEmpty() || loaded.text == code->toPlainText())
        return;  // our own save, or a file half written
    const QString question = code->document()->isModified()
                                 ? QStringLiteral("Příklad %1 změnil jiný program. Načíst novou verzi a zahodit neuložené změny?")
                                 : QStringLiteral("Příklad %1 změnil jiný program. Načíst novou verzi?");
    if (ask(QMessageBox::Question, question.arg(native(path)), QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        code->document()->setModified(true);  // the text differs from the file now
        return;
    }
    // The loaded version replaces the text, so any backup of the old unsaved text is deleted
    // first.
    dropRecovery();
    showText(loaded.text);
    updateTitle();
}
