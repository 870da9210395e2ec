/*
 * Runs one or two deletion passes over the staging table of pupil rows. The first looks at the
 * marked columns. The second runs only for the extraordinary evaluation and checks each blank
 * row's pupil against the publication's final-evaluation failures. Each row is deleted by its
 * rowid as the recordset reaches it.
 */
#include "DepuracionResumen.h"
#include "EleccionResumen.h"
#include "FilaAlumnoResumen.h"

#include "db/Database.h"

namespace informes {

namespace {

QString ColumnasNotas()
{
    QStringList columnas;
    for (int k = 1; k <= 15; ++k)
        columnas << QStringLiteral("nota%1").arg(k, 2, 10, QLatin1Char('0'));
    return columnas.join(QStringLiteral(", "));
}

// Builds a test of all 15 grade columns; for example, the comparison "='***'" joined with " OR "
// gives "Nota01='***' OR Nota02='***' ...".
QString CondicionNotas(const QString& comparacion, const QString& union_)
{
    QStringList condiciones;
    for (int k = 1; k <= 15; ++k)
        condiciones << QStringLiteral("Nota%1").arg(k, 2, 10, QLatin1Char('0')) + comparacion;
    return condiciones.join(union_);
}

void Borrar(plat::db::Connection& con, const QVariant& fila)
{
    con.execute(QStringLiteral("DELETE FROM [104 ResumenEvaluacion Alumnos] WHERE rowid=?"), {fila});
}

} // namespace

void DepurarAlumnosResumen(plat::db::Connection& conInformes, plat::db::Connection& conPublicacion,
                           const EleccionResumen& eleccion)
{
    const QString marca = QStringLiteral("***");
    plat::db::Recordset rs = conInformes.execute(QStringLiteral("SELECT rowid AS fila, %1 FROM "
                                                                "[104 ResumenEvaluacion Alumnos] WHERE %2")
                                                     .arg(ColumnasNotas(), CondicionNotas("='***'", " OR ")));
    for (; !rs.eof(); rs.moveNext()) {
        QString notas;
        for (int k = 1; k <= 15; ++k)
            notas += rs.value(QStringLiteral("nota%1").arg(k, 2, 10, QLatin1Char('0'))).toString();
        // The 15 values are joined, the marks removed and the spaces trimmed. "***" in one column
        // and empty strings elsewhere leave nothing, so the row goes; a "5" anywhere leaves "5",
        // and the row stays.
        if (notas.remove(marca).trimmed().isEmpty())
            Borrar(conInformes, rs.value(QStringLiteral("fila")));
    }

    if (eleccion.evaluacion != EvaluacionExtraordinaria)
        return;
    rs = conInformes.execute(QStringLiteral("SELECT rowid AS fila, idalumno FROM [104 ResumenEvaluacion Alumnos] "
                                            "WHERE %1")
                                 .arg(CondicionNotas("=''", " AND ")));
    for (; !rs.eof(); rs.moveNext()) {
        const qint32 alumno = Id(rs, QStringLiteral("idalumno"));
        // A pupil no longer in Alumno keeps his row.
        if (conPublicacion.execute(QStringLiteral("SELECT IDAlumno FROM Alumno WHERE IDAlumno=?"), {alumno}).eof())
            continue;
        plat::db::Recordset suspensas = conPublicacion.execute(
            QStringLiteral("SELECT count(codNota) FROM Alumno_MateriaDetalles INNER JOIN (EvaluacionActa LEFT JOIN Nota "
                           "ON Nota.IDNota=EvaluacionActa.codNota) ON "
                           "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles=EvaluacionActa.codAlumno_MateriaDetalles "
                           "WHERE Evaluacionacta.codNumEvaluacion=? AND Nota.Aprobado=0 AND codAlumno=?"),
            {EvaluacionFinal, alumno});
        // Counts the grades with Aprobado=0 in the final evaluation; a count of zero means nothing
        // failed, so the blank row goes.
        if (Id(suspensas, 0) == 0)
            Borrar(conInformes, rs.value(QStringLiteral("fila")));
    }
}

} // namespace informes
