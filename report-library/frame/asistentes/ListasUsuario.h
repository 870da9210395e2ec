#pragma once
// What the report wizards list of the user's registered publications: his
// teaching types, the courses of a type and the sections of a course, read
// from the index of publications through conBrumel.

#include <QtGlobal>

namespace plat::db {
class Connection;
class Recordset;
} // namespace plat::db

namespace informes {

// Columns IDTipoEnsenanza, Nombre, OrdenTipoEnsenanza; by their order. No
// rows when the program database has no index yet.
plat::db::Recordset TiposEnsenanzaUsuario(plat::db::Connection& conBrumel, qint32 idUsuarioBrumel);
// Columns IDCurso, Descripcion, OrdenTipoEnsenanza, OrdenCurso; by their order.
plat::db::Recordset CursosUsuario(plat::db::Connection& conBrumel, qint32 idUsuarioBrumel, qint32 idTipoEnsenanza);
// Columns IDSeccion, Descripcion, OrdenTipoEnsenanza, OrdenCurso; by order, then name.
plat::db::Recordset SeccionesUsuario(plat::db::Connection& conBrumel, qint32 idUsuarioBrumel, qint32 idTipoEnsenanza,
                                     qint32 idCurso);

} // namespace informes
