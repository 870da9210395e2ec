#pragma once
// The subject lines of the report cards: for one pupil in one evaluation,
// one row of [Evaluacion Boletines] per subject, with the grade texts the
// card prints, the recovery mark, the support measure of a final evaluation
// and the labels of primary education; written in the order of the card
// (each subject followed by the objectives that hang under it).

#include "comun/NotasPublicacion.h"

#include <QString>

namespace plat::db {
class Connection;
}

namespace informes::boletines {

class LecturaBoletines;
class ProgresoBoletines;

// What stays the same for every pupil of a build.
struct OpcionesLineas {
    qint32 tipoEnsenanza = 0;
    bool marcarRecuperacion = false;  // "Recuperación" or "Recuperación solo suspensos"
};

// The three labels of a line (values 22 to 24): for primary education the
// name of the subject type of kind 3 and of its grade types 2 and 1; one
// blank each otherwise.
struct EtiquetasLinea {
    QString tipoMateria = QStringLiteral(" ");
    QString tipoNota2 = QStringLiteral(" ");
    QString tipoNota1 = QStringLiteral(" ");
};
EtiquetasLinea LeerEtiquetas(plat::db::Connection& conPublicacion, qint32 tipoEnsenanza);

class LineasBoletin {
public:
    // contadorFilas is the wizard's row counter: every subject line takes
    // its next value, across pupils and builds.
    LineasBoletin(plat::db::Connection& conPublicacion, plat::db::Connection& conInformes, const NotasPublicacion& notas,
                  const OpcionesLineas& opciones, qint32& contadorFilas);

    // Writes the lines of a pupil's card numbered boletin, from what the
    // build read of its pupils; false when the teacher cancelled (nothing
    // more is written for the pupil then).
    bool GenerarMateriasAlumno(qint32 alumno, qint32 evaluacion, bool final, qint32 boletin,
                               const LecturaBoletines& lectura, ProgresoBoletines& progreso);

private:
    struct Linea;
    void Escribir(const Linea& linea, qint32 id, qint32 boletin, qint32 alumno);

    plat::db::Connection& m_informes;
    const NotasPublicacion& m_notas;
    OpcionesLineas m_opciones;
    EtiquetasLinea m_etiquetas;
    qint32& m_contador;
};

} // namespace informes::boletines
