#include "PruebaBoletines.h"

#include "boletines/frmQIBoletinFinal.h"
#include "ui_frmQIBoletinFinal.h"

#include "frmInforme.h"
#include "ui_frmInforme.h"

#include "system/Hourglass.h"
#include "system/Modal.h"

#include "ListasPrueba.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

namespace bp = boletines_prueba;
using informes::boletines::frmQIBoletinFinal;

class frmQIBoletinFinalTest : public PruebaBoletines {
protected:
    void SetUp() override
    {
        PruebaBoletines::SetUp();
        ventana = std::make_unique<frmQIBoletinFinal>();
        ventana->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        ventana.reset();
        PruebaBoletines::TearDown();
    }
    Ui::frmQIBoletinFinal& ui() { return *ventana->ui(); }

    // Chooses an entry as the teacher does, with the arrow keys.
    static void Elegir(QComboBox* combo, const QString& texto) { ElegirConTeclas(combo, texto); }
    // Clicks a check or option box on its box, where it takes the click.
    static void Pulsar(QAbstractButton* boton)
    {
        QTest::mouseClick(boton, Qt::LeftButton, {}, QPoint(8, boton->height() / 2));
    }
    void Eso()
    {
        Elegir(ui().cboTipoEnsenanza, "Educación Secundaria Obligatoria");
        Elegir(ui().cboSecciones, "2º ESO A");
    }
    // The window as it stands when no build runs.
    void EnReposo()
    {
        EXPECT_FALSE(ventana->Generando());
        EXPECT_EQ(ui().pilaFiltro->currentWidget(), ui().paginaRango) << "the progress frame is gone";
        for (QWidget* w : {static_cast<QWidget*>(ui().cmdInformes_0), static_cast<QWidget*>(ui().cmdInformes_1),
                           static_cast<QWidget*>(ui().cmdInformes_2), static_cast<QWidget*>(ui().cmdInformes_3),
                           static_cast<QWidget*>(ui().cmdInformes_4), static_cast<QWidget*>(ui().cboTipoEnsenanza),
                           static_cast<QWidget*>(ui().cboSecciones)})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(plat::sys::isBusy()) << "the pointer is back";
        EXPECT_EQ(FilasEnReport("Datos para Boletines") + FilasEnReport("Evaluacion Boletines"), 0);
    }

    std::unique_ptr<frmQIBoletinFinal> ventana;
};

// The window loads with its captions, the first teaching type's cascade and
// the report buttons enabled.
TEST_F(frmQIBoletinFinalTest, LoadsWithItsCaptionsAndTheFirstOfEveryList)
{
    EXPECT_EQ(ventana->windowTitle(), "Asistente para informes. Informe de evaluación por alumnos");
    EXPECT_EQ(ui().tabAlumnos->tabText(0), "Condiciones de filtro");
    EXPECT_EQ(ui().tabAlumnos->tabText(1), "Orden del listado");
    EXPECT_EQ(ui().fraAlumnos_4->title(), "Rango de alumnos a mostrar:");
    EXPECT_EQ(ui().cboTipoEnsenanza->currentText(), "Educación Primaria");
    EXPECT_EQ(ui().cboSecciones->currentText(), "3º Primaria A");
    EXPECT_EQ(ui().cboEvaluaciones->currentText(), "1ª Evaluación");
    EXPECT_EQ(ui().cboAlumnos_0->currentText(), "Todos");
    EXPECT_EQ(ui().cboAlumnos_0->count(), 5);
    EXPECT_TRUE(ui().optEvaluaciones_1->isChecked());
    EXPECT_TRUE(ui().optAlumnos_0->isChecked()) << "alphabetical order at first";
    EXPECT_TRUE(ui().cmdInformes_2->isEnabled());
    EXPECT_TRUE(ui().cmdInformes_4->isEnabled());
    EXPECT_FALSE(ventana->windowIcon().isNull());

    QTest::mouseClick(ui().cmdInformes_0, Qt::LeftButton);
    EXPECT_EQ(ayuda, QList<int>{138});
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
}

