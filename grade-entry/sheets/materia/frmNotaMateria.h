#pragma once
// Step 3 of grade entry subject by subject in an ordinary evaluation: the
// subjects the section's pupils take, each followed by its objectives, one
// at a time. The page "Notas" grades every pupil who takes the subject or
// objective chosen, a row each; the page "Tutor", shown to the section's
// tutor only, the values, observation, absences and lateness of the pupil
// of the current row. Whenever the grid is refilled its first row becomes
// current, so the page "Tutor" always shows the pupil it writes into.
// Nothing is written until "&Aceptar". Closing brings the selection window
// back.

#include "HojaOrdinaria.h"
#include "MateriasCombo.h"

#include <QHash>
#include <memory>
#include <vector>

namespace Ui {
class frmNotaMateria;
}

namespace brumel {

class frmNotaMateria : public HojaOrdinaria {
    Q_OBJECT
public:
    explicit frmNotaMateria(const EleccionNotas& eleccion, QWidget* parent = nullptr);
    ~frmNotaMateria() override;

    Ui::frmNotaMateria* ui() const { return m_ui.get(); }
    // The entries of the subject list; entry i of the list is item i - 1.
    const std::vector<MateriaCombo>& Materias() const { return m_materias; }

public slots:
    void cboMaterias_Click();
    void qfgNotasAlumno_EnterCell() override;

protected:
    // A sheet by subject with a grid of that form.
    frmNotaMateria(const EleccionNotas& eleccion, RejillaNotasAlumno::Forma forma, QWidget* parent);

    // The loader and the save of ordinary subjects; a sheet of other
    // subjects by subject gives its own, and what its list holds.
    int CargarModelo() override;
    void GuardarModelo() override;
    void LlenarLista() override;
    virtual EntradasLista Entradas() const { return EntradasLista::MateriasYObjetivos; }

    // The texts the grid names the pupils by, read once as the list is filled.
    QHash<int, QString> m_textosAlumnos;

private:
    const MateriaCombo* MateriaElegida() const;
    cAlumno* AlumnoDeFila(int fila) const;
    // The page "Tutor" shows the pupil of the current row.
    void SeguirAlumno();

    std::unique_ptr<Ui::frmNotaMateria> m_ui;
    std::vector<MateriaCombo> m_materias;
};

} // namespace brumel
