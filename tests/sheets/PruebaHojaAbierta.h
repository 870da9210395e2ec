#pragma once
// Base fixture of a grade sheet's window tests, over the fixture that makes
// its publication: the sheet loaded as its selection window loads it and
// shown, and the publications window a save marks.

#include "EleccionNotas.h"
#include "RecorridoHojas.h"
#include "cAlumno.h"
#include "frmPublicaciones.h"
#include "modPrincipal.h"

#include <QTest>
#include <memory>

template <class Hoja, class Base>
class PruebaHojaAbierta : public Base {
protected:
    void TearDown() override
    {
        hoja.reset();
        publicaciones.reset();
        brumel::MostrarAnchoCompleto = false;
        Base::TearDown();
    }

    // Loads the sheet as the selection window does and shows it.
    bool abrir(const brumel::EleccionNotas& e)
    {
        hoja = std::make_unique<Hoja>(e);
        return recorrido::mostrarHoja(*hoja, e);
    }
    auto& ui() { return *hoja->ui(); }
    auto* notas() { return hoja->ui()->qfgNotasAlumno; }
    const brumel::cAlumno& alumno(int id) { return hoja->ColAlumnos().elemento(id); }

    std::unique_ptr<Hoja> hoja;
    std::unique_ptr<brumel::frmPublicaciones> publicaciones;
};
