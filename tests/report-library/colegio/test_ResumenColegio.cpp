// The evaluation summary of the school's publication, asked for in its
// wizard as a teacher does and read back: every pupil and every grade in
// its place, in the order chosen, and the names as the program shows them.

#include "PruebaColegio.h"

#include "FilaContinuada.h"
#include "PdfText.h"
#include "cConfiguracion.h"
#include "report/ReportEngine.h"
#include "report/Output.h"

#include <QRegularExpression>

namespace {

namespace sc = fixtures::school;

class ResumenColegioTest : public PruebaColegio {
protected:
    // The short text the summary prints for a pupil's grade in a subject
    // (by its name) in an ordinary evaluation: the grade's abbreviation,
    // with "+" when a passing recovery grade made up for a failed one.
    QString Nota(int alumno, const QString& materia, int evaluacion)
    {
        const QString sql = QStringLiteral(
            "SELECT %1 FROM Alumno_MateriaDetalles a JOIN Alumno_Materia m ON m.CodAlumno=a.CodAlumno AND "
            "m.CodMateriaDetalles=a.CodMateriaDetalles JOIN Evaluacion e ON e.CodAlumno_MateriaDetalles="
            "a.IDAlumno_MateriaDetalles JOIN Nota n ON n.IDNota=e.CodNota LEFT JOIN Nota r ON r.IDNota=e.CodNotaR "
            "WHERE a.CodAlumno=? AND m.NombreMateria=? AND e.CodNumEvaluacion=?");
        const QVariantList valores{alumno, materia, evaluacion};
        const QString nota = EnPublicacion(sql.arg(QStringLiteral("n.Abreviatura")), valores).toString();
        const bool recuperada = EnPublicacion(sql.arg(QStringLiteral("n.Aprobado=0 AND r.Aprobado=-1")), valores).toBool();
        return recuperada ? nota + u'+' : nota;
    }
};

// The matrix of infant and primary education: a column per pupil in roll
// order, under it each area's and objective's grade; the failed areas
// counted per pupil.
TEST_F(ResumenColegioTest, TheMatrixShowsEveryPupilsGradeInHisColumn)
{
    const struct {
        int seccion;
        Eleccion eleccion;
        const char* numeros;  // the heading of the line of roll numbers
        QStringList filas;    // areas and objectives, as they print
    } casos[] = {
        {sc::seccion1PrimariaA, {"Educación Primaria", "1º Primaria", "1º Primaria A", "1ª Evaluación"}, "Criterios de evaluación",
         {"Lengua Castellana y Literatura", "Lee en voz alta con fluidez y entonación", "Matemáticas",
          "Suma y resta con llevadas", "Ciencias de la Naturaleza", "Educación Física", "Religión",
          "Valores Sociales y Cívicos"}},
        {sc::seccion3AnosA, {"Educación Infantil", "Infantil 3 años", "Infantil 3 años A", "2ª Evaluación"}, "Indicadores de logro",
         {"Crecimiento en armonía", "Reconoce y expresa sus emociones", "Comunicación y representación de la realidad",
          "Lengua extranjera: Inglés"}},
    };
    const int evaluaciones[] = {sc::evaluacion1, sc::evaluacion2};
    int caso = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.eleccion.seccion);
        PedirResumen(c.eleccion);
        const std::vector<Pagina> paginas = Paginas();
        ASSERT_EQ(paginas.size(), 1u);
        const Pagina& p = paginas[0];
        const QList<sc::SchoolPupil> alumnos = sc::schoolPupils(c.seccion);
        const Fila* numeros = FilaCon(p, QString::fromUtf8(c.numeros));
        ASSERT_NE(numeros, nullptr);
        for (const sc::SchoolPupil& a : alumnos)
            ASSERT_GE(Donde(*numeros, QString::number(a.orden)), 0) << "a column for every pupil";
        for (const QString& materia : c.filas) {
            const Fila* fila = FilaCon(p, materia);
            ASSERT_NE(fila, nullptr) << materia.toStdString() << " printed whole";
            for (const sc::SchoolPupil& a : alumnos) {
                const QString nota = Nota(a.id, materia, evaluaciones[caso]).remove(u'+');
                EXPECT_EQ(En(*fila, Donde(*numeros, QString::number(a.orden))), nota)
                    << materia.toStdString() << ", " << a.displayName().toStdString();
            }
        }
        ++caso;
    }
}

