/*
 * Keeps one grade-entry opener in a function-local static: InstalarIntroduccionNotas replaces it,
 * and IntroducirNotas calls it only when one is set.
 */
#include "IntroduccionNotas.h"

namespace brumel {

namespace {
AbridorIntroduccionNotas& abridor()
{
    static AbridorIntroduccionNotas a;
    return a;
}
} // namespace

TipoFilaPublicacion TipoDeFila(const QString& textoPrimeraColumna)
{
    // Only the first six characters count: "Normales" is Normal, while "normal" or " Normal" is
    // Pendiente.
    return textoPrimeraColumna.left(6) == QLatin1String("Normal") ? TipoFilaPublicacion::Normal
                                                                  : TipoFilaPublicacion::Pendiente;
}

void InstalarIntroduccionNotas(AbridorIntroduccionNotas nuevo)
{
    abridor() = std::move(nuevo);
}

void IntroducirNotas(const FilaNotas& fila)
{
    if (abridor())
        abridor()(fila);
}

} // namespace brumel
