#pragma once
// What grade entry shares about a publication database: opening it and
// finding the logged-in teacher in it.

#include <QString>
#include <QVariant>
#include <optional>

namespace plat::db {
class Connection;
class Recordset;
}

namespace brumel {

// The text of a column of a result's first row; none when it has no row.
std::optional<QString> PrimerTexto(plat::db::Recordset&& resultado, const QString& columna);

// Points the connection at the publication file and opens it, with the
// provider and the password of the program database's connection, and
// gives it the lookup indexes it lacks.
void AbrirPublicacion(plat::db::Connection& conexion, const QString& ruta);

// The staff id (Personal.IDPersonal) of the teacher with that central user
// code, 0 when the publication has none.
int IDPersonalDeUsuario(plat::db::Connection& conexion, int idUsuarioOriginal);

// Whether the teacher with that central user code tutors the section.
bool EsTutor(plat::db::Connection& conexion, int idUsuarioOriginal, int idSeccion);

} // namespace brumel
