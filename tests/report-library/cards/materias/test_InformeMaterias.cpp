#include "PruebaMaterias.h"

#include "materias/InformeMaterias.h"

#include "ConectarPublicacion.h"
#include "EjecucionInforme.h"
#include "PdfText.h"
#include "FilaContinuada.h"
#include "cInformes.h"

#include <QFileInfo>

#include <map>
#include <set>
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
        EXPECT_TRUE(testsupport::sinFallos(testsupport::fallosBajoElCuerpo(pdf, motor.reportFileName())));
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
         }, Primaria(ids::evaluacion1), FinInforme::Fallido,
         QString("Error 1811: La base de datos '%1' no admite el cambio: lo impide una regla suya (disco lleno).")
             .arg(QFileInfo(conInformes().dataSource()).absoluteFilePath()),
         plat::sys::Critical},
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

// A pupil's line and the objectives under it stay on one page: a pupil
// whose lines the rest of a page cannot hold starts the next one, whole; one
// whose lines no page holds runs on over pages, each starting with his line
// again. No page starts with an objective, and each is printed once.
TEST_F(InformeMateriasTest, APupilsObjectivesStayUnderHisName)
{
    informes::EjecucionInforme ejecucion;
    plat::db::Connection& con = ejecucion.Conexion();
    con.execute("INSERT INTO [Datos para Boletines] (IDBoletin, Nombre, Evaluacion) "
                "VALUES (1, 'Matemáticas', '1ª Evaluación')");
    const int largo = 12;   // the pupil with more objectives than a page holds
    auto alumno = [](int n) { return QStringLiteral("%1 Apellido%1 Ruiz, Nombre").arg(n); };
    auto objetivo = [](int n, int i) { return QStringLiteral("Objetivo %1.%2").arg(n).arg(i); };
    int fila = 0, objetivos = 0;
    for (int n = 1; n <= largo; ++n) {
        con.execute("INSERT INTO [Evaluacion Boletines] (IDEvaluacion, codEspecificarTipoMateria, codBoletin, Materia, "
                    "Nota, LiteralValorActitud) VALUES (?, 1, 1, ?, 'Bien', 'Matemáticas')",
                    {++fila, alumno(n)});
        for (int i = 1; i <= (n == largo ? 40 : 6); ++i, ++objetivos)
            con.execute("INSERT INTO [Evaluacion Boletines] (IDEvaluacion, codEspecificarTipoMateria, codBoletin, "
                        "Materia, Nota, LiteralValorActitud) VALUES (?, 2, 1, ?, 'Conseguido', ?)",
                        {++fila, alumno(n), objetivo(n, i)});
    }
    informes::cInformes().MostrarInforme(ejecucion, ruta("Informes/Informe de Primaria por materias.rpt"), 2);
    ASSERT_FALSE(salida.documentos.empty());
    const plat::report::Document& d = salida.documentos.back().documento;

    // The pupil's and the objective's column: 60 and 360 twips in from the
    // left margin.
    const int columnaAlumno = 567 + 60, columnaObjetivo = 567 + 360;
    std::map<int, std::set<size_t>> paginasDe;   // by pupil
    int impresos = 0, lineasDelLargo = 0;
    for (size_t p = 0; p < d.pages.size(); ++p) {
        int deQuien = 0;   // the pupil whose line came last on the page
        for (const plat::report::DrawOp& op : d.pages[p].ops) {
            if (op.kind != plat::report::DrawOp::Kind::Text || op.text == "Alumno/a")
                continue;
            if (op.rect.left() == columnaAlumno && !op.text.isEmpty()) {
                deQuien = op.text.section(u' ', 0, 0).toInt();
                ASSERT_EQ(op.text, alumno(deQuien));
                paginasDe[deQuien].insert(p);
                lineasDelLargo += deQuien == largo;
            } else if (op.rect.left() == columnaObjetivo && !op.text.isEmpty()) {
                ++impresos;
                const int suyo = op.text.section(u'.', 0, 0).section(u' ', 1).toInt();
                EXPECT_EQ(suyo, deQuien) << op.text.toStdString() << " under his pupil's name, page " << p + 1;
                paginasDe[suyo].insert(p);
            }
        }
    }
    EXPECT_EQ(impresos, objetivos) << "each objective once";
    ASSERT_EQ(int(paginasDe.size()), largo);
    size_t pagina = 0;
    for (const auto& [n, paginas] : paginasDe) {
        EXPECT_GE(*paginas.begin(), pagina) << "pupil " << n << " in order";
        pagina = *paginas.rbegin();
        if (n != largo) {
            EXPECT_EQ(paginas.size(), 1u) << "pupil " << n << " on one page with his objectives";
        }
    }
    EXPECT_GE(paginasDe[largo].size(), 2u) << "the longest runs on";
    EXPECT_EQ(lineasDelLargo, int(paginasDe[largo].size())) << "his line heads every page he is on";
    // Some page ends before a pupil whose lines would not fit under it.
    bool movido = false;
    for (int n = 2; n < largo; ++n)
        movido = movido || *paginasDe[n].begin() > *paginasDe[n - 1].rbegin();
    EXPECT_TRUE(movido);
}

