#pragma once
// How the report-card builder shows its progress and learns of a cancel.
// The wizard shows it in its progress frame; a build without a window
// (tests, benchmarks) uses this class as it is, which shows nothing and
// never cancels.

#include <QString>

namespace informes::boletines {

class ProgresoBoletines {
public:
    virtual ~ProgresoBoletines() = default;

    // The build starts: the progress shows in place of the choices.
    virtual void Empezar() {}
    // The build has ended, however it ended: the choices are back.
    virtual void Terminar() {}

    // The pupil rows found, before the first one (0 when none).
    virtual void Alumnos(int total) { (void)total; }
    // The pupil row at position (1-based) of total is being read.
    virtual void Alumno(const QString& nombre, int posicion, int total) { (void)nombre, (void)posicion, (void)total; }
    // The subject rows of a card, before the first one.
    virtual void Materias(int total) { (void)total; }
    virtual void Materia(const QString& nombre, int posicion, int total) { (void)nombre, (void)posicion, (void)total; }
    // Lets the window's events run (repaint, "Cancelar").
    virtual void Ceder() {}
    // The teacher asked to stop the build.
    virtual bool Cancelado() const { return false; }
};

} // namespace informes::boletines
