#pragma once
// Base fixture of the ordinary sheets' window tests, by pupil and by
// subject: the sheet loaded as its selection window loads it and shown, and
// its grids and pupil panel as the tests reach them.

#include "PruebaHoja.h"

#include "ManejoRejilla.h"

#include "PanelAlumno.h"
#include "frmPublicaciones.h"
#include "modPrincipal.h"
#include "ui_PanelAlumno.h"

#include <memory>

template <class Hoja>
class PruebaHojaOrdinaria : public PruebaHoja {
protected:
    void TearDown() override
    {
        hoja.reset();
        publicaciones.reset();
        brumel::MostrarAnchoCompleto = false;
        PruebaHoja::TearDown();
    }

    // Loads the sheet as the selection window does and shows it.
    bool abrir(const brumel::EleccionNotas& e)
    {
        hoja = std::make_unique<Hoja>(e);
        hoja->setTitulo(e.Titulo());
        if (!hoja->Cargar())
            return false;
        hoja->show();
        hoja->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(hoja.get()));
        return true;
    }
    auto& ui() { return *hoja->ui(); }
    brumel::PanelAlumno& panelAlumno() { return *hoja->ui()->panelAlumno; }
    Ui::PanelAlumno& panel() { return *panelAlumno().ui(); }
    plat::grid::GradeGrid* notas() { return hoja->ui()->qfgNotasAlumno; }
    plat::grid::GradeGrid* valores() { return panel().qfgNotasTutor; }
    const brumel::cAlumno& alumno(int id) { return hoja->ColAlumnos().elemento(id); }

    std::unique_ptr<Hoja> hoja;
    std::unique_ptr<brumel::frmPublicaciones> publicaciones;
};
