#pragma once
// Step 3 of grade entry pupil by pupil in a final evaluation: the pupils of
// the section one at a time, each with one grid row per subject (final
// grade, observation grade, support measure) and, beside the grid, the
// tutor's observation and the promotion decision. Nothing is written until
// "&Aceptar", which rewrites every loaded pupil and subject at once.

#include "CargaFinal.h"
#include "Coleccion.h"
#include "EleccionNotas.h"
#include "EstadoHoja.h"
#include "PromocionFinal.h"
#include "cAlumno.h"

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class frmNotaManualFinal;
}

namespace brumel {

class RejillaFinal;

class frmNotaManualFinal : public QDialog {
    Q_OBJECT
public:
    explicit frmNotaManualFinal(const EleccionNotas& eleccion, QWidget* parent = nullptr);
    ~frmNotaManualFinal() override;

    // Teaching type, course and section as the selection window shows them.
    QString Titulo() const { return m_titulo; }
    void setTitulo(const QString& titulo) { m_titulo = titulo; }

    // Reads the pupils the teacher may grade and their grades, and shows the
    // first. False, after the message saying so, when there is nothing to
    // grade: the sheet is then not to be shown. Database errors reach the
    // caller.
    bool Cargar();
    bool Cargado() const { return m_cargado; }

    Ui::frmNotaManualFinal* ui() const { return m_ui.get(); }

public slots:
    void cboAlumnos_Click();
    void cboObservacion_Click();
    void chkPromocion_Click();
    void qfgNotasAlumno_EnterCell();
    void qfgNotasAlumno_AfterEdit();
    void qfgNotasAlumno_LostFocus();
    void cmdAceptar_Click();
    void cmdCancelar_Click();

private:
    void MostrarPromocion();
    void CargarObservaciones(const cAlumno& alumno);
    cAlumno* AlumnoElegido() const;
    cMateria* MateriaDeFila(int fila) const;

    std::unique_ptr<Ui::frmNotaManualFinal> m_ui;
    EleccionNotas m_eleccion;
    QString m_titulo;
    bool m_cargado = false;
    bool m_esTutor = false;
    EstadoHoja m_estado;
    CursoFinal m_curso;
    std::optional<ReglasPromocion> m_reglas;
    Coleccion<cAlumno> m_alumnos;
    std::unique_ptr<RejillaFinal> m_rejilla;
};

} // namespace brumel
