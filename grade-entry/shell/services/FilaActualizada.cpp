/*
 * Runs an UPDATE and checks, by the count of rows it changed, that it changed exactly one, or at
 * least one when it has no WHERE clause. Otherwise it parses the statement for its table and key
 * and raises a numbered error naming the file, the table and the key's bound values.
 */
#include "FilaActualizada.h"
#include "Errores.h"

#include "db/Database.h"
#include "db/GuardaTransaccion.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace brumel {

namespace {

// "CodNumEvaluacion=2, CodAlumno_MateriaDetalles=101": the columns the
// WHERE clause compares with '?', with the values bound to them, which
// are the statement's last.
QString ClaveDe(const QString& donde, const QVariantList& valores)
{
    static const QRegularExpression columna(QStringLiteral("(\\w+)\\s*=\\s*\\?"));
    QStringList columnas;
    for (auto it = columna.globalMatch(donde); it.hasNext();)
        columnas << it.next().captured(1);
    QStringList partes;
    // With values {5, 2, 101} and columns CodNumEvaluacion, CodAlumno_MateriaDetalles, primero is
    // 1, which pairs them with 2 and 101. With more placeholders than values, primero is negative
    // and the leading columns show '?'.
    const qsizetype primero = valores.size() - columnas.size();
    for (qsizetype i = 0; i < columnas.size(); ++i)
        partes << columnas[i] + u'='
                      + (primero + i >= 0 ? plat::db::describeValue(valores[primero + i]) : QStringLiteral("?"));
    return partes.join(QStringLiteral(", "));
}

} // namespace

void ActualizarFila(plat::db::Connection& conexion, const QString& sentencia, const QVariantList& valores)
{
    // A statement that commits by itself is told no rows when its commit
    // was found in the file after a failure.
    if (!conexion.inTransaction()) {
        plat::db::GuardaTransaccion transaccion(conexion);
        // The inner call finds the transaction open, so it does the checking. A throw skips
        // Confirmar, leaving the change to be taken back.
        ActualizarFila(conexion, sentencia, valores);
        transaccion.Confirmar();
        return;
    }
    conexion.execute(sentencia, valores);
    const int cambiadas = conexion.rowsAffected();
    if (cambiadas == 1)
        return;

    // Parsed only on failure. Group 1 is the table after UPDATE or UPDATE OR <word>. Group 2 is
    // everything after the first WHERE, and it is absent when there is none.
    static const QRegularExpression partes(
        QStringLiteral("^\\s*UPDATE(?:\\s+OR\\s+\\w+)?\\s+(\\w+)\\s+SET\\s.*?(?:\\sWHERE\\s(.*))?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = partes.match(sentencia);
    const QString tabla = m.captured(1);
    const bool porClave = m.capturedStart(2) >= 0;
    if (!porClave && cambiadas > 1)
        return; // every row of the table, as the statement means
    const QString archivo = QFileInfo(conexion.dataSource()).absoluteFilePath();
    // No WHERE clause and no row changed means the table is empty.
    if (!porClave)
        throw ErrorPrograma(ErrFilaNoEncontrada,
                            QStringLiteral("No se ha podido guardar: la tabla '%1' de la base de datos '%2' no tiene "
                                           "ninguna fila.")
                                .arg(tabla, archivo));
    const QString clave = ClaveDe(m.captured(2), valores);
    if (cambiadas == 0)
        throw ErrorPrograma(ErrFilaNoEncontrada,
                            QStringLiteral("No se ha podido guardar: la tabla '%1' de la base de datos '%2' no tiene "
                                           "ninguna fila de clave %3 en la que escribir.")
                                .arg(tabla, archivo, clave));
    throw ErrorPrograma(ErrFilaRepetida,
                        QStringLiteral("No se ha podido guardar: la tabla '%1' de la base de datos '%2' tiene %3 "
                                       "filas de clave %4, y el programa solo escribe en la que ha leído.")
                            .arg(tabla, archivo, QString::number(cambiadas), clave));
}

} // namespace brumel
