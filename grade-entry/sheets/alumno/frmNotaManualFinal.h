#pragma once
// Step 3 of grade entry pupil by pupil in a final evaluation: the pupils of
// the section one at a time, each with one grid row per subject (final
// grade, observation grade, support measure) and, beside the grid, the
// tutor's observation and the promotion decision. Nothing is written until
// "&Aceptar", which rewrites every loaded pupil and subject at once.

#include "HojaFinal.h"

#include <memory>

namespace Ui {
class frmNotaManualFinal;
}

namespace brumel {

class frmNotaManualFinal : public HojaFinal {
    Q_OBJECT
public:
    explicit frmNotaManualFinal(const EleccionNotas& eleccion, QWidget* parent = nullptr);
    ~frmNotaManualFinal() override;

    Ui::frmNotaManualFinal* ui() const { return m_ui.get(); }

public slots:
    void cboAlumnos_Click();

protected:
    void LlenarLista() override;
    // The key of a subject's row in the grid: its central subject id.
    virtual int ClaveMateria(const cMateria& materia) const { return materia.IDMateria; }

private:
    cAlumno* AlumnoElegido() const;

    std::unique_ptr<Ui::frmNotaManualFinal> m_ui;
};

} // namespace brumel
