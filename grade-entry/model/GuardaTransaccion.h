#pragma once
// Makes the statements of a save one unit of work on a publication: what
// runs while the guard lives is kept only when Confirmar() is reached; a
// save that stops on an error leaves the guard's scope and everything it
// wrote is rolled back, so the publication holds what it held before.

#include "db/Database.h"

namespace brumel {

class GuardaTransaccion {
public:
    explicit GuardaTransaccion(plat::db::Connection& conexion) : m_conexion(conexion) { m_conexion.begin(); }
    ~GuardaTransaccion()
    {
        if (!m_abierta)
            return;
        try {
            m_conexion.rollback();
        } catch (...) {
            // The error that ended the save is the one to report.
        }
    }
    GuardaTransaccion(const GuardaTransaccion&) = delete;
    GuardaTransaccion& operator=(const GuardaTransaccion&) = delete;

    void Confirmar()
    {
        m_conexion.commit();
        m_abierta = false;
    }

private:
    plat::db::Connection& m_conexion;
    bool m_abierta = true;
};

} // namespace brumel
