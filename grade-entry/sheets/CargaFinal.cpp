/*
 * Loads a final evaluation's sheet. The course's promotion mode and support-measure flag come from
 * Curso. For each pupil, CargarNotas reads the tutor's observation and the promotion decision from
 * Alumno_NumEvaluacion, then CargarMaterias loads the subject rows the user may see. Subjects take
 * their final grades from EvaluacionActa (LeerActa), their teachers and name from MateriaDetalles
 * and Alumno_Materia (LeerDatosMateria), and any exceptional grade. Values and subjects given in
 * another section are left out.
 */
#include "CargaFinal.h"

#include "BdPublicacion.h"
#include "NotasPermitidas.h"

#include "db/Database.h"

#include <memory>

namespace brumel {

CursoFinal LeerCursoFinal(plat::db::Connection& conexion, int idCurso)
{
    // The two settings are read from the result without checking that the course has a row.
    plat::db::Recordset rs =
        conexion.execute(QStringLiteral("SELECT Promocion, RE_AC FROM Curso WHERE IDCurso=?"), {idCurso});
    CursoFinal curso;
    curso.promocion = ModoPromocionDe(rs.value(QStringLiteral("Promocion")));
    curso.medidas = SiNo(rs.value(QStringLiteral("RE_AC")));
    return curso;
}

void CargaFinal::CargarNotas(Coleccion<cAlumno>& alumnos, const ReglasPromocion& reglas) const
{
    for (cAlumno& alumno : alumnos) {
        plat::db::Recordset rs = m_conexion.execute(
            QStringLiteral("SELECT CodNotaObservacion, Promocion FROM Alumno_NumEvaluacion WHERE CodAlumno=? AND "
                           "CodNumEvaluacion=?"),
            {alumno.IDAlumno, m_eleccion.IDEvaluacion});
        alumno.Observacion = rs.value(QStringLiteral("CodNotaObservacion")).toInt();
        // The pupil keeps what reglas.AlCargar makes of the stored decision, not the raw column.
        alumno.Promocion = reglas.AlCargar(DecisionDe(rs.value(QStringLiteral("Promocion"))));
        // Runs once per pupil, after his own row, so each pupil's subjects are queried separately.
        CargarMaterias(alumno);
    }
}

void CargaFinal::CargarMaterias(cAlumno& alumno) const
{
    plat::db::Recordset filas;
    // CodMateriaDetallesAsociada=0 keeps only main rows, not objectives. Rows of evaluation 0 or
    // of this one both count. The tutor gets all of them; a teacher only rows of a MateriaDetalles
    // where he is teacher or associate.
    if (m_esTutor) {
        filas = m_conexion.execute(
            QStringLiteral("SELECT * FROM Alumno_MateriaDetalles WHERE CodAlumno=? AND CodMateriaDetallesAsociada=0 "
                           "AND (CodNumEvaluacion=0 OR CodNumEvaluacion=?)  ORDER BY Orden"),
            {alumno.IDAlumno, m_eleccion.IDEvaluacion});
    } else if (m_eleccion.IDPersonalUsuario > 0) {
        filas = m_conexion.execute(
            QStringLiteral("SELECT * FROM Alumno_MateriaDetalles WHERE CodAlumno=? AND CodMateriaDetallesAsociada=0 "
                           "AND (CodNumEvaluacion=0 OR CodNumEvaluacion=?) AND CodMateriaDetalles IN (SELECT "
                           "IDMateriaDetalles FROM MateriaDetalles WHERE CodPersonal=? OR CodPersonalAsociado=?) "
                           "ORDER BY Orden"),
            {alumno.IDAlumno, m_eleccion.IDEvaluacion, m_eleccion.IDPersonalUsuario, m_eleccion.IDPersonalUsuario});
    } else {
        // Neither tutor nor a known staff id: the pupil keeps no subjects.
        return;
    }

    for (; !filas.eof(); filas.moveNext()) {
        const int idMateriaDetalles = filas.value(QStringLiteral("CodMateriaDetalles")).toInt();
        plat::db::Recordset tipo = m_conexion.execute(
            QStringLiteral("SELECT CodEspecificarTipoMateria FROM TipoMateria WHERE IDTipoMateria IN (SELECT "
                           "CodTipoMateria FROM MateriaDetalles WHERE IDMateriaDetalles=?)"),
            {idMateriaDetalles});
        // Read from the first row of the kind look-up.
        const int clase = tipo.value(QStringLiteral("CodEspecificarTipoMateria")).toInt();
        // Values are not graded in a final sheet.
        if (clase == int(EspecieMateria::Valor))
            continue;

        auto materia = std::make_unique<cMateria>();
        materia->Alumno_MateriaDetalles = filas.value(QStringLiteral("IDAlumno_MateriaDetalles")).toInt();
        materia->MateriaExterna = false;
        materia->Estado = cConstCol::NoModificado;

        if (clase == int(EspecieMateria::Materia)) {
            // A subject taken in another section is graded there.
            plat::db::Recordset seccion = m_conexion.execute(
                QStringLiteral("SELECT CodSeccion FROM MateriaDetalles WHERE IdMateriaDetalles IN(SELECT "
                               "CodMateriaDetalles FROM Alumno_Materia WHERE CodMateriaDetalles=? OR "
                               "CodMateriaDetallesAsociada=?) AND CodSeccion=?"),
                {idMateriaDetalles, idMateriaDetalles, m_eleccion.IDSeccion});
            if (seccion.recordCount() == 0) {
                materia->MateriaExterna = true;
            } else {
                // Here the acta is read before the details; the other branch reads them the other
                // way round.
                LeerActa(*materia);
                LeerDatosMateria(*materia, idMateriaDetalles);
                materia->Fct = false;
            }
        } else {
            // Other kinds are graded with the grades of the final kind.
            LeerDatosMateria(*materia, idMateriaDetalles);
            materia->Fct = true;
            LeerActa(*materia);
            // Overrides the Evaluado that LeerActa just read, so a subject of another kind always
            // loads as not evaluated.
            materia->Evaluado = false;
        }

        if (SiNo(filas.value(QStringLiteral("NotaExcepcional")))) {
            LeerNotaExcepcional(*materia);
        } else {
            // Zeroed explicitly, so the subject stays editable.
            materia->NotaEvaluacion = 0;
            materia->NotaExcepcional = 0;
        }

        if (!materia->MateriaExterna) {
            // The key is the IDMateria set by LeerDatosMateria, taken before the pointer is moved.
            // A second row with the same IDMateria makes agregar throw error 457, and nothing in
            // this method catches it.
            const int clave = materia->IDMateria;
            alumno.Materias().agregar(clave, std::move(materia));
        }
    }
}

void CargaFinal::LeerDatosMateria(cMateria& materia, int idMateriaDetalles) const
{
    // Read without checking that the row exists.
    plat::db::Recordset md = m_conexion.execute(
        QStringLiteral("SELECT CodPersonal, CodPersonalAsociado, CodMateria, CodSeccion FROM MateriaDetalles WHERE "
                       "IDMateriaDetalles=?"),
        {idMateriaDetalles});
    materia.IDProfesor = md.value(QStringLiteral("CodPersonal")).toInt();
    materia.IDProfesorAsociado = md.value(QStringLiteral("CodPersonalAsociado")).toInt();
    materia.IDMateria = md.value(QStringLiteral("CodMateria")).toInt();
    materia.IDSeccion = md.value(QStringLiteral("CodSeccion")).toInt();

    // The name comes from the first Alumno_Materia row of any MateriaDetalles with this subject
    // code, not only from this row's MateriaDetalles.
    plat::db::Recordset nombre = m_conexion.execute(
        QStringLiteral("SELECT NombreMateria FROM Alumno_Materia WHERE CodMateriaDetalles IN(SELECT IdMateriaDetalles "
                       "FROM MateriaDetalles WHERE CodMateria=?)"),
        {materia.IDMateria});
    materia.Nombre = nombre.value(QStringLiteral("NombreMateria")).toString();
}

// The final grades of the subject's row in the evaluation. The support
// measure is read for every kind of subject, so that a save writes back
// the measure it found.
void CargaFinal::LeerActa(cMateria& materia) const
{
    plat::db::Recordset acta = m_conexion.execute(
        QStringLiteral("SELECT Evaluado, CodNota, CodNotaObservacion, RE_AC_DIV FROM EvaluacionActa WHERE "
                       "CodNumEvaluacion=? AND CodAlumno_MateriaDetalles=?"),
        {m_eleccion.IDEvaluacion, materia.Alumno_MateriaDetalles});
    // With no acta row, the grades, REACDIV and Evaluado keep their defaults: 0, 0 and false.
    if (acta.recordCount() == 0)
        return;
    materia.REACDIV = uint8_t(acta.value(QStringLiteral("RE_AC_DIV")).toInt());
    materia.Evaluado = SiNo(acta.value(QStringLiteral("Evaluado")));
    materia.Nota = acta.value(QStringLiteral("CodNota")).toInt();
    materia.Observacion = acta.value(QStringLiteral("CodNotaObservacion")).toInt();
    // A final sheet never grades in recovery.
    materia.Recuperacion = false;
}

// An exceptional grade given by the central system, in whichever final
// evaluation holds it; it keeps the subject from being edited.
void CargaFinal::LeerNotaExcepcional(cMateria& materia) const
{
    // No evaluation filter, so the first row found wins and its evaluation goes to NotaEvaluacion.
    // With no row, both stay as they were: 0 for a new subject.
    plat::db::Recordset rs = m_conexion.execute(
        QStringLiteral("SELECT CodNota, CodNumEvaluacion FROM EvaluacionActa WHERE CodAlumno_MateriaDetalles=?"),
        {materia.Alumno_MateriaDetalles});
    if (rs.recordCount() == 0)
        return;
    materia.NotaEvaluacion = rs.value(QStringLiteral("CodNumEvaluacion")).toInt();
    materia.NotaExcepcional = rs.value(QStringLiteral("CodNota")).toInt();
}

} // namespace brumel
