#pragma once
// A pupil of the section and evaluation a sheet grades, with his subjects
// and values.

#include "Coleccion.h"
#include "cConstCol.h"
#include "cMateria.h"
#include "cValor.h"

#include <cstdint>

namespace brumel {

// The promotion decision of a final evaluation, as Alumno_NumEvaluacion
// stores it.
enum class DecisionPromocion : uint8_t { SinDecision = 0, Promociona = 1, NoPromociona = 2 };

class cAlumno {
public:
    DecisionPromocion Promocion = DecisionPromocion::SinDecision;
    int32_t Observacion = 0; // the tutor's observation grade code
    int16_t Retrasos = 0;
    int16_t Ausencias = 0;
    int32_t IDAlumno = 0;
    uint8_t Estado = cConstCol::NoModificado;

    Coleccion<cMateria>& Materias() { return m_materias; }
    const Coleccion<cMateria>& Materias() const { return m_materias; }
    Coleccion<cValor>& Valores() { return m_valores; }
    const Coleccion<cValor>& Valores() const { return m_valores; }

private:
    Coleccion<cMateria> m_materias;
    Coleccion<cValor> m_valores;
};

} // namespace brumel
