/*
 * Gives each grade field its member name and back, and reaches the matching member of a
 * CodigosNota, so a grid can read or set a code by the column it edits.
 */
#include "CampoNota.h"

#include <array>
#include <utility>

namespace brumel {

namespace {
// One entry per enumerator. Both look-ups walk it in order, so a field left out here has an empty
// name and its name finds no field.
constexpr std::array<std::pair<CampoNota, const char*>, 10> Nombres = {{
    {CampoNota::Nota, "Nota"},
    {CampoNota::Actitud, "Actitud"},
    {CampoNota::Observacion, "Observacion"},
    {CampoNota::Concepto, "Concepto"},
    {CampoNota::Procedimiento, "Procedimiento"},
    {CampoNota::NotaR, "NotaR"},
    {CampoNota::ActitudR, "ActitudR"},
    {CampoNota::ObservacionR, "ObservacionR"},
    {CampoNota::ConceptoR, "ConceptoR"},
    {CampoNota::ProcedimientoR, "ProcedimientoR"},
}};
} // namespace

QString NombreCampo(CampoNota campo)
{
    for (const auto& [c, nombre] : Nombres)
        if (c == campo)
            return QLatin1String(nombre);
    // Reached only by a value outside the ten enumerators.
    return {};
}

std::optional<CampoNota> CampoPorNombre(const QString& nombre)
{
    // "nota" and "NOTA" both give CampoNota::Nota. Any other difference, such as a trailing space,
    // gives none.
    for (const auto& [c, texto] : Nombres)
        if (nombre.compare(QLatin1String(texto), Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

int32_t& CodigosNota::codigo(CampoNota campo)
{
    switch (campo) {
    case CampoNota::Nota: return Nota;
    case CampoNota::Actitud: return Actitud;
    case CampoNota::Observacion: return Observacion;
    case CampoNota::Concepto: return Concepto;
    case CampoNota::Procedimiento: return Procedimiento;
    case CampoNota::NotaR: return NotaR;
    case CampoNota::ActitudR: return ActitudR;
    case CampoNota::ObservacionR: return ObservacionR;
    case CampoNota::ConceptoR: return ConceptoR;
    case CampoNota::ProcedimientoR: return ProcedimientoR;
    }
    // Only a value outside the enumeration falls past the switch, and it gets Nota.
    return Nota;
}

int32_t CodigosNota::codigo(CampoNota campo) const
{
    // Shares the switch of the non-const overload and only reads through it.
    return const_cast<CodigosNota*>(this)->codigo(campo);
}

} // namespace brumel
