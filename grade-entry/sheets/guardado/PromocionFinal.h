#pragma once
// The promotion decisions of a final evaluation: what the course lets the
// section's tutor decide, what the sheet starts from and who writes them.
//
// A decision is one of three (none yet, promotes, does not promote) and is
// kept as stored until the tutor changes it or asks to promote every pupil,
// so a save never turns "no decision" into "does not promote". A teacher
// who is not the tutor sees the decisions but never writes them.

#include "cAlumno.h"


namespace brumel {

// Curso.Promocion: the course takes no decision (0, or any number but 1
// and 2), decides promotion (1), or decides the award of the title (2).
enum class ModoPromocion { Ninguna, Promocion, Titulo };

ModoPromocion ModoPromocionDe(int32_t cursoPromocion);

// A stored Alumno_NumEvaluacion.Promocion, read as a whole number from 0
// to 2 (Null reads as 0): a save writes back the very number it read
// while the tutor leaves the decision as it is, so no other value is
// taken.
DecisionPromocion DecisionDe(int32_t guardada);

class ReglasPromocion {
public:
    ReglasPromocion(ModoPromocion modo, bool esTutor, bool todosProm)
        : m_modo(modo), m_esTutor(esTutor), m_todosProm(todosProm)
    {
    }

    ModoPromocion Modo() const { return m_modo; }
    // The promotion check box is shown for a course that takes decisions...
    bool MuestraCasilla() const { return m_modo != ModoPromocion::Ninguna; }
    // ...and only the tutor may change it.
    bool PuedeDecidir() const { return m_esTutor && MuestraCasilla(); }
    // The decision the sheet starts from: the stored one, or "promotes"
    // when the tutor chose to promote every pupil of a course that decides.
    DecisionPromocion AlCargar(DecisionPromocion guardada) const
    {
        return m_todosProm && PuedeDecidir() ? DecisionPromocion::Promociona : guardada;
    }
    // Whether a save writes the pupils' rows (decision and tutor
    // observation): only the tutor's does.
    bool EscribeAlumnos() const { return m_esTutor; }

    // The check box shows "promotes" checked, and both other decisions
    // unchecked; the tutor's click decides one way or the other.
    static bool Marcada(DecisionPromocion d) { return d == DecisionPromocion::Promociona; }
    static DecisionPromocion DeCasilla(bool marcada)
    {
        return marcada ? DecisionPromocion::Promociona : DecisionPromocion::NoPromociona;
    }

private:
    ModoPromocion m_modo;
    bool m_esTutor;
    bool m_todosProm;
};

} // namespace brumel