// The main layout of lower secondary education: a line per pupil with his
// grade under each subject's heading, sixteen subjects on two pages, every
// heading whole.
TEST_F(ResumenColegioTest, TheMainLayoutShowsEveryPupilsGradeUnderItsSubject)
{
    PedirResumen({"Educación Secundaria Obligatoria", "2º ESO", "2º ESO A", "2ª Evaluación"});
    const std::vector<Pagina> paginas = Paginas();
    ASSERT_EQ(paginas.size(), 2u) << "fifteen subjects a page";
    const QStringList materias = sc::schoolSubjects(sc::seccion2EsoA);
    ASSERT_EQ(materias.size(), 16);
    int vistas = 0;
    for (const Pagina& p : paginas)
        for (const QString& materia : materias) {
            // A heading is a box of its own whose text breaks into lines.
            int x = -1;
            for (const Fila& f : p)
                if (x < 0)
                    x = Donde(f, materia);
            if (x < 0)
                continue;
            ++vistas;
            for (const sc::SchoolPupil& a : sc::schoolPupils(sc::seccion2EsoA)) {
                const Fila* fila = FilaCon(p, a.displayName());
                ASSERT_NE(fila, nullptr) << a.displayName().toStdString() << " on every page";
                EXPECT_EQ(En(*fila, x), Nota(a.id, materia, sc::evaluacion2))
                    << materia.toStdString() << ", " << a.displayName().toStdString();
            }
        }
    EXPECT_EQ(vistas, 16) << "every subject has its heading";
    EXPECT_TRUE(TextoPdf().contains(QStringLiteral("Sant'Anna Ribes, Lluís")));
}

// Alphabetical order is the class list's: accents and case aside, a pupil
// without a second surname among the others, the names as the program shows
// them.
TEST_F(ResumenColegioTest, AlphabeticalOrderIsTheClassListsOrder)
{
    QStringList esperados, numeros;
    for (const sc::SchoolPupil& a : PorOrdenAlfabetico(sc::seccion1PrimariaA)) {
        esperados << a.displayName();
        numeros << QString::number(a.orden);
    }
    ASSERT_TRUE(esperados.indexOf(QStringLiteral("O'Connor, Connor")) > esperados.indexOf(QStringLiteral("Núñez Peñalver, Úrsula")));
    ASSERT_TRUE(esperados.indexOf(QStringLiteral("Úbeda Núñez, Inés")) < esperados.indexOf(QStringLiteral("Vañó Benítez, Júlia")));

    // The matrix: the pupils' columns.
    PedirResumen({"Educación Primaria", "1º Primaria", "1º Primaria A", "1ª Evaluación", false, true});
    const std::vector<Pagina> matriz = Paginas();
    const Fila* columnas = FilaCon(matriz[0], QStringLiteral("Criterios de evaluación"));
    ASSERT_NE(columnas, nullptr);
    EXPECT_EQ(Textos(*columnas).mid(1), numeros);

    // The main layout: the pupils' lines, named as the program names them.
    PedirResumen({"Educación Primaria", "1º Primaria", "1º Primaria A", "1ª Evaluación", true, true});
    QStringList lineas;
    const std::vector<Pagina> principal = Paginas();
    for (const Fila& f : principal[0])
        if (f.size() >= 2 && numeros.contains(f[0].texto))
            lineas << f[1].texto;
    EXPECT_EQ(lineas, esperados);
}

// The school's large 3º Primaria A: 35 pupils, 15 areas of 10 criteria.
class ResumenGrandeTest : public ResumenColegioTest {
protected:
    ResumenGrandeTest() { escuela.largePupils = 35; }
};

// The matrix over several pages: an area stays on one page with its
// criteria, and every page starts, under the pupils' columns, with the
// evaluation and an area, never with a criterion whose area stayed on the
// page before. Nothing is drawn over anything else.
TEST_F(ResumenGrandeTest, EachPageOfTheMatrixStartsWithTheEvaluationAndAnArea)
{
    PedirResumen({"Educación Primaria", "3º Primaria", "3º Primaria A", "1ª Evaluación"});
    const QString pdf = ruta(QStringLiteral("matriz.pdf"));
    plat::report::writePdf(Informe(), pdf);
    const std::vector<testsupport::PdfWord> palabras = testsupport::pdfWords(pdf);
    EXPECT_TRUE(testsupport::sinFallos(
        testsupport::fallosBajoElCuerpo(pdf, informes::objConfiguracion().objCReport()->reportFileName())));
    const int paginas = testsupport::pdfPages(pdf).count;
    ASSERT_GE(paginas, 3);

    // The areas' and criteria's column: 2050 twips from the left margin of
    // 340; the page footer starts 754 twips above the page's foot.
    const double columna = (340 + 2050) / 20.0, pie = (11906 - 754) / 20.0;
    static const QRegularExpression criterio(QStringLiteral("^\\d+\\.\\d+$"));
    int areas = 0;
    for (int p = 0; p < paginas; ++p) {
        SCOPED_TRACE(p + 1);
        // Under the heading "Criterios de evaluación" of the pupils' numbers.
        std::vector<testsupport::PdfWord> cuerpo = testsupport::wordsBelow(palabras, p, "evaluación", pie);
        std::erase_if(cuerpo, [&](const testsupport::PdfWord& w) { return w.box.left() >= columna; });
        ASSERT_GE(cuerpo.size(), 3u);
        EXPECT_EQ(cuerpo[0].text, "1ª");
        EXPECT_EQ(cuerpo[1].text, "Evaluación");
        EXPECT_FALSE(criterio.match(cuerpo[2].text).hasMatch()) << cuerpo[2].text.toStdString() << " starts the page";
        for (const testsupport::PdfWord& w : cuerpo)
            areas += w.text == "Matemáticas";
    }
    EXPECT_EQ(areas, 1) << "each area once";
    EXPECT_EQ(testsupport::overlappingWords(palabras), QStringList());
}

} // namespace
