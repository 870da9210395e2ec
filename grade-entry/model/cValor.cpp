/*
 * Maps a grade field to one of a value's four codes; each of the other six fields throws error 438
 * naming the field.
 */
#include "cValor.h"

#include "Errores.h"

namespace brumel {

int32_t& cValor::codigo(CampoNota campo)
{
    switch (campo) {
    case CampoNota::Nota: return Nota;
    case CampoNota::Actitud: return Actitud;
    case CampoNota::NotaR: return NotaR;
    case CampoNota::ActitudR: return ActitudR;
    default:
        throw ErrorPrograma(ErrMiembroInexistente,
                            QStringLiteral("El objeto no acepta esta propiedad o método: ") + NombreCampo(campo));
    }
}

int32_t cValor::codigo(CampoNota campo) const
{
    // Reuses the mutable overload only to read, so it throws the same 438.
    return const_cast<cValor*>(this)->codigo(campo);
}

} // namespace brumel
