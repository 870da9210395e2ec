// duruzevodevu: started by hand from a folder holding the new program files
// and the update list. Shows its splash, then its background and wizard,
// from which the user updates a program folder of Brumel.

#include "cCConstantes.h"
#include "modMain.h"
#include "ventanas/Imagenes.h"
#include "ventanas/frmFondo.h"
#include "ventanas/frmMain.h"
#include "ventanas/frmSplash.h"

#include "system/Locale.h"
#include "system/Modal.h"
#include "system/SingleInstance.h"

#include <QApplication>
#include <QStandardPaths>

using namespace actualizador;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("duruzevodevu"));
    QApplication::setOrganizationName(QStringLiteral("Norvex"));
    QApplication::setWindowIcon(IconoPrograma());
    plat::sys::speakSpanish();
    EstablecerTituloPrograma(TituloPrograma());

    // A second copy ends at once, without a word. The lock lives in the
    // user's runtime folder: the update's folder may be read-only.
    const QString ejecucion = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    plat::sys::SingleInstance instancia(ejecucion, QStringLiteral("duruzevodevu"));
    if (!TomarInstancia(instancia, ejecucion))
        return 0;

    const QString carpeta = QCoreApplication::applicationDirPath();
    const std::optional<ListaActualizacion> lista = LeerListaActualizacion(carpeta);
    if (!lista)
        return 0;
    EstablecerTituloPrograma(QStringLiteral("Actualización de ") + objConstantes().SplashAplicacion());

    frmFondo fondo;
    frmMain asistente(*lista, carpeta);
    frmSplash splash([&] {
        fondo.Mostrar();
        plat::sys::showModal(&asistente);
        // The wizard ends the program, whichever way it closed.
        fondo.PermitirCierre();
        QCoreApplication::quit();
    });
    splash.show();
    return app.exec();
}
