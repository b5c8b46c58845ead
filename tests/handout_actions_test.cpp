// Printing and saving the handouts from the atlas and the examples windows:
// Ctrl+P and Ctrl+Shift+P open the print dialog for their version, "Uložit
// jako PDF" writes the version chosen where the user says, the examples
// window hands out the example chosen (and nothing while it has faults), and
// a printer gets the same A4 pages as the PDF.

#include "app/atlas_window.h"
#include "app/example_editor.h"
#include "app/examples_window.h"
#include "app/handout_actions.h"
#include "algorithm/reader.h"
#include "handout/example_handout.h"
#include "poppler_tools.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What `read` finds in the modal window that opens while `act` runs (its
// title unless told); the window is closed at once.
template <typename Modal>
QString modalTitleDuring(const std::function<void()> &act,
                         const std::function<QString(Modal *)> &read = [](Modal *modal) { return modal->windowTitle(); })
{
    QString title = QStringLiteral("(none opened)");
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *modal = qobject_cast<Modal *>(QApplication::activeModalWidget())) {
            title = read(modal);
            modal->reject();
        }
    });
    poll.start(20);
    // A fallback after five seconds closes whatever modal is still open, of any class, so a dialog
    // of an unexpected type cannot leave the test waiting forever.
    QTimer::singleShot(5000, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    // act blocks inside the dialog's own event loop, and the 20 ms poll keeps firing there. The
    // poll reads the dialog and rejects it, which ends exec() without printing or saving and lets
    // act return.
    act();
    // The sentinel "(none opened)" stays when no modal of type Modal ever became active, so a
    // caller can assert that nothing opened.
    return title;
}

class HandoutActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<AtlasWindow>(1u);
        // Showing the window and processing events lets it lay out before the tests check
        // shortcuts and button visibility.
        window->show();
        QApplication::processEvents();
        actions = window->handoutActions();
        // An ASSERT in SetUp stops the test before any use of a null pointer.
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(dir.isValid());
    }
    std::unique_ptr<AtlasWindow> window;
    HandoutActions *actions = nullptr;
    // Each test gets its own temporary directory, which QTemporaryDir removes when the fixture is
    // destroyed.
    QTemporaryDir dir;
};

TEST_F(HandoutActionsTest, CtrlPOpensThePrintDialogOfItsVersion)
{
    struct Row {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        const char *title;
    };
    const std::vector<Row> rows = {
        {"Ctrl+P: the print handout", Qt::ControlModifier, "Tisk – přehled značek"},
        {"Ctrl+Shift+P: the tactile handout", Qt::ControlModifier | Qt::ShiftModifier, "Tisk – hmatová verze"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The shortcuts belong to the window, which is active again once
        // the dialog of the row before has closed.
        window->activateWindow();
        // Processing events lets the activation take effect before the key click, or the
        // window-scoped shortcut would not fire.
        QApplication::processEvents();
        const QString title = modalTitleDuring<QPrintDialog>([&] {
            // The key goes to a child widget, the symbol list, so the shortcut is shown to work
            // while focus is inside the window.
            QTest::keyClick(window->symbolList(), Qt::Key_P, row.modifiers);
        });
        // The expected titles hold an en dash, which is outside Latin-1, so they are read as
        // UTF-8.
        EXPECT_EQ(title, QString::fromUtf8(row.title));
    }
}

TEST_F(HandoutActionsTest, ButtonsOfferEveryVersion)
{
    // Each of the two buttons must be visible and carry a menu of exactly three actions. The
    // checks below find particular kinds among them.
    for (QToolButton *button : {actions->printButton(), actions->saveButton()}) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_TRUE(button->isVisible());
        ASSERT_NE(button->menu(), nullptr);
        EXPECT_EQ(button->menu()->actions().size(), 3);
    }
    EXPECT_TRUE(actions->saveButton()->menu()->actions().contains(actions->saveAction(HandoutKind::LargePrint)));
    EXPECT_TRUE(actions->printButton()->menu()->actions().contains(actions->printAction(HandoutKind::LargePrint)));
    // The ampersand marks P as the button's mnemonic, so it belongs to the text compared here but
    // not to the message box title checked later.
    EXPECT_EQ(actions->saveButton()->text(), QStringLiteral("Uložit jako &PDF"));
    EXPECT_TRUE(actions->saveButton()->menu()->actions().contains(actions->saveAction(HandoutKind::Tactile)));
    EXPECT_TRUE(actions->printButton()->menu()->actions().contains(actions->printAction(HandoutKind::Print)));
}

