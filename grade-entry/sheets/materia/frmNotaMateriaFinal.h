#pragma once
// Step 3 of grade entry subject by subject in a final evaluation: the
// subjects the section's pupils take, one at a time, each with one grid row
// per pupil who takes it (final grade, observation grade, support measure).
// The promotion decision and the tutor's observation beside the grid are
// those of the pupil of the current row: whenever the grid is refilled its
// first row becomes current, and the panel follows every change of row.
// Nothing is written until "&Aceptar". Closing brings the selection window
// back.

#include "HojaFinal.h"
#include "MateriasCombo.h"

#include <QHash>
#include <memory>
#include <vector>

namespace Ui {
class frmNotaMateriaFinal;
}

namespace brumel {

class frmNotaMateriaFinal : public HojaFinal {
    Q_OBJECT
public:
    explicit frmNotaMateriaFinal(const EleccionNotas& eleccion, QWidget* parent = nullptr);
    ~frmNotaMateriaFinal() override;

    Ui::frmNotaMateriaFinal* ui() const { return m_ui.get(); }
    // The entries of the subject list; entry i of the list is item i - 1.
    const std::vector<MateriaCombo>& Materias() const { return m_materias; }

public slots:
    void cboMaterias_Click();
    void qfgNotasAlumno_EnterCell() override;

protected:
    void LlenarLista() override;
    // What the subject list holds: each subject once; a sheet of other
    // subjects by subject says what its list holds.
    virtual EntradasLista Entradas() const { return EntradasLista::Materias; }
    // The caption stays the designed one: the sheet names the pupil's
    // observation, whatever its grade kind is called.
    QString RotuloObservacion() override { return {}; }
    // Only the tutor sees the observations.
    bool ObservacionParaTodos() const override { return false; }

    // The texts the grid names the pupils by, read once as the list is filled.
    QHash<int, QString> m_textosAlumnos;

private:
    const MateriaCombo* MateriaElegida() const;
    cAlumno* AlumnoDeFila(int fila) const;
    // The panel shows the pupil of the current row.
    void SeguirAlumno();

    std::unique_ptr<Ui::frmNotaMateriaFinal> m_ui;
    std::vector<MateriaCombo> m_materias;
};

} // namespace brumel
