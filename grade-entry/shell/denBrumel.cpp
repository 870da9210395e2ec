/*
 * Keeps the program's two database connections in one data environment that is created on first
 * use. instancia builds it on its first call, and liberar closes and destroys it. After liberar,
 * the next call to instancia builds a fresh one.
 */
#include "denBrumel.h"

#include "system/Settings.h"

namespace brumel {

QString ContrasenaBaseDatos()
{
    return plat::sys::Settings::value(QStringLiteral("Seguridad"), QStringLiteral("ContrasenaBaseDatos"));
}

denBrumel::denBrumel(QObject* parent) : plat::db::DataEnvironment(parent)
{
    // The same password from the settings goes into both connection strings.
    const QString clave = ContrasenaBaseDatos();
    // The data sources are set before either connection is opened.
    m_conPublicacion = addConnection(QStringLiteral("conPublicacion"),
                                     QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=Brumel.mdb;"
                                                    "Persist Security Info=False;Jet OLEDB:Database Password=")
                                         + clave + QLatin1Char(';'));
    m_conNotas = addConnection(QStringLiteral("conNotas"),
                               QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Password=") + clave
                                   + QStringLiteral(";Data Source=Publicacion.mdb;Persist Security Info=True;"));
}

namespace {
denBrumel*& unico()
{
    // This is a function-local static, so the pointer is null until instancia first sets it.
    static denBrumel* d = nullptr;
    return d;
}
} // namespace

denBrumel& denBrumel::instancia()
{
    if (!unico())
        unico() = new denBrumel;
    return *unico();
}

void denBrumel::liberar()
{
    // Calling liberar when nothing exists, or calling it twice, does nothing.
    if (unico()) {
        unico()->closeAll();
        delete unico();
        unico() = nullptr;
    }
}

} // namespace brumel
