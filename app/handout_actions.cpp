#include "app/handout_actions.h"

#include "atlas/catalogue.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>
#include <QWidget>

namespace {

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QString versionName(HandoutKind kind)
{
    return kind == HandoutKind::Print ? text("přehled značek") : text("hmatová verze");
}

QString suggestedFileName(HandoutKind kind)
{
    return kind == HandoutKind::Print ? text("znacky.pdf") : text("znacky-hmatove.pdf");
}

}  // namespace

HandoutActions::HandoutActions(QWidget *window) : QObject(window), window_(window)
{
    auto action = [window](const QString &name, const QKeySequence &keys) {
        auto *created = new QAction(name, window);
        created->setShortcut(keys);
        created->setShortcutContext(Qt::WindowShortcut);
        window->addAction(created);
        return created;
    };
    printPrint_ = action(text("Tisknout přehled značek…"), QKeySequence(Qt::CTRL | Qt::Key_P));
    printTactile_ = action(text("Tisknout hmatovou verzi na mikrokapslový papír…"),
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    savePrint_ = action(text("Přehled značek…"), QKeySequence());
    saveTactile_ = action(text("Hmatová verze…"), QKeySequence());
    connect(printPrint_, &QAction::triggered, this, [this] { print(HandoutKind::Print); });
    connect(printTactile_, &QAction::triggered, this, [this] { print(HandoutKind::Tactile); });
    connect(savePrint_, &QAction::triggered, this, [this] { saveAsPdf(HandoutKind::Print); });
    connect(saveTactile_, &QAction::triggered, this, [this] { saveAsPdf(HandoutKind::Tactile); });

    auto button = [window](const QString &label, const QString &description, QList<QAction *> actions) {
        auto *created = new QToolButton(window);
        created->setText(label);
        created->setAccessibleDescription(description);
        created->setPopupMode(QToolButton::InstantPopup);
        created->setToolButtonStyle(Qt::ToolButtonTextOnly);
        auto *menu = new QMenu(created);
        menu->addActions(actions);
        created->setMenu(menu);
        return created;
    };
    printButton_ = button(text("&Tisk"), text("Ctrl+P vytiskne přehled značek, Ctrl+Shift+P hmatovou verzi"),
                          {printPrint_, printTactile_});
    saveButton_ = button(text("Uložit jako &PDF"), text("Přehled značek nebo hmatová verze do souboru PDF"),
                         {savePrint_, saveTactile_});

    chooseFile_ = [this](HandoutKind kind) {
        return QFileDialog::getSaveFileName(window_, text("Uložit jako PDF – ") + versionName(kind),
                                            suggestedFileName(kind), text("Dokument PDF (*.pdf)"));
    };
}

QAction *HandoutActions::printAction(HandoutKind kind) const
{
    return kind == HandoutKind::Print ? printPrint_ : printTactile_;
}

QAction *HandoutActions::saveAction(HandoutKind kind) const
{
    return kind == HandoutKind::Print ? savePrint_ : saveTactile_;
}

bool HandoutActions::printOn(QPrinter &printer, HandoutKind kind)
{
    printer.setDocName(text("Značky vývojových diagramů – ") + versionName(kind));
    return PaintHandout(printer, kind, SymbolCatalogue());
}

void HandoutActions::print(HandoutKind kind)
{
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
    QString path = chooseFile_(kind);
    if (path.isEmpty())
        return false;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    if (WriteHandoutPdf(path, kind, SymbolCatalogue()))
        return true;
    QMessageBox::warning(window_, text("Uložit jako PDF"), text("Soubor „%1“ nelze zapsat.").arg(path));
    return false;
}
