#pragma once
// Step 3 of grade entry pupil by pupil in an ordinary evaluation: the
// pupils of the section one at a time. The page "Notas" grades the pupil's
// subjects and objectives; the page "Tutor", shown to the section's tutor
// only, his values, the tutor's observation, absences and lateness.
// Nothing is written until "&Aceptar". Closing brings the selection window
// back.

#include "HojaOrdinaria.h"

#include <memory>

namespace Ui {
class frmNotaManual;
}

namespace brumel {

class frmNotaManual : public HojaOrdinaria {
    Q_OBJECT
public:
    explicit frmNotaManual(const EleccionNotas& eleccion, QWidget* parent = nullptr);
    ~frmNotaManual() override;

    Ui::frmNotaManual* ui() const { return m_ui.get(); }

public slots:
    void cboAlumnos_Click();

protected:
    // A sheet by pupil with a grid of that form.
    frmNotaManual(const EleccionNotas& eleccion, RejillaNotasAlumno::Forma forma, QWidget* parent);

    // The loader and the save of the pupils' subjects; a sheet of other
    // subjects by pupil gives its own.
    int CargarModelo() override;
    void GuardarModelo() override;
    void LlenarLista() override;
    QString RotuloObservacion() override;

    // The key of a subject's row in the grid: its central subject id.
    virtual int ClaveMateria(const cMateria& materia) const { return materia.IDMateria; }

private:
    cAlumno* AlumnoElegido() const;

    std::unique_ptr<Ui::frmNotaManual> m_ui;
    QString m_cabeceraMaterias;
};

} // namespace brumel
