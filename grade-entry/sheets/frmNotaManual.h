#pragma once
// Step 3 of grade entry pupil by pupil in an ordinary evaluation: the
// pupils of the section one at a time. The page "Notas" grades the pupil's
// subjects and objectives; the page "Tutor", shown to the section's tutor
// only, his values, the tutor's observation, absences and lateness.
// Nothing is written until "&Aceptar", which saves every loaded pupil at
// once and closes the sheet; a save that fails leaves the publication as it
// was and the sheet open with the teacher's edits. "&Cancelar" closes
// without saving. Closing brings the selection window back.

#include "Coleccion.h"
#include "EleccionNotas.h"
#include "EstadoHoja.h"
#include "cAlumno.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmNotaManual;
}

namespace brumel {

class NavegacionHoja;
class RejillaNotasAlumno;
class RejillaValores;

class frmNotaManual : public QDialog {
    Q_OBJECT
public:
    explicit frmNotaManual(const EleccionNotas& eleccion, QWidget* parent = nullptr);
    ~frmNotaManual() override;

    // Teaching type, course and section as the selection window shows them.
    QString Titulo() const { return m_titulo; }
    void setTitulo(const QString& titulo) { m_titulo = titulo; }

    // Reads the pupils the teacher may grade with their grades, once, and
    // shows the first. False, after the message saying so, when there is
    // nothing to grade: the sheet is then not to be shown. Database errors
    // reach the caller.
    bool Cargar();
    bool Cargado() const { return m_cargado; }
    bool EsTutor() const { return m_esTutor; }

    const Coleccion<cAlumno>& ColAlumnos() const { return m_alumnos; }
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
    void cmdCancelar_Click();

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
    EleccionNotas m_eleccion;
    QString m_titulo;
    bool m_cargado = false;
    bool m_esTutor = false;
    EstadoHoja m_estado;
    Coleccion<cAlumno> m_alumnos;
    // The pupil the boxes show; null before the first is shown.
    cAlumno* m_mostrado = nullptr;
    std::unique_ptr<RejillaNotasAlumno> m_rejillaAlumno;
    std::unique_ptr<RejillaValores> m_rejillaValores;
    NavegacionHoja* m_navegacion = nullptr;
    bool m_centrada = false;
};

} // namespace brumel
