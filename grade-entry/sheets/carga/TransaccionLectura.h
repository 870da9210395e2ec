#pragma once
// One read transaction for a sheet's load: every statement of the load sees
// the same state of the publication, and the file is locked and checked
// once rather than at each statement. Within a transaction the caller
// already holds, the load is simply part of it. Nothing is written, so
// ending the transaction keeps nothing and loses nothing.

#include "db/Database.h"

namespace brumel {

class TransaccionLectura {
public:
    explicit TransaccionLectura(plat::db::Connection& conexion)
        : m_conexion(conexion), m_propia(!conexion.inTransaction())
    {
        if (m_propia)
            m_conexion.begin();
    }
    ~TransaccionLectura() { Terminar(); }
    TransaccionLectura(const TransaccionLectura&) = delete;
    TransaccionLectura& operator=(const TransaccionLectura&) = delete;

    // Ends the transaction before the scope does: before a message box
    // waits for the teacher, so no lock is held meanwhile.
    void Terminar()
    {
        if (!m_propia)
            return;
        m_propia = false;
        try {
            if (m_conexion.inTransaction())
                m_conexion.rollback();
        } catch (...) {
            // A read that cannot be ended has nothing to undo.
        }
    }

private:
    plat::db::Connection& m_conexion;
    bool m_propia;
};

} // namespace brumel
