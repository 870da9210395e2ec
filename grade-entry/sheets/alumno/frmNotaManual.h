#pragma once
// Step 3 of grade entry pupil by pupil in an ordinary evaluation: the
// pupils of the section one at a time. The page "Notas" grades the pupil's
// subjects and objectives; the page "Tutor", shown to the section's tutor
// only, his values, the tutor's observation, absences and lateness.
// Nothing is written until "&Aceptar". Closing brings the selection window
// back.

#include "EstadosLeidos.h"
#include "HojaAlumnos.h"

#include <memory>

namespace Ui {
class frmNotaManual;
}

namespace brumel {

class NavegacionHoja;
class RejillaNotasAlumno;
class RejillaValores;

class frmNotaManual : public HojaAlumnos {
    Q_OBJECT
public:
    explicit frmNotaManual(const EleccionNotas& eleccion, QWidget* parent = nullptr);
    ~frmNotaManual() override;

    bool Cargar() override;

    Ui::frmNotaManual* ui() const { return m_ui.get(); }

public slots:
    void cboAlumnos_Click();
    void cboObservacion_Click();
    void txtAusencias_LostFocus();
    void txtRetrasos_LostFocus();
    void qfgNotasAlumno_EnterCell();
    void qfgNotasAlumno_AfterEdit();
    void qfgNotasAlumno_LostFocus();
    void qfgNotasTutor_EnterCell();
    void qfgNotasTutor_AfterEdit();
    void qfgNotasTutor_LostFocus();
    void cmdAceptar_Click();

protected:
    // The absences and lateness boxes take digits only, and store their
    // number when they lose the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ConfigurarRejillas();
    void CargarRejillaTutor(const cAlumno& alumno);
    // Stores what was typed in the boxes into the pupil shown until now.
    void GuardarCajas();
    void AjustarAnchosNombres();
    cAlumno* AlumnoElegido() const;

    std::unique_ptr<Ui::frmNotaManual> m_ui;
    // The pupil the boxes show; null before the first is shown.
    cAlumno* m_mostrado = nullptr;
    std::unique_ptr<RejillaNotasAlumno> m_rejillaAlumno;
    std::unique_ptr<RejillaValores> m_rejillaValores;
    NavegacionHoja* m_navegacion = nullptr;
    bool m_centrada = false;
    // The stored states of the grade rows as the load read them.
    EstadosLeidos m_estados;
};

} // namespace brumel
