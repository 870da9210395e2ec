/*
 * Copies the session data from the host's session object into the configuration record, then opens
 * the catalogue. Every property is read and converted before the record changes.
 */
#include "cAsignarDatos.h"
#include "Asistentes.h"
#include "cConfiguracion.h"

#include "com/ComError.h"
#include "com/LateBinding.h"
#include "db/Database.h"
#include "system/Help.h"

#include <QDir>

#include <cmath>
#include <limits>

namespace informes {

namespace {

qint32 Entero32(const QVariant& valor, const char* nombre)
{
    bool ok = false;
    const double numero = valor.toDouble(&ok);
    // NaN, infinity and values that do not convert raise ErrTypeMismatch, naming the property.
    if (!ok || !std::isfinite(numero))
        throw plat::com::ComError(plat::com::ErrTypeMismatch, QString::fromLatin1(nombre));
    // The range is checked after rounding. 2147483647.4 becomes 2147483647 and passes;
    // 2147483647.6 becomes 2147483648 and raises ErrOverflow.
    const double redondeado = std::nearbyint(numero);
    if (redondeado < std::numeric_limits<qint32>::min() || redondeado > std::numeric_limits<qint32>::max())
        throw plat::com::ComError(plat::com::ErrOverflow, QString::fromLatin1(nombre));
    return qint32(redondeado);
}

QString Texto(const QVariant& valor, const char* nombre)
{
    if (!valor.canConvert<QString>())
        throw plat::com::ComError(plat::com::ErrTypeMismatch, QString::fromLatin1(nombre));
    return valor.toString();
}

plat::db::Connection* Conexion(const QVariant& valor)
{
    // An absent property means no connection, and so does a null QObject pointer. Any other type,
    // or a QObject that is not a Connection, raises ErrTypeMismatch.
    if (!valor.isValid())
        return nullptr;
    if (!valor.metaType().flags().testFlag(QMetaType::PointerToQObject))
        throw plat::com::ComError(plat::com::ErrTypeMismatch, QStringLiteral("conBrumel"));
    QObject* objeto = valor.value<QObject*>();
    if (!objeto)
        return nullptr;
    auto* conexion = qobject_cast<plat::db::Connection*>(objeto);
    if (!conexion)
        throw plat::com::ComError(plat::com::ErrTypeMismatch, QStringLiteral("conBrumel"));
    return conexion;
}

} // namespace

void cAsignarDatos::ObtenerDatos(QObject* objDatosSesion)
{
    using plat::com::getProperty;
    if (!objDatosSesion)
        throw plat::com::ComError(plat::com::ErrObjectNotSet, QStringLiteral("objDatosSesion"));
    // Everything is read and converted before anything is stored, so a
    // session that fails half way leaves the record as it was.
    const QString ruta = Texto(getProperty(objDatosSesion, QStringLiteral("RutaAplicacion")), "RutaAplicacion");
    const qint32 idUsuario = Entero32(getProperty(objDatosSesion, QStringLiteral("IDUsuario")), "IDUsuario");
    const qint32 idUsuarioBrumel =
        Entero32(getProperty(objDatosSesion, QStringLiteral("IDUsuarioBrumel")), "IDUsuarioBrumel");
    const qint32 idPersonal = Entero32(getProperty(objDatosSesion, QStringLiteral("IDPersonal")), "IDPersonal");
    plat::db::Connection* conBrumel = Conexion(getProperty(objDatosSesion, QStringLiteral("conBrumel")));

    cConfiguracion& configuracion = objConfiguracion();
    configuracion.setRutaAplicacion(ruta);
    configuracion.setIDUsuario(idUsuario);
    configuracion.setIDUsuarioBrumel(idUsuarioBrumel);
    configuracion.setIDPersonal(idPersonal);
    configuracion.setConBrumel(conBrumel);
    // An empty application path clears the help folder; otherwise help is looked up in its "ayuda"
    // subfolder.
    plat::sys::Help::setHelpFolder(ruta.isEmpty() ? QString() : QDir(ruta).filePath(QStringLiteral("ayuda")));
}

// Errors from the catalogue pass on to the caller.
void cAsignarDatos::ActivarFormulario() { MostrarCatalogo(); }

} // namespace informes
