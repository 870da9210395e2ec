// The summary from the wizard's buttons to the page: the report of each
// layout previewed and saved as PDF, printed, and a failing build.

#include "PruebaResumen.h"

#include "frmInforme.h"
#include "frmQIResumenEvaluacion.h"
#include "ui_frmQIResumenEvaluacion.h"

#include "EjecucionInforme.h"
#include "FilaContinuada.h"
#include "PdfText.h"
#include "cConfiguracion.h"
#include "report/ReportEngine.h"
#include "cInformes.h"
#include "db/Database.h"
#include "fixtures/Ids.h"
#include "report/Output.h"
#include "system/Modal.h"

#include <QAction>
#include <QRadioButton>
#include <QPrintPreviewWidget>
#include <QTabBar>
#include <QTest>

namespace {

namespace ids = fixtures::ids;
using informes::frmQIResumenEvaluacion;
using namespace pruebas;

// Records what is sent to the printer.
class Impresora : public plat::report::ReportOutput {
public:
    void preview(const plat::report::Document&, int) override { ADD_FAILURE() << "previewed"; }
    void print(const plat::report::Document& d) override
    {
        QStringList textos;
        for (const plat::report::Page& p : d.pages)
            for (const plat::report::DrawOp& op : p.ops)
                if (op.kind == plat::report::DrawOp::Kind::Text && !op.text.isEmpty())
                    textos << QString(op.text).replace(u'\n', u' ');
        impresos << textos;
    }
    QList<QStringList> impresos;
};

// Keeps what the runner shows.
class Vista : public plat::report::ReportOutput {
public:
    void preview(const plat::report::Document& d, int) override { documentos.push_back(d); }
    void print(const plat::report::Document&) override { ADD_FAILURE() << "printed"; }
    std::vector<plat::report::Document> documentos;
};

class ResumenPdfTest : public PruebaResumen {
protected:
    void SetUp() override
    {
        PruebaResumen::SetUp();
        catalogo = std::make_unique<informes::frmInforme>();
        catalogo->Cargar();   // the report engine the runner uses
    }
    void TearDown() override
    {
        asistente.reset();
        catalogo->Descargar();
        catalogo.reset();
        PruebaResumen::TearDown();
    }

    void abrir()
    {
        asistente = std::make_unique<frmQIResumenEvaluacion>();
        asistente->Cargar();
        asistente->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(asistente.get()));
    }

    // "Ver Informe": the preview that opens is saved as a PDF at pdf and
    // closed. Returns how many previews opened.
    int verInforme(const QString& pdf)
    {
        int vistas = 0;
        plat::sys::ModalHandlerGuard guardia([&](QWidget* ventana) {
            ++vistas;
            auto* vista = qobject_cast<plat::report::PreviewDialog*>(ventana);
            EXPECT_NE(vista, nullptr);
            if (!vista)
                return 0;
            EXPECT_EQ(cuantasFilasIntermedias(), 0) << "the run has ended before the report shows";
            EXPECT_FALSE(asistente->close()) << "the wizard does not close while it builds";
            EXPECT_TRUE(asistente->isVisible());
            vista->findChild<QPrintPreviewWidget*>()->updatePreview();
            script.answerFile(pdf);
            vista->saveAsPdfAction()->trigger();
            vista->close();
            return 0;
        });
        QTest::mouseClick(asistente->ui()->cmdResumen_2, Qt::LeftButton);
        if (vistas > 0) {
            EXPECT_TRUE(testsupport::sinFallos(
                testsupport::fallosBajoElCuerpo(pdf, informes::objConfiguracion().objCReport()->reportFileName())));
        }
        return vistas;
    }

    std::unique_ptr<informes::frmInforme> catalogo;
    std::unique_ptr<frmQIResumenEvaluacion> asistente;
};

