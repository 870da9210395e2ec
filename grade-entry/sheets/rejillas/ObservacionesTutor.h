#pragma once
// The tutor's observation of a pupil, as the sheets by pupil offer it: the
// name its grade kind goes by and the list of the observations the course
// offers in the evaluation (ObsTutor).

#include "EleccionNotas.h"

#include <QString>
#include <optional>

class QComboBox;

namespace plat::db {
class Connection;
}

namespace brumel {

// The name of the tutor's observation grade kind; none when the publication
// has none.
std::optional<QString> NombreObservacionTutor(plat::db::Connection& conexion);
// The same name among the grade kinds of the teaching type's grading systems.
std::optional<QString> NombreObservacionTutor(plat::db::Connection& conexion, int idTipoEnsenanza);

// Fills the list, which the caller has emptied, with a blank entry and the
// observations of the chosen course and evaluation, by text, with their
// codes as entry data, and chooses the pupil's (no entry when the list
// lacks it). False, adding nothing, when there are none.
bool LlenarObservacionesTutor(plat::db::Connection& conexion, const EleccionNotas& eleccion, QComboBox& lista,
                              int observacion);

} // namespace brumel
