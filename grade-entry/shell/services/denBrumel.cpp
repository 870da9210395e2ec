#include "denBrumel.h"

#include "system/Settings.h"

namespace brumel {

QString ContrasenaBaseDatos()
{
    return plat::sys::Settings::value(QStringLiteral("Seguridad"), QStringLiteral("ContrasenaBaseDatos"));
}

denBrumel::denBrumel(QObject* parent) : plat::db::DataEnvironment(parent)
{
    // The password goes in as a value of its own, quoted where it needs to
    // be, so that a ';' or '=' in it cannot cut it or add a setting.
    const QString clave = ContrasenaBaseDatos();
    plat::db::ConnectionString programa;
    programa.setValue(QStringLiteral("Provider"), QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
    programa.setValue(QStringLiteral("Data Source"), QStringLiteral("Brumel.mdb"));
    programa.setValue(QStringLiteral("Persist Security Info"), QStringLiteral("False"));
    programa.setValue(QStringLiteral("Jet OLEDB:Database Password"), clave);
    plat::db::ConnectionString notas;
    notas.setValue(QStringLiteral("Provider"), QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
    notas.setValue(QStringLiteral("Password"), clave);
    notas.setValue(QStringLiteral("Data Source"), QStringLiteral("Publicacion.mdb"));
    notas.setValue(QStringLiteral("Persist Security Info"), QStringLiteral("True"));
    // The data sources are set before either connection is opened.
    m_conPublicacion = addConnection(QStringLiteral("conPublicacion"), programa.toString());
    m_conNotas = addConnection(QStringLiteral("conNotas"), notas.toString());
}

namespace {
denBrumel*& unico()
{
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
    if (unico()) {
        unico()->closeAll();
        delete unico();
        unico() = nullptr;
    }
}

} // namespace brumel