TEST_F(ResumenPdfTest, BothLayoutsPreviewAndSaveAsPdfWithTheirHeadingsSubjectsAndPupilsInOrder)
{
    const struct {
        const char* caso;
        Enmienda enmienda;
        bool alfabetico;
    } casos[] = {
        // ESO graded by objectives prints the matrix; without, the main layout.
        {"matriz", {}, false},
        {"principal",
         Juntas({[](auto& db) { db.execute("UPDATE SistemaCalificacion SET Objetivos=0"); },
                 [](auto& db) { RenombrarMateria(db, ids::lengua, QStringLiteral("Lengua d'Oc")); }}),
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        registrar(QStringLiteral("%1.mdb").arg(c.caso), c.enmienda);
        conBrumel.execute("UPDATE Publicacion_Usuario SET CodUsuario=?", {sesion.IDUsuarioBrumel});
        abrir();
        if (c.alfabetico) {
            QTabBar* pestanas = asistente->ui()->tabResumen->tabBar();
            QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(1).center());
            ASSERT_TRUE(asistente->ui()->fraResumen_1->isVisible());
            // On its round button: the rest of its width is not the button.
            QRadioButton* alfabetico = asistente->ui()->optResumen_1;
            QTest::mouseClick(alfabetico, Qt::LeftButton, {}, QPoint(8, alfabetico->height() / 2));
            ASSERT_TRUE(asistente->ui()->optResumen_1->isChecked());
        }
        const QString pdf = ruta(QStringLiteral("%1.pdf").arg(c.caso));
        EXPECT_EQ(verInforme(pdf), 1);
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
        const bool igual = testsupport::matchesExpected(testsupport::pdfText(pdf),
                                                        QStringLiteral(ESPERADO_DIR "/pdf_%1.txt").arg(c.caso));
        EXPECT_TRUE(igual);
        if (!igual)   // beside the text that differs, to look at
            QFile::copy(pdf, QDir::current().filePath(QStringLiteral("pdf_%1.pdf").arg(c.caso)));
        const testsupport::PdfPages paginas = testsupport::pdfPages(pdf);
        EXPECT_EQ(paginas.count, 1);
        EXPECT_GT(paginas.width, paginas.height) << "landscape";
        EXPECT_NEAR(paginas.width, 841.9, 1) << "A4";
        EXPECT_EQ(cuantasFilasIntermedias(), 0);
        asistente.reset();
        conBrumel.execute("DELETE FROM Publicacion_Usuario");
        conBrumel.execute("DELETE FROM Aux");
    }
}

TEST_F(ResumenPdfTest, ImprimirSendsTheSummaryToThePrinter)
{
    Impresora impresora;
    plat::report::OutputGuard guardia(&impresora);
    registrar("PUB1.mdb");
    abrir();
    QTest::mouseClick(asistente->ui()->cmdResumen_3, Qt::LeftButton);
    ASSERT_EQ(impresora.impresos.size(), 1);
    const QStringList& textos = impresora.impresos[0];
    EXPECT_TRUE(textos.contains("RESUMEN DE EVALUACIÓN"));
    EXPECT_LT(textos.indexOf("LFG"), textos.indexOf("SOR")) << "the pupils' columns, by roll number";
    EXPECT_TRUE(textos.contains("Áreas suspensas"));
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
    EXPECT_EQ(cuantasFilasIntermedias(), 0);
}

