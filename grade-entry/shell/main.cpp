#include "frmPrincipal.h"

#include "system/Messages.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brumel"));
    QApplication::setOrganizationName(QStringLiteral("Norvex"));
    plat::sys::setDefaultTitle(QStringLiteral("Brumel"));

    brumel::frmPrincipal principal;
    if (!principal.Cargar())
        return 0;
    principal.showMaximized();
    return app.exec();
}