// A pupil's observation longer than a page, in both report files: his line
// runs on over the pages it needs, and every page it runs onto starts, under
// the column headings, with his line again, so that the page says whose
// text it is. Nothing is drawn over anything else.
TEST_F(InformeMateriasTest, AnObservationThatRunsOnStartsEachPageWithItsPupilsLine)
{
    QString observacion;
    for (int i = 1; observacion.size() < 7000; ++i)
        observacion += QStringLiteral("Frase %1: progresa adecuadamente en la lectura comprensiva y la expresión "
                                      "escrita. ").arg(i);
    observacion += QStringLiteral("Final.");
    const char* const alumnos[] = {"Alonso Vidal, Mario", "Zubiri Echeverría, Amaia", "Bravo Lago, Carmen"};
    for (const char* archivo : {"Informe de Primaria por materias.rpt", "Informe de Primaria, ESO por materias Final.rpt"}) {
        SCOPED_TRACE(archivo);
        salida.documentos.clear();
        informes::EjecucionInforme ejecucion;
        plat::db::Connection& con = ejecucion.Conexion();
        con.execute("INSERT INTO [Datos para Boletines] (IDBoletin, Nombre, Evaluacion) "
                    "VALUES (1, 'Matemáticas', '1ª Evaluación')");
        int fila = 0;
        for (const char* alumno : alumnos) {
            const QString nombre = QString::fromUtf8(alumno);
            con.execute("INSERT INTO [Evaluacion Boletines] (IDEvaluacion, codEspecificarTipoMateria, codBoletin, "
                        "Materia, Nota, NotaObservacion, LiteralValorActitud) VALUES (?, 1, 1, ?, 'Bien', ?, "
                        "'Matemáticas')",
                        {++fila, nombre, nombre.startsWith("Zubiri") ? observacion : QStringLiteral("Atento.")});
        }
        informes::cInformes().MostrarInforme(ejecucion, ruta(QStringLiteral("Informes/") + QString::fromUtf8(archivo)), 2);
        int paginas = 0;
        const std::vector<testsupport::PdfWord> palabras = PalabrasPdf(paginas);
        ASSERT_GE(paginas, 3) << "the observation runs over pages";

        // The page footer starts 754 twips above the page's foot; a pupil's
        // line is 400 twips high.
        EXPECT_EQ(testsupport::pagesNotStartingWith(palabras, paginas, "Alumno/a", (11906 - 754) / 20.0, 400 / 20.0,
                                                    "Zubiri"),
                  QStringList());
        EXPECT_TRUE(testsupport::hasWord(palabras, paginas - 1, "Final.")) << "the observation's end on the last page";
        EXPECT_TRUE(testsupport::hasWord(palabras, paginas - 1, "Bravo")) << "the next pupil after it";
        EXPECT_EQ(testsupport::overlappingWords(palabras), QStringList());
    }
}

} // namespace

namespace {

// A pupil's observation three pages long, after rows that leave no room,
// less than a line or several lines of the first page: nothing of it lies
// on the footer or off the sheet; it starts on the next page when this one
// cannot hold a line of it; every page it stands on starts with his line
// once, at the size it had where it began, without the observation, whose
// words print once each and in order.
TEST_F(InformeMateriasTest, AnObservationOverThreePagesPrintsEachWordOnceUnderItsPupilsLine)
{
    // The page's body is 8,425 twips below the subject's header; a pupil's
    // line is 400 twips high, and a line of the observation 186.
    const struct {
        const char* caso;
        int sitio;            // twips left on the first page before the pupil
        int paginaInicial;    // where his line starts
    } casos[] = {{"sin sitio", 0, 1}, {"menos de una línea", 25, 1}, {"varias líneas", 1000, 0}};
    const char* const antes[] = {"Alonso Vidal, Mario", "Bravo Lago, Carmen", "Cano Ruiz, Pedro"};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        salida.documentos.clear();
        const QString archivo = ruta("Informes/Informe de Primaria por materias.rpt");
        testsupport::ocuparPrimeraPagina(archivo, 8425 - 400 * 3 - c.sitio);
        informes::EjecucionInforme ejecucion;
        plat::db::Connection& con = ejecucion.Conexion();
        con.execute("INSERT INTO [Datos para Boletines] (IDBoletin, Nombre, Evaluacion) "
                    "VALUES (1, 'Matemáticas', '1ª Evaluación')");
        int fila = 0;
        auto alumno = [&](const QString& nombre, const QString& observacion) {
            con.execute("INSERT INTO [Evaluacion Boletines] (IDEvaluacion, codEspecificarTipoMateria, codBoletin, "
                        "Materia, Nota, NotaObservacion, LiteralValorActitud) VALUES (?, 1, 1, ?, 'Bien', ?, "
                        "'Matemáticas')",
                        {++fila, nombre, observacion});
        };
        for (const char* nombre : antes)
            alumno(QString::fromUtf8(nombre), QStringLiteral("Atento."));
        alumno(QStringLiteral("O'Connor, Connor"), testsupport::palabrasNumeradas("obs", 260));
        alumno(QStringLiteral("Zubiri Echeverría, Amaia"), QStringLiteral("Atenta."));
        informes::cInformes().MostrarInforme(ejecucion, archivo, 2);
        int paginas = 0;
        const std::vector<testsupport::PdfWord> palabras = PalabrasPdf(paginas);
        EXPECT_GE(paginas, 3);

        int primera = -1;
        EXPECT_TRUE(testsupport::sinFallos(testsupport::fallosDeFilaContinuada(
                      palabras, {"O'Connor,", "obs", 260, (11906 - 754) / 20.0, 16838 / 20.0, 11906 / 20.0}, &primera)));
        EXPECT_EQ(primera, c.paginaInicial);
        EXPECT_TRUE(testsupport::hasWord(palabras, 0, "Cano")) << "the rows before it on the first page";
        EXPECT_TRUE(testsupport::hasWord(palabras, paginas - 1, "Zubiri")) << "the next pupil after it";
    }
}

} // namespace
