/*
 * Checks whether a publication lacks the tables Materia and Seccion_MateriaDetalles by running a
 * probing SELECT on each, and rebuilds any missing table from the pupils' subject rows using fixed
 * lists of SQL statements. Responde turns a database error into false. Ejecutar runs a list in
 * order and lets the first error escape. RepararPublicacion runs whatever lists are needed inside
 * one immediate transaction and confirms it only after every statement has succeeded.
 */
#include "ReparacionPublicacion.h"

#include "db/Database.h"
#include "db/GuardaTransaccion.h"

namespace informes {

namespace {

// Any DbError from the probe counts as the table being missing; other exception types are not
// caught here and propagate.
bool Responde(plat::db::Connection& con, const QString& sonda)
{
    try {
        con.execute(sonda);
        return true;
    } catch (const plat::db::DbError&) {
        return false;
    }
}

// Stops at the first statement that throws; the statements after it are not run.
void Ejecutar(plat::db::Connection& con, const QStringList& sentencias)
{
    for (const QString& sentencia : sentencias)
        con.execute(sentencia);
}

} // namespace

// One row per subject some pupil takes, named as the pupils' rows name it,
// with its associated subject's id (0 when none) and every flag 0.
const QStringList& SentenciasTablaMateria()
{
    // The list is a function-local static, so it is built once; the CREATE must come before the
    // INSERT that fills the table.
    static const QStringList sentencias{
        QStringLiteral(
            "CREATE TABLE Materia (IDMateria INTEGER, Nombre TEXT COLLATE NOCASE, DescripcionCorta TEXT COLLATE NOCASE, "
            "DescripcionLarga TEXT COLLATE NOCASE, codtipoensenanza INTEGER, codtipomateria INTEGER, "
            "codMateriaAsociada INTEGER, optativa INTEGER, Abreviatura TEXT COLLATE NOCASE, lenguaextranjera INTEGER, "
            "noacta INTEGER, modalidad INTEGER, religion INTEGER, diversificacion INTEGER, noboletin INTEGER, "
            "clave TEXT COLLATE NOCASE, especialidad INTEGER, tipomateso INTEGER)"),
        QStringLiteral(
            "INSERT OR ABORT INTO Materia SELECT DISTINCT codmateria AS IDMateria, NombreMateria AS Nombre, "
            "NombreMateria AS DescripcionCorta, NombreMateria AS DescripcionLarga, codtipoensenanza, codtipomateria, "
            "CAST(IFNULL((SELECT M1.codmateria FROM MateriaDetalles AS M1 "
            "WHERE M1.IDMateriaDetalles=Alumno_Materia.codmateriadetallesasociada), 0) AS INTEGER) AS codMateriaAsociada, "
            "0 as optativa, NombreMateria AS Abreviatura, 0 as lenguaextranjera, 0 as noacta, 0 as modalidad, "
            "0 as religion, 0 as diversificacion, 0 as noboletin, ' ' as clave, 0 as especialidad, 0 as tipomateso "
            "FROM curso inner join (Alumno inner join (Alumno_Materia INNER JOIN MateriaDetalles ON "
            "Alumno_Materia.codmateriadetalles=MateriaDetalles.idMateriaDetalles) ON "
            "Alumno.idAlumno=Alumno_Materia.codalumno) ON Alumno.codCurso=curso.idcurso"),
    };
    return sentencias;
}

// One row per section, subject, associated subject, evaluation and order
// that the section's pupils have, then one row per section, subject,
// associated subject and evaluation: the first order of each is kept.
const QStringList& SentenciasTablaSeccionMateriaDetalles()
{
    // The three statements only work in this order: create the table, fill it with every distinct
    // row, then drop the repeated keys.
    static const QStringList sentencias{
        QStringLiteral("CREATE TABLE Seccion_MateriaDetalles (codseccion INTEGER, codMateriaDetalles INTEGER, "
                       "codMateriaDetallesAsociada INTEGER, codNumEvaluacion INTEGER, orden INTEGER, "
                       "HorasSemanales TEXT COLLATE NOCASE)"),
        QStringLiteral("INSERT OR ABORT INTO Seccion_MateriaDetalles SELECT DISTINCT codseccion, codMateriaDetalles, "
                       "codMateriaDetallesAsociada, codNumEvaluacion, orden, ' ' AS HorasSemanales "
                       "FROM Alumno_MateriaDetalles INNER JOIN Seccion_Alumno "
                       "ON Alumno_MateriaDetalles.codAlumno=Seccion_Alumno.codalumno"),
        QStringLiteral("DELETE FROM seccion_materiadetalles WHERE rowid NOT IN (SELECT MIN(rowid) FROM "
                       "seccion_materiadetalles GROUP BY codseccion, codmateriadetalles, codMateriaDetallesAsociada, "
                       "codnumevaluacion)"),
    };
    return sentencias;
}

bool RepararPublicacion(plat::db::Connection& con)
{
    // Both probes run before any transaction is opened, so a publication that already has both
    // tables is only read.
    const bool faltaMateria = !Responde(con, QStringLiteral("SELECT IDMateria FROM Materia"));
    const bool faltaSeccion = !Responde(con, QStringLiteral("SELECT codSeccion FROM Seccion_MateriaDetalles"));
    if (!faltaMateria && !faltaSeccion)
        return false;
    // The guard is created only once a table is known to be missing; if an Ejecutar call throws,
    // the stack unwinds past the guard before Confirmar is reached.
    plat::db::GuardaTransaccion guarda(con, plat::db::Connection::Transaction::Immediate);
    // Each table is built only when its own probe failed, so a publication that lacks one table
    // keeps the other untouched.
    if (faltaMateria)
        Ejecutar(con, SentenciasTablaMateria());
    if (faltaSeccion)
        Ejecutar(con, SentenciasTablaSeccionMateriaDetalles());
    // Reached only when every statement of the needed lists has run without throwing.
    guarda.Confirmar();
    return true;
}

} // namespace informes
