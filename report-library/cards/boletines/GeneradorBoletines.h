#pragma once
// The data of the report cards: one [Datos para Boletines] row (the card's
// header) for every pupil and evaluation the wizard's choice selects,
// numbered from 1 in the order of the listing, each followed by the pupil's
// subject lines in [Evaluacion Boletines]. It reads the publication on
// conPublicacion and writes through the connection of the report run.

#include "EleccionBoletin.h"

namespace plat::db {
class Connection;
}

namespace informes::boletines {

class ProgresoBoletines;

class GeneradorBoletines {
public:
    // contadorFilas is the wizard's counter of subject lines (LineasBoletin).
    GeneradorBoletines(plat::db::Connection& conPublicacion, plat::db::Connection& conInformes, qint32& contadorFilas);

    // True when the build was not cancelled and wrote at least one card.
    bool GenerarBoletines(const EleccionBoletin& eleccion, ProgresoBoletines& progreso);

private:
    plat::db::Connection& m_publicacion;
    plat::db::Connection& m_informes;
    qint32& m_contador;
};

// The date of an evaluation as the cards print it, "dd/mm/yyyy"; a stored
// text that is no date is printed as it is.
QString FechaBoletin(const QVariant& fecha);

} // namespace informes::boletines
