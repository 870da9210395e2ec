#pragma once
// What the ordinary grade sheets share, by pupil and by subject: the page
// "Notas" with the grade grid and the page "Tutor" with the pupil panel,
// which only the section's tutor sees; the grade model, read once before
// the sheet shows; and "&Aceptar", which stores what was typed in the
// panel's boxes and writes every loaded pupil in one transaction.
//
// Loading and saving are hooks: a sheet says how it reads its model and
// how it writes it, and what its list holds.

#include "CargaNotas.h"
#include "EstadosLeidos.h"
#include "HojaAlumnos.h"
#include "RejillaNotasAlumno.h"

#include <memory>

class QTabWidget;

namespace brumel {

class PanelAlumno;

class HojaOrdinaria : public HojaAlumnos {
    Q_OBJECT
public:
    bool Cargar() override;

public slots:
    void qfgNotasAlumno_EnterCell() override;
    void qfgNotasAlumno_AfterEdit() override;
    void qfgNotasAlumno_LostFocus() override;
    void cmdAceptar_Click() override;

protected:
    // The controls of the sheet's window that this part works with: those
    // of every sheet, the pages and the pupil panel.
    struct Controles : ControlesHoja {
        QTabWidget* pestanas;
        PanelAlumno* panel;
    };

    HojaOrdinaria(const EleccionNotas& eleccion, QWidget* parent);
    // Sets the shared part up on the window's controls, with the grade grid
    // of that form; called once, by the window's constructor.
    void Iniciar(const Controles& controles, RejillaNotasAlumno::Forma forma);

    // Reads into m_alumnos the pupils the teacher grades, with their grade
    // model; the items left out because of a damaged row.
    virtual int CargarModelo() = 0;
    // Writes every loaded pupil. Runs inside the save: a failure reaches
    // the caller, which reports it and keeps the sheet open.
    virtual void GuardarModelo() = 0;
    // Fills the list the teacher moves through and shows its first entry.
    virtual void LlenarLista() = 0;
    // Whether the page "Tutor" is shown: to the section's tutor.
    virtual bool MuestraPaginaTutor() const { return m_esTutor; }

    // The stored states the load read are read again by the save.
    void PublicacionReabierta() override { m_estados.marca = {}; }

    // The ordinary loader and save, for the hooks.
    int CargarNotasOrdinarias(CargaNotas::Opciones opciones);
    void GuardarNotasOrdinarias(bool escribirValores);

    Controles m_controles{};
    std::unique_ptr<RejillaNotasAlumno> m_rejillaAlumno;
    PanelAlumno* m_panel = nullptr;
    // The stored states of the grade rows as the load read them.
    EstadosLeidos m_estados;
};

} // namespace brumel
