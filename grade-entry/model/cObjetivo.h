#pragma once
// An objective of a pupil's subject, with its grade codes, while a sheet is
// open. A plain record: loaders fill it, grids edit it, saves write it back.

#include "CampoNota.h"
#include "cConstCol.h"

#include <QString>
#include <cstdint>

namespace brumel {

class cObjetivo : public CodigosNota {
public:
    int32_t Alumno_MateriaDetalles = 0; // key of the objective's grade row
    bool Evaluado = false;              // as loaded
    int32_t IDObjetivo = 0;             // its key in the subject's Objetivos
    int32_t IDMateria = 0;              // the subject it belongs to
    QString Nombre;
    uint8_t Estado = cConstCol::NoModificado;
    int16_t NOrden = 0;                 // order number as loaded
};

} // namespace brumel
