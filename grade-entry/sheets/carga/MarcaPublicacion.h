#pragma once
// A mark of the state of a publication as a connection sees it: the commits
// other connections have made to the file (PRAGMA data_version) and the
// rows this connection has written (total_changes()). While both stay the
// same, nothing has been written to the publication, so rows read before
// are still what a new read would give.

#include <QtGlobal>

namespace plat::db {
class Connection;
}

namespace brumel {

struct MarcaPublicacion {
    qint64 version = -1;
    qint64 cambios = -1;

    static MarcaPublicacion Leer(plat::db::Connection& conexion);
    bool Valida() const { return version >= 0; }
    bool operator==(const MarcaPublicacion&) const = default;
};

} // namespace brumel