// All the teacher's types (a type of id 0, listed first) from the
// publication that an earlier window connected for ESO: no infant or
// primary type, so only the main layout is built, and it covers every
// evaluation of the connected publication.
TEST_F(ResumenPdfTest, AllTheTeachersTypesPrintTheMainLayoutOfEveryEvaluation)
{
    registrar("PUB1.mdb", TodasLasEnsenanzas);
    conBrumel.execute("UPDATE Publicacion_Usuario SET CodUsuario=?", {sesion.IDUsuarioBrumel});
    abrir();
    QComboBox* tipos = asistente->ui()->cboResumen_0;
    tipos->setCurrentIndex(tipos->findText("Educación Secundaria Obligatoria"));
    emit tipos->activated(tipos->currentIndex());
    ASSERT_TRUE(conPublicacion().isOpen());
    asistente.reset();
    abrir();
    ASSERT_EQ(asistente->ui()->cboResumen_0->currentText(), "Todas las enseñanzas");
    ASSERT_TRUE(asistente->ui()->cmdResumen_2->isEnabled());

    const QString pdf = ruta("todas.pdf");
    EXPECT_EQ(verInforme(pdf), 1);
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
    const QString texto = testsupport::pdfText(pdf);
    for (const char* esperado : {"RESUMEN DE EVALUACIÓN", "2º ESO A", "Fernández Gil, Lucía", "1ª Evaluación",
                                 "2ª Evaluación", "Final", "Extraordinaria"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(texto.contains("Áreas suspensas")) << "no matrix";
    EXPECT_EQ(cuantasFilasIntermedias(), 0);
}

// A build that fails on the wizard's first report: the builder's error box,
// then, as no report of the window has had data, the no-data message.
TEST_F(ResumenPdfTest, AFailingBuildShowsItsErrorBoxThenTheNoDataMessageAndNoReport)
{
    registrar("PUB1.mdb", [](auto& db) {
        db.execute("UPDATE SistemaCalificacion SET Objetivos=0");
        db.execute("DROP TABLE Alumno_NumEvaluacion");
    });
    abrir();
    EXPECT_EQ(verInforme(ruta("nada.pdf")), 0);
    ASSERT_EQ(script.messages.size(), 2u) << script.texts().join('|').toStdString();
    EXPECT_TRUE(script.messages[0].text.startsWith("Error 1:")) << script.messages[0].text.toStdString();
    EXPECT_TRUE(script.messages[0].text.contains("Alumno_NumEvaluacion"));
    EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
    EXPECT_EQ(script.messages[1].text, "No se han encontrado datos para este informe");
    EXPECT_EQ(script.messages[1].icon(), int(plat::sys::Information));
    EXPECT_EQ(cuantasFilasIntermedias(), 0);
    EXPECT_FALSE(conInformes().inTransaction());
    EXPECT_TRUE(asistente->ui()->cmdResumen_2->isEnabled()) << "the wizard is ready for another try";
}

// An area with a long name and objectives enough for three pages, after
// rows that leave no room, less than a line or several lines of the first
// page: every page its objectives run onto starts with the area's row once,
// whole and at the size it was first printed in, under the evaluation's
// label; the objectives print once each and in order, and nothing lies on
// the footer or off the sheet.
TEST_F(ResumenPdfTest, AnAreaOverThreePagesRepeatsItsWholeRowOnEachPage)
{
    const QString area = QStringLiteral(
        "Conocimiento del medio natural, social y cultural: geografía física y humana, historia de España, "
        "sus pueblos, lenguas, costumbres, instituciones, paisajes, oficios y fiestas, desde la prehistoria "
        "hasta nuestros días más recientes");
    const QStringList palabrasArea = area.split(u' ');
    constexpr int objetivos = 110;
    // The body below the evaluation's label is 9,035 twips; a row is 210,
    // the area's about 1,100.
    const struct {
        const char* caso;
        int sitio;           // twips left on the first page before the area
        int paginaInicial;   // where its objectives start
    } casos[] = {{"sin sitio", 0, 1},
                 {"menos de una línea", 25, 1},
                 {"menos que el área", 1000, 1},
                 {"varias líneas", 2200, 0}};
    const QString archivo = ruta("Informes/104 Resumen EvaluacionINF-PRI.rpt");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        testsupport::ocuparPrimeraPagina(archivo, 9035 - 210 * 3 - c.sitio);
        Vista vista;
        plat::report::OutputGuard guardia(&vista);
        informes::EjecucionInforme ejecucion;
        plat::db::Connection& con = ejecucion.Conexion();
        con.execute("INSERT INTO [104 ResumenEvaluacionINF-PRI] (codorden, idseccion, centro, cursoescolar, "
                    "tipoensenanza, curso, seccion, tipomateria, tipomateria2, profesor) VALUES (1, 1, 'Colegio', "
                    "'2026/2027', 'Educación Primaria', '3º Primaria', '3º Primaria A', 'Materia', 'Objetivos', '')");
        con.execute("INSERT INTO [104 ResumenEvaluacionINF_PRI Alumnos] (codorden, iniciales01, numero01, "
                    "iniciales02, numero02) VALUES (1, 'LFG', '1', 'SOR', '2')");
        auto fila = [&](const QString& materia) {
            con.execute("INSERT INTO [104 ResumenEvaluacionINF_PRI Notas] (codorden, idnumevaluacion, evaluacion, "
                        "materia, nota01, nota02, suspensos) VALUES (1, 1, '1ª Evaluación', ?, 'C', 'C', '0')",
                        {materia});
        };
        for (const char* antes : {"Lengua", "Inglés", "Música"})
            fila(QString::fromUtf8(antes));
        fila(area);
        for (int i = 1; i <= objetivos; ++i)
            fila(QStringLiteral("    obj%1").arg(i, 4, 10, QLatin1Char('0')));
        fila(QStringLiteral("Plástica"));
        for (int tipo = 0; tipo < 3; ++tipo)
            con.execute("INSERT INTO [104 ResumenEvaluacionINF_PRI Susp] (codorden, idnumevaluacion, tipo, "
                        "evaluacion, valor01, valor02) VALUES (1, 1, ?, '1ª Evaluación', '0', '0')", {tipo});
        informes::cInformes().MostrarInforme(ejecucion, archivo, 2);
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
        ASSERT_EQ(vista.documentos.size(), 1u);
        const QString pdf = ruta("area.pdf");
        plat::report::writePdf(vista.documentos.back(), pdf);
        const int paginas = testsupport::pdfPages(pdf).count;
        const std::vector<testsupport::PdfWord> palabras = testsupport::pdfWords(pdf);
        EXPECT_GE(paginas, 3);
        EXPECT_TRUE(testsupport::sinFallos(testsupport::fallosBajoElCuerpo(pdf, archivo)));

        // A4 landscape; the footer starts 754 twips above the sheet's foot.
        int primera = -1;
        EXPECT_TRUE(testsupport::sinFallos(testsupport::fallosDeFilaContinuada(
            palabras, {"Conocimiento", "obj", objetivos, (11906 - 754) / 20.0, 16838 / 20.0, 11906 / 20.0},
            &primera)));
        EXPECT_EQ(primera, c.paginaInicial);
        for (const testsupport::PdfWord& w : palabras)
            EXPECT_FALSE(w.text.contains(u'…')) << "«" << w.text.toStdString() << "» cut, page " << w.page + 1;

        // The area's row on each page: the words of its cell above the
        // page's first objective, the whole name in order, each at the size
        // of the first print.
        const std::vector<const testsupport::PdfWord*> texto = testsupport::numeradas(palabras, "obj");
        ASSERT_FALSE(texto.empty());
        const double finCelda = (340 + 2050) / 20.0;   // the area column's right edge, in points
        double alto = 0;
        for (int p = qMax(primera, 0); p < paginas; ++p) {
            const auto objetivo = std::find_if(texto.begin(), texto.end(), [&](auto* w) { return w->page == p; });
            if (objetivo == texto.end())
                break;
            std::vector<const testsupport::PdfWord*> celda;
            for (const testsupport::PdfWord& w : palabras)
                if (w.page == p && w.box.right() < finCelda && w.box.bottom() <= (*objetivo)->box.top())
                    celda.push_back(&w);
            // Only the words from the area's first one on.
            testsupport::ordenar(celda);
            const auto inicio = std::find_if(celda.begin(), celda.end(), [](auto* w) { return w->text == "Conocimiento"; });
            QStringList leidas, encogidas;
            for (auto it = inicio; it != celda.end(); ++it) {
                leidas << (*it)->text;
                alto = alto == 0 ? (*it)->box.height() : alto;
                if (qAbs((*it)->box.height() - alto) > 0.3)
                    encogidas << QStringLiteral("%1 (%2 pt)").arg((*it)->text).arg((*it)->box.height());
            }
            EXPECT_EQ(encogidas, QStringList()) << "not as high as where the area began, " << alto << " pt, page "
                                                << p + 1;
            EXPECT_EQ(leidas, palabrasArea) << "page " << p + 1;
            EXPECT_TRUE(testsupport::hasWord(palabras, p, "Evaluación")) << "the evaluation's label, page " << p + 1;
        }
        const auto siguiente = std::find_if(palabras.begin(), palabras.end(), [](auto& w) { return w.text == "Plástica"; });
        ASSERT_NE(siguiente, palabras.end());
        EXPECT_GE(siguiente->page, texto.back()->page) << "the next area after it";
        EXPECT_TRUE(testsupport::hasWord(palabras, 0, "Música")) << "the areas before it on the first page";
    }
}

} // namespace
