#include "AcumulacionObjetivos.h"

#include "Textos.h"
#include "ValoresLeidos.h"
#include "cIFunciones.h"

#include "db/Database.h"
#include "system/Messages.h"

#include <QFileInfo>

namespace brumel {

namespace {

// Message 7900, followed by what kept the objective from being carried.
void AvisarErrorInsercion(const QString& causa = {})
{
    plat::sys::beep();
    plat::sys::msgBox(causa.isEmpty() ? Texto(7900) : Texto(7900) + QStringLiteral("\n\n") + causa,
                      plat::sys::Critical | plat::sys::OkOnly, Texto(100));
}

// The cause of a failure, naming the file when its own text does not.
QString Causa(const plat::db::DbError& error, const plat::db::Connection& conexion)
{
    const QString archivo = QFileInfo(conexion.dataSource()).absoluteFilePath();
    if (error.description().contains(archivo))
        return error.description();
    return QStringLiteral("La base de datos '%1': %2").arg(archivo, error.description());
}

} // namespace

bool SeccionAcumula(plat::db::Connection& conexion, int idSeccion)
{
    plat::db::Recordset rs = conexion.execute(
        QStringLiteral("SELECT IDSeccion, AcumularObjetivos FROM Seccion WHERE IDSeccion=?"), {idSeccion});
    return rs.recordCount() > 0 && SiNoLeido(rs, QStringLiteral("AcumularObjetivos"));
}

// Every insertion says ABORT: a table whose definition resolves its
// conflicts otherwise (REPLACE, IGNORE) would have the insertion delete
// another row or be skipped without a word.
template <class Valores>
int AcumulacionObjetivos::Insertar(const char* tabla, const char* campo, const char* sql, Valores valores)
{
    for (int intento = 1;; ++intento) {
        const int id = cIFunciones().IDMax(m_conexion, QLatin1String(tabla), QLatin1String(campo));
        try {
            m_conexion.execute(QLatin1String(sql), valores(id));
            return id;
        } catch (const plat::db::DbError& e) {
            // Another row took the id meanwhile: a new one may do.
            if (e.keyTaken() && intento < MaxIntentos && m_conexion.inTransaction())
                continue;
            throw;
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

    // The objective's rows stand or fall together: a failure takes back
    // what was written of them, and only them.
    m_conexion.execute(QStringLiteral("SAVEPOINT Objetivo"));
    try {
        Escribir(idAlumno, proxima, *detalleMateria, *detalleObjetivo, *orden);
    } catch (const plat::db::DbError& e) {
        // A failure that ended the save's transaction, or a publication
        // file put back under the connection, ends the save.
        if (!m_conexion.inTransaction() || e.fileMoved())
            throw;
        m_conexion.execute(QStringLiteral("ROLLBACK TO Objetivo"));
        m_conexion.execute(QStringLiteral("RELEASE Objetivo"));
        AvisarErrorInsercion(Causa(e, m_conexion));
        return;
    }
    m_conexion.execute(QStringLiteral("RELEASE Objetivo"));
    // The pupil's row of the next evaluation is there now.
    m_conFila.insert(idAlumno);
}

void AcumulacionObjetivos::Escribir(int idAlumno, int proxima, int detalleMateria, int detalleObjetivo, int orden)
{
    if (!m_conFila.contains(idAlumno)) {
        plat::db::Recordset alumno = m_conexion.execute(
            QStringLiteral("SELECT CodAlumno FROM Alumno_NumEvaluacion WHERE CodAlumno=? AND CodNumEvaluacion=?"),
            {idAlumno, proxima});
        if (alumno.recordCount() == 0)
            Insertar("Alumno_NumEvaluacion", "IDAlumno_NumEvaluacion",
                     "INSERT OR ABORT INTO Alumno_NumEvaluacion VALUES (?,?,?,0,0,0,0,-1)",
                     [&](int id) { return QVariantList{id, idAlumno, proxima}; });
    }

    plat::db::Recordset yaEsta = m_conexion.execute(
        QStringLiteral("SELECT Orden FROM Alumno_MateriaDetalles WHERE CodAlumno=? AND CodNumEvaluacion=? AND "
                       "CodMateriaDetalles=?"),
        {idAlumno, proxima, detalleObjetivo});
    if (yaEsta.recordCount() > 0)
        return;

    const int fila = Insertar("Alumno_MateriaDetalles", "IDAlumno_MateriaDetalles",
                              "INSERT OR ABORT INTO Alumno_MateriaDetalles VALUES (?,?,?,?,?,?,-1,-1,0)", [&](int id) {
                                  return QVariantList{id, idAlumno, detalleObjetivo, detalleMateria, proxima, orden};
                              });
    Insertar("Evaluacion", "IDEvaluacion", "INSERT OR ABORT INTO Evaluacion VALUES (?,?,?,0,0,0,0,0,0,0,0,0,0,0,0,-1)",
             [&](int id) { return QVariantList{id, fila, proxima}; });
}

} // namespace brumel
