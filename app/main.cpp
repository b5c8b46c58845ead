#include "app/form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vyvojove-diagramy"));
    QApplication::setDesktopFileName(QStringLiteral("cz.vyvojove_diagramy.VyvojoveDiagramy"));

    // A Qt top-level window owns its taskbar button itself.
    TForm1 window;
    window.show();
    return application.exec();
}
