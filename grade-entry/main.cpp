#include "frmPrincipal.h"
#include "frmSeleccion.h"

#include "system/Allocator.h"
#include "system/Locale.h"
#include "system/Messages.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[])
{
    plat::sys::keepFreedMemory();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brumel"));
    QApplication::setOrganizationName(QStringLiteral("Norvex"));
    plat::sys::setDefaultTitle(QStringLiteral("Brumel"));

    plat::sys::speakSpanish();

    // The shell sits below the grade sheets and never includes them: its
    // publications window opens grade entry through the opener installed
    // here (IntroduccionNotas.h), and this program, above both, joins them.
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
