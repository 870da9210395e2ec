#pragma once
// Makes the statements run on a connection one unit of work: what runs
// while the guard lives is kept only when Confirmar() is reached; work that
// stops on an error leaves the guard's scope and everything it wrote is
// rolled back, so the database holds what it held before.

#include "db/Database.h"

namespace plat::db {

class GuardaTransaccion {
public:
    // An immediate transaction takes the write lock at once: another
    // connection never sees, nor writes between, the statements of this one.
    explicit GuardaTransaccion(Connection& conexion, Connection::Transaction tipo = Connection::Transaction::Deferred)
        : m_conexion(conexion)
    {
        m_conexion.begin(tipo);
    }
    ~GuardaTransaccion()
    {
        // A commit that failed has ended the transaction already.
        if (!m_abierta || !m_conexion.inTransaction())
            return;
        try {
            m_conexion.rollback();
        } catch (...) {
            // The error that ended the work is the one to report.
        }
    }
    GuardaTransaccion(const GuardaTransaccion&) = delete;
    GuardaTransaccion& operator=(const GuardaTransaccion&) = delete;

    void Confirmar()
    {
        m_conexion.commit();
        m_abierta = false;
    }
    bool Abierta() const { return m_abierta; }

private:
    Connection& m_conexion;
    bool m_abierta = true;
};

} // namespace plat::db
