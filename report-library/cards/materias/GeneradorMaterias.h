#pragma once
// The data of the report by subject: for one section and evaluation, one
// [Datos para Boletines] row per subject (numbered from 1 in the order of
// the subjects, with the report's header texts), each followed by its
// pupils' lines in [Evaluacion Boletines] (a subject that hangs under
// another follows its parent in each pupil's place). It reads the
// publication on conPublicacion and writes through the connection of the
// report run; the grades of the section are read once per build.

#include "EleccionMaterias.h"

#include <functional>

namespace plat::db {
class Connection;
}

namespace informes::materias {

class GeneradorMaterias {
public:
    // ceder (when given) runs after each query and each subject, so that
    // the window can repaint during a long build.
    GeneradorMaterias(plat::db::Connection& conPublicacion, plat::db::Connection& conInformes,
                      std::function<void()> ceder = {});

    // 1 when the rows were written; 0 when there is nothing to report (no
    // pupil, no subject, no graded row, or in recovery-only mode no failed
    // grade), and then nothing is written. Errors are thrown.
    int GenerarDatosMaterias(const EleccionMaterias& eleccion);

    // Grades written without text in the last build because the teaching
    // type's grading system lacks them.
    int NotasSinDescripcion() const { return m_sinDescripcion; }

private:
    struct Construccion;

    // The steps of a build, in order. A reading step lets the window
    // repaint after its query; false: there is nothing to report.
    // Recovery only: the pupils and the subjects with a failed grade.
    bool LeerSuspensos(Construccion& c);
    // The pupils, by number in the section or alphabetically.
    bool LeerAlumnos(Construccion& c);
    // The subjects of the section that the report lists, by kind and name.
    bool LeerMaterias(Construccion& c);
    // Infant and primary education, in an ordinary evaluation: the
    // subjects that hang under a listed one, listed after it.
    void LeerAsociadas(Construccion& c);
    // Every graded row of the pupils in the evaluation, read once.
    bool LeerNotas(Construccion& c);
    // Each subject's row, then its pupils' lines.
    void EscribirMaterias(const Construccion& c);

    void Ceder() const;

    plat::db::Connection& m_publicacion;
    plat::db::Connection& m_informes;
    std::function<void()> m_ceder;
    int m_sinDescripcion = 0;
};

} // namespace informes::materias
