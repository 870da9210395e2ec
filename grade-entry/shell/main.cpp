#include "frmPrincipal.h"
#include "frmSeleccion.h"

#include "system/Messages.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brumel"));
    QApplication::setOrganizationName(QStringLiteral("Norvex"));
    plat::sys::setDefaultTitle(QStringLiteral("Brumel"));

    // The program speaks Spanish, whatever the system's language: dates and
    // the standard buttons of dialogs too.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    QTranslator qtTextos;
    if (qtTextos.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTextos);

    brumel::InstalarIntroduccionNotas(brumel::MostrarSeleccion);

    brumel::frmPrincipal principal;
    if (!principal.Cargar())
        return 0;
    // Without a window manager a maximised window keeps its size: give it the screen.
    if (QScreen* pantalla = QApplication::primaryScreen())
        principal.setGeometry(pantalla->availableGeometry());
    principal.showMaximized();
    return app.exec();
}
