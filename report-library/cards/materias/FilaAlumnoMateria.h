#pragma once
// One pupil's line in the report by subject: the row of [Evaluacion
// Boletines] for a pupil in a subject (or in a subject that hangs under
// it), with the texts of his grades, the recovery mark, the support measure
// and the promotion decision. A pupil without a graded row still gets a
// line, with empty grades, when he has a grade row or a pending-subject row
// for the subject in the evaluation; otherwise he gets none.

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace informes {
class NotasPublicacion;
}

namespace informes::materias {

// A subject as the report lists it.
struct MateriaInforme {
    QString nombre;   // Alumno_Materia.NombreMateria
    QVariant tipo;    // codEspecificarTipoMateria
    qint32 id = 0;    // IDMateriaDetalles
};

struct AlumnoInforme {
    qint32 id = 0;
    QVariant nombre, apellido1, apellido2, orden;   // orden: the roll number
    std::optional<qint32> promocion;                // in the evaluation: 1 promotes, 2 does not
};

// The grade ids of a pupil's graded row in a subject, none for Null. An
// ordinary evaluation has no support measure, a final one only the grade,
// its observation and the measure.
struct NotasAlumno {
    std::optional<qint32> nota, recuperacion, concepto, procedimiento, actitud, observacion, medida;
};

// The line's values, in the order of the columns they are written to.
struct FilaMateria {
    qint32 idEvaluacion = 0;   // the build's row counter
    QVariant tipoMateria;      // codEspecificarTipoMateria of the subject
    qint32 codBoletin = 0;     // the subject's position: IDBoletin of its [Datos para Boletines] row
    QString alumno;            // Materia: "<roll number> <surnames>, <name>"
    QString nota, concepto, procedimiento, actitud, observacion;
    QString materia;           // LiteralValorActitud: the subject's name
    QString medida;            // MedidasAdoptadas
    QString promocion;         // LiteralValorActitud2: "Si", "No" or empty
};

// "<roll number> <first surname> <second surname>, <name>"; a part that is
// Null or empty leaves no blank behind.
QString TextoAlumno(const AlumnoInforme& alumno);

class FilasAlumnoMateria {
public:
    // tieneFila(pupil, subject): the pupil has, in the evaluation, a grade
    // row or a pending-subject row for the subject. soloSuspensos: the
    // report lists recovery only; a passing recovery grade is marked.
    FilasAlumnoMateria(const NotasPublicacion& notas, bool soloSuspensos,
                       std::function<bool(qint32 alumno, qint32 materia)> tieneFila);

    // The line of a pupil in the subject at position posicion, numbered
    // contador, from his graded row (null when he has none).
    std::optional<FilaMateria> GenerarFilaAlumno(qint32 posicion, qint32 contador, const MateriaInforme& materia,
                                                 const AlumnoInforme& alumno, const NotasAlumno* notas);

    // A grade that passes; 0, Null and a grade that the grading system
    // lacks do not.
    bool Aprobado(std::optional<qint32> codigo) const;

    // Grades of the lines written without text because the grading system
    // lacks them (another system's grade, a damaged row).
    int SinDescripcion() const { return m_sinDescripcion; }

private:
    QString Descripcion(std::optional<qint32> codigo);

    const NotasPublicacion& m_notas;
    bool m_soloSuspensos;
    std::function<bool(qint32, qint32)> m_tieneFila;
    int m_sinDescripcion = 0;
};

} // namespace informes::materias
