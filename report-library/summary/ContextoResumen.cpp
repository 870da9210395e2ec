/*
 * Writes one staging row with bound values, and runs a summary builder inside a savepoint so that
 * its rows and its cut sections are kept only when it reports data.
 */
#include "ContextoResumen.h"
#include "ErroresAsistente.h"

#include "db/Database.h"

#include <optional>

namespace informes {

void InsertarFila(plat::db::Connection& con, const QString& tabla, const QVariantList& valores)
{
    QString marcas;
    // Three values give "?,?,?"; an empty list gives an empty string and a statement with no
    // values.
    marcas.reserve(valores.size() * 2);
    for (qsizetype i = 0; i < valores.size(); ++i)
        marcas += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    con.execute(QStringLiteral("INSERT INTO [%1] VALUES (%2)").arg(tabla, marcas), valores);
}

int ConstruirAislado(const ContextoResumen& contexto, const std::function<int(const ContextoResumen&)>& construir)
{
    plat::db::Connection& con = contexto.conInformes;
    QStringList cortadas;
    // The builder records its cuts in a local list, so they reach the caller's context only after
    // its writes are kept.
    const ContextoResumen propio{contexto.conPublicacion, con, contexto.eleccion, &cortadas};
    // A savepoint nests inside the report run's transaction.
    con.execute(QStringLiteral("SAVEPOINT construccion"));
    int resultado = FalloConstructor;
    std::optional<InfoError> error;
    try {
        resultado = construir(propio);
    } catch (...) {
        error = ErrorActual();
        resultado = FalloConstructor;
    }
    try {
        // ROLLBACK TO leaves the savepoint open, so RELEASE follows in both cases.
        if (resultado != HayDatos)
            con.execute(QStringLiteral("ROLLBACK TO construccion"));
        con.execute(QStringLiteral("RELEASE construccion"));
    } catch (...) {
        // A failure that ended the transaction has rolled it back already.
        if (!error)
            error = ErrorActual();
        resultado = FalloConstructor;
    }
    if (error)
        MostrarErrorAsistente(*error, ErrorResumen);
    else if (resultado == HayDatos)
        for (const QString& seccion : std::as_const(cortadas))
            contexto.Cortada(seccion);
    return resultado;
}

} // namespace informes
