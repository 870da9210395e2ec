#pragma once
// One pupil's row of the main summary in one page block and evaluation:
// what each subject column prints, the failed subjects, the evaluation's
// order number and the absences.

#include "EleccionResumen.h"
#include "RegistrosSuspensos.h"

#include <QHash>
#include <QString>
#include <QVariantList>

#include <optional>

namespace plat::db {
class Connection;
class Recordset;
}

namespace informes {

// A grade as the summary prints it: its text and whether it passes
// ("SI") or not ("NO").
struct DescripcionNota {
    QString texto;
    QString aprueba;
};
using DescripcionesNotas = QHash<qint32, DescripcionNota>;

// Evaluation ids the summary gives a meaning of their own: the final
// evaluation and the extraordinary one after it.
inline constexpr qint32 EvaluacionFinal = 6;
inline constexpr qint32 EvaluacionExtraordinaria = 7;

// The place of an evaluation in the year: an ordinary one its Orden, a
// final one after every ordinary one (its Orden plus the highest ordinary
// Orden, 0 when there is none). An evaluation that is neither final nor
// ordinary: Orden − 50 plus the highest ordinary Orden and the highest Orden
// of the finals that are not extraordinary. An id not in NumEvaluacion is
// an error.
qint32 NumeroOrdenEvaluacion(plat::db::Connection& conPublicacion, qint32 idEvaluacion);

struct AlumnoFila {
    qint32 id = 0;
    QString nombre;   // "Apellido1 Apellido2, Nombre"
    QString orden;    // roll number in the section
};

struct EvaluacionFila {
    qint32 id = 0;
    QString nombre;
    bool final = false;    // its grades come from EvaluacionActa
    qint32 numeroOrden = 0;
};

class FilaAlumnoResumen {
public:
    FilaAlumnoResumen(plat::db::Connection& conPublicacion, const EleccionResumen& eleccion,
                      const DescripcionesNotas& descripciones, RegistrosSuspensos& registros)
        : m_con(conPublicacion), m_eleccion(eleccion), m_descripciones(descripciones), m_registros(registros)
    {
    }

    // The 39 values of [104 ResumenEvaluacion Alumnos] for the pupil in
    // block, from the grade rows of notas (narrowed here by filter), with a
    // column per subject of materias. Adds each subject the pupil fails to
    // its failure record.
    QVariantList Valores(qint32 bloque, const AlumnoFila& alumno, plat::db::Recordset& notas,
                         const ListaIds& materias, const EvaluacionFila& evaluacion);

private:
    void Columna(QVariantList& fila, int& suspensas, qint32 bloque, qint32 alumno, qint32 materia,
                 plat::db::Recordset& notas, const EvaluacionFila& evaluacion);
    bool AproboFinalAnterior(qint32 alumno, qint32 materia, qint32 evaluacion);
    bool Suspende(qint32 nota, std::optional<qint32> recuperacion);
    std::optional<qint32> Aprobado(qint32 nota);   // Nota.Aprobado, read once per grade; none for Null
    QString Faltas(qint32 alumno, const EvaluacionFila& evaluacion);
    const DescripcionNota* Descripcion(qint32 nota) const;

    plat::db::Connection& m_con;
    const EleccionResumen& m_eleccion;
    const DescripcionesNotas& m_descripciones;
    RegistrosSuspensos& m_registros;
    QHash<qint32, std::optional<qint32>> m_finalAnterior;   // by evaluation
    QHash<qint32, std::optional<qint32>> m_aprobado;        // by grade
};

} // namespace informes
