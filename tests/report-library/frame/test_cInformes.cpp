/*
 * Tests for cInformes::MostrarInforme, which fills a report template from staging tables loaded by
 * an EjecucionInforme and sends it to preview or to the printer. Grabadora replaces the report
 * output and records each send: its destination, zoom and drawn texts, the engine's formulas and
 * sort field, and how many staging rows were left. MostrarInformeTest loads the catalogue after
 * the session so that objConfiguracion().objCReport() exists. Its ejecutar helper fills example
 * rows through the run's connection, calls MostrarInforme and checks that the run has ended. The
 * tests cover the choice of button, formulas and sort order, broken templates, a missing printer,
 * the real preview dialog and a missing engine.
 */
#include "PruebaInformes.h"

#include "NombresRaros.h"

#include "EjecucionInforme.h"
#include "TextosInforme.h"
#include "cInformes.h"
#include "frmInforme.h"

#include "FilaContinuada.h"
#include "PdfText.h"
#include "com/ComError.h"
#include "fixtures/ReportDb.h"
#include "report/Output.h"
#include "system/Modal.h"

#include <QAction>
#include <QPrinterInfo>
#include <QPrintPreviewWidget>

namespace {

using informes::EjecucionInforme;
using informes::objConfiguracion;

// Records where a report is sent, and what the engine and the database held then.
class Grabadora : public plat::report::ReportOutput {
public:
    // One send. destino is "vista" for preview and "impresora" for printing, and zoom stays 0 when
    // printing.
    struct Envio {
        QString destino;
        int zoom = 0;
        QStringList textos;
        QMap<int, QString> formulas;
        QString orden;
        int filasPendientes = -1;   // staging rows another connection sees
    };
    // Set in SetUp and called on every send, so it must be set before any report is shown.
    std::function<int()> contarFilas;
    std::vector<Envio> envios;

    void preview(const plat::report::Document& d, int zoom) override { anotar(QStringLiteral("vista"), d, zoom); }
    void print(const plat::report::Document& d) override { anotar(QStringLiteral("impresora"), d, 0); }

private:
    void anotar(const QString& destino, const plat::report::Document& d, int zoom)
    {
        // Formulas and the sort field are read from the engine while the report is being sent,
        // because they are cleared after the run. Only the first page's non-empty texts are kept,
        // with line breaks turned into spaces so that a wrapped name matches as one string.
        Envio e{destino, zoom, {}, objConfiguracion().objCReport()->formulas(),
                objConfiguracion().objCReport()->sortField(), contarFilas()};
        for (const plat::report::DrawOp& op : d.pages.at(0).ops)
            if (op.kind == plat::report::DrawOp::Kind::Text && !op.text.isEmpty())
                e.textos << QString(op.text).replace(u'\n', u' ');
        envios.push_back(e);
    }
};

class MostrarInformeTest : public PruebaInformes {
protected:
    void SetUp() override
    {
        PruebaInformes::SetUp();
        entregarSesion();
        // Loading the catalogue creates the engine that objCReport returns; the last test unloads
        // it to show that MostrarInforme then fails.
        catalogo = std::make_unique<informes::frmInforme>();
        catalogo->Cargar();
        grabadora.contarFilas = [this] { return filasIntermedias(); };
    }
    void TearDown() override
    {
        catalogo->Descargar();
        catalogo.reset();
        PruebaInformes::TearDown();
    }

    // The example template under a report file's name in Informes/.
    QString plantilla(const QString& nombre)
    {
        const QString destino = ruta(QStringLiteral("Informes/") + nombre);
        // Any earlier file is removed first because QFile::copy does not overwrite an existing
        // file.
        QFile::remove(destino);
        EXPECT_TRUE(QFile::copy(QStringLiteral(PLANTILLA_EJEMPLO), destino));
        return destino;
    }

    int filasIntermedias()
    {
        int total = 0;
        for (const QString& t : informes::TablasIntermedias())
            total += enReport(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(t)).toInt();
        return total;
    }

    // A whole run, as a wizard makes it: open, fill, hand to the runner.
    void ejecutar(const QString& archivo, int boton, const std::optional<QStringList>& formulas = std::nullopt,
                  bool ordenar = false, const QString& campo = QString())
    {
        EjecucionInforme ejecucion;
        // The example rows are written through the run's own connection before the run starts.
        fixtures::SummaryRows{ejecucion.Conexion()}.example();
        informes::cInformes().MostrarInforme(ejecucion, archivo, boton, formulas, ordenar, campo);
        EXPECT_TRUE(ejecucion.Terminada());
    }

