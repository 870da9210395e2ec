#pragma once
// A subject of a pupil, with its grade codes and objectives, while a sheet
// is open.

#include "CampoNota.h"
#include "Coleccion.h"
#include "cConstCol.h"
#include "cObjetivo.h"

#include <QString>
#include <cstdint>

namespace brumel {

class cMateria : public CodigosNota {
public:
    int32_t IDMateriaDetalles = 0;      // MateriaDetalles of a pending subject
    int32_t Alumno_MateriaDetalles = 0; // key of the grade row a save updates
    uint8_t REACDIV = 0;                // support measure of a final evaluation
    bool Evaluado = false;              // as loaded
    // Loaded without its grade row of the evaluation (a final sheet keeps
    // such a subject, with grades 0): nothing can be written for it, so it
    // is never edited and a save leaves it out.
    bool SinFila = false;
    bool Recuperacion = false;          // the grade row's recovery state is not 0
    bool Fct = false;                   // the row is of a kind other than the ordinary subject
    int32_t NotaEvaluacion = 0;         // evaluation of an exceptional grade
    int32_t NotaExcepcional = 0;        // exceptional grade; above 0 the subject is not editable
    int32_t IDSeccion = 0;              // section the subject is given in
    bool MateriaExterna = false;        // given in a section other than the pupil's
    int32_t IDProfesorAsociado = 0;     // 0 when none
    int32_t IDProfesor = 0;             // 0 when none
    int32_t IDMateria = 0;
    QString Nombre;
    uint8_t Estado = cConstCol::NoModificado;

    Coleccion<cObjetivo>& Objetivos() { return m_objetivos; }
    const Coleccion<cObjetivo>& Objetivos() const { return m_objetivos; }

private:
    Coleccion<cObjetivo> m_objetivos;
};

} // namespace brumel
