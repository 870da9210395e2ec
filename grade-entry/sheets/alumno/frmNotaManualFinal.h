#pragma once
// Step 3 of grade entry pupil by pupil in a final evaluation: the pupils of
// the section one at a time, each with one grid row per subject (final
// grade, observation grade, support measure) and, beside the grid, the
// tutor's observation and the promotion decision. Nothing is written until
// "&Aceptar", which rewrites every loaded pupil and subject at once.

#include "CargaFinal.h"
#include "HojaAlumnos.h"
#include "PromocionFinal.h"

#include <memory>
#include <optional>

namespace Ui {
class frmNotaManualFinal;
}

namespace brumel {

class PanelPromocion;
class RejillaFinal;

class frmNotaManualFinal : public HojaAlumnos {
    Q_OBJECT
public:
    explicit frmNotaManualFinal(const EleccionNotas& eleccion, QWidget* parent = nullptr);
    ~frmNotaManualFinal() override;

    bool Cargar() override;

    Ui::frmNotaManualFinal* ui() const { return m_ui.get(); }

public slots:
    void cboAlumnos_Click();
    void qfgNotasAlumno_EnterCell();
    void qfgNotasAlumno_AfterEdit();
    void qfgNotasAlumno_LostFocus();
    void cmdAceptar_Click();

private:
    cAlumno* AlumnoElegido() const;

    std::unique_ptr<Ui::frmNotaManualFinal> m_ui;
    CursoFinal m_curso;
    std::optional<ReglasPromocion> m_reglas;
    std::unique_ptr<RejillaFinal> m_rejilla;
    PanelPromocion* m_panel = nullptr;
};

} // namespace brumel
