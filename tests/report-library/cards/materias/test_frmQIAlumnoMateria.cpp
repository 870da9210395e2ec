#include "PruebaMaterias.h"

#include "materias/frmQIAlumnoMateria.h"
#include "ui_frmQIAlumnoMateria.h"

#include "Asistentes.h"
#include "frmInforme.h"
#include "ui_frmInforme.h"

#include "system/Hourglass.h"
#include "system/Modal.h"

#include "ListasPrueba.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

using informes::materias::frmQIAlumnoMateria;

class frmQIAlumnoMateriaTest : public PruebaMaterias {
protected:
    void SetUp() override
    {
        PruebaMaterias::SetUp();
        Abrir();
    }
    void TearDown() override
    {
        ventana.reset();
        PruebaMaterias::TearDown();
    }
    void Abrir()
    {
        ventana = std::make_unique<frmQIAlumnoMateria>();
        ventana->show();
        QApplication::processEvents();
    }
    Ui::frmQIAlumnoMateria& ui() { return *ventana->ui(); }

    // Chooses an entry as the teacher does, with the arrow keys.
    static void Elegir(QComboBox* combo, const QString& texto) { ElegirConTeclas(combo, texto); }
    bool BotonesInforme() { return ui().cmdResumen_2->isEnabled() && ui().cmdResumen_3->isEnabled(); }
    // The window as it stands when no report is built.
    void EnReposo()
    {
        EXPECT_FALSE(ventana->Generando());
        for (QWidget* w : {static_cast<QWidget*>(ui().cmdResumen_0), static_cast<QWidget*>(ui().cmdResumen_1),
                           static_cast<QWidget*>(ui().cmdResumen_4), static_cast<QWidget*>(ui().fraResumen_0),
                           static_cast<QWidget*>(ui().fraResumen_1)})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(BotonesInforme());
        EXPECT_FALSE(plat::sys::isBusy()) << "the pointer is back";
        EXPECT_EQ(FilasEnReport("Datos para Boletines") + FilasEnReport("Evaluacion Boletines"), 0);
    }

    std::unique_ptr<frmQIAlumnoMateria> ventana;
};

// The window loads with its captions, the filter page and the first entry
// of every list; "Ayuda" opens the help at its contents; the order tab
// shows the order page.
TEST_F(frmQIAlumnoMateriaTest, LoadsWithItsCaptionsAndTheFirstOfEveryList)
{
    EXPECT_EQ(ventana->windowTitle(), "Asistente para informes. Informe de evaluación por materias");
    EXPECT_EQ(ui().tabResumen->tabText(0), "Condiciones de filtro");
    EXPECT_EQ(ui().tabResumen->tabText(1), "Orden del listado");
    EXPECT_EQ(ui().tabResumen->currentWidget(), ui().fraResumen_0);
    EXPECT_EQ(ui().fraResumen_3->title(), "Resumen de evaluación");
    EXPECT_EQ(ui().lblResumen_0->text(), "Tipo enseñanza:");
    EXPECT_EQ(ui().chkRecuperacion->text(), "Recuperación solo suspensos");
    EXPECT_EQ(ui().optResumen_0->text(), "Nº de orden el alumno en la sección");
    EXPECT_TRUE(ui().optResumen_0->isChecked());
    EXPECT_EQ(ui().cboResumen_0->currentText(), "Educación Primaria");
    EXPECT_EQ(ui().cboResumen_2->currentText(), "3º Primaria A");
    EXPECT_EQ(ui().cboResumen_3->currentText(), "1ª Evaluación");
    EXPECT_TRUE(ui().chkRecuperacion->isVisible());
    EXPECT_FALSE(ventana->windowIcon().isNull());
    EnReposo();

    QTest::mouseClick(ui().cmdResumen_0, Qt::LeftButton);
    EXPECT_EQ(ayuda, QList<int>{0}) << "the help's contents";
    ui().tabResumen->setCurrentIndex(1);
    EXPECT_TRUE(ui().optResumen_1->isVisible());
    EXPECT_FALSE(ui().chkRecuperacion->isVisible());
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
}

// "Ver Informe" previews the report of the choice, Enter prints it; the
// staging tables are empty again and the window is as it was.
TEST_F(frmQIAlumnoMateriaTest, ViewReportPreviewsAndEnterPrints)
{
    Elegir(ui().cboResumen_0, "Educación Secundaria Obligatoria");
    Elegir(ui().cboResumen_3, "2ª Evaluación");
    EXPECT_TRUE(ui().chkRecuperacion->isVisible());
    Elegir(ui().cboResumen_3, "Final");
    EXPECT_FALSE(ui().chkRecuperacion->isVisible()) << "not for a final evaluation";
    ui().tabResumen->setCurrentIndex(1);
    QTest::mouseClick(ui().optResumen_1, Qt::LeftButton, {}, QPoint(8, ui().optResumen_1->height() / 2));
    ASSERT_TRUE(ui().optResumen_1->isChecked());

    QTest::mouseClick(ui().cmdResumen_2, Qt::LeftButton);
    ASSERT_EQ(salida.documentos.size(), 1u);
    EXPECT_TRUE(salida.documentos[0].vista);
    EXPECT_EQ(motor.reportFileName(), ruta("Informes/Informe de ESO, BUP, COU, FP por materias Final.rpt"));
    EnReposo();

    QTest::keyClick(ventana.get(), Qt::Key_Return);
    ASSERT_EQ(salida.documentos.size(), 2u) << "Enter is \"Imprimir\"";
    EXPECT_FALSE(salida.documentos[1].vista);
    EnReposo();
    EXPECT_TRUE(ventana->isVisible());
}

