/*
 * Reads the cipher key once, when the object is built, and passes it to the cifralia functions on
 * every Cifrar and Descifrar call.
 */
#include "cCifralia.h"

#include "system/Settings.h"

#include <stdexcept>

namespace {

cifralia::Clave claveDeAjustes()
{
    const auto clave = cifralia::Clave::desdeHex(
        plat::sys::Settings::value(QStringLiteral("Seguridad"), QStringLiteral("ClaveCifrado")));
    if (!clave)
        throw std::runtime_error("The settings file holds no valid cipher key (ClaveCifrado)");
    // The key is copied out of the optional, and each copy wipes itself when destroyed.
    return *clave;
}

} // namespace

cCifralia::cCifralia() : m_clave(claveDeAjustes()) {}

bool cCifralia::Descifrar(QString& texto) const
{
    auto claro = cifralia::descifrar(texto, m_clave);
    texto = claro ? std::move(*claro) : QString();
    return claro.has_value();
}

QString cCifralia::Cifrar(const QString& texto) const
{
    return cifralia::cifrar(texto, m_clave);
}
