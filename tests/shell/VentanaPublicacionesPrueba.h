#pragma once
// Base fixture of the tests that work on the program database: a fresh
// program folder whose Brumel.mdb is created and connected, and the
// publications window opened and driven as a teacher does.

#include "ProgramaPrueba.h"

#include "IntroduccionNotas.h"
#include "cIFunciones.h"
#include "denBrumel.h"
#include "frmPublicaciones.h"
#include "ui_frmPublicaciones.h"

#include "db/Database.h"
#include "fixtures/BrumelDb.h"
#include "grid/ListGrid.h"

#include <QTableWidget>
#include <QTest>
#include <memory>
#include <set>

class ProgramaConBd : public ProgramaPrueba {
protected:
    void SetUp() override
    {
        ProgramaPrueba::SetUp();
        fixtures::createBrumelDb(ruta("Brumel.mdb"));
        plat::db::Connection& con = programa();
        brumel::cIFunciones().EstablecerRutaConexion(con, ruta("Brumel.mdb"));
        con.open();
    }
    void TearDown() override
    {
        brumel::InstalarIntroduccionNotas({});
        ProgramaPrueba::TearDown();
    }

    plat::db::Connection& programa() { return brumel::denBrumel::instancia().conPublicacion(); }
    int contar(const QString& sql, const QVariantList& valores = {})
    {
        return programa().execute(sql, valores).value(0).toInt();
    }

    // The publications window as the main window opens it after the login
    // of the user with that original id, in centre 1.
    std::unique_ptr<brumel::frmPublicaciones> abrirPublicaciones(int centroOriginal, int usuarioOriginal,
                                                                 bool cargado = true)
    {
        auto v = std::make_unique<brumel::frmPublicaciones>();
        v->setIdCentro(1);
        v->setIdCentroOriginal(centroOriginal);
        v->setIdUsuarioOriginal(usuarioOriginal);
        plat::db::Recordset usuario =
            programa().execute("SELECT IdUsuario FROM Usuario WHERE CodUsuarioOriginal=?", {usuarioOriginal});
        v->setIDUsuario(usuario.recordCount() > 0 ? usuario.value(0).toInt() : 1);
        EXPECT_EQ(v->Cargar(), cargado);
        if (cargado)
            v->show();
        return v;
    }

public:
    static plat::grid::ListGrid* rejilla(const brumel::frmPublicaciones& v) { return v.ui()->msgPublicaciones; }

    // Rows by their item keys.
    static std::set<QString> claves(const brumel::frmPublicaciones& v)
    {
        std::set<QString> c;
        for (int f = 1; f < rejilla(v)->rows(); ++f)
            c.insert(rejilla(v)->rowData(f).toString());
        return c;
    }

    static void pulsarFila(brumel::frmPublicaciones& v, int fila)
    {
        QTableWidget* tabla = rejilla(v)->view();
        tabla->scrollTo(tabla->model()->index(fila - 1, 0));
        const QPoint punto = tabla->visualRect(tabla->model()->index(fila - 1, 0)).center();
        QTest::mouseClick(tabla->viewport(), Qt::LeftButton, {}, punto);
    }
};
