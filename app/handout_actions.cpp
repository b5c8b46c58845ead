#include "app/handout_actions.h"

#include "atlas/catalogue.h"
#include "handout/example_handout.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>
#include <QWidget>

#include <memory>

namespace {

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QString capitalised(const QString &phrase)
{
    return phrase.left(1).toUpper() + phrase.mid(1);
}

// "znacky.pdf" for the print version, "znacky-hmatove.pdf" for the tactile,
// "znacky-velke-pismo.pdf" for the large print.
QString suggestedFileName(const QString &fileName, HandoutKind kind)
{
    const QString stem = QFileInfo(fileName).completeBaseName();
    switch (kind) {
    case HandoutKind::Tactile:
        return stem + QStringLiteral("-hmatove.pdf");
    case HandoutKind::LargePrint:
        return stem + QStringLiteral("-velke-pismo.pdf");
    case HandoutKind::Print:
        break;
    }
    return stem + QStringLiteral(".pdf");
}

}  // namespace

HandoutDocument CatalogueHandout()
{
    return {text("přehled značek"), text("Značky vývojových diagramů"), QStringLiteral("znacky.pdf"),
            [](QPagedPaintDevice &device, HandoutKind kind) { return PaintHandout(device, kind, SymbolCatalogue()); }};
}

HandoutDocument ExampleHandout(const ExampleProgram *program, const QString &fileName)
{
    // The document outlives the window's choice of example, so it keeps
    // its own copy of the program.
    return ExampleHandout(program ? std::make_shared<const ExampleProgram>(*program) : nullptr, fileName);
}

HandoutDocument ExampleHandout(std::shared_ptr<const ExampleProgram> kept, const QString &fileName)
{
    if (!kept)
        return {text("diagram příkladu"), {}, {}, {}};
    const ExampleProgram *program = kept.get();
    return {text("diagram příkladu"), program->title.isEmpty() ? QFileInfo(fileName).fileName() : program->title,
            QFileInfo(fileName).completeBaseName() + QStringLiteral(".pdf"),
            [kept](QPagedPaintDevice &device, HandoutKind kind) { return PaintExampleHandout(device, kind, *kept); }};
}

HandoutActions::HandoutActions(QWidget *window, HandoutDocument document) : QObject(window), window_(window)
{
    auto action = [window](const QKeySequence &keys) {
        auto *created = new QAction(window);
        created->setShortcut(keys);
        created->setShortcutContext(Qt::WindowShortcut);
        window->addAction(created);
        return created;
    };
    printPrint_ = action(QKeySequence(Qt::CTRL | Qt::Key_P));
    printTactile_ = action(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    savePrint_ = action(QKeySequence());
    saveTactile_ = action(QKeySequence());
    printLarge_ = action(QKeySequence());
    saveLarge_ = action(QKeySequence());
    printTactile_->setText(text("Tisknout hmatovou verzi na mikrokapslový papír…"));
    saveTactile_->setText(text("Hmatová verze…"));
    printLarge_->setText(text("Tisknout velkým písmem…"));
    saveLarge_->setText(text("Velké písmo…"));
    connect(printPrint_, &QAction::triggered, this, [this] { print(HandoutKind::Print); });
    connect(printTactile_, &QAction::triggered, this, [this] { print(HandoutKind::Tactile); });
    connect(savePrint_, &QAction::triggered, this, [this] { saveAsPdf(HandoutKind::Print); });
    connect(saveTactile_, &QAction::triggered, this, [this] { saveAsPdf(HandoutKind::Tactile); });
    connect(printLarge_, &QAction::triggered, this, [this] { print(HandoutKind::LargePrint); });
    connect(saveLarge_, &QAction::triggered, this, [this] { saveAsPdf(HandoutKind::LargePrint); });

    auto button = [window](const QString &label, QList<QAction *> actions) {
        auto *created = new QToolButton(window);
        created->setText(label);
        created->setPopupMode(QToolButton::InstantPopup);
        created->setToolButtonStyle(Qt::ToolButtonTextOnly);
        auto *menu = new QMenu(created);
        menu->addActions(actions);
        created->setMenu(menu);
        return created;
    };
    printButton_ = button(text("&Tisk"), {printPrint_, printLarge_, printTactile_});
    saveButton_ = button(text("Uložit jako &PDF"), {savePrint_, saveLarge_, saveTactile_});

    chooseFile_ = [this](HandoutKind kind) {
        return QFileDialog::getSaveFileName(window_, text("Uložit jako PDF – ") + versionName(kind),
                                            suggestedFileName(document_.fileName, kind),
                                            text("Dokument PDF (*.pdf)"));
    };
    setDocument(std::move(document));
}

void HandoutActions::setDocument(HandoutDocument document)
{
    document_ = std::move(document);
    printPrint_->setText(text("Tisknout %1…").arg(document_.name));
    savePrint_->setText(capitalised(document_.name) + text("…"));
    printButton_->setAccessibleDescription(
        text("Ctrl+P vytiskne %1, Ctrl+Shift+P hmatovou verzi; v nabídce je i velké písmo").arg(document_.name));
    saveButton_->setAccessibleDescription(capitalised(document_.name)
                                          + text(", velké písmo nebo hmatová verze do souboru PDF"));
    const bool available = bool(document_.paint);
    for (QAction *action : {printPrint_, printTactile_, savePrint_, saveTactile_, printLarge_, saveLarge_})
        action->setEnabled(available);
    printButton_->setEnabled(available);
    saveButton_->setEnabled(available);
}

QString HandoutActions::versionName(HandoutKind kind) const
{
    switch (kind) {
    case HandoutKind::Tactile:
        return text("hmatová verze");
    case HandoutKind::LargePrint:
        return text("velké písmo");
    case HandoutKind::Print:
        break;
    }
    return document_.name;
}

QAction *HandoutActions::printAction(HandoutKind kind) const
{
    return kind == HandoutKind::Print ? printPrint_ : kind == HandoutKind::Tactile ? printTactile_ : printLarge_;
}

QAction *HandoutActions::saveAction(HandoutKind kind) const
{
    return kind == HandoutKind::Print ? savePrint_ : kind == HandoutKind::Tactile ? saveTactile_ : saveLarge_;
}

bool HandoutActions::printOn(QPrinter &printer, HandoutKind kind) const
{
    if (!document_.paint)
        return false;
    printer.setDocName(HandoutTitle(document_.title, kind));
    return document_.paint(printer, kind);
}

void HandoutActions::print(HandoutKind kind)
{
    if (!document_.paint)
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, window_);
    dialog.setWindowTitle(text("Tisk – ") + versionName(kind));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!printOn(printer, kind))
        QMessageBox::warning(window_, text("Tisk"), text("Tisk se nepodařilo spustit."));
}

bool HandoutActions::saveAsPdf(HandoutKind kind)
{
    if (!document_.paint)
        return false;
    QString path = chooseFile_(kind);
    if (path.isEmpty())
        return false;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    const auto paint = [&](QPagedPaintDevice &device) { return document_.paint(device, kind); };
    HandoutFault fault;
    if (WriteHandoutPages(path, kind, document_.title, paint, &fault))
        return true;
    QMessageBox::warning(window_, text("Uložit jako PDF"),
                         text("Soubor „%1“ nelze zapsat: %2.").arg(path, HandoutFaultText(fault, true)));
    return false;
}
