#include "ValoresLeidos.h"
#include "Errores.h"

#include <cmath>

namespace brumel {

namespace {
[[noreturn]] void tiposNoCoinciden()
{
    throw ErrorPrograma(ErrTiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
}
} // namespace

int EnteroLeido(const QVariant& valor, const plat::db::FieldOrigin& origen)
{
    if (valor.isNull())
        tiposNoCoinciden();
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        break;
    case QMetaType::Double: {
        const double d = valor.toDouble();
        if (!std::isfinite(d) || d != std::trunc(d))
            tiposNoCoinciden();
        break;
    }
    default: {
        const QString texto = valor.toString().trimmed();
        bool ok = false;
        texto.toLongLong(&ok);
        if (!ok)
            tiposNoCoinciden();
        return plat::db::toInt32(texto, origen);
    }
    }
    return plat::db::toInt32(valor, origen);
}

int EnteroLeido(const plat::db::Recordset& rs, const QString& campo)
{
    const int indice = rs.requireField(campo); // a column the rows lack fails here
    return EnteroLeido(rs.value(indice), rs.fieldOrigin(indice));
}

QString TextoLeido(const QVariant& valor)
{
    return valor.isNull() ? QString() : valor.toString();
}

bool SiNoLeido(const QVariant& valor)
{
    return !valor.isNull() && EnteroLeido(valor) != 0;
}

} // namespace brumel