    std::unique_ptr<informes::frmInforme> catalogo;
    Grabadora grabadora;
};

TEST_F(MostrarInformeTest, TheButtonChoosesPreviewOrPrinterAndTheRunEndsBeforeEither)
{
    plat::report::OutputGuard guardia(&grabadora);
    const QString archivo = plantilla("104 Resumen Evaluacion.rpt");
    const struct {
        int boton;
        const char* destino;
    } casos[] = {{2, "vista"}, {3, "impresora"}, {4, "impresora"}};
    // The runner reads through conInformes as it is: it does not open it again.
    informes::denInformes::instancia().conInformes().execute("CREATE TEMP TABLE Marca (x INTEGER)");
    for (const auto& c : casos) {
        grabadora.envios.clear();
        ejecutar(archivo, c.boton);
        // A temporary table lives only in the session that created it, so finding it after every
        // run shows that conInformes was neither closed nor reopened.
        EXPECT_EQ(informes::denInformes::instancia().conInformes().execute("SELECT * FROM temp.Marca").fieldCount(), 1);
        ASSERT_EQ(grabadora.envios.size(), 1u) << c.boton;
        const Grabadora::Envio& e = grabadora.envios[0];
        EXPECT_EQ(e.destino, c.destino) << c.boton;
        EXPECT_EQ(e.filasPendientes, 0) << "the tables are empty and committed before the report is shown";
        EXPECT_TRUE(e.textos.contains("O'Donnell Ruiz, Sean")) << "yet the report holds the rows";
        if (c.boton == 2) {
            // Only a preview carries a zoom, and it is 90.
            EXPECT_EQ(e.zoom, 90);
        }
    }
    // No message may have been shown for any of the three buttons.
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
}

TEST_F(MostrarInformeTest, FormulasAndTheSortFieldAreSetForTheRunAndClearedAfterIt)
{
    plat::report::OutputGuard guardia(&grabadora);
    const QString resumen = plantilla("104 Resumen Evaluacion.rpt");
    const QString resumen2 = plantilla("104 Resumen Evaluacion2.rpt");
    const QString marta = "Sánchez Ortega, Marta", sean = "O'Donnell Ruiz, Sean";
    const struct {
        QString archivo;
        std::optional<QStringList> formulas;
        bool ordenar;
        QString campo;
        QString ordenEnvio;       // the sort field while the report is shown
        QString primero;          // the first pupil of the first section
        QString titulo;
        QString ordenDespues;     // what the engine keeps afterwards
    } casos[] = {
        {resumen, std::nullopt, false, "", "+{@OrdenSeccion}", sean, "RESUMEN DE EVALUACIÓN", "+{@OrdenSeccion}"},
        {resumen2, std::nullopt, false, "", "", marta, "RESUMEN DE EVALUACIÓN", ""},
        {resumen, QStringList{"Titulo='INFORME DE EVALUACIÓN DE 2º ESO'"}, true, "", "+{@Alumno}",
         "Fernández de la Vega Castellanos-Montenegro, María de los Ángeles", "INFORME DE EVALUACIÓN DE 2º ESO", ""},
        {resumen, std::nullopt, true, "-{@OrdenSeccion}", "-{@OrdenSeccion}", marta, "RESUMEN DE EVALUACIÓN", ""},
    };
    for (const auto& c : casos) {
        grabadora.envios.clear();
        ejecutar(c.archivo, 2, c.formulas, c.ordenar, c.campo);
        ASSERT_EQ(grabadora.envios.size(), 1u) << c.archivo.toStdString();
        const Grabadora::Envio& e = grabadora.envios[0];
        EXPECT_EQ(e.orden, c.ordenEnvio) << c.archivo.toStdString();
        EXPECT_EQ(e.textos.value(0), c.titulo);
        // The expected first pupil must come before each of the other two names, which checks the
        // order that the sort field produced.
        const qsizetype dePrimero = e.textos.indexOf(c.primero);
        EXPECT_GE(dePrimero, 0) << c.primero.toStdString();
        for (const QString& otro : {marta, sean})
            if (otro != c.primero) {
                EXPECT_LT(dePrimero, e.textos.indexOf(otro)) << c.primero.toStdString();
            }
        if (c.formulas) {
            EXPECT_EQ(e.formulas.value(1), c.formulas->value(0)) << "formula 1 is element 0";
        }
        EXPECT_TRUE(objConfiguracion().objCReport()->formulas().isEmpty()) << "cleared after the run";
        EXPECT_EQ(objConfiguracion().objCReport()->sortField(), c.ordenDespues);
    }
}

TEST_F(MostrarInformeTest, ABadTemplateShows501WithTheReasonAndTheRunStillEnds)
{
    plat::report::OutputGuard guardia(&grabadora);
    // Five failures: truncated JSON, a column missing from the "main" source, a missing subreport,
    // a template that does not exist, and a named pipe.
    QFile roto(ruta("Informes/104 Resumen Evaluacion.rpt"));
    ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
    roto.write("{\"page\": {}, ");
    roto.close();
    QFile columna(ruta("Informes/Informe de evaluación por materias.rpt"));
    ASSERT_TRUE(columna.open(QIODevice::WriteOnly));
    QFile ejemplo(QStringLiteral(PLANTILLA_EJEMPLO));
    ASSERT_TRUE(ejemplo.open(QIODevice::ReadOnly));
    // The example template with its "alumno" field renamed to a column that the source lacks.
    columna.write(ejemplo.readAll().replace("\"field\": \"alumno\"", "\"field\": \"NombreAlumno\""));
    columna.close();
    // A pipe in a template's place is never read: it would hold the report up for ever.
    const QString tuberia = ruta("Informes/78 Boletin Formacion Profesional.rpt");
    QFile::remove(tuberia);
    ASSERT_TRUE(pruebas::CrearRaro(pruebas::Raro::Tuberia, tuberia));

    const struct {
        QString archivo;
        QString razon;
    } casos[] = {
        {ruta("Informes/104 Resumen Evaluacion.rpt"), "104 Resumen Evaluacion.rpt no es JSON válido"},
        {ruta("Informes/Informe de evaluación por materias.rpt"),
         "la columna «NombreAlumno» no está en la fuente «main»"},
        {plantilla("54 Boletin de evaluacion primaria.rpt"), "no tiene el subinforme «54 Sub.rpt»"},
        {ruta("Informes/48 Boletin de evaluacion infantil.rpt"), "no se puede leer la plantilla"},
        {tuberia, "No se puede leer '" + tuberia + "': no es un archivo normal, sino una tubería."},
    };
    for (const auto& c : casos) {
        script.messages.clear();
        ejecutar(c.archivo, 2);
        ASSERT_EQ(script.messages.size(), 1u) << c.archivo.toStdString();
        const plat::sys::MessageRecord& m = script.messages[0];
        // Each failure gives exactly one critical message: resource text 501, a space and the
        // reason, under title 100. Afterwards the staging tables must be empty and no transaction
        // may be open.
        EXPECT_TRUE(m.text.startsWith(informes::TextoRecurso(501) + " ")) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(c.razon)) << m.text.toStdString();
        EXPECT_EQ(m.icon(), int(plat::sys::Critical));
        EXPECT_EQ(m.title, informes::TextoRecurso(100));
        EXPECT_EQ(filasIntermedias(), 0) << "the run ended normally";
        EXPECT_FALSE(informes::denInformes::instancia().conInformes().inTransaction());
    }
    EXPECT_TRUE(grabadora.envios.empty()) << "nothing is shown or printed";
}

