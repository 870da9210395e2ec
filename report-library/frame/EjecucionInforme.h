#pragma once
// One run of a report, from the emptying of the staging tables to the
// moment the report has been read for showing. A wizard opens it before it
// empties its tables, builds its rows inside it and hands it to
// MostrarInforme, which reads every row through its connection and ends it
// before the preview opens. Everything between happens in one transaction
// that holds the write lock of Report.mdb from the start: another program
// writing there waits (then fails), nobody sees half-written rows, and a run
// that fails or is killed leaves no row behind.

#include "db/GuardaTransaccion.h"

#include <QStringList>

namespace informes {

class EjecucionInforme {
public:
    // On conInformes, which must be open.
    EjecucionInforme();
    explicit EjecucionInforme(plat::db::Connection& conexion);
    // Without Terminar, everything the run wrote is rolled back.
    ~EjecucionInforme() = default;
    EjecucionInforme(const EjecucionInforme&) = delete;
    EjecucionInforme& operator=(const EjecucionInforme&) = delete;

    plat::db::Connection& Conexion() const { return m_conexion; }

    // Empties every staging table and commits; a second call does nothing.
    void Terminar();
    bool Terminada() const { return !m_guarda.Abierta(); }

private:
    plat::db::Connection& m_conexion;
    plat::db::GuardaTransaccion m_guarda;
};

// The staging tables of Report.mdb, in the order of the database.
const QStringList& TablasIntermedias();

} // namespace informes
