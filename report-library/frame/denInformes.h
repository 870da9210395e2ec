#pragma once
// The report library's data environment: conInformes on the report
// database Report.mdb, and conPublicacion on the publication a wizard chose.

#include "db/Database.h"

namespace informes {

class denInformes {
public:
    // Made on first use, with both connections closed.
    static denInformes& instancia();
    // Closes both connections and drops the environment; the next use makes it anew.
    static void liberar();

    plat::db::Connection& conInformes() const { return *m_conInformes; }
    plat::db::Connection& conPublicacion() const { return *m_conPublicacion; }

private:
    denInformes();
    plat::db::DataEnvironment m_entorno;
    plat::db::Connection* m_conInformes;
    plat::db::Connection* m_conPublicacion;
};

// Opens conInformes on Report.mdb in the Informes folder of the program
// folder when it is not open: the provider and settings of Brumel's
// connection, with the data source and the report database's password of
// the settings file set as its properties. Throws when there is no session
// (ComError 91), no program folder or no file (DbError 3024).
void AbrirBDInformes();

// The report database's path for a program folder.
QString RutaReportMdb(const QString& rutaAplicacion);

} // namespace informes
