#pragma once
#include "db/Database.h"

namespace brumel {

// The program's data environment: conPublicacion is the program database
// (open for the whole run), conNotas the publication being edited. Both use
// the database password of the settings file.
class denBrumel : public plat::db::DataEnvironment {
    Q_OBJECT
public:
    explicit denBrumel(QObject* parent = nullptr);
    plat::db::Connection& conPublicacion() const { return *m_conPublicacion; }
    plat::db::Connection& conNotas() const { return *m_conNotas; }

    // The single instance the program's windows share; created on first use,
    // released by liberar().
    static denBrumel& instancia();
    static void liberar();

private:
    plat::db::Connection* m_conPublicacion;
    plat::db::Connection* m_conNotas;
};

// The database password the program's and the publications' connections carry.
QString ContrasenaBaseDatos();

} // namespace brumel
