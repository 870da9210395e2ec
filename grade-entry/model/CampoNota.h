#pragma once
// The grade codes of a subject or objective row: the grade and the
// attitude, observation, concept and procedure grades, and the same five
// given in recovery. The grids choose the member to show or set by the
// column being edited, so each member is reachable by its field and by its
// name. A code is a Nota.IDNota of the publication; 0 means no grade.

#include <QString>
#include <cstdint>
#include <optional>

namespace brumel {

enum class CampoNota {
    Nota,
    Actitud,
    Observacion,
    Concepto,
    Procedimiento,
    NotaR,
    ActitudR,
    ObservacionR,
    ConceptoR,
    ProcedimientoR,
};

QString NombreCampo(CampoNota campo);
// The field of a member name, compared without regard to case; none for a
// name that is no grade code.
std::optional<CampoNota> CampoPorNombre(const QString& nombre);

// The error of asking a record for a member it does not have.
inline constexpr int ErrMiembroInexistente = 438;

// The ten grade codes that subjects and objectives both carry.
struct CodigosNota {
    int32_t Nota = 0;
    int32_t Actitud = 0;
    int32_t Observacion = 0;
    int32_t Concepto = 0;
    int32_t Procedimiento = 0;
    int32_t NotaR = 0;
    int32_t ActitudR = 0;
    int32_t ObservacionR = 0;
    int32_t ConceptoR = 0;
    int32_t ProcedimientoR = 0;

    int32_t& codigo(CampoNota campo);
    int32_t codigo(CampoNota campo) const;
};

} // namespace brumel
