#include "PruebaBoletines.h"

#include "boletines/InformeBoletines.h"

#include "ConectarPublicacion.h"
#include "EjecucionInforme.h"
#include "cInformes.h"
#include "PdfText.h"
#include "FilaContinuada.h"
#include "fixtures/Ids.h"
#include "TextoEnCaja.h"

#include <QTemporaryDir>

namespace {

namespace ids = fixtures::ids;
namespace bp = boletines_prueba;
using namespace informes::boletines;

class InformeBoletinesTest : public PruebaBoletines {
protected:
    FinInforme Ejecutar(const EleccionBoletin& e, ProgresoBoletines& progreso, int boton = 2, bool asociadas = true)
    {
        informes::ConectarPublicacion(publicacion);
        return EjecutarInformeBoletines({e, asociadas, boton}, contador, progreso);
    }
    FinInforme Ejecutar(const EleccionBoletin& e)
    {
        ProgresoBoletines progreso;
        return Ejecutar(e, progreso);
    }
    // The last report shown, written as a PDF, read back.
    QString TextoPdf(testsupport::PdfPages* paginas = nullptr)
    {
        if (salida.documentos.empty())
            return {};
        const QString pdf = QDir(carpeta.path()).filePath("boletines.pdf");
        plat::report::writePdf(salida.documentos.back().documento, pdf);
        if (paginas)
            *paginas = testsupport::pdfPages(pdf);
        EXPECT_TRUE(testsupport::sinFallos(testsupport::fallosBajoElCuerpo(pdf, motor.reportFileName())));
        return testsupport::pdfText(pdf);
    }
    QStringList Textos() const
    {
        QStringList textos;
        for (const plat::report::Page& p : salida.documentos.back().documento.pages)
            for (const plat::report::DrawOp& op : p.ops)
                if (op.kind == plat::report::DrawOp::Kind::Text)
                    textos << QString(op.text).replace(u'\n', u' ');
        return textos;
    }
    int FilasIntermedias() { return FilasEnReport("Datos para Boletines") + FilasEnReport("Evaluacion Boletines"); }
};

// The cards of 2º ESO A by number in the section, read back from the PDF:
// one pupil a page, the subjects with their objectives under them, the
// recovered grade marked, the apostrophe as stored.
TEST_F(InformeBoletinesTest, PrintsOneCardAPageInTheOrderChosen)
{
    EleccionBoletin e = Eso();
    e.recuperacion = true;
    e.alfabetico = false;
    ASSERT_EQ(Ejecutar(e), FinInforme::Mostrado);
    ASSERT_EQ(salida.documentos.size(), 1u);
    EXPECT_TRUE(salida.documentos[0].vista) << "\"Ver Informe\" previews";
    EXPECT_EQ(motor.reportFileName(), ruta("Informes/63 Boletin secundaria con objetivos 3ev.rpt"));
    testsupport::PdfPages paginas;
    EXPECT_TRUE(testsupport::matchesExpected(TextoPdf(&paginas), CARDS_TEST_DIR "/esperado/boletines_eso.txt"));
    EXPECT_EQ(paginas.count, 4);
    EXPECT_EQ(paginas.paper, "A4");
    EXPECT_LT(paginas.width, paginas.height) << "portrait";
    EXPECT_EQ(FilasIntermedias(), 0) << "the run ends once the report has been read";
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
}

// Alphabetical order, "Imprimir": the pages follow the names.
TEST_F(InformeBoletinesTest, PrintsInAlphabeticalOrder)
{
    EleccionBoletin e = Primaria(ids::evaluacion1, false);
    ASSERT_EQ(Ejecutar(e, *std::make_unique<ProgresoBoletines>(), 4), FinInforme::Mostrado);
    EXPECT_FALSE(salida.documentos.back().vista) << "\"Imprimir\" prints";
    const QStringList paginas = TextoPdf().split(QStringLiteral("[página]\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), 4);
    const char* alumnos[] = {"Alonso Vidal, Mario", "Bravo Lago, Carmen", "Cano Ruiz, Pedro", "Núñez D'Arcy, Irene"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(paginas[i].contains(QString::fromUtf8(alumnos[i]))) << paginas[i].toStdString();
    EXPECT_TRUE(paginas[3].contains(QStringLiteral("Religió d'escola")));
    EXPECT_TRUE(paginas[3].contains(QStringLiteral("Valoración"))) << "the labels of the values of primary education";
}

// A card longer than a page goes on to the next one under its header again.
TEST_F(InformeBoletinesTest, ALongCardRepeatsItsHeader)
{
    informes::EjecucionInforme ejecucion;
    plat::db::Connection& con = ejecucion.Conexion();
    con.execute("INSERT INTO [Datos para Boletines] (IDBoletin, idalumno, apellido1, apellido2, Nombre, Evaluacion) "
                "VALUES (1, 11, 'Núñez', 'D''Arcy', 'Irene', '1ª Evaluación')");
    for (int i = 1; i <= 30; ++i)
        con.execute("INSERT INTO [Evaluacion Boletines] (IDEvaluacion, codBoletin, idalumno, Materia, Nota, "
                    "codEspecificarTipoMateria) VALUES (?, 1, 11, ?, 'SU', 1)",
                    {i, QStringLiteral("Materia %1").arg(i)});
    informes::cInformes().MostrarInforme(ejecucion, ruta("Informes/70-84 Boletin de Bachillerato y COU.rpt"), 2);
    const QStringList paginas = TextoPdf().split(QStringLiteral("[página]\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), 2);
    for (const QString& p : paginas) {
        EXPECT_TRUE(p.contains(QStringLiteral("Alumno/a:")));
        EXPECT_TRUE(p.contains(QStringLiteral("Núñez D'Arcy, Irene")));
    }
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Materia 30")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Observaciones del tutor/a:"))) << "the card's end comes after its lines";
}

// A subject's observation longer than a page: its line runs on over the
// pages it needs, each starting with the card's header and, under the
// column headings, the subject's line again, so that the page says whose
// text it is. Nothing is drawn over anything else.
TEST_F(InformeBoletinesTest, AnObservationThatRunsOnStartsEachPageWithItsSubjectsLine)
{
    QString observacion;
    for (int i = 1; observacion.size() < 9000; ++i)
        observacion += QStringLiteral("Frase %1: razona con rigor y argumenta sus respuestas con ejemplos propios. ").arg(i);
    observacion += QStringLiteral("Final.");
    informes::EjecucionInforme ejecucion;
    plat::db::Connection& con = ejecucion.Conexion();
    con.execute("INSERT INTO [Datos para Boletines] (IDBoletin, idalumno, apellido1, apellido2, Nombre, Evaluacion) "
                "VALUES (1, 11, 'Núñez', 'D''Arcy', 'Irene', '1ª Evaluación')");
    int fila = 0;
    for (const char* materia : {"Historia", "Filosofía", "Latín"})
        con.execute("INSERT INTO [Evaluacion Boletines] (IDEvaluacion, codBoletin, idalumno, Materia, Nota, "
                    "NotaObservacion, codEspecificarTipoMateria) VALUES (?, 1, 11, ?, 'SU', ?, 1)",
                    {++fila, QString::fromUtf8(materia),
                     QByteArray(materia) == "Filosofía" ? observacion : QStringLiteral("Atenta.")});
    informes::cInformes().MostrarInforme(ejecucion, ruta("Informes/70-84 Boletin de Bachillerato y COU.rpt"), 2);
    int paginas = 0;
    const std::vector<testsupport::PdfWord> palabras = PalabrasPdf(paginas);
    ASSERT_GE(paginas, 3) << "the observation runs over pages";

    for (int p = 0; p < paginas; ++p)
        EXPECT_TRUE(testsupport::hasWord(palabras, p, "Núñez")) << "the card's header names the pupil, page " << p + 1;
    // The page footer starts 1000 twips above the page's foot; a subject's
    // line is 420 twips high.
    EXPECT_EQ(testsupport::pagesNotStartingWith(palabras, paginas, "Calificación", (16838 - 1000) / 20.0, 420 / 20.0,
                                                "Filosofía"),
              QStringList());
    EXPECT_TRUE(testsupport::hasWord(palabras, paginas - 1, "Final.")) << "the observation's end on the last page";
    EXPECT_TRUE(testsupport::hasWord(palabras, paginas - 1, "Latín")) << "the next subject after it";
    EXPECT_EQ(testsupport::overlappingWords(palabras), QStringList());
}

// A primary card's lines: a line that hangs under another subject of the
// card is set in, whatever its kind, and one of its own stands at the left,
// whatever its kind; a long grade or name is printed whole inside its cell
// and above the line's rule.
TEST_F(InformeBoletinesTest, APrimaryCardSetsInTheLinesThatHangUnderASubject)
{
    informes::EjecucionInforme ejecucion;
    plat::db::Connection& con = ejecucion.Conexion();
    con.execute("INSERT INTO [Datos para Boletines] (IDBoletin, idalumno, apellido1, apellido2, Nombre, Evaluacion) "
                "VALUES (1, 11, 'Núñez', 'D''Arcy', 'Irene', '1ª Evaluación')");
    const struct {
        const char* materia;
        int tipo, asociada, id;
        const char* nota;
        bool sangrada;
    } lineas[] = {
        {"Lengua Castellana y Literatura", 1, 0, 70, "Sobresaliente", false},
        {"Lee en voz alta con fluidez y entonación", 2, 70, 70, "Conseguido", true},
        {"Comprensión lectora", 3, 70, 71, "Necesita mejorar", true},
        {"Taller de lectura", 2, 0, 0, "Adecuado", false},
        {"Educación en Valores Sociales, Cívicos y Éticos de la Comunidad", 1, 0, 72, "Bien", false},
        {"Respeta las normas de convivencia", 3, 0, 73, "Siempre", false},
    };
    int fila = 0;
    for (const auto& l : lineas)
        con.execute("INSERT INTO [Evaluacion Boletines] (IDEvaluacion, codBoletin, idalumno, Materia, Nota, "
                    "NotaConcepto, codEspecificarTipoMateria, codmateriaasociada, idmateria) "
                    "VALUES (?, 1, 11, ?, ?, 'Domina los contenidos del área', ?, ?, ?)",
                    {++fila, QString::fromUtf8(l.materia), QString::fromUtf8(l.nota), l.tipo, l.asociada, l.id});
    informes::cInformes().MostrarInforme(ejecucion, ruta("Informes/54 Boletin de evaluacion primaria.rpt"), 2);
    ASSERT_FALSE(salida.documentos.empty());
    const plat::report::Document& d = salida.documentos.back().documento;
    ASSERT_EQ(d.pages.size(), 1u);

    auto celda = [&](const QString& texto) -> const plat::report::DrawOp* {
        for (const plat::report::DrawOp& op : d.pages[0].ops)
            if (op.kind == plat::report::DrawOp::Kind::Text && QString(op.text).replace(u'\n', u' ') == texto)
                return &op;
        return nullptr;
    };
    const int izquierda = 850;
    for (const auto& l : lineas) {
        SCOPED_TRACE(l.materia);
        for (const char* texto : {l.materia, l.nota}) {
            const plat::report::DrawOp* op = celda(QString::fromUtf8(texto));
            ASSERT_NE(op, nullptr) << texto << " printed whole";
            // Inside its cell at the size it prints at, and above the rule
            // that closes the line.
            EXPECT_TRUE(testsupport::textoEnSuCaja(d, *op)) << texto;
            const plat::report::DrawOp* regla = nullptr;
            for (const plat::report::DrawOp& r : d.pages[0].ops)
                if (r.kind == plat::report::DrawOp::Kind::Line && r.line.y1() >= op->rect.top()
                    && (!regla || r.line.y1() < regla->line.y1()))
                    regla = &r;
            ASSERT_NE(regla, nullptr);
            EXPECT_LE(op->rect.top() + op->rect.height(), regla->line.y1()) << texto;
            if (texto == l.materia) {
                EXPECT_EQ(op->rect.left(), l.sangrada ? izquierda + 300 : izquierda);
            }
        }
    }
}

// Teaching types 6 to 9 take their title from the grading system, as a
// value: its apostrophe prints as it is; without a grading system the
// title ends after "DE ". Ids beyond 16 bits go through.
TEST_F(InformeBoletinesTest, TheTitleOfVocationalTrainingNamesItsGradingSystem)
{
    EleccionBoletin e;
    e.tipoEnsenanza = bp::fp;
    e.nombreTipoEnsenanza = QStringLiteral("Formación Profesional");
    e.seccion = bp::fpA;
    e.evaluacion = bp::evaluacionFp;
    e.alumnos.tipo = CondicionAlumnos::Tipo::Seccion;
    e.alumnos.seccion = bp::fpA;
    const struct {
        const char* antes;
        const char* titulo;
    } casos[] = {
        {nullptr, "INFORME DE EVALUACIÓN DE Calificación d'FP"},
        {"DELETE FROM SistemaCalificacion WHERE CodTipoEnsenanza=8", "INFORME DE EVALUACIÓN DE"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        if (c.antes)
            enPublicacion(QString::fromLatin1(c.antes));
        ASSERT_EQ(Ejecutar(e), FinInforme::Mostrado);
        EXPECT_EQ(motor.reportFileName(), ruta("Informes/78 Boletin Formacion Profesional.rpt"));
        const QStringList textos = Textos();
        ASSERT_FALSE(textos.isEmpty());
        EXPECT_EQ(textos.first().trimmed(), QString::fromUtf8(c.titulo));
        EXPECT_TRUE(textos.contains(QStringLiteral("Ortiz Gómez, Jon")));
        EXPECT_TRUE(textos.contains(QStringLiteral("Instalaciones eléctricas")));
    }
}

// No card, a cancel, a type without report cards, a failure half way:
// the teacher is told, no report runs, and both staging tables are empty.
TEST_F(InformeBoletinesTest, WithoutCardsTellsWhyAndLeavesTheTablesEmpty)
{
    const struct {
        const char* caso;
        std::function<EleccionBoletin()> eleccion;
        int cancelarTras;
        FinInforme fin;
        const char* mensaje;
    } casos[] = {
        {"no pupil", [] {
             EleccionBoletin e = Eso();
             e.alumnos.tipo = CondicionAlumnos::Tipo::Ninguno;
             return e;
         }, 0, FinInforme::SinDatos, "No se han encontrado datos para este informe"},
        {"cancelled", [] { return Eso(); }, 2, FinInforme::Cancelado, "Operación cancelada"},
        {"a teaching type beyond a byte", [] {
             EleccionBoletin e = Eso();
             e.tipoEnsenanza = 300;
             return e;
         }, 0, FinInforme::SinArchivo, "No hay informe para este tipo de enseñanza"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        script.messages.clear();
        ProgresoPrueba progreso;
        progreso.cancelarTras = c.cancelarTras;
        EXPECT_EQ(Ejecutar(c.eleccion(), progreso), c.fin);
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.messages[0].text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(script.messages[0].icon(), plat::sys::Information);
        EXPECT_EQ(script.messages[0].title, "Aplicación Brumel");
        EXPECT_TRUE(salida.documentos.empty()) << "no report runs";
        EXPECT_EQ(FilasIntermedias(), 0);
        EXPECT_EQ(progreso.empezados, c.fin == FinInforme::SinArchivo ? 0 : 1) << "a type without cards builds nothing";
    }

    // A statement that fails half way through the build.
    enPublicacion("DROP TABLE Seccion_Alumno");
    ProgresoPrueba progreso;
    EXPECT_NE(numeroDeError([&] { Ejecutar(Eso(), progreso); }), 0);
    EXPECT_EQ(progreso.terminados, 1) << "the window is put back";
    EXPECT_EQ(FilasIntermedias(), 0);
    EXPECT_TRUE(salida.documentos.empty());
}

} // namespace

namespace {

// A card's page: its body ends where its footer starts, 1,000 twips above
// the page's foot (in points).
constexpr double PieCarta = (16838 - 1000) / 20.0;

// A card of Irene's (the tutor's observation given) with a line for each
// subject, the last one's observation given: Historia, Latín and Griego,
// then Filosofía.
void Tarjeta(plat::db::Connection& con, const QString& observacionFilosofia, const QString& observacionTutor = {})
{
    con.execute("INSERT INTO [Datos para Boletines] (IDBoletin, idalumno, apellido1, apellido2, Nombre, Evaluacion, "
                "observacion) VALUES (1, 11, 'Núñez', 'D''Arcy', 'Irene', '1ª Evaluación', ?)",
                {observacionTutor});
    int fila = 0;
    for (const char* materia : {"Historia", "Latín", "Griego", "Filosofía"})
        con.execute("INSERT INTO [Evaluacion Boletines] (IDEvaluacion, codBoletin, idalumno, Materia, Nota, "
                    "NotaObservacion, codEspecificarTipoMateria) VALUES (?, 1, 11, ?, 'SU', ?, 1)",
                    {++fila, QString::fromUtf8(materia),
                     QByteArray(materia) == "Filosofía" ? observacionFilosofia : QString()});
}

// A subject's observation three pages long, after lines that leave no
// room, less than a line or several lines of the card's first page:
// nothing of it lies on the footer or off the sheet; it starts on the next
// page when this one cannot hold a line of it; every page it stands on
// starts with the subject's line once, at the size it had where it began,
// without the observation, whose words print once each and in order.
TEST_F(InformeBoletinesTest, AnObservationOverThreePagesPrintsEachWordOnceUnderItsSubjectsLine)
{
    // Under the card's header, the column headings (440 twips) and three
    // subject lines (420 each) leave 10,938 twips of the page's body.
    const struct {
        const char* caso;
        int sitio;
        int paginaInicial;
    } casos[] = {{"sin sitio", 0, 1}, {"menos de una línea", 18, 1}, {"varias líneas", 1000, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        salida.documentos.clear();
        const QString archivo = ruta("Informes/70-84 Boletin de Bachillerato y COU.rpt");
        testsupport::ocuparPrimeraPagina(archivo, 10938 - c.sitio);
        informes::EjecucionInforme ejecucion;
        Tarjeta(ejecucion.Conexion(), testsupport::palabrasNumeradas("obs", 900));
        informes::cInformes().MostrarInforme(ejecucion, archivo, 2);
        int paginas = 0;
        const std::vector<testsupport::PdfWord> palabras = PalabrasPdf(paginas);
        EXPECT_GE(paginas, 3);

        int primera = -1;
        EXPECT_TRUE(testsupport::sinFallos(testsupport::fallosDeFilaContinuada(palabras,
                                                      {"Filosofía", "obs", 900, PieCarta, 11906 / 20.0, 16838 / 20.0},
                                                      &primera)));
        EXPECT_EQ(primera, c.paginaInicial);
        EXPECT_TRUE(testsupport::hasWord(palabras, 0, "Griego")) << "the lines before it on the first page";
        EXPECT_TRUE(testsupport::hasWord(palabras, paginas - 1, "El/La")) << "the signature after it";
    }
}

// The pages a numbered text stands on after its first, and whether each
// holds `etiqueta` above the text's first word there and none of `ajenas`
// (the words of another table's headings): as faults, empty when none.
QStringList fallosDeEtiqueta(const std::vector<testsupport::PdfWord>& palabras, const QString& prefijo,
                             const QString& etiqueta, const QStringList& ajenas)
{
    QStringList fallos;
    const std::vector<const testsupport::PdfWord*> texto = testsupport::numeradas(palabras, prefijo);
    if (texto.empty())
        return {QStringLiteral("%1… not printed").arg(prefijo)};
    std::map<int, const testsupport::PdfWord*> primeraDe;
    for (const testsupport::PdfWord* w : texto)
        primeraDe.emplace(w->page, w);
    if (primeraDe.size() < 2)
        fallos << QStringLiteral("%1… does not run on").arg(prefijo);
    for (const auto& [pagina, primera] : primeraDe) {
        if (pagina == texto.front()->page)
            continue;
        const bool encima = std::any_of(palabras.begin(), palabras.end(), [&](const testsupport::PdfWord& w) {
            return w.page == pagina && w.text == etiqueta && w.box.bottom() <= primera->box.top() + 0.5;
        });
        if (!encima)
            fallos << QStringLiteral("page %1: %2… without «%3» above it").arg(pagina + 1).arg(prefijo, etiqueta);
        for (const QString& ajena : ajenas)
            if (testsupport::hasWord(palabras, pagina, ajena))
                fallos << QStringLiteral("page %1: %2… under «%3»").arg(pagina + 1).arg(prefijo, ajena);
    }
    return fallos;
}

// An ESO card whose observations are listed apart, both those of the
// subjects and the tutor's longer than a page: each continues under its own
// label, never under the grade table's headings, every word once, in order.
TEST_F(InformeBoletinesTest, AnEsoCardsObservationsContinueUnderTheirLabels)
{
    informes::EjecucionInforme ejecucion;
    Tarjeta(ejecucion.Conexion(), testsupport::palabrasNumeradas("sub", 1400), testsupport::palabrasNumeradas("tut", 1400));
    informes::cInformes().MostrarInforme(ejecucion, ruta("Informes/63 Boletin de evaluación secundaria 3ev.rpt"), 2);
    int paginas = 0;
    const std::vector<testsupport::PdfWord> palabras = PalabrasPdf(paginas);
    ASSERT_GE(paginas, 3);

    const QStringList encabezados{"Calificación", "Actitud", "Conceptos", "Procedimientos"};
    EXPECT_TRUE(testsupport::sinFallos(fallosDeEtiqueta(palabras, "sub", "materias:", encabezados)));
    EXPECT_TRUE(testsupport::sinFallos(fallosDeEtiqueta(palabras, "tut", "tutor/a:", encabezados + QStringList{"materias:"})));
    EXPECT_TRUE(testsupport::sinFallos(testsupport::fallosDeOrden(testsupport::numeradas(palabras, "sub"), "sub", 1400)));
    EXPECT_TRUE(testsupport::sinFallos(testsupport::fallosDeOrden(testsupport::numeradas(palabras, "tut"), "tut", 1400)));
    EXPECT_TRUE(testsupport::sinFallos(testsupport::overlappingWords(palabras)));
    for (const testsupport::PdfWord& w : palabras) {
        if (w.text.startsWith("sub") || w.text.startsWith("tut")) {
            EXPECT_LE(w.box.bottom(), PieCarta + 0.5) << w.text.toStdString() << " on the footer";
        }
    }
}

// A card whose signature the first page cannot hold under the tutor's
// observation: the signature goes over with at least the observation's last
// line and its label, never alone.
TEST_F(InformeBoletinesTest, TheSignatureGoesOverWithTheCardsLastLine)
{
    // The first page keeps 1,800 twips for the card's end: absences (420),
    // the tutor's label (380) and observation (620, more with three lines),
    // not the signature (760).
    for (const int palabrasTutor : {3, 40}) {
        SCOPED_TRACE(palabrasTutor);
        salida.documentos.clear();
        const QString archivo = ruta("Informes/70-84 Boletin de Bachillerato y COU.rpt");
        testsupport::ocuparPrimeraPagina(archivo, 10938 - 420 - 1800);
        informes::EjecucionInforme ejecucion;
        Tarjeta(ejecucion.Conexion(), QStringLiteral("Atenta."), testsupport::palabrasNumeradas("tut", palabrasTutor));
        informes::cInformes().MostrarInforme(ejecucion, archivo, 2);
        int paginas = 0;
        const std::vector<testsupport::PdfWord> palabras = PalabrasPdf(paginas);
        ASSERT_EQ(paginas, 2) << "the first page cannot hold the signature";

        const std::vector<const testsupport::PdfWord*> texto = testsupport::numeradas(palabras, "tut");
        EXPECT_TRUE(testsupport::sinFallos(testsupport::fallosDeOrden(texto, "tut", palabrasTutor)));
        ASSERT_FALSE(texto.empty());
        EXPECT_TRUE(testsupport::hasWord(palabras, 1, "El/La"));
        EXPECT_EQ(texto.back()->page, 1) << "the observation's last line with the signature";
        EXPECT_TRUE(testsupport::hasWord(palabras, 1, "tutor/a:")) << "under its label";
        EXPECT_TRUE(testsupport::sinFallos(testsupport::overlappingWords(palabras)));
    }
}

} // namespace
