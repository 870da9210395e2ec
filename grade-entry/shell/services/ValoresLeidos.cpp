/*
 * Turns values read from recordsets into whole numbers, text and yes/no. Both integer readers
 * refuse Null with a type-mismatch error that names where the value was read, before any
 * conversion runs.
 */
#include "ValoresLeidos.h"

namespace brumel {

int EnteroLeido(const QVariant& valor, const plat::db::FieldOrigin& origen)
{
    if (valor.isNull())
        throw plat::db::typeMismatchError(valor, origen);
    return plat::db::toInt32(valor, origen);
}

int EnteroLeido(const plat::db::Recordset& rs, const QString& campo)
{
    const int indice = rs.requireField(campo); // a column the rows lack fails here
    // Null is refused before int32 converts the value, so a missing number can never pass as 0.
    if (rs.value(indice).isNull())
        throw plat::db::typeMismatchError(rs.value(indice), rs.valueOrigin(indice));
    return rs.int32(indice);
}

QString TextoLeido(const QVariant& valor)
{
    return valor.isNull() ? QString() : valor.toString();
}

bool SiNoLeido(const plat::db::Recordset& rs, const QString& campo)
{
    return rs.int32(campo) != 0;
}

} // namespace brumel
