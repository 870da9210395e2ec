/*
 * Keeps one data environment, made on demand, with the report and publication connections, and
 * opens the report connection from the session data in objConfiguracion.
 */
#include "denInformes.h"
#include "cConfiguracion.h"

#include "com/ComError.h"
#include "system/Settings.h"

#include <QDir>
#include <memory>

namespace informes {

namespace {

const QString CadenaDiseno = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;");

// Held in a function-local static so instancia can build it on demand and liberar can destroy it,
// after which the next use builds a new one.
std::unique_ptr<denInformes>& unico()
{
    static std::unique_ptr<denInformes> entorno;
    return entorno;
}

} // namespace

// m_entorno is declared before the two pointers, so it is constructed before addConnection is
// called on it.
denInformes::denInformes()
    : m_conInformes(m_entorno.addConnection(QStringLiteral("conInformes"), CadenaDiseno))
    , m_conPublicacion(m_entorno.addConnection(QStringLiteral("conPublicacion"), CadenaDiseno))
{
}

denInformes& denInformes::instancia()
{
    if (!unico())
        unico().reset(new denInformes);
    return *unico();
}

void denInformes::liberar() { unico().reset(); }

QString RutaReportMdb(const QString& rutaAplicacion)
{
    return QDir(rutaAplicacion).filePath(QStringLiteral("Informes/Report.mdb"));
}

void AbrirBDInformes()
{
    plat::db::Connection& con = denInformes::instancia().conInformes();
    // An open connection is left as is, so repeated calls do nothing and keep the settings it was
    // opened with.
    if (con.isOpen())
        return;
    const cConfiguracion& configuracion = objConfiguracion();
    if (!configuracion.conBrumel())
        throw plat::com::ComError(plat::com::ErrObjectNotSet, QStringLiteral("conBrumel"));
    // Without a program folder the path would name a file of the working folder.
    if (configuracion.RutaAplicacion().isEmpty())
        throw plat::db::DbError(plat::db::ErrFileNotFound, QStringLiteral("Could not find file 'Informes/Report.mdb'."));

    con.setFields(configuracion.conBrumel()->fields());
    con.setDataSource(RutaReportMdb(configuracion.RutaAplicacion()));
    con.setConnectionProperty(QStringLiteral("Jet OLEDB:Database Password"),
                              plat::sys::Settings::value(QStringLiteral("Seguridad"), QStringLiteral("ContrasenaInformes")));
    con.open();
}

} // namespace informes
