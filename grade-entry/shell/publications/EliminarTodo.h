#pragma once
#include <QString>
#include <QStringList>

namespace plat::db {
class Connection;
}

namespace brumel {

// The folder of the program folder that holds imported publications.
QString CarpetaImportacion();

// Empties the register of users and publications and the section index in
// one transaction (errors reach the caller, nothing is left half done), then
// deletes the publication files of the import folder and the folder itself
// when it is left empty. Centres stay. Returns the files that could not be
// deleted.
QStringList EliminarTodasLasPublicaciones(plat::db::Connection& programa);

} // namespace brumel
