#pragma once
// Publications made before the central system wrote the tables Materia and
// Seccion_MateriaDetalles lack them, and the summary reads both: they are
// made from the pupils' own subject rows. Their rows go in with ABORT, as
// every row the programs write into a publication: the tables are made
// just before, with no rule of their own, but the statements say so all
// the same.

#include <QStringList>

namespace plat::db {
class Connection;
}

namespace informes {

// Adds to the publication on conPublicacion whichever of the two tables it
// lacks, both in one transaction: a failure throws and leaves the
// publication as it was. A publication that has both is not touched.
// Returns whether anything was added.
bool RepararPublicacion(plat::db::Connection& conPublicacion);

// The statements that make each table, in order.
const QStringList& SentenciasTablaMateria();
const QStringList& SentenciasTablaSeccionMateriaDetalles();

} // namespace informes