// "Ver Informe" builds the cards of the choice and previews them; the
// tables are empty again and the window is as it was.
TEST_F(frmQIBoletinFinalTest, ViewReportPreviewsTheCardsOfTheChoice)
{
    Eso();
    Pulsar(ui().chkRecuperacion_0);
    ASSERT_TRUE(ui().chkRecuperacion_0->isChecked());
    ui().tabAlumnos->setCurrentIndex(1);
    Pulsar(ui().optAlumnos_1);
    ASSERT_TRUE(ui().optAlumnos_1->isChecked());
    QTest::mouseClick(ui().cmdInformes_2, Qt::LeftButton);

    ASSERT_EQ(salida.documentos.size(), 1u);
    EXPECT_TRUE(salida.documentos[0].vista);
    EXPECT_EQ(salida.documentos[0].documento.pages.size(), 4u);
    EXPECT_EQ(motor.reportFileName(), ruta("Informes/63 Boletin secundaria con objetivos 3ev.rpt"));
    EXPECT_TRUE(motor.sortField().isEmpty()) << "by number in the section";
    QStringList primeraPagina;
    for (const plat::report::DrawOp& op : salida.documentos[0].documento.pages[0].ops)
        primeraPagina << QString(op.text).replace(u'\n', u' ');
    EXPECT_TRUE(primeraPagina.contains("Fernández Gil, Lucía")) << "roll number 1 first";
    EnReposo();
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();

    // "Imprimir" sends the same report to the printer.
    QTest::mouseClick(ui().cmdInformes_4, Qt::LeftButton);
    ASSERT_EQ(salida.documentos.size(), 2u);
    EXPECT_FALSE(salida.documentos[1].vista);
}

// "Cancelar" during the build: nothing is shown, "Operación cancelada",
// both tables empty. Meanwhile the window shows the progress, keeps the
// busy pointer and refuses to close.
TEST_F(frmQIBoletinFinalTest, CancelStopsTheBuild)
{
    bool visto = false;
    QTimer::singleShot(0, ventana.get(), [&] {
        visto = true;
        EXPECT_TRUE(ventana->Generando());
        EXPECT_EQ(ui().pilaFiltro->currentWidget(), ui().paginaProgreso);
        EXPECT_FALSE(ui().cmdInformes_3->isEnabled());
        EXPECT_TRUE(plat::sys::isBusy());
        ventana->close();
        EXPECT_TRUE(ventana->isVisible()) << "closing is refused while the cards are built";
        QTest::keyClick(ventana.get(), Qt::Key_Escape);
        EXPECT_TRUE(ventana->isVisible());
        QTest::mouseClick(ui().cmdCancelProgres, Qt::LeftButton);
    });
    QTest::mouseClick(ui().cmdInformes_2, Qt::LeftButton);
    EXPECT_TRUE(visto) << "the build lets the window's events run";
    EXPECT_TRUE(salida.documentos.empty());
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text, "Operación cancelada");
    EnReposo();
    EXPECT_TRUE(ventana->isVisible());
}

// An error during the build: the error box, the window put back, nothing
// left in the staging tables, and the wizard goes on working.
TEST_F(frmQIBoletinFinalTest, AnErrorDuringTheBuildShowsTheErrorBoxAndTheWindowGoesOn)
{
    enPublicacion("DROP TABLE Seccion_Alumno");
    QTest::mouseClick(ui().cmdInformes_2, Qt::LeftButton);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text,
              "Error 1: La base de datos '" + publicacion + "' no tiene la tabla 'Seccion_Alumno'.");
    EXPECT_EQ(script.messages[0].icon(), plat::sys::Critical);
    EXPECT_EQ(script.messages[0].title, "Aplicación Brumel");
    EXPECT_TRUE(salida.documentos.empty());
    EnReposo();
    Eso();
    EXPECT_EQ(ui().cboAlumnos_0->count(), 5) << "the cascade works after the error";
}

