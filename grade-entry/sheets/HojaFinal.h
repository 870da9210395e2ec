#pragma once
// What the final-evaluation sheets share, by pupil and by subject: the
// grid of final grades (RejillaFinal), the tutor's promotion decision and
// observation (PanelPromocion), the model read once before the sheet shows,
// the message when there is nothing to grade, and "&Aceptar", which writes
// every loaded pupil in one transaction.
//
// Loading and saving are hooks: a sheet says how it reads its model and how
// it writes it, and what its list holds.

#include "CargaFinal.h"
#include "HojaAlumnos.h"
#include "PromocionFinal.h"
#include "RejillaFinal.h"

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;

namespace brumel {

class PanelPromocion;

class HojaFinal : public HojaAlumnos {
    Q_OBJECT
public:
    bool Cargar() override;

    PanelPromocion& Panel() const { return *m_panel; }

public slots:
    void qfgNotasAlumno_EnterCell() override;
    void qfgNotasAlumno_AfterEdit() override;
    void qfgNotasAlumno_LostFocus() override;
    void cmdAceptar_Click() override;

protected:
    // The controls of the sheet's window that this part works with: those
    // of every sheet and the tutor's promotion and observation.
    struct Controles : ControlesHoja {
        QCheckBox* promocion;
        QWidget* marcoObservacion;
        QLabel* rotuloObservacion;
        QComboBox* observacion;
    };

    HojaFinal(const EleccionNotas& eleccion, QWidget* parent);
    // Sets the shared part up on the window's controls, with the grid of
    // that form; called once, by the window's constructor.
    void Iniciar(const Controles& controles, RejillaFinal::Forma forma);

    // Reads into m_alumnos the pupils the teacher grades, with their final
    // model; the items left out because of a damaged row.
    virtual int CargarModelo();
    // Writes every loaded pupil. Runs inside the save: a failure reaches
    // the caller, which reports it and keeps the sheet open.
    virtual void GuardarModelo();
    // Fills the list the teacher moves through and shows its first entry.
    virtual void LlenarLista() = 0;
    // Whether a teacher who is not the tutor sees the pupils' observations.
    virtual bool ObservacionParaTodos() const { return true; }
    // What the course lets the teacher decide about the pupils: promotion,
    // tutor's observation. Read once the course is.
    virtual ReglasPromocion Reglas() const
    {
        return ReglasPromocion(m_curso.promocion, m_esTutor, m_eleccion.TodosProm);
    }

    Controles m_controles{};
    CursoFinal m_curso;
    std::optional<ReglasPromocion> m_reglas;
    std::unique_ptr<RejillaFinal> m_rejilla;
    PanelPromocion* m_panel = nullptr;

private:
    RejillaFinal::Forma m_forma;
};

} // namespace brumel
