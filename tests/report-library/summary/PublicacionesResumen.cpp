/*
 * Builds the changes that the summary's tests make to a copy of the demo publication, each one a
 * function that writes straight through the connection it is given. Pupils, subject rows and grade
 * rows are inserted positionally through fixtures::insertRow, with ids taken from fixtures::ids so
 * they line up with the demo's own rows. A subject row is always created together with one grade
 * row per evaluation of its section, so PonerNota and PonerNotaFinal can later update exactly one
 * existing row. Removals delete grade rows before the rows they hang from. Juntas chains several
 * changes into one Enmienda.
 */
#include "PublicacionesResumen.h"

#include "db/Database.h"
#include "fixtures/Ids.h"
#include "fixtures/SqlScript.h"

#include <QVariantList>

namespace pruebas {

namespace ids = fixtures::ids;

namespace {

// Values go in column order of the table, so each list must match that table's layout exactly.
void insertar(plat::db::Connection& db, const char* tabla, const QVariantList& valores)
{
    fixtures::insertRow(db, QLatin1String(tabla), valores);
}

// Only 2º ESO A has the extraordinary evaluation; every other section gets the ordinary two and
// the final one.
QList<int> evaluacionesDe(int seccion)
{
    if (seccion == ids::seccion2EsoA)
        return {ids::evaluacion1, ids::evaluacion2, ids::evaluacionFinal, ids::evaluacionExtraordinaria};
    return {ids::evaluacion1, ids::evaluacion2, ids::evaluacionFinal};
}

// Final and extraordinary grades both live in EvaluacionActa rather than Evaluacion.
bool esFinal(int evaluacion) { return evaluacion == ids::evaluacionFinal || evaluacion == ids::evaluacionExtraordinaria; }

// A subject row of a pupil with its grade rows, all without grade.
void nuevaFila(plat::db::Connection& db, int alumno, int slot, int materiaDetalles, const QString& nombre, int orden,
               const QList<int>& evaluaciones)
{
    const int fila = ids::alumnoMateria(alumno, slot);
    insertar(db, "Alumno_MateriaDetalles", {fila, alumno, materiaDetalles, 0, 0, orden, ids::Si, ids::Si, ids::No});
    insertar(db, "Alumno_Materia", {alumno, materiaDetalles, 0, nombre, 0, 1});
    // One grade row per evaluation, so a later PonerNota or PonerNotaFinal finds exactly one row
    // to update.
    for (int e : evaluaciones) {
        if (esFinal(e))
            insertar(db, "EvaluacionActa", {ids::filaActa(fila, e), fila, e, ids::No, 0, 0, 0});
        else
            insertar(db, "Evaluacion",
                     {ids::filaEvaluacion(fila, e), fila, e, ids::No, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ids::Si});
    }
}

} // namespace

Enmienda Juntas(std::initializer_list<Enmienda> enmiendas)
{
    // The initializer_list's elements only live until the call returns, so they are copied into a
    // vector the returned lambda owns; the changes then run in the order given.
    std::vector<Enmienda> todas(enmiendas);
    return [todas](plat::db::Connection& db) {
        for (const Enmienda& e : todas)
            e(db);
    };
}

void PonerNota(plat::db::Connection& db, int alumno, int slot, int evaluacion, int nota, int actitud, int recuperacion)
{
    db.execute("UPDATE Evaluacion SET CodNota=?, CodNotaActitud=?, CodNotaR=?, Evaluado=-1 WHERE IDEvaluacion=?",
               {nota, actitud, recuperacion, ids::filaEvaluacion(ids::alumnoMateria(alumno, slot), evaluacion)});
    // Throws when no row matched, for example a removed subject row or a final evaluation, which
    // has its row in EvaluacionActa instead.
    if (db.rowsAffected() != 1)
        throw std::runtime_error("no such grade row");
}

void PonerNotaFinal(plat::db::Connection& db, int alumno, int slot, int evaluacion, int nota)
{
    db.execute("UPDATE EvaluacionActa SET CodNota=?, Evaluado=-1 WHERE IDEvaluacionActa=?",
               {nota, ids::filaActa(ids::alumnoMateria(alumno, slot), evaluacion)});
    if (db.rowsAffected() != 1)
        throw std::runtime_error("no such final grade row");
}

void RenombrarMateria(plat::db::Connection& db, int materia, const QString& nombre)
{
    // Matches every MateriaDetalles of the central subject, so the name changes in all sections;
    // no row count is checked, and an unknown subject changes nothing.
    db.execute("UPDATE Alumno_Materia SET NombreMateria=? WHERE CodMateriaDetalles IN "
               "(SELECT IDMateriaDetalles FROM MateriaDetalles WHERE CodMateria=?)", {nombre, materia});
}

void QuitarAlumno(plat::db::Connection& db, int alumno)
{
    // Grade rows go first: their subquery reads Alumno_MateriaDetalles, and once that table's rows
    // are deleted the subquery would match nothing and leave them behind.
    db.execute("DELETE FROM Evaluacion WHERE CodAlumno_MateriaDetalles IN "
               "(SELECT IDAlumno_MateriaDetalles FROM Alumno_MateriaDetalles WHERE CodAlumno=?)", {alumno});
    db.execute("DELETE FROM EvaluacionActa WHERE CodAlumno_MateriaDetalles IN "
               "(SELECT IDAlumno_MateriaDetalles FROM Alumno_MateriaDetalles WHERE CodAlumno=?)", {alumno});
    for (const char* tabla : {"Alumno_MateriaDetalles", "Alumno_Materia", "Alumno_NumEvaluacion", "Seccion_Alumno"})
        db.execute(QStringLiteral("DELETE FROM %1 WHERE CodAlumno=?").arg(QLatin1String(tabla)), {alumno});
    db.execute("DELETE FROM AlumnoPte_MatDet WHERE CodAlumno=?", {alumno});
    db.execute("DELETE FROM Alumno WHERE IDAlumno=?", {alumno});
}

void QuitarFila(plat::db::Connection& db, int alumno, int slot)
{
    const int fila = ids::alumnoMateria(alumno, slot);
    // Grade rows are deleted before the subject row they point to; the pupil's Alumno_Materia row
    // is left in place.
    db.execute("DELETE FROM Evaluacion WHERE CodAlumno_MateriaDetalles=?", {fila});
    db.execute("DELETE FROM EvaluacionActa WHERE CodAlumno_MateriaDetalles=?", {fila});
    db.execute("DELETE FROM Alumno_MateriaDetalles WHERE IDAlumno_MateriaDetalles=?", {fila});
}

void NuevoAlumno(plat::db::Connection& db, int id, const QString& nombre, const QString& apellido1,
                 const QString& apellido2, int seccion, int orden)
{
    // The course is always 2º ESO, whatever section is passed.
    insertar(db, "Alumno", {id, nombre, apellido1, apellido2, seccion, ids::curso2Eso, orden});
    insertar(db, "Seccion_Alumno", {seccion, id, 0});
    const QList<int> evaluaciones = evaluacionesDe(seccion);
    for (int e : evaluaciones)
        insertar(db, "Alumno_NumEvaluacion", {ids::filaAlumnoEvaluacion(id, e), id, e, 0, 0, 0, 0, ids::Si});
    // Any section other than 2º ESO A takes the B subject details.
    const bool a = seccion == ids::seccion2EsoA;
    nuevaFila(db, id, ids::slotMatematicas, a ? ids::mdMatematicasA : ids::mdMatematicasB,
              QStringLiteral("Matemáticas"), 1, evaluaciones);
    nuevaFila(db, id, ids::slotLengua, a ? ids::mdLenguaA : ids::mdLenguaB, QStringLiteral("Lengua"), 2, evaluaciones);
}

void NuevasMaterias(plat::db::Connection& db, int seccion, int cuantas)
{
    // Pupils are read once, before any row is added, and the recordset is rewound for each new
    // subject.
    plat::db::Recordset alumnos = db.execute("SELECT CodAlumno FROM Seccion_Alumno WHERE CodSeccion=?", {seccion});
    for (int n = 0; n < cuantas; ++n) {
        // For example, section 2 with n = 0 gives MateriaDetalles 120 (500 + 120 = 620 in the
        // second column), slot 31, order 3 and the name "Materia 03", zero-padded to two digits.
        const int md = 100 + 10 * seccion + n;
        insertar(db, "MateriaDetalles", {md, 500 + md, seccion, ids::personalProfesor, 0, ids::tipoMateriaEso});
        const QString nombre = QStringLiteral("Materia %1").arg(n + 3, 2, 10, QLatin1Char('0'));
        for (alumnos.moveFirst(); !alumnos.eof(); alumnos.moveNext())
            nuevaFila(db, alumnos.value(0).toInt(), 31 + n, md, nombre, 3 + n, evaluacionesDe(seccion));
    }
}

void EsoComoPrimaria(plat::db::Connection& db)
{
    constexpr int primaria = 2;
    // The type's own id is changed from ESO to 2, and the courses and grading systems that pointed
    // at ESO are moved to 2 along with it.
    db.execute("UPDATE TipoEnsenanza SET IDTipoEnsenanza=?, Nombre='Educación Primaria' WHERE IDTipoEnsenanza=?",
               {primaria, ids::eso});
    db.execute("UPDATE Curso SET CodTipoEnsenanza=? WHERE CodTipoEnsenanza=?", {primaria, ids::eso});
    db.execute("UPDATE SistemaCalificacion SET CodTipoEnsenanza=? WHERE CodTipoEnsenanza=?", {primaria, ids::eso});
}

void BachilleratoConNotas(plat::db::Connection& db)
{
    const int seccion = ids::seccion1BachilleratoA;
    const QList<int> evaluaciones{ids::evaluacion1, ids::evaluacion2, ids::evaluacionFinal};
    insertar(db, "MateriaDetalles", {mdHistoria, 600, seccion, ids::personalProfesor, 0, ids::tipoMateriaBachillerato});
    insertar(db, "MateriaDetalles", {mdFilosofia, 601, seccion, ids::personalProfesor, 0, ids::tipoMateriaBachillerato});
    struct Alumno {
        int id;
        const char *nombre, *apellido1, *apellido2;
        int historia, historiaR, filosofia, filosofiaR;
        int ausencias, retrasos;
    };
    const Alumno alumnos[] = {
        {60, "Ana", "Iglesias", "Ruiz", ids::bachillerato4, ids::bachillerato5, ids::bachillerato7, 0, 0, 0},
        {61, "Bruno", "Campos", "Díaz", ids::bachillerato4, 0, ids::bachillerato4, ids::bachillerato4, 2, 0},
        {62, "Carla", "Vidal", "Soto", ids::bachillerato10, 0, ids::bachillerato5, 0, 0, 1},
    };
    // Roll numbers run 1 to 3 in the order of the array.
    int orden = 0;
    for (const Alumno& a : alumnos) {
        insertar(db, "Alumno", {a.id, QString::fromUtf8(a.nombre), QString::fromUtf8(a.apellido1),
                                QString::fromUtf8(a.apellido2), seccion, ids::curso1Bachillerato, ++orden});
        insertar(db, "Seccion_Alumno", {seccion, a.id, 0});
        // Absences and delays are recorded only in the first evaluation; the other evaluations get
        // zero.
        for (int e : evaluaciones)
            insertar(db, "Alumno_NumEvaluacion",
                     {ids::filaAlumnoEvaluacion(a.id, e), a.id, e, e == ids::evaluacion1 ? a.ausencias : 0,
                      e == ids::evaluacion1 ? a.retrasos : 0, 0, 0, ids::Si});
        nuevaFila(db, a.id, 1, mdHistoria, QStringLiteral("Historia"), 1, evaluaciones);
        nuevaFila(db, a.id, 2, mdFilosofia, QStringLiteral("Filosofía"), 2, evaluaciones);
        // Grades are set only in the first evaluation; slot 1 is Historia and slot 2 is Filosofía,
        // matching the nuevaFila calls above.
        PonerNota(db, a.id, 1, ids::evaluacion1, a.historia, 0, a.historiaR);
        PonerNota(db, a.id, 2, ids::evaluacion1, a.filosofia, 0, a.filosofiaR);
    }
}

void TodasLasEnsenanzas(plat::db::Connection& db)
{
    // Type 0 gets course 10 and section 10, which has only the first evaluation.
    fixtures::insertRow(db, "TipoEnsenanza", {0, "Todas las enseñanzas", -1});
    fixtures::insertRow(db, "Curso", {10, "Grupo", 0, 1, 0, 0});
    fixtures::insertRow(db, "Seccion", {10, "Grupo A", 10, 0, 1, 0, 0, ""});
    fixtures::insertRow(db, "Seccion_NumEvaluacion", {10, fixtures::ids::evaluacion1, "2026/12/18"});
}

} // namespace pruebas
