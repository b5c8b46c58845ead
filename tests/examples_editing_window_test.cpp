// The examples window as a pupil writes in it: the flowchart and the
// faults follow the text, a change ends a run, the cursor's line outlines
// its symbol and a click on a symbol finds its line; save, save as, the
// question about unsaved changes, an installed example copied into the
// user's folder, files that cannot be opened or saved, the recovery file
// offered after a restart, and a file changed on disk by another program.

#include "app/example_editor.h"
#include "app/examples_window.h"
#include "algorithm/diagram_drawing.h"
#include "algorithm/editing.h"
#include "algorithm/reader.h"
#include "algorithm/recovery.h"
#include "platform/announcer.h"
#include "platform/canvas.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <ostream>

void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

const char *const largest = "název: Největší\nčti a, b\nmax := a\nkdyž b > max\n    max := b\nkonec\nvypiš max\n";

class ExamplesEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
        user = ExamplesWindow::UserFolder();
        ASSERT_TRUE(QDir().mkpath(user));
        bundled = home.filePath(QStringLiteral("share"));
        ASSERT_TRUE(QDir().mkpath(bundled));
        write(user + QStringLiteral("/a_nejvetsi.vdg"), largest);
        write(user + QStringLiteral("/b_soucet.vdg"), "název: Součet\nčti a, b\nvypiš a + b\n");
        write(bundled + QStringLiteral("/c_instalovany.vdg"), "název: Instalovaný\nvypiš 1\n");
        open();
    }
    void TearDown() override
    {
        window.reset();
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_STATE_HOME");
    }
    // A window as the program opens it, its questions answered by `answers`.
    void open()
    {
        window = std::make_unique<ExamplesWindow>(QStringList{user, bundled});
        window->ask = [this](QMessageBox::Icon, const QString &text, QMessageBox::StandardButtons) {
            asked.append(text);
            return answers.isEmpty() ? QMessageBox::Cancel : answers.takeFirst();
        };
        window->chooseFile = [this](bool saving, const QString &suggested) {
            suggestions.append(QStringLiteral("%1 %2").arg(saving ? "uložit" : "otevřít", suggested));
            return chosen;
        };
        window->show();
        window->announcer->setMinimumGap(0);  // told at once, to be read after each change
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray contentsOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(nelze číst)");
    }
    // Typed at the end of the text, key by key; "\n" is Enter.
    void typeAtEnd(const QString &text)
    {
        window->code->moveCursor(QTextCursor::End);
        for (const QChar c : text) {
            const int key = c == QLatin1Char('\n') ? int(Qt::Key_Return) : c.isLetter() ? int(c.toUpper().unicode()) : int(c.unicode());
            const QString keyText = c == QLatin1Char('\n') ? QStringLiteral("\r") : QString(c);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, keyText);
            QApplication::sendEvent(window->code, &press);
        }
        window->readTextNow();
    }
    QStringList listTitles() const
    {
        QStringList titles;
        for (int i = 0; i < window->list->count(); ++i)
            titles.append(window->list->item(i)->text());
        return titles;
    }
    QStringList recoveryFiles() const
    {
        return QDir(Recovery::Folder()).entryList({QStringLiteral("obnova-*.vdg")}, QDir::Files);
    }
    // Waits for the recovery file, written after the pause in typing.
    bool awaitRecovery(int count = 1)
    {
        QElapsedTimer clock;
        clock.start();
        while (recoveryFiles().size() < count && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return recoveryFiles().size() >= count;
    }

    QTemporaryDir home;
    QString user, bundled;
    std::unique_ptr<ExamplesWindow> window;
    QList<QMessageBox::StandardButton> answers;
    QStringList asked;
    QStringList suggestions;
    QString chosen;
};

