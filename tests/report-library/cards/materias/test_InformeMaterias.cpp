#include "PruebaMaterias.h"

#include "materias/InformeMaterias.h"

#include "ConectarPublicacion.h"
#include "PdfText.h"
#include "fixtures/Ids.h"

namespace {

namespace ids = fixtures::ids;
namespace bp = boletines_prueba;
using namespace informes::materias;

class InformeMateriasTest : public PruebaMaterias {
protected:
    FinInforme Ejecutar(const EleccionMaterias& e, int boton = 2)
    {
        informes::ConectarPublicacion(publicacion);
        return EjecutarInformeMaterias(e, boton);
    }
    // The last report shown, written as a PDF, read back: one text a page.
    QStringList PaginasPdf(testsupport::PdfPages* paginas = nullptr, QString* texto = nullptr)
    {
        if (salida.documentos.empty())
            return {};
        const QString pdf = QDir(carpeta.path()).filePath("materias.pdf");
        plat::report::writePdf(salida.documentos.back().documento, pdf);
        if (paginas)
            *paginas = testsupport::pdfPages(pdf);
        const QString todo = testsupport::pdfText(pdf);
        if (texto)
            *texto = todo;
        return todo.split(QStringLiteral("[página]\n"), Qt::SkipEmptyParts);
    }
    int FilasIntermedias() { return FilasEnReport("Datos para Boletines") + FilasEnReport("Evaluacion Boletines"); }
};

// The report of 3º Primaria A read back from the PDF: one subject a page,
// its pupils in the order chosen under its heading, the teacher who is
// logged in; the ordinary file with the five grades, the final one with
// the grade, observation, measure and promotion.
TEST_F(InformeMateriasTest, PrintsOneSubjectAPageWithItsPupilsInTheOrderChosen)
{
    const struct {
        const char* esperado;
        int evaluacion;
        bool alfabetico;
        const char* archivo;
        QStringList alumnosLengua;   // on the page of Lengua castellana
    } casos[] = {
        {"pdf_ordinaria", ids::evaluacion1, true, "Informe de Primaria por materias.rpt",
         {"Alonso Vidal, Mario", "Bravo Lago, Carmen", "Cano Ruiz, Pedro", "Gil, Alba", "Núñez D'Arcy, Irene"}},
        {"pdf_final", ids::evaluacionFinal, false, "Informe de Primaria, ESO por materias Final.rpt",
         {"Cano Ruiz, Pedro", "Núñez D'Arcy, Irene", "Alonso Vidal, Mario", "Bravo Lago, Carmen", "Gil, Alba"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado);
        salida.documentos.clear();
        script.messages.clear();
        EleccionMaterias e = Primaria(c.evaluacion);
        e.alfabetico = c.alfabetico;
        ASSERT_EQ(Ejecutar(e), FinInforme::Mostrado);
        EXPECT_EQ(motor.reportFileName(), ruta(QStringLiteral("Informes/") + QString::fromUtf8(c.archivo)));
        EXPECT_TRUE(salida.documentos.back().vista) << "\"Ver Informe\" previews";
        testsupport::PdfPages formato;
        QString texto;
        const QStringList paginas = PaginasPdf(&formato, &texto);
        EXPECT_TRUE(testsupport::matchesExpected(
            texto, QStringLiteral(MATERIAS_TEST_DIR "/esperado/%1.txt").arg(QString::fromLatin1(c.esperado))));
        ASSERT_EQ(paginas.size(), 4) << "one subject a page";
        EXPECT_EQ(formato.paper, "A4");
        EXPECT_GT(formato.width, formato.height) << "landscape";
        const QString& lengua = paginas[1];
        EXPECT_TRUE(lengua.contains("Lengua castellana"));
        qsizetype desde = 0;
        for (const QString& alumno : c.alumnosLengua) {
            const qsizetype en = lengua.indexOf(alumno, desde);
            EXPECT_GE(en, desde) << alumno.toStdString() << " in its place";
            desde = qMax(en, desde);
        }
        for (const QString& pagina : paginas)
            EXPECT_TRUE(pagina.contains("Ana García López")) << "the teacher who is logged in";
        EXPECT_EQ(FilasIntermedias(), 0) << "the run ends once the report has been read";
    }
}

// "Imprimir" prints; grades the grading system lacks print blank and, once
// the report is out, one warning says how many there were.
TEST_F(InformeMateriasTest, GradesLeftBlankAreToldOnceAfterTheReport)
{
    ASSERT_EQ(Ejecutar(Primaria(ids::evaluacion1), 3), FinInforme::Mostrado);
    ASSERT_EQ(salida.documentos.size(), 1u);
    EXPECT_FALSE(salida.documentos[0].vista) << "\"Imprimir\" prints";
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text, "Calificaciones de este informe que no están en el sistema de calificación de "
                                       "su tipo de enseñanza: 2. Se han dejado en blanco.");
    EXPECT_EQ(script.messages[0].icon(), plat::sys::Exclamation);
    EXPECT_EQ(script.messages[0].title, "Aplicación Brumel");

    script.messages.clear();
    ASSERT_EQ(Ejecutar(Eso(), 3), FinInforme::Mostrado);
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
}

// No report: nothing to show gives 413; a teaching type without files
// gives its message and builds nothing (the staging tables are not even
// touched); a build that fails half way gives the error box only. No
// report runs and both staging tables are left empty.
TEST_F(InformeMateriasTest, WithoutAReportTellsWhyOnce)
{
    const struct {
        const char* caso;
        std::function<void()> antes;
        EleccionMaterias eleccion;
        FinInforme fin;
        QString mensaje;
        int icono;
    } casos[] = {
        {"nothing graded", [] {}, [] {
             EleccionMaterias e = Eso();
             e.evaluacion = ids::evaluacion2;
             return e;
         }(), FinInforme::SinDatos, "No se han encontrado datos para este informe", plat::sys::Information},
        {"a teaching type without the report", [] {}, [] {
             EleccionMaterias e = Eso();
             e.tipoEnsenanza = 10;
             return e;
         }(), FinInforme::SinArchivo, "No hay informe para este tipo de enseñanza", plat::sys::Information},
        {"a failure half way", [this] {
             // On the library's own connection: a trigger of the file never fires.
             conInformes().execute("CREATE TEMP TRIGGER lleno BEFORE INSERT ON [Evaluacion Boletines] "
                                   "WHEN NEW.IDEvaluacion=6 BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
         }, Primaria(ids::evaluacion1), FinInforme::Fallido, "Error 1811: disco lleno", plat::sys::Critical},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        script.messages.clear();
        c.antes();
        EXPECT_EQ(Ejecutar(c.eleccion), c.fin);
        ASSERT_EQ(script.messages.size(), 1u) << script.texts().join('|').toStdString();
        EXPECT_EQ(script.messages[0].text, c.mensaje);
        EXPECT_EQ(script.messages[0].icon(), c.icono);
        EXPECT_EQ(script.messages[0].title, "Aplicación Brumel");
        EXPECT_TRUE(salida.documentos.empty()) << "no report runs";
        EXPECT_EQ(FilasIntermedias(), 0);
    }

    // A type without files leaves the staging tables as they are.
    enReport("INSERT INTO [Datos para Boletines] (IDBoletin) VALUES (7)");
    EleccionMaterias e = Eso();
    e.tipoEnsenanza = 0;
    EXPECT_EQ(Ejecutar(e), FinInforme::SinArchivo);
    EXPECT_EQ(FilasEnReport("Datos para Boletines"), 1);
}

} // namespace
