#include "ValoresLeidos.h"
#include "Errores.h"

#include <cmath>
#include <limits>

namespace brumel {

namespace {
[[noreturn]] void tiposNoCoinciden()
{
    throw ErrorPrograma(ErrTiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
}
} // namespace

int EnteroLeido(const QVariant& valor)
{
    if (valor.isNull())
        tiposNoCoinciden();
    qlonglong numero = 0;
    bool ok = false;
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        numero = valor.toLongLong(&ok);
        break;
    case QMetaType::Double: {
        const double d = valor.toDouble();
        if (!std::isfinite(d) || d != std::trunc(d))
            tiposNoCoinciden();
        if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            throw ErrorPrograma(ErrDesbordamiento, QStringLiteral("Desbordamiento"));
        return int(d);
    }
    default:
        numero = valor.toString().trimmed().toLongLong(&ok);
        break;
    }
    if (!ok)
        tiposNoCoinciden();
    if (numero < std::numeric_limits<int>::min() || numero > std::numeric_limits<int>::max())
        throw ErrorPrograma(ErrDesbordamiento, QStringLiteral("Desbordamiento"));
    return int(numero);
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
