#include "platform/error_report.h"

#include <QMessageBox>

QString ApplicationTitle()
{
    return QStringLiteral("Vývojové diagramy");
}

void ShowErrorReport(QWidget *window, const QString &message)
{
    QString text = message;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    auto *box = new QMessageBox(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}
