#pragma once
// The library's record of the session that the grade-entry program hands
// over, and of the report engine of the open catalogue. Everything in the
// library reads the session from here, never from the caller's object.

#include "db/Database.h"

#include <QPointer>
#include <QString>

namespace plat::report {
class ReportEngine;
}

namespace informes {

class cConfiguracion {
public:
    // The program folder of Brumel, without a trailing separator.
    QString RutaAplicacion() const { return m_ruta; }
    void setRutaAplicacion(const QString& strDato) { m_ruta = strDato; }

    // Fixed answers that the report queries and headers rely on.
    bool SQLServer() const { return false; }
    QString strNombreCentro() const { return {}; }
    QString strNombreCursoEscolar() const { return {}; }

    // Brumel's own open connection to Brumel.mdb; the library never opens or
    // closes it, and forgets it if Brumel destroys it.
    plat::db::Connection* conBrumel() const { return m_conBrumel; }
    void setConBrumel(plat::db::Connection* conDato) { m_conBrumel = conDato; }

    // The user's code in the central system.
    qint32 IDUsuario() const { return m_idUsuario; }
    void setIDUsuario(qint32 lngDato) { m_idUsuario = lngDato; }
    qint32 IDPersonal() const { return m_idPersonal; }
    void setIDPersonal(qint32 lngDato) { m_idPersonal = lngDato; }
    // The user's local id in Brumel.mdb, which the register is filtered by.
    qint32 IDUsuarioBrumel() const { return m_idUsuarioBrumel; }
    void setIDUsuarioBrumel(qint32 lngDato) { m_idUsuarioBrumel = lngDato; }

    // The report engine of the loaded catalogue; none while it is closed.
    plat::report::ReportEngine* objCReport() const { return m_motor; }
    void setObjCReport(plat::report::ReportEngine* objDato) { m_motor = objDato; }

private:
    QString m_ruta;
    QPointer<plat::db::Connection> m_conBrumel;
    qint32 m_idUsuario = 0;
    qint32 m_idPersonal = 0;
    qint32 m_idUsuarioBrumel = 0;
    plat::report::ReportEngine* m_motor = nullptr;
};

// The library's only record, made on its first use and never replaced.
cConfiguracion& objConfiguracion();

} // namespace informes
