#pragma once
// A value (attitude item) of a pupil, graded in the values grid.

#include "CampoNota.h"
#include "cConstCol.h"

#include <QString>
#include <cstdint>

namespace brumel {

class cValor {
public:
    int32_t Alumno_MateriaDetalles = 0; // key of the value's grade row
    bool Evaluado = false;
    bool Recuperacion = false;          // the value has been in recovery
    int32_t NotaR = 0;
    int32_t ActitudR = 0;
    int32_t Nota = 0;
    int32_t Actitud = 0;
    int32_t IDValor = 0;                // its key in the pupil's Valores
    QString Nombre;
    uint8_t Estado = cConstCol::NoModificado;

    // A value carries the grade and the attitude, each with its recovery
    // twin; asking for another grade code is error 438.
    int32_t& codigo(CampoNota campo);
    int32_t codigo(CampoNota campo) const;
};

} // namespace brumel
