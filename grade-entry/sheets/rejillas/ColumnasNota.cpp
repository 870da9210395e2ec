/*
 * Maps a grid column and the recovery mode to the grade member it shows or edits; any other column
 * yields no member.
 */
#include "ColumnasNota.h"

namespace brumel {

std::optional<CampoNota> CampoDeColumna(int columna, bool recuperacion)
{
    switch (columna) {
    case 1: return recuperacion ? CampoNota::NotaR : CampoNota::Nota;
    case 2: return recuperacion ? CampoNota::ConceptoR : CampoNota::Concepto;
    case 3: return recuperacion ? CampoNota::ProcedimientoR : CampoNota::Procedimiento;
    case 4: return recuperacion ? CampoNota::ActitudR : CampoNota::Actitud;
    case 5: return recuperacion ? CampoNota::ObservacionR : CampoNota::Observacion;
    default: return std::nullopt;
    }
}

std::optional<CampoNota> CampoDeColumnaValor(int columna, bool recuperacion)
{
    switch (columna) {
    case 1: return recuperacion ? CampoNota::NotaR : CampoNota::Nota;
    // Column 2 of the values grid is the attitude, not the concept: a value has only a grade and
    // an attitude.
    case 2: return recuperacion ? CampoNota::ActitudR : CampoNota::Actitud;
    default: return std::nullopt;
    }
}

} // namespace brumel