// An error in a list's handler (the chosen evaluation's file is gone): the
// error box; once the file is back, the same choice works.
TEST_F(frmQIBoletinFinalTest, AnErrorInTheCascadeLeavesTheWindowWorking)
{
    ASSERT_TRUE(QFile::rename(publicacion, publicacion + ".aparte"));
    informes::denInformes::instancia().conPublicacion().close();
    Elegir(ui().cboTipoEnsenanza, "Educación Secundaria Obligatoria");
    ASSERT_FALSE(script.messages.empty());
    EXPECT_TRUE(script.messages[0].text.startsWith("Error 3024: ")) << script.messages[0].text.toStdString();
    EXPECT_EQ(script.messages[0].icon(), plat::sys::Critical);

    ASSERT_TRUE(QFile::rename(publicacion + ".aparte", publicacion));
    script.messages.clear();
    Elegir(ui().cboSecciones, "2º ESO B");
    Elegir(ui().cboSecciones, "2º ESO A");
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
    EXPECT_EQ(ui().cboAlumnos_0->count(), 5);
    EXPECT_FALSE(plat::sys::isBusy());
}

// "Finales" from the window: the recovery boxes go, the final evaluations come.
TEST_F(frmQIBoletinFinalTest, FinalesListsTheFinalEvaluations)
{
    Eso();
    EXPECT_TRUE(ui().chkRecuperacion_1->isVisible());
    Pulsar(ui().optEvaluaciones_0);
    EXPECT_TRUE(ui().optEvaluaciones_0->isChecked());
    EXPECT_FALSE(ui().optEvaluaciones_1->isChecked());
    EXPECT_FALSE(ui().chkRecuperacion_1->isVisible());
    EXPECT_EQ(ui().cboEvaluaciones->currentText(), "Final");
    Pulsar(ui().optEvaluaciones_0);
    EXPECT_TRUE(ui().optEvaluaciones_0->isChecked()) << "a second click keeps it chosen";
}

// From the catalogue: "Informe de evaluación por alumnos" opens the wizard;
// "< Anterior" closes it and the catalogue shows itself again, one modal
// window at a time.
TEST_F(frmQIBoletinFinalTest, OpensFromTheCatalogueAndGoesBackToIt)
{
    ventana.reset();
    informes::boletines::RegistrarInformeAlumnos();
    int vistas = 0, nivel = 0, nivelMaximo = 0;
    plat::sys::ModalHandlerGuard guardia([&](QWidget* w) {
        nivelMaximo = std::max(nivelMaximo, ++nivel);
        QApplication::processEvents();
        ++vistas;
        if (auto* catalogo = qobject_cast<informes::frmInforme*>(w)) {
            if (vistas == 1) {
                QTreeWidget* arbol = catalogo->ui()->trvNodos;
                QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {},
                                  arbol->visualItemRect(arbol->topLevelItem(0)).center());
                QTreeWidget* lista = catalogo->ui()->lwlstInformes;
                for (int i = 0; i < lista->topLevelItemCount(); ++i)
                    if (lista->topLevelItem(i)->text(0) == "Informe de evaluación por alumnos")
                        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                                          lista->visualItemRect(lista->topLevelItem(i)).center());
                QTest::mouseClick(catalogo->ui()->cmdInformes_1, Qt::LeftButton);
            } else {
                QTest::mouseClick(catalogo->ui()->cmdInformes_2, Qt::LeftButton);
            }
        } else if (auto* asistente = qobject_cast<frmQIBoletinFinal*>(w)) {
            EXPECT_EQ(asistente->ui()->cboTipoEnsenanza->currentText(), "Educación Primaria");
            QTest::mouseClick(asistente->ui()->cmdInformes_1, Qt::LeftButton);
        } else {
            ADD_FAILURE() << "unexpected window " << w->metaObject()->className();
            w->close();
        }
        --nivel;
        return 0;
    });
    informes::cAsignarDatos().ActivarFormulario();
    EXPECT_EQ(vistas, 3) << "catalogue, wizard, catalogue";
    EXPECT_EQ(nivelMaximo, 1);
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
}

} // namespace
