// The summary from the wizard's buttons to the page: the report of each
// layout previewed and saved as PDF, printed, and a failing build.

#include "PruebaResumen.h"

#include "frmInforme.h"
#include "frmQIResumenEvaluacion.h"
#include "ui_frmQIResumenEvaluacion.h"

#include "PdfText.h"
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

} // namespace
