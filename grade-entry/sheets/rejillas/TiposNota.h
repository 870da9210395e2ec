#pragma once
// What a teaching type calls the columns of its grade grids: the name of
// its ordinary subject kind, which heads a column of subjects, and the grade
// kinds of its subjects, each heading the grade column of its order.

#include <QString>
#include <optional>
#include <vector>

namespace plat::db {
class Connection;
}

namespace brumel {

struct TipoNotaColumna {
    int columna = 0; // TipoNota.Orden
    QString nombre;
};

// The name of the ordinary subject kind; none when the type has none.
std::optional<QString> LeerNombreTipoMateria(plat::db::Connection& conexion, int idTipoEnsenanza);

// The grade kinds (TipoNota with Abreviatura=-1) of the type's subject
// kinds whose order is a grade column (1 to 5), by order.
std::vector<TipoNotaColumna> LeerTiposNotaColumnas(plat::db::Connection& conexion, int idTipoEnsenanza);

} // namespace brumel
