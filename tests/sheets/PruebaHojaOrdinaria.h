#pragma once
// Base fixture of the ordinary sheets' window tests, by pupil and by
// subject: the sheet loaded as its selection window loads it and shown, and
// its grids and pupil panel as the tests reach them.

#include "PruebaHoja.h"
#include "PruebaHojaAbierta.h"

#include "ManejoRejilla.h"

#include "PanelAlumno.h"
#include "ui_PanelAlumno.h"

template <class Hoja>
class PruebaHojaOrdinaria : public PruebaHojaAbierta<Hoja, PruebaHoja> {
protected:
    brumel::PanelAlumno& panelAlumno() { return *this->hoja->ui()->panelAlumno; }
    Ui::PanelAlumno& panel() { return *panelAlumno().ui(); }
    plat::grid::GradeGrid* valores() { return panel().qfgNotasTutor; }
};