TEST_F(MostrarInformeTest, PrintingWithoutAPrinterSaysSo)
{
    // The error only arises when there is no default printer, so the test is skipped on machines
    // that have one.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    ejecutar(plantilla("104 Resumen Evaluacion.rpt"), 3);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text, informes::TextoRecurso(501) + " no hay ninguna impresora predeterminada");
}

TEST_F(MostrarInformeTest, ThePreviewKeepsItsPagesOnceTheTablesAreEmptied)
{
    int vistas = 0;
    // No Grabadora is installed here, so the real preview dialog is shown and handled by this
    // step.
    plat::sys::ModalHandlerGuard guardia([&](QWidget* ventana) {
        ++vistas;
        auto* vista = qobject_cast<plat::report::PreviewDialog*>(ventana);
        EXPECT_NE(vista, nullptr);
        if (!vista)
            return 0;
        // Forces the preview to lay out its pages now, so that pageCount is meaningful.
        vista->findChild<QPrintPreviewWidget*>()->updatePreview();
        EXPECT_EQ(vista->windowTitle(), "VOREL CENTRAL");
        EXPECT_DOUBLE_EQ(vista->zoomFactor(), 0.9);
        EXPECT_EQ(vista->pageCount(), 2);
        // The staging tables are already empty while the dialog is open, so the PDF saved next is
        // made from pages the preview already holds.
        EXPECT_EQ(filasIntermedias(), 0);
        // The save dialog's answer is queued before the action that asks for it.
        script.answerFile(ruta("resumen.pdf"));
        vista->saveAsPdfAction()->trigger();
        vista->close();
        return 0;
    });
    ejecutar(plantilla("104 Resumen Evaluacion.rpt"), 2);
    EXPECT_EQ(vistas, 1);
    const QString texto = testsupport::pdfText(ruta("resumen.pdf"));
    EXPECT_TRUE(testsupport::sinFallos(
        testsupport::fallosBajoElCuerpo(ruta("resumen.pdf"), ruta("Informes/104 Resumen Evaluacion.rpt"))));
    EXPECT_TRUE(texto.contains("O'Donnell Ruiz, Sean")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Álvarez Torres, Elena")) << texto.toStdString();
}

TEST_F(MostrarInformeTest, WithoutTheCatalogueThereIsNoEngineToRunOn)
{
    // With the catalogue unloaded there is no engine, so MostrarInforme fails with ErrObjectNotSet
    // even though the connection is open.
    catalogo->Descargar();
    EXPECT_EQ(objConfiguracion().objCReport(), nullptr);
    plat::db::Connection con;
    con.setDataSource(ruta("Informes/Report.mdb"));
    con.open();
    EjecucionInforme ejecucion(con);
    EXPECT_EQ(numeroDeError([&] {
                  informes::cInformes().MostrarInforme(ejecucion, plantilla("104 Resumen Evaluacion.rpt"), 2);
              }),
              plat::com::ErrObjectNotSet);
}

} // namespace