// While the report is built the window lets its events run but refuses to
// close, by its close box and by Esc; afterwards Esc closes it.
TEST_F(frmQIAlumnoMateriaTest, RefusesToCloseWhileBuildingAndEscClosesItAfter)
{
    bool visto = false;
    QTimer::singleShot(0, ventana.get(), [&] {
        visto = true;
        EXPECT_TRUE(ventana->Generando());
        EXPECT_FALSE(ui().cmdResumen_3->isEnabled());
        EXPECT_FALSE(ui().fraResumen_0->isEnabled());
        EXPECT_TRUE(plat::sys::isBusy());
        ventana->close();
        EXPECT_TRUE(ventana->isVisible());
        QTest::keyClick(ventana.get(), Qt::Key_Escape);
        EXPECT_TRUE(ventana->isVisible());
    });
    QTest::mouseClick(ui().cmdResumen_3, Qt::LeftButton);
    EXPECT_TRUE(visto) << "the build lets the window's events run";
    EXPECT_EQ(salida.documentos.size(), 1u);
    EnReposo();

    QTest::keyClick(ventana.get(), Qt::Key_Escape);
    EXPECT_FALSE(ventana->isVisible()) << "Esc is \"Salir\"";
}

// A build that fails: one error box, no "no data" after it, the window put
// back and working; nothing left in the staging tables.
TEST_F(frmQIAlumnoMateriaTest, AFailedBuildShowsOnlyTheErrorBox)
{
    enPublicacion("DROP TABLE Alumno_NumEvaluacion");
    QTest::mouseClick(ui().cmdResumen_2, Qt::LeftButton);
    ASSERT_EQ(script.messages.size(), 1u) << script.texts().join('|').toStdString();
    const QString falta = "Error 1: La base de datos '" + publicacion + "' no tiene la tabla 'Alumno_NumEvaluacion'.";
    EXPECT_EQ(script.messages[0].text, falta);
    EXPECT_EQ(script.messages[0].icon(), plat::sys::Critical);
    EXPECT_TRUE(salida.documentos.empty());
    EnReposo();

    script.messages.clear();
    Elegir(ui().cboResumen_2, "3º Primaria C");
    QTest::mouseClick(ui().cmdResumen_2, Qt::LeftButton);
    ASSERT_EQ(script.messages.size(), 1u) << script.texts().join('|').toStdString();
    EXPECT_EQ(script.messages[0].text, falta) << "no \"No se han encontrado datos\" after a failed build";
}

// A file the cascade cannot open: the error box; once it is back the same
// choice works. A user without publications has no report buttons.
TEST_F(frmQIAlumnoMateriaTest, ACascadeErrorAndAUserWithoutPublications)
{
    ASSERT_TRUE(QFile::rename(publicacion, publicacion + ".aparte"));
    conPublicacion().close();
    Elegir(ui().cboResumen_0, "Educación Secundaria Obligatoria");
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].text.startsWith("Error 3024: ")) << script.messages[0].text.toStdString();
    EXPECT_FALSE(BotonesInforme()) << "nothing to report from";
    EXPECT_TRUE(ui().cmdResumen_4->isEnabled());

    ASSERT_TRUE(QFile::rename(publicacion + ".aparte", publicacion));
    Elegir(ui().cboResumen_2, "2º ESO B");
    EXPECT_TRUE(BotonesInforme());

    informes::objConfiguracion().setIDUsuarioBrumel(2);
    Abrir();
    EXPECT_EQ(ui().cboResumen_0->count(), 0);
    EXPECT_FALSE(BotonesInforme());
    EXPECT_FALSE(ui().chkRecuperacion->isVisible());
}

// From the catalogue: "Informe de evaluación por materias" and "Siguiente >"
// open the wizard; "Salir" and "< Anterior" go back to the catalogue.
TEST_F(frmQIAlumnoMateriaTest, OpensFromTheCatalogueAndGoesBackToIt)
{
    ventana.reset();
    informes::materias::RegistrarInformeMaterias();
    const auto alInforme = [](informes::frmInforme* catalogo) {
        QTreeWidget* arbol = catalogo->ui()->trvNodos;
        QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualItemRect(arbol->topLevelItem(0)).center());
        QTreeWidget* lista = catalogo->ui()->lwlstInformes;
        const QList<QTreeWidgetItem*> informes = lista->findItems("Informe de evaluación por materias", Qt::MatchExactly);
        ASSERT_EQ(informes.size(), 1);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(informes[0]).center());
        QTest::mouseClick(catalogo->ui()->cmdInformes_1, Qt::LeftButton);
    };
    int asistentes = 0, catalogos = 0;
    plat::sys::ModalHandlerGuard guardia([&](QWidget* w) {
        QApplication::processEvents();
        if (auto* catalogo = qobject_cast<informes::frmInforme*>(w)) {
            if (++catalogos <= 2)
                alInforme(catalogo);
            else
                QTest::mouseClick(catalogo->ui()->cmdInformes_2, Qt::LeftButton);
        } else if (auto* asistente = qobject_cast<frmQIAlumnoMateria*>(w)) {
            EXPECT_EQ(asistente->ui()->cboResumen_3->currentText(), "1ª Evaluación");
            QTest::mouseClick(++asistentes == 1 ? asistente->ui()->cmdResumen_4 : asistente->ui()->cmdResumen_1,
                              Qt::LeftButton);
        } else {
            ADD_FAILURE() << "unexpected window " << w->metaObject()->className();
        }
        if (w->isVisible()) {
            ADD_FAILURE() << w->metaObject()->className() << " stayed open";
            w->close();
        }
        return 0;
    });
    informes::cAsignarDatos().ActivarFormulario();
    EXPECT_EQ(asistentes, 2);
    EXPECT_EQ(catalogos, 3);
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
}

} // namespace