TEST_F(ExamplesEditingTest, TheChartFollowsTheTextAndStaysDimmedWhileItHasFaults)
{
    const QSize before = window->diagram->canvas()->size();
    EXPECT_FALSE(window->isWindowModified());
    typeAtEnd(QStringLiteral("když"));
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_TRUE(window->diagram->dimmed());
    ASSERT_NE(window->diagram->canvas(), nullptr);  // the last faultless chart stays
    EXPECT_EQ(window->diagram->canvas()->size(), before);
    EXPECT_FALSE(window->stepButton->isEnabled());
    EXPECT_EQ(listTitles().front(), QStringLiteral("Největší (obsahuje chyby)"));
    ASSERT_FALSE(window->code->faults().empty());
    EXPECT_EQ(window->code->faults().front().line, 8);
    EXPECT_EQ(window->faultLine->text(), window->code->faultAtCursor());
    EXPECT_TRUE(window->faultLine->text().startsWith(QStringLiteral("Řádek 8: ")));
    // Mended: a larger chart, bright again, and runnable.
    typeAtEnd(QStringLiteral(" max > 5\nvypiš 5\nkonec\n"));
    EXPECT_TRUE(window->code->faults().empty());
    EXPECT_FALSE(window->diagram->dimmed());
    EXPECT_NE(window->diagram->canvas()->size(), before);
    EXPECT_TRUE(window->stepButton->isEnabled());
    EXPECT_EQ(window->faultLine->text(), QString());
    EXPECT_EQ(window->code->toPlainText(), QString::fromUtf8(largest) + QStringLiteral("když max > 5\n    vypiš 5\nkonec\n"));
}

TEST_F(ExamplesEditingTest, AChangeDuringARunEndsItAndKrokStartsAgain)
{
    window->list->setCurrentRow(1);  // Součet
    window->stepButton->click();
    ASSERT_TRUE(window->input->isEnabled());
    typeAtEnd(QStringLiteral("vypiš 2\n"));
    EXPECT_EQ(window->status->text(), QStringLiteral("Běh ukončen: příklad se změnil"));
    EXPECT_EQ(window->announcer->text(), QStringLiteral("Běh ukončen: příklad se změnil"));
    EXPECT_FALSE(window->input->isEnabled());
    EXPECT_TRUE(window->stepButton->isEnabled());
    window->stepButton->click();  // from the beginning: čti asks again
    EXPECT_TRUE(window->input->isEnabled());
    EXPECT_EQ(window->code->runLine(), 2);
}

TEST_F(ExamplesEditingTest, TheCursorLineOutlinesItsSymbolAndAClickFindsTheLine)
{
    window->code->moveToLine(4);  // když b > max
    window->readTextNow();
    const int decision = window->diagram->outline();
    ASSERT_GE(decision, 0);
    window->code->moveToLine(1);
    EXPECT_EQ(window->diagram->outline(), -1);  // název: has no symbol
    // A click on the decision's symbol, where the view shows it.
    const Canvas *canvas = window->diagram->canvas();
    ASSERT_NE(canvas, nullptr);
    const QRect picture = window->diagram->pictureRect();
    const double scale = double(picture.width()) / canvas->size().width();
    // The decision's symbol, wherever the panel's layout put it.
    const ExampleLayout *layout = window->diagram->diagram();
    const QPoint onCanvas = SymbolBoundsOf(layout->symbols[size_t(layout->symbolOfNode[size_t(decision)])]).center();
    const QPoint inView = picture.topLeft() + (QPointF(onCanvas) * scale).toPoint();
    QTest::mouseClick(window->diagram, Qt::LeftButton, Qt::NoModifier, inView);
    EXPECT_EQ(window->code->cursorLine(), 4);
    EXPECT_EQ(window->diagram->outline(), decision);
    // The outline is not the running symbol's yellow.
    EXPECT_NE(window->diagram->grab().toImage().pixelColor(inView), QColor(255, 255, 0));
}

