#pragma once
// What a build of report cards reads from the publication about its pupils,
// read once for all of them with set-based statements (in slices of ids)
// instead of one look-up per pupil: each pupil's subject list in each
// evaluation, the grade rows of his subjects, and whether he was evaluated
// in a final evaluation. The rows are those the per-pupil statements give,
// in the same order.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

namespace plat::db {
class Connection;
}

namespace informes::boletines {

class PorAlumnos;   // the statements run for slices of the pupils

// A subject of a pupil's list: those of kind 2 (objectives) under the id of
// the subject they hang under. Numbers are read as every number is
// (Recordset::int32); none stands for Null.
struct MateriaAlumno {
    qint32 orden = 0;                // Alumno_MateriaDetalles.Orden; Null counts as 0
    std::optional<qint32> tipo;      // codEspecificarTipoMateria
    QString nombre;                  // Alumno_Materia.NombreMateria
    std::optional<qint32> idMateria; // its own id, or for kind 2 that of its subject
    std::optional<qint32> asociada;  // the subject it hangs under; 0 for none
    qint32 idAlumnoMateria = 0;
    qint32 propia = 0;               // its own MateriaDetalles id, always
};

// The grade ids of one grade row: the five slots (grade, attitude,
// observation, concept, procedure) and the recovery grade of an ordinary
// evaluation, or the final grade and its observation (slots 0 and 2) with
// the support measure of a final one. Null counts as 0 (no grade).
struct FilaNotas {
    std::array<qint32, 5> codigos{};
    qint32 recuperacion = 0;
    std::optional<qint32> medida;
};

class LecturaBoletines {
public:
    // final: the evaluations are final ones (grades of EvaluacionActa);
    // soloSuspensos: each pupil's list keeps only the subjects he failed in
    // the evaluation (all of them when he failed none).
    LecturaBoletines(plat::db::Connection& conPublicacion, const QList<qint32>& alumnos,
                     const QList<qint32>& evaluaciones, bool final, bool soloSuspensos);

    // The pupil's subjects in the evaluation, by their id, kind and order.
    std::vector<MateriaAlumno> Materias(qint32 alumno, qint32 evaluacion) const;
    // The grade rows of a pupil's subject in the evaluation, in table order.
    std::vector<FilaNotas> Notas(qint32 idAlumnoMateria, qint32 evaluacion) const;
    // The pupil has, in the final evaluation, a grade row marked evaluated
    // for a subject of his (of that evaluation or of all) not of kind 2.
    bool Evaluado(qint32 alumno, qint32 evaluacion) const;

private:
    // The steps of the reading, in order. Each pupil's subject rows of the evaluations, with their names.
    void LeerMaterias(const PorAlumnos& consulta);
    // Each pupil's list in the order the card lists it.
    void OrdenarMaterias();
    // The grade rows of the pupils' subjects in the evaluations.
    void LeerNotas(const PorAlumnos& consulta, bool final);
    // The subjects each pupil failed with his ordinary grade in the evaluation.
    void LeerSuspensas(const PorAlumnos& consulta);
    // The pupils evaluated in a final evaluation.
    void LeerEvaluados(const PorAlumnos& consulta);

    struct Fila {
        qint32 evaluacion;   // 0: the subject belongs to every evaluation
        MateriaAlumno materia;
    };
    static quint64 Clave(qint64 a, qint64 b) { return (quint64(a) << 32) ^ quint64(quint32(b)); }
    QHash<qint32, std::vector<Fila>> m_materias;       // by pupil
    QHash<quint64, std::vector<FilaNotas>> m_notas;    // (Alumno_MateriaDetalles, evaluation)
    QHash<quint64, QSet<qint32>> m_materiasSuspensas;  // (pupil, evaluation) -> subjects failed
    QSet<quint64> m_evaluados;                         // (pupil, evaluation)
};

} // namespace informes::boletines
