#pragma once
// What a grade sheet grades: the teaching type, course, section and
// evaluation chosen in its selection window, with the options the teacher
// ticked there. The selection window hands it to the sheet it opens; nothing
// of it changes while the sheet is open.

#include <QString>

namespace brumel {

struct EleccionNotas {
    int IDTipoEnsenanza = 0;
    int IDCurso = 0;
    int IDSeccion = 0;
    int IDEvaluacion = 0;
    // The texts of the four as listed.
    QString TipoEnsenanza;
    QString Curso;
    QString Seccion;
    QString Evaluacion;
    bool ModoRecuperacion = false; // recovery grades are entered
    bool TodosProm = false;        // every pupil promotes (tutor, final evaluation)
    int IDPersonalUsuario = 0;     // the teacher's staff id, 0 when the publication has none
    int IdUsuarioOriginal = 0;     // the teacher's user code in the central system

    // The sheet's title text: teaching type, course and section.
    QString Titulo() const { return TipoEnsenanza + QLatin1Char(' ') + Curso + QLatin1Char(' ') + Seccion; }
};

} // namespace brumel