// What a screen reader hears while the pupil writes: the cursor line's
// symbol in words, and a fault once the typing pauses, not at every key.
TEST_F(ExamplesEditingTest, TheLinesSymbolAndAFaultAreSaidAfterAPause)
{
    window->activateWindow();
    window->code->setFocus();
    window->code->moveToLine(4);
    QTest::qWait(600);
    EXPECT_EQ(window->announcer->text(), QStringLiteral("Řádek 4: rozhodování, b je větší než max"));
    typeAtEnd(QStringLiteral("x := (1"));
    EXPECT_EQ(window->faultLine->text(), QStringLiteral("Řádek 8: očekávám „)“, ale je tu konec řádku"));
    EXPECT_NE(window->announcer->text(), window->faultLine->text());  // not while typing
    QTest::qWait(1300);
    EXPECT_EQ(window->announcer->text(), window->faultLine->text());
    // Said once: more keys on the same fault say nothing again.
    window->announcer->announce(QStringLiteral("jiný text"));
    typeAtEnd(QStringLiteral(" + 2"));
    QTest::qWait(1300);
    EXPECT_EQ(window->announcer->text(), QStringLiteral("jiný text"));
}

TEST_F(ExamplesEditingTest, SavingAndTheQuestionAboutUnsavedChanges)
{
    const QString file = user + QStringLiteral("/a_nejvetsi.vdg");
    typeAtEnd(QStringLiteral("vypiš a\n"));
    const QString typed = window->code->toPlainText();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Největší[*] – Příklady – vývojové diagramy"));

    answers = {QMessageBox::Cancel};
    window->list->setCurrentRow(1);
    EXPECT_EQ(asked, QStringList({QStringLiteral("Uložit změny v příkladu „Největší“?")}));
    EXPECT_EQ(window->list->currentRow(), 0);
    EXPECT_EQ(window->code->toPlainText(), typed);

    answers = {QMessageBox::Save};
    window->list->setCurrentRow(1);
    EXPECT_EQ(contentsOf(file), typed.toUtf8());
    EXPECT_EQ(window->list->currentRow(), 1);

    typeAtEnd(QStringLiteral("vypiš b\n"));
    answers = {QMessageBox::Discard};
    window->list->setCurrentRow(0);
    EXPECT_EQ(contentsOf(user + QStringLiteral("/b_soucet.vdg")), QByteArray("název: Součet\nčti a, b\nvypiš a + b\n"));
    EXPECT_EQ(window->code->toPlainText(), typed);
    EXPECT_FALSE(window->isWindowModified());

    // Ctrl+S saves in place, exactly the text; nothing is asked.
    typeAtEnd(QStringLiteral("vypiš 3"));
    window->saveAction->trigger();
    EXPECT_EQ(contentsOf(file), (typed + QStringLiteral("vypiš 3")).toUtf8());
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(suggestions, QStringList());
    EXPECT_EQ(window->saveAction->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(window->saveAsAction->shortcut(), QKeySequence(QKeySequence::SaveAs));

    // Closing with unsaved changes asks too; Zrušit keeps the window.
    typeAtEnd(QStringLiteral("x"));
    asked.clear();
    answers = {QMessageBox::Cancel};
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(ExamplesEditingTest, AnInstalledExampleIsSavedAsACopyInTheUsersFolder)
{
    window->list->setCurrentRow(2);
    typeAtEnd(QStringLiteral("vypiš 2\n"));
    chosen = user + QStringLiteral("/moje");
    ASSERT_TRUE(window->save());
    EXPECT_EQ(suggestions, QStringList({QStringLiteral("uložit ") + user + QStringLiteral("/c_instalovany.vdg")}));
    EXPECT_EQ(contentsOf(user + QStringLiteral("/moje.vdg")), QByteArray("název: Instalovaný\nvypiš 1\nvypiš 2\n"));
    EXPECT_EQ(contentsOf(bundled + QStringLiteral("/c_instalovany.vdg")), QByteArray("název: Instalovaný\nvypiš 1\n"));
    EXPECT_EQ(listTitles().size(), 4);
    EXPECT_EQ(window->list->currentRow(), 3);
    // The copy is the user's: the next save goes to it without asking.
    suggestions.clear();
    typeAtEnd(QStringLiteral("vypiš 3"));
    ASSERT_TRUE(window->save());
    EXPECT_EQ(suggestions, QStringList());
    EXPECT_TRUE(contentsOf(user + QStringLiteral("/moje.vdg")).endsWith("vypiš 3"));
    // The installed one reads as it was.
    window->list->setCurrentRow(2);
    EXPECT_EQ(window->code->toPlainText(), QStringLiteral("název: Instalovaný\nvypiš 1\n"));
}

TEST_F(ExamplesEditingTest, ANewExampleStartsFromTheTemplateAndIsNamedAtItsFirstSave)
{
    window->newAction->trigger();
    EXPECT_EQ(window->code->toPlainText(), QStringLiteral("název: Nový příklad\n"));
    EXPECT_EQ(window->code->cursorLine(), 2);
    EXPECT_EQ(window->newAction->shortcut(), QKeySequence(QKeySequence::New));
    typeAtEnd(QStringLiteral("vypiš \"ahoj\""));
    chosen = user + QStringLiteral("/ahoj.vdg");
    window->saveAction->trigger();
    EXPECT_EQ(suggestions, QStringList({QStringLiteral("uložit ") + user + QStringLiteral("/Nový příklad.vdg")}));
    EXPECT_EQ(contentsOf(chosen), QByteArray("název: Nový příklad\nvypiš \"ahoj\""));
    EXPECT_EQ(listTitles().last(), QStringLiteral("Nový příklad"));
    EXPECT_FALSE(window->isWindowModified());
}

TEST_F(ExamplesEditingTest, AFileThatCannotBeOpenedIsSaidAndTheTextStays)
{
    typeAtEnd(QStringLiteral("vypiš 9"));
    const QString typed = window->code->toPlainText();
    const QString latin2 = home.filePath(QStringLiteral("latin2.vdg"));
    write(latin2, "vypi\xb9 1\n");
    chosen = latin2;
    window->openAction->trigger();
    EXPECT_EQ(asked, QStringList({QStringLiteral("Příklad %1 nelze otevřít: soubor není v kódování UTF-8 (řádek 1)").arg(latin2)}));
    EXPECT_EQ(window->code->toPlainText(), typed);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(listTitles().size(), 3);
    // A listed file gone from the disk: said when chosen, nothing to edit.
    answers = {QMessageBox::Discard};
    QFile::remove(user + QStringLiteral("/b_soucet.vdg"));
    window->list->setCurrentRow(1);
    EXPECT_EQ(window->output->toPlainText(), QStringLiteral("Soubor %1/b_soucet.vdg nelze otevřít: soubor neexistuje").arg(user));
    EXPECT_TRUE(window->code->isReadOnly());
    EXPECT_FALSE(window->stepButton->isEnabled());
}

TEST_F(ExamplesEditingTest, EditOnAFileNotYetMadeMakesItAtTheFirstSave)
{
    const QString file = home.filePath(QStringLiteral("nový.vdg"));
    window->editFile(file);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(window->code->toPlainText(), QString());
    EXPECT_FALSE(window->code->isReadOnly());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("nový[*] – Příklady – vývojové diagramy"));
    typeAtEnd(QStringLiteral("vypiš 1"));
    ASSERT_TRUE(window->save());
    EXPECT_EQ(suggestions, QStringList());  // saved where --edit said
    EXPECT_EQ(contentsOf(file), QByteArray("vypiš 1"));
}

TEST_F(ExamplesEditingTest, TheRecoveryFileIsWrittenAfterAPauseAndOfferedAfterARestart)
{
    typeAtEnd(QStringLiteral("vypiš \"neuloženo\"\n"));
    const QString typed = window->code->toPlainText();
    EXPECT_LE(window->recoveryTimer->interval(), 3000);
    ASSERT_TRUE(awaitRecovery());
    // Another window while this one runs leaves the file alone.
    {
        ExamplesWindow other(QStringList{user});
        other.ask = [this](QMessageBox::Icon, const QString &text, QMessageBox::StandardButtons) {
            asked.append(text);
            return QMessageBox::Discard;
        };
        other.offerRecovery();
        EXPECT_EQ(asked, QStringList());
    }
    ASSERT_EQ(recoveryFiles().size(), 1);
    // As after a crash: the window gone without a question.
    window.reset();
    open();
    EXPECT_EQ(window->code->toPlainText(), QString::fromUtf8(largest));
    answers = {QMessageBox::Yes};
    window->offerRecovery();
    EXPECT_EQ(asked, QStringList({QStringLiteral("Obnovit neuložený příklad „%1“?").arg(user + QStringLiteral("/a_nejvetsi.vdg"))}));
    EXPECT_EQ(window->code->toPlainText(), typed);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(window->recoveryPath(), QDir(Recovery::Folder()).filePath(recoveryFiles().value(0)));
    // Zpět gives back the file's text; saving removes the recovery file.
    window->code->undo();
    EXPECT_EQ(window->code->toPlainText(), QString::fromUtf8(largest));
    window->code->redo();
    ASSERT_TRUE(window->save());
    EXPECT_EQ(recoveryFiles(), QStringList());
    EXPECT_EQ(contentsOf(user + QStringLiteral("/a_nejvetsi.vdg")), typed.toUtf8());
}

TEST_F(ExamplesEditingTest, ARecoveryFileDiscardedIsRemoved)
{
    window->newAction->trigger();
    typeAtEnd(QStringLiteral("vypiš 1"));
    ASSERT_TRUE(awaitRecovery());
    window.reset();
    open();
    answers = {QMessageBox::Discard};
    window->offerRecovery();
    EXPECT_EQ(asked, QStringList({QStringLiteral("Obnovit neuložený příklad nový příklad?")}));
    EXPECT_EQ(recoveryFiles(), QStringList());
}

TEST_F(ExamplesEditingTest, AFileChangedByAnotherProgramIsOfferedAgain)
{
    const QString file = user + QStringLiteral("/a_nejvetsi.vdg");
    answers = {QMessageBox::Yes};
    write(file, "název: Jiný\nvypiš 2\n");
    QElapsedTimer clock;
    clock.start();
    while (asked.isEmpty() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(asked, QStringList({QStringLiteral("Příklad %1 změnil jiný program. Načíst novou verzi?").arg(file)}));
    EXPECT_EQ(window->code->toPlainText(), QStringLiteral("název: Jiný\nvypiš 2\n"));
    EXPECT_FALSE(window->isWindowModified());
    // Our own save is not another program's.
    asked.clear();
    typeAtEnd(QStringLiteral("vypiš 3\n"));
    ASSERT_TRUE(window->save());
    QTest::qWait(300);
    EXPECT_EQ(asked, QStringList());
}

// A long text is read in a worker thread while typing goes on; what is
// shown in the end is read from the text as it stands, never an older one.
TEST_F(ExamplesEditingTest, ALongTextIsReadAsideAndOnlyItsNewestReadingShown)
{
    QString text = QStringLiteral("název: Dlouhý\n");
    while (text.size() < 20 * 1024)
        text += QStringLiteral("a := 1\n");
    write(user + QStringLiteral("/dlouhy.vdg"), text.toUtf8());
    ASSERT_TRUE(window->openFile(user + QStringLiteral("/dlouhy.vdg")));
    ASSERT_TRUE(window->code->faults().empty());
    window->code->moveCursor(QTextCursor::End);
    for (const QChar c : QStringLiteral("když")) {
        QKeyEvent press(QEvent::KeyPress, int(c.toUpper().unicode()), Qt::NoModifier, QString(c));
        QApplication::sendEvent(window->code, &press);
        QApplication::processEvents();  // each key starts or queues a reading
    }
    EXPECT_TRUE(window->isReading());
    QElapsedTimer clock;
    clock.start();
    while (window->isReading() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    QApplication::processEvents();
    ASSERT_FALSE(window->code->faults().empty());  // "když" without a condition
    EXPECT_EQ(window->code->faults().front().line, window->code->document()->blockCount());
    EXPECT_TRUE(window->diagram->dimmed());
}

// A chart too large to draw whole, in columns of 8 rows, is drawn as its
// first whole columns, and says so.
TEST_F(ExamplesEditingTest, AChartTooWideIsDrawnInPart)
{
    const ChartBound bound;
    QString text = QStringLiteral("název: Široký\n");
    for (int i = 0; i < bound.symbols; ++i)
        text += QStringLiteral("a := %1\n").arg(i);
    write(user + QStringLiteral("/siroky.vdg"), text.toUtf8());
    ASSERT_TRUE(window->openFile(user + QStringLiteral("/siroky.vdg")));
    const ParsedExample parsed = ReadExample(text.toUtf8(), QString());
    const ExampleLayout narrow = LayOutExample(parsed.program);
    window->diagram->setDiagram(&narrow);
    // Its first whole columns, as many as keep within the bound.
    const ExampleLayout &drawn = *window->diagram->drawnDiagram();
    EXPECT_LT(drawn.columns, narrow.columns);
    EXPECT_EQ(window->diagram->hiddenSymbols() + int(drawn.symbols.size()), int(narrow.symbols.size()));
    int inColumns = 0;
    for (const PlacedSymbol &s : narrow.symbols)
        inColumns += (s.col - 1) / 2 < drawn.columns ? 1 : 0;
    EXPECT_EQ(int(drawn.symbols.size()), inColumns);
    ExampleLayout shown;
    shown.columns = drawn.columns;
    EXPECT_EQ(window->diagram->canvas()->size().width(), DiagramSizeOf(shown).width());
    EXPECT_FALSE(window->diagram->leftOutNote().isEmpty());
    window->diagram->setDiagram(nullptr);  // `narrow` ends here
}

// A disk of its own, made read-only under the open example (root mounts it).
TEST_F(ExamplesEditingTest, AFailedSaveKeepsTheOldFileAndTheText)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a tmpfs is mounted only by root";
    const QString disk = home.filePath(QStringLiteral("disk"));
    QDir().mkpath(disk);
    ASSERT_EQ(QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", disk}), 0);
    const QString file = disk + QStringLiteral("/příklad.vdg");
    write(file, "název: Na disku\nvypiš 1\n");
    ASSERT_TRUE(window->openFile(file));
    ASSERT_EQ(QProcess::execute(QStringLiteral("mount"), {"-o", "remount,ro", disk}), 0);
    typeAtEnd(QStringLiteral("vypiš 2\n"));
    answers = {QMessageBox::Ok};
    EXPECT_FALSE(window->save());
    EXPECT_EQ(asked, QStringList({QStringLiteral("Příklad nelze uložit do %1: disk je jen pro čtení").arg(file)}));
    EXPECT_EQ(contentsOf(file), QByteArray("název: Na disku\nvypiš 1\n"));
    EXPECT_EQ(window->code->toPlainText(), QStringLiteral("název: Na disku\nvypiš 1\nvypiš 2\n"));
    EXPECT_TRUE(window->isWindowModified());
    // Opened again, it is read-only: the title says so, Uložit asks for a name.
    window->code->document()->setModified(false);
    window.reset();
    open();
    ASSERT_TRUE(window->openFile(file));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Na disku (jen pro čtení)[*] – Příklady – vývojové diagramy"));
    typeAtEnd(QStringLiteral("vypiš 3\n"));
    chosen = user + QStringLiteral("/kopie.vdg");
    EXPECT_TRUE(window->save());
    EXPECT_EQ(suggestions, QStringList({QStringLiteral("uložit ") + user + QStringLiteral("/příklad.vdg")}));
    EXPECT_EQ(contentsOf(chosen), QByteArray("název: Na disku\nvypiš 1\nvypiš 3\n"));
    window.reset();
    QProcess::execute(QStringLiteral("umount"), {disk});
}

}  // namespace
