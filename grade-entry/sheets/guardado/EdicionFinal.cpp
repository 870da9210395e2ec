/*
 * Cell rules of a final-evaluation grid: CeldaEditable is the one lock test, and GuardarEleccion
 * runs it before writing, so a choice that reaches a locked cell changes nothing; the measure list
 * and its cell text share the MedidaApoyo values.
 */
#include "EdicionFinal.h"

#include "Textos.h"

namespace brumel {

bool CeldaEditable(const cMateria& materia, int columna)
{
    if (materia.NotaExcepcional > 0 || materia.SinFila)
        return false;
    switch (columna) {
    case ColNota:
    case ColObservacion: return true;
    // With Nota 0 (no grade chosen) the measure cell stays locked; storing any grade code above 0
    // opens it.
    case ColMedidas: return materia.Nota > 0;
    default: return false;
    }
}

bool GuardarEleccion(cMateria& materia, int columna, int32_t valor)
{
    if (!CeldaEditable(materia, columna))
        return false;
    switch (columna) {
    case ColNota: materia.Nota = valor; break;
    case ColObservacion: materia.Observacion = valor; break;
    case ColMedidas: materia.REACDIV = uint8_t(valor); break;
    default: return false;
    }
    return true;
}

std::vector<OpcionNota> ListaMedidas()
{
    // The first entry, a blank, is SinMedida, which TextoMedida also shows as a blank.
    return {{QStringLiteral(" "), SinMedida},
            {QStringLiteral("Refuerzo educativo"), RefuerzoEducativo},
            {QStringLiteral("Adaptación curricular"), AdaptacionCurricular}};
}

QString TextoMedida(int medida)
{
    switch (medida) {
    case SinMedida: return QStringLiteral(" ");
    case RefuerzoEducativo: return Texto(6998);
    case AdaptacionCurricular: return Texto(6999);
    default: return {};
    }
}

} // namespace brumel
