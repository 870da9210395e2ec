#pragma once
// Base fixture of the tests that drive a sheet of any family, by pupil or by
// subject, ordinary, final or pending, as the tutor of 2º ESO A: a fresh
// publication made ready for the case, the sheet opened on it as its
// selection window opens it and shown on an entry of its list, and
// "&Aceptar".

#include "PruebaHoja.h"
#include "RecorridoHojas.h"

#include <QAbstractButton>
#include <QComboBox>
#include <functional>
#include <memory>

class PruebaHojaTutora : public PruebaHoja {
protected:
    void TearDown() override
    {
        hoja.reset();
        PruebaHoja::TearDown();
    }

    // A fresh publication changed by preparar, and the sheet loaded on it
    // for the tutor, showing the pupil or subject chosen; its grade grid.
    plat::grid::GradeGrid* abrir(const recorrido::CrearHoja& crear, int evaluacion,
                                 const std::function<void()>& preparar, const QString& entrada)
    {
        hoja.reset();
        nuevaPublicacion();
        preparar();
        hoja = recorrido::abrirHoja(crear, eleccionTutora(evaluacion));
        if (!hoja) {
            ADD_FAILURE() << "nothing to grade";
            return nullptr;
        }
        QComboBox* lista = recorrido::listaHoja(*hoja);
        lista->setCurrentIndex(lista->findText(entrada));
        EXPECT_EQ(lista->currentText(), entrada);
        return recorrido::notasHoja(*hoja);
    }
    // "&Aceptar", which saves and closes the sheet.
    void aceptar()
    {
        if (hoja->isVisible())
            hoja->findChild<QAbstractButton*>("cmdAceptar")->click();
        EXPECT_EQ(hoja->result(), QDialog::Accepted);
        EXPECT_FALSE(hoja->isVisible());
    }

    // The tutor's choice of 2º ESO A in an evaluation.
    static brumel::EleccionNotas eleccionTutora(int evaluacion)
    {
        return eleccionSegundoEso(ids::usuarioTutora, ids::seccion2EsoA, evaluacion,
                                  evaluacion == ids::evaluacion1 ? "1ª Evaluación" : "Final");
    }

    std::unique_ptr<brumel::HojaAlumnos> hoja;
};
