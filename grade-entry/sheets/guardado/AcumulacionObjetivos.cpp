#include "AcumulacionObjetivos.h"

#include "Textos.h"
#include "cIFunciones.h"

#include "db/Database.h"
#include "system/Messages.h"

namespace brumel {

namespace {

void AvisarErrorInsercion()
{
    plat::sys::beep();
    plat::sys::msgBox(Texto(7900), plat::sys::Critical | plat::sys::OkOnly, Texto(100));
}

} // namespace

// Every insertion says ABORT: a table whose definition resolves its
// conflicts otherwise (REPLACE, IGNORE) would have the insertion delete
// another row or be skipped without a word.
template <class Valores>
std::optional<int> AcumulacionObjetivos::Insertar(const char* tabla, const char* campo, const char* sql,
                                                   Valores valores)
{
    for (int intento = 1;; ++intento) {
        const int id = cIFunciones().IDMax(m_conexion, QLatin1String(tabla), QLatin1String(campo));
        try {
            m_conexion.execute(QLatin1String(sql), valores(id));
            return id;
        } catch (const plat::db::DbError& e) {
            // A failed statement leaves the save's transaction in place; one
            // that ended it ends the save, and so does a publication file
            // put back under the connection, which the save deals with.
            if (!m_conexion.inTransaction() || e.fileMoved())
                throw;
            // The row clashes with one the publication holds: no other id
            // helps, and leaving it out would lose the objective quietly.
            if (e.valueTaken())
                throw;
            if (e.keyTaken() && intento < MaxIntentos)
                continue;
            AvisarErrorInsercion();
            return std::nullopt;
        }
    }
}

std::optional<int> AcumulacionObjetivos::SiguienteEvaluacion()
{
    if (!m_siguiente) {
        plat::db::Recordset rs = m_conexion.execute(
            QStringLiteral("SELECT IDNumEvaluacion, Orden FROM NumEvaluacion WHERE Orden > (SELECT Orden FROM "
                           "NumEvaluacion WHERE IDNumEvaluacion=?) AND FINAL=0 AND IDNumEvaluacion IN (SELECT "
                           "CodNumEvaluacion FROM Seccion_NumEvaluacion WHERE CodSeccion=?) ORDER BY Orden"),
            {m_idEvaluacion, m_idSeccion});
        m_siguiente = rs.recordCount() > 0 ? std::optional<int>(rs.int32(QStringLiteral("IDNumEvaluacion")))
                                           : std::nullopt;
    }
    return *m_siguiente;
}

// The section's subjects and objectives are read once per save, when the
// first objective is carried: a save never writes MateriaDetalles. Of two
// rows of one subject, the first stands.
std::optional<int> AcumulacionObjetivos::DetalleEnSeccion(int idMateria)
{
    if (!m_detallesLeidos) {
        plat::db::Recordset rs = m_conexion.execute(
            QStringLiteral("SELECT CodMateria, IDMateriaDetalles FROM MateriaDetalles WHERE CodSeccion=? "
                           "ORDER BY IDMateriaDetalles"),
            {m_idSeccion});
        for (; !rs.eof(); rs.moveNext()) {
            if (rs.value(0).isNull())
                continue;
            const int materia = rs.int32(0);
            if (!m_detalles.contains(materia))
                m_detalles.insert(materia, rs.int32(1));
        }
        m_detallesLeidos = true;
    }
    const auto it = m_detalles.constFind(idMateria);
    return it != m_detalles.constEnd() ? std::optional<int>(*it) : std::nullopt;
}

void AcumulacionObjetivos::Acumular(int idAlumno, int idMateria, int idObjetivo)
{
    const std::optional<int> siguiente = SiguienteEvaluacion();
    if (!siguiente)
        return; // the last ordinary evaluation: nothing follows
    const int proxima = *siguiente;

    if (!m_conFila.contains(idAlumno)) {
        plat::db::Recordset alumno = m_conexion.execute(
            QStringLiteral("SELECT CodAlumno FROM Alumno_NumEvaluacion WHERE CodAlumno=? AND CodNumEvaluacion=?"),
            {idAlumno, proxima});
        if (alumno.recordCount() > 0
            || Insertar("Alumno_NumEvaluacion", "IDAlumno_NumEvaluacion",
                        "INSERT OR ABORT INTO Alumno_NumEvaluacion VALUES (?,?,?,0,0,0,0,-1)",
                        [&](int id) { return QVariantList{id, idAlumno, proxima}; }))
            m_conFila.insert(idAlumno);
    }

    const std::optional<int> detalleMateria = DetalleEnSeccion(idMateria);
    const std::optional<int> detalleObjetivo = DetalleEnSeccion(idObjetivo);
    std::optional<int> orden;
    if (detalleObjetivo) {
        plat::db::Recordset rs = m_conexion.execute(
            QStringLiteral("SELECT Orden FROM Alumno_MateriaDetalles WHERE CodAlumno=? AND CodNumEvaluacion=? AND "
                           "CodMateriaDetalles=?"),
            {idAlumno, m_idEvaluacion, *detalleObjetivo});
        if (rs.recordCount() > 0)
            orden = rs.int16(QStringLiteral("Orden"));
    }
    if (!detalleMateria || !detalleObjetivo || !orden) {
        // The section lacks the subject or the objective: there is no row to copy.
        AvisarErrorInsercion();
        return;
    }

    plat::db::Recordset yaEsta = m_conexion.execute(
        QStringLiteral("SELECT Orden FROM Alumno_MateriaDetalles WHERE CodAlumno=? AND CodNumEvaluacion=? AND "
                       "CodMateriaDetalles=?"),
        {idAlumno, proxima, *detalleObjetivo});
    if (yaEsta.recordCount() > 0)
        return;

    const std::optional<int> fila =
        Insertar("Alumno_MateriaDetalles", "IDAlumno_MateriaDetalles",
                 "INSERT OR ABORT INTO Alumno_MateriaDetalles VALUES (?,?,?,?,?,?,-1,-1,0)", [&](int id) {
                     return QVariantList{id, idAlumno, *detalleObjetivo, *detalleMateria, proxima, *orden};
                 });
    if (!fila)
        return; // a grade row would point to nothing
    Insertar("Evaluacion", "IDEvaluacion", "INSERT OR ABORT INTO Evaluacion VALUES (?,?,?,0,0,0,0,0,0,0,0,0,0,0,0,-1)",
             [&](int id) { return QVariantList{id, *fila, proxima}; });
}

} // namespace brumel
