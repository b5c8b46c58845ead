// Printing and saving the handouts from the atlas window: Ctrl+P and
// Ctrl+Shift+P open the print dialog for their version, "Uložit jako PDF"
// writes the version chosen where the user says, and a printer gets the
// same A4 pages as the PDF.

#include "app/atlas_window.h"
#include "app/handout_actions.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString pdfInfo(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pagesOf(const QString &path)
{
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(pdfInfo(path));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

bool isA4(const QString &path)
{
    return pdfInfo(path).contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")));
}

// The title of the modal window that opens while `act` runs; the window is
// closed at once.
template <typename Modal>
QString modalTitleDuring(const std::function<void()> &act)
{
    QString title = QStringLiteral("(none opened)");
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *modal = qobject_cast<Modal *>(QApplication::activeModalWidget())) {
            title = modal->windowTitle();
            modal->reject();
        }
    });
    poll.start(20);
    QTimer::singleShot(5000, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    act();
    return title;
}

class HandoutActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<AtlasWindow>(1u);
        window->show();
        QApplication::processEvents();
        actions = window->handoutActions();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(dir.isValid());
    }
    std::unique_ptr<AtlasWindow> window;
    HandoutActions *actions = nullptr;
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
        QApplication::processEvents();
        const QString title = modalTitleDuring<QPrintDialog>([&] {
            QTest::keyClick(window->symbolList(), Qt::Key_P, row.modifiers);
        });
        EXPECT_EQ(title, QString::fromUtf8(row.title));
    }
}

TEST_F(HandoutActionsTest, ButtonsOfferBothVersions)
{
    for (QToolButton *button : {actions->printButton(), actions->saveButton()}) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_TRUE(button->isVisible());
        ASSERT_NE(button->menu(), nullptr);
        EXPECT_EQ(button->menu()->actions().size(), 2);
    }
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
        {"the dialog cancelled", HandoutKind::Print, "", nullptr, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        actions->setFileChooser([&](HandoutKind) {
            return *row.answer ? dir.filePath(QString::fromLatin1(row.answer)) : QString();
        });
        actions->saveAction(row.kind)->trigger();
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        if (row.written == nullptr) {
            EXPECT_TRUE(files.isEmpty()) << files.join(QLatin1Char(' ')).toStdString();
            continue;
        }
        const QString path = dir.filePath(QString::fromLatin1(row.written));
        ASSERT_TRUE(QFile::exists(path)) << files.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(isA4(path));
        EXPECT_EQ(pagesOf(path) == 1, row.onePage);
        QFile::remove(path);
    }
}

TEST_F(HandoutActionsTest, AFileThatCannotBeWrittenIsReported)
{
    actions->setFileChooser([&](HandoutKind) { return dir.filePath(QStringLiteral("missing/znacky.pdf")); });
    bool saved = true;
    const QString title = modalTitleDuring<QMessageBox>([&] { saved = actions->saveAsPdf(HandoutKind::Print); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(title, QStringLiteral("Uložit jako PDF"));
}

TEST_F(HandoutActionsTest, APrinterGetsTheSameA4Pages)
{
    for (const HandoutKind kind : {HandoutKind::Print, HandoutKind::Tactile}) {
        const QString path = dir.filePath(kind == HandoutKind::Print ? QStringLiteral("print.pdf") : QStringLiteral("tactile.pdf"));
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setPageSize(QPageSize(QPageSize::Letter));
            ASSERT_TRUE(HandoutActions::printOn(printer, kind));
        }
        EXPECT_TRUE(isA4(path)) << pdfInfo(path).toStdString();
        const QString written = dir.filePath(QStringLiteral("written.pdf"));
        ASSERT_TRUE(WriteHandoutPdf(written, kind, SymbolCatalogue()));
        EXPECT_EQ(pagesOf(path), pagesOf(written));
    }
}

}  // namespace
