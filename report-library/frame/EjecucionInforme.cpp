/*
 * Keeps one report run inside one immediate transaction on the reports connection. Construction
 * starts the transaction. Terminar empties each staging table and commits. A run dropped without
 * Terminar is rolled back by the guard.
 */
#include "EjecucionInforme.h"
#include "denInformes.h"

namespace informes {

const QStringList& TablasIntermedias()
{
    // Built once, on first use. The names hold blanks and hyphens, which is why Terminar puts each
    // one in brackets in its DELETE.
    static const QStringList tablas{
        QStringLiteral("104 ResumenEvaluacion"),
        QStringLiteral("104 ResumenEvaluacion Materias"),
        QStringLiteral("104 ResumenEvaluacion Alumnos"),
        QStringLiteral("104 ResumenEvaluacion MatSusp"),
        QStringLiteral("104 ResumenEvaluacionINF-PRI"),
        QStringLiteral("104 ResumenEvaluacionINF_PRI Alumnos"),
        QStringLiteral("104 ResumenEvaluacionINF_PRI Notas"),
        QStringLiteral("104 ResumenEvaluacionINF_PRI Susp"),
        QStringLiteral("Datos para Boletines"),
        QStringLiteral("Evaluacion Boletines"),
    };
    return tablas;
}

EjecucionInforme::EjecucionInforme() : EjecucionInforme(denInformes::instancia().conInformes()) {}

EjecucionInforme::EjecucionInforme(plat::db::Connection& conexion)
    : m_conexion(conexion), m_guarda(conexion, plat::db::Connection::Transaction::Immediate)
{
}

void EjecucionInforme::Terminar()
{
    if (Terminada())
        return;
    // If a DELETE throws, Confirmar is not reached and Terminada stays false, so the guard rolls
    // the whole run back.
    for (const QString& tabla : TablasIntermedias())
        m_conexion.execute(QStringLiteral("DELETE FROM [%1]").arg(tabla));
    m_guarda.Confirmar();
}

} // namespace informes
