#pragma once
#include <QStringList>

namespace plat::db {
class Connection;
}

namespace brumel {

// Empties the register of users and publications and the section index in
// one transaction (errors reach the caller, nothing is left half done), then
// deletes the publication files of the import folder and the folder itself
// when it is left empty. Centres stay. Returns the files that could not be
// deleted.
//
// Each *.mdb of the import folder goes by its own name: one that is a link
// goes itself, never what it leads to. An import folder that leads out of
// the program folder (a link to a folder elsewhere, or to nothing) is a
// link someone put there: the link goes, and nothing where it leads.
QStringList EliminarTodasLasPublicaciones(plat::db::Connection& programa);

} // namespace brumel
