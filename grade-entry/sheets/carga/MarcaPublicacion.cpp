#include "MarcaPublicacion.h"

#include "db/Database.h"

namespace brumel {

MarcaPublicacion MarcaPublicacion::Leer(plat::db::Connection& conexion)
{
    MarcaPublicacion marca;
    marca.version = conexion.execute(QStringLiteral("PRAGMA data_version")).value(0).toLongLong();
    marca.cambios = conexion.execute(QStringLiteral("SELECT total_changes()")).value(0).toLongLong();
    return marca;
}

} // namespace brumel