TEST_F(HandoutActionsTest, SaveAsPdfWritesTheVersionWhereTheUserSays)
{
    struct Row {
        const char *name;
        HandoutKind kind;
        const char *answer;    // what the file dialog returns
        const char *written;   // the file expected, or nullptr
        bool onePage;
    };
    const std::vector<Row> rows = {
        {"the print handout", HandoutKind::Print, "znacky.pdf", "znacky.pdf", true},
        {"the tactile handout, .pdf added", HandoutKind::Tactile, "hmat", "hmat.pdf", false},
        {"the large print, on more pages", HandoutKind::LargePrint, "velke.pdf", "velke.pdf", false},
        {"the dialog cancelled", HandoutKind::Print, "", nullptr, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The chooser replaces the file dialog, so no modal opens. It captures row by reference,
        // which holds because trigger runs the save synchronously within this iteration.
        actions->setFileChooser([&](HandoutKind) {
            // An empty answer makes the chooser return a null QString, which the save action takes
            // as a cancelled dialog.
            return *row.answer ? dir.filePath(QString::fromLatin1(row.answer)) : QString();
        });
        actions->saveAction(row.kind)->trigger();
        // Listing every file, not only the expected one, also catches output written under another
        // name.
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        if (row.written == nullptr) {
            EXPECT_TRUE(files.isEmpty()) << files.join(QLatin1Char(' ')).toStdString();
            continue;
        }
        const QString path = dir.filePath(QString::fromLatin1(row.written));
        // In the second row the answer is "hmat" and the file must be "hmat.pdf", so the action
        // adds the suffix when it is missing.
        ASSERT_TRUE(QFile::exists(path)) << files.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(IsA4(path));
        // Only the print handout is one page. For example, the tactile row expects PdfPages to
        // differ from 1.
        EXPECT_EQ(PdfPages(path) == 1, row.onePage);
        // Removing the file keeps the directory empty, so the next row's listing sees only its own
        // output and the cancelled row can demand no files at all.
        QFile::remove(path);
    }
}

TEST_F(HandoutActionsTest, AFileThatCannotBeWrittenIsReported)
{
    // The message box names the file and the reason.
    const QString path = dir.filePath(QStringLiteral("missing/znacky.pdf"));
    // The folder "missing" is never created, so the chosen path has no parent directory.
    actions->setFileChooser([&](HandoutKind) { return path; });
    bool saved = true;
    // saveAsPdf reports failure by returning false and showing a message box. The helper closes
    // the box, which would otherwise block the call.
    const QString title = modalTitleDuring<QMessageBox>([&] { saved = actions->saveAsPdf(HandoutKind::Print); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(title, QStringLiteral("Uložit jako PDF"));
    // The second call reads the box's text instead of its title. The tactile kind shows that the
    // same message is used whatever version is saved.
    const QString message = modalTitleDuring<QMessageBox>([&] { actions->saveAsPdf(HandoutKind::Tactile); },
                                                          [](QMessageBox *box) { return box->text(); });
    // The first placeholder is the whole path; the second is its folder.
    EXPECT_EQ(message, QStringLiteral("Soubor „%1“ nelze zapsat: složka „%2“ neexistuje.")
                           .arg(path, dir.filePath(QStringLiteral("missing"))));
}

TEST_F(HandoutActionsTest, APrinterGetsTheSameA4Pages)
{
    // The bundled factorial example is read from the data directory the build passes in as
    // VD_DATA_DIR.
    const QString example = QStringLiteral(VD_DATA_DIR "/priklady/faktorial.vdg");
    const ParsedExample parsed = ReadExampleFile(example);
    ASSERT_TRUE(parsed.ok());
    // What the window prints against what the command line writes.
    struct Row {
        const char *name;
        // setDocument switches what printOn lays out, first the catalogue and then a parsed
        // example.
        HandoutDocument document;
        // This is the reference: the same writers used without any window.
        std::function<bool(const QString &, HandoutKind)> writeFromCommandLine;
    };
    const std::vector<Row> rows = {
        {"the catalogue", CatalogueHandout(),
         [](const QString &path, HandoutKind kind) { return WriteHandoutPdf(path, kind, SymbolCatalogue()); }},
        {"a worked example", ExampleHandout(&parsed.program, example),
         [&](const QString &path, HandoutKind kind) { return WriteExampleHandoutPdf(path, kind, parsed.program); }},
    };
    for (const Row &row : rows) {
        actions->setDocument(row.document);
        for (const HandoutKind kind : {HandoutKind::Print, HandoutKind::Tactile}) {
            SCOPED_TRACE(std::string(row.name) + (kind == HandoutKind::Print ? ", print" : ", tactile"));
            const QString path = dir.filePath(QStringLiteral("printed.pdf"));
            {
                // The block ends the printer's life before the file is read, so whatever it still
                // holds is written out first.
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(path);
                // Letter is requested on purpose; the A4 check below shows that printOn sets its
                // own page size over the printer's.
                printer.setPageSize(QPageSize(QPageSize::Letter));
                ASSERT_TRUE(actions->printOn(printer, kind));
            }
            EXPECT_TRUE(IsA4(path)) << PdfInfo(path).toStdString();
            const QString written = dir.filePath(QStringLiteral("written.pdf"));
            ASSERT_TRUE(row.writeFromCommandLine(written, kind));
            // Equal page counts and equal extracted text show that printing and the command-line
            // writer lay out the same pages. printed.pdf and written.pdf are overwritten on each
            // pass.
            EXPECT_EQ(PdfPages(path), PdfPages(written));
            EXPECT_EQ(PdfText(path), PdfText(written));
        }
    }
}

// The examples window over the bundled examples and one with a fault.
class ExamplesHandoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The window lists the bundled examples folder.
        window = std::make_unique<ExamplesWindow>(QStringList{QStringLiteral(VD_DATA_DIR "/priklady")});
        window->show();
        QApplication::processEvents();
        // handout is the window's own HandoutActions, reached directly as a member.
        ASSERT_NE(window->handout, nullptr);
    }
    void choose(const QString &title)
    {
        // An example, not the task of the same name in the list's "Úlohy".
        auto found = window->list->findItems(title, Qt::MatchStartsWith);
        // entryAt gives a negative index for list items that are not examples, so those items are
        // dropped. A prefix match could otherwise find both an example and a task of the same
        // name.
        found.removeIf([this](QListWidgetItem *item) { return window->list->entryAt(window->list->row(item)) < 0; });
        ASSERT_EQ(found.size(), 1) << title.toStdString();
        window->list->setCurrentItem(found.front());
    }
    // Saves a version of the chosen example through "Uložit jako PDF" and
    // returns the file, empty when none was written.
    QString save(HandoutKind kind)
    {
        // There is one file per kind. Deleting it first makes the existence check tell whether
        // this trigger wrote it.
        const QString path = dir.filePath(kind == HandoutKind::Print ? QStringLiteral("tisk.pdf") : QStringLiteral("hmat.pdf"));
        QFile::remove(path);
        // The chooser answers with the path at once, so no dialog opens.
        window->handout->setFileChooser([&](HandoutKind) { return path; });
        window->handout->saveAction(kind)->trigger();
        // An empty result means the action wrote nothing, as happens while it is disabled.
        return QFile::exists(path) ? path : QString();
    }
    QTemporaryDir dir;
    std::unique_ptr<ExamplesWindow> window;
};

TEST_F(ExamplesHandoutTest, CtrlPPrintsTheChosenExampleAndSuggestsItsName)
{
    // The choice is made once, before both rows.
    choose(QStringLiteral("Faktoriál"));
    struct Row {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        HandoutKind kind;
        const char *title;
        const char *fileName;  // suggested by "Uložit jako PDF"
    };
    const std::vector<Row> rows = {
        {"Ctrl+P: the print version", Qt::ControlModifier, HandoutKind::Print, "Tisk – diagram příkladu", "faktorial.pdf"},
        {"Ctrl+Shift+P: the tactile version", Qt::ControlModifier | Qt::ShiftModifier, HandoutKind::Tactile,
         "Tisk – hmatová verze", "faktorial-hmatove.pdf"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        window->activateWindow();
        QApplication::processEvents();
        const QString title = modalTitleDuring<QPrintDialog>([&] {
            // The shortcut is sent from the code editor, another child of the window.
            QTest::keyClick(window->code, Qt::Key_P, row.modifiers);
        });
        EXPECT_EQ(title, QString::fromUtf8(row.title));
        // No chooser is set in this test, so the real QFileDialog opens. Its preselected file is
        // the suggestion: "faktorial.pdf" for print, and the same name with "-hmatove" for
        // tactile.
        const QString suggested = modalTitleDuring<QFileDialog>(
            [&] { window->handout->saveAsPdf(row.kind); },
            [](QFileDialog *dialog) { return QFileInfo(dialog->selectedFiles().value(0)).fileName(); });
        EXPECT_EQ(suggested, QString::fromLatin1(row.fileName));
    }
}

TEST_F(ExamplesHandoutTest, SaveAsPdfFollowsTheChoiceAndSkipsAFaultyExample)
{
    // The faulty example lies in the temporary directory, outside the bundled folder.
    const QString faulty = dir.filePath(QStringLiteral("chyby.vdg"));
    {
        QFile file(faulty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The third line opens a parenthesis it never closes. The test expects the handout actions
        // to be disabled while this example is open.
        file.write("název: Chyby\nčti\nx := (1\n");
    }
    struct Row {
        const char *name;
        const char *title;   // of the example chosen; nullptr: the faulty one
        const char *printed; // text the print version holds
    };
    // The third row is chosen right after the faulty one, so it shows that the actions come back
    // once a valid example is chosen.
    const std::vector<Row> rows = {
        {"Faktoriál", "Faktoriál", "f := f * n"},
        {"a faulty example", nullptr, nullptr},
        {"Průměr známek, chosen after it", "Průměr známek", "Průměr známek"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.title)
            choose(QString::fromUtf8(row.title));
        else
            window->openFile(faulty);
        // The handout is available exactly when a valid example, not the faulty file, is current.
        const bool available = row.title != nullptr;
        EXPECT_EQ(window->handout->printButton()->isEnabled(), available);
        EXPECT_EQ(window->handout->saveButton()->isEnabled(), available);
        // Triggering a disabled QAction does nothing, so for the faulty row both saves must return
        // empty.
        const QString print = save(HandoutKind::Print);
        const QString tactile = save(HandoutKind::Tactile);
        if (!available) {
            EXPECT_TRUE(print.isEmpty() && tactile.isEmpty());
            // Ctrl+P must not open a print dialog either, which the helper's sentinel title shows.
            const QString title = modalTitleDuring<QPrintDialog>([&] {
                QTest::keyClick(window->code, Qt::Key_P, Qt::ControlModifier);
            });
            EXPECT_EQ(title, QStringLiteral("(none opened)"));
            continue;
        }
        ASSERT_FALSE(print.isEmpty());
        ASSERT_FALSE(tactile.isEmpty());
        EXPECT_TRUE(IsA4(print));
        EXPECT_TRUE(IsA4(tactile));
        // The print version must hold a line of the example's pseudo-code or its title, as the row
        // gives.
        EXPECT_TRUE(PdfText(print).contains(QString::fromUtf8(row.printed))) << PdfText(print).toStdString();
        EXPECT_GE(PdfPages(tactile), 2);  // the key and the pseudo-code follow the flowchart
    }
}

}  // namespace
