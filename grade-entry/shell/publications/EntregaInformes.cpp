#include "EntregaInformes.h"
#include "Errores.h"
#include "Textos.h"
#include "cDatosSesion.h"
#include "denBrumel.h"

#include "com/ClassRegistry.h"
#include "com/ComError.h"
#include "com/LateBinding.h"
#include "system/Hourglass.h"
#include "system/Messages.h"
#include "system/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <optional>

namespace brumel {

QString RutaLibreriaInformes()
{
    return QDir(plat::sys::systemFolder()).filePath(QStringLiteral("libQInformeBrumel.so"));
}

void ImprimirInformes(int idPersonal, int idUsuarioOriginal, int idUsuario)
{
    // No regular file by that name (nothing, a folder, a pipe...): the
    // library is not installed. A file there that cannot be loaded is named
    // when the object is created.
    const QString libreria = RutaLibreriaInformes();
    if (!QFileInfo(libreria).isFile()) {
        plat::sys::beep();
        plat::sys::msgBox(Texto(4950), plat::sys::Critical, Texto(100));
        return;
    }
    // Busy while the library starts; its own window waits for the teacher
    // under the normal pointer.
    std::optional<plat::sys::Hourglass> reloj(std::in_place);
    try {
        // Only the library of the system folder is trusted with the session.
        const auto registrada = plat::com::registeredLibrary(QString::fromLatin1(kClaseInformes));
        if (!registrada)
            throw plat::com::notRegistered(QString::fromLatin1(kClaseInformes));
        if (QFileInfo(*registrada).canonicalFilePath() != QFileInfo(libreria).canonicalFilePath())
            throw plat::com::ComError(plat::com::ErrCantCreateObject, QStringLiteral("not the system folder's library"));

        auto sesion = std::make_unique<cDatosSesion>();
        sesion->setIDPersonal(idPersonal);
        sesion->setIDUsuario(idUsuarioOriginal);
        sesion->setIDUsuarioBrumel(idUsuario);
        sesion->setRutaAplicacion(QDir::toNativeSeparators(QDir::cleanPath(plat::sys::programFolder())));
        sesion->setConBrumel(&denBrumel::instancia().conPublicacion());

        std::unique_ptr<QObject> informes(plat::com::createObject(QString::fromLatin1(kClaseInformes)));
        plat::com::callByName(informes.get(), QStringLiteral("ObtenerDatos"),
                              {QVariant::fromValue<QObject*>(sesion.get())});
        reloj.reset();
        plat::com::callByName(informes.get(), QStringLiteral("ActivarFormulario"));
    } catch (...) {
        MostrarErrorActual();
    }
}

} // namespace brumel
