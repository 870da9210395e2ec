/*
 * Checks how a report-card file is chosen for each teaching type, kind of evaluation and
 * publication answer, and whether the templates built for those files hold what the runner's rules
 * ask of them. `Elegir` runs the choice and then looks up the rules for the chosen file, so each
 * case checks the file, the title flag, the sub-bands and the sort field together. The template
 * test parses every generated card and checks its linked sources, sort keys, title parameter and
 * single page-breaking group. The last test uses the fixture's publication, runs SQL against it
 * and checks how the three queries answer.
 */
#include "PruebaBoletines.h"

#include "boletines/ArchivoBoletin.h"
#include "boletines/PlantillasBoletin.h"

#include "ConectarPublicacion.h"
#include "ReglasInforme.h"
#include "fixtures/Ids.h"
#include "report/ReportEngine.h"
#include "report/Template.h"

namespace {

namespace ids = fixtures::ids;
namespace bp = boletines_prueba;
using namespace informes::boletines;

// One observed outcome of the choice: the file and title flag from `ElegirArchivoBoletin`, and the
// sub-bands and sort field that `ReglasDe` gives for that file.
struct Eleccion {
    QString archivo;
    bool titulo;
    QStringList subinformes;
    QString orden;   // the runner's sort field in alphabetical order
};

// The chosen file is put under an "Informes" folder before `ReglasDe` sees it, and `ReglasDe` is
// always asked with `true`, so `orden` is the sort field for alphabetical order. For an empty file
// name the rules still get looked up, but the test loop does not compare their result.
Eleccion Elegir(int tipo, bool normales, bool ev45, bool asociadas)
{
    const ArchivoBoletin a = ElegirArchivoBoletin(tipo, normales, ev45, asociadas);
    const informes::ReglasInforme r = informes::ReglasDe(QStringLiteral("/x/Informes/") + a.archivo, true);
    return {a.archivo, a.conTitulo, r.subinformes, r.campoOrden};
}

// The file of every teaching type, kind of evaluation, fourth or fifth
// evaluation and subjects under others; with the title, the sub-band and
// the sort field the runner applies to it.
TEST(ArchivoBoletinTest, ChoosesTheFileOfEachTeachingTypeAndKind)
{
    // The two sub-band files and the pupil sort field that most expected rows share.
    const QString sub54 = QStringLiteral("54 Sub.rpt");
    const QString subObs = QStringLiteral("Observaciones sub.rpt");
    const QString alumno = QStringLiteral("+{@Alumno}");
    const struct {
        int tipo;
        bool normales;
        bool ev45, asociadas;   // only types 3 ordinary look at them
        Eleccion esperada;
    } casos[] = {
        {1, true, false, false, {"48 Boletin de evaluacion infantil.rpt", false, {}, alumno}},
        {1, false, false, false, {"48 Boletin de evaluacion infantil.rpt", false, {}, alumno}},
        {2, true, false, false, {"54 Boletin de evaluacion primaria.rpt", false, {sub54}, "+{@NombreAlumno}"}},
        {2, false, false, false, {"55-56 Boletin final de ciclo primaria.rpt", false, {}, "+{@NombreAlumno}"}},
        {3, true, true, true, {"63 Boletin secundaria con objetivos 5ev.rpt", false, {sub54}, alumno}},
        {3, true, true, false, {"63 Boletin de evaluacion secundariaMOD.rpt", false, {subObs}, alumno}},
        {3, true, false, true, {"63 Boletin secundaria con objetivos 3ev.rpt", false, {sub54}, alumno}},
        {3, true, false, false, {"63 Boletin de evaluación secundaria 3ev.rpt", false, {subObs}, alumno}},
        {3, false, true, true, {"64-65 Boletin final curso-ciclo ESO.rpt", false, {}, alumno}},
        {3, false, false, false, {"64-65 Boletin final curso-ciclo ESO.rpt", false, {}, alumno}},
        {4, true, false, false, {"70-84 Boletin de Bachillerato y COU.rpt", false, {}, alumno}},
        {4, false, false, false, {"71-85 Boletin final de Bachillerato y COU.rpt", false, {}, alumno}},
        {5, true, false, false, {"91-97 Boletin ciclos formativos y grado superior.rpt", false, {subObs}, alumno}},
        {5, false, false, false, {"92-98 Boletin final ciclos formativos y grado superior.rpt", false, {}, alumno}},
        {6, true, false, false, {"70-84 Boletin de Bachillerato y COU.rpt", true, {}, alumno}},
        {7, false, false, false, {"71-85 Boletin final de Bachillerato y COU.rpt", true, {}, alumno}},
        {8, true, false, false, {"78 Boletin Formacion Profesional.rpt", true, {subObs}, alumno}},
        {8, false, false, false, {"79 Boletin final formacion profesional.rpt", true, {}, alumno}},
        {9, true, false, false, {"91-97 Boletin ciclos formativos y grado superior.rpt", true, {subObs}, alumno}},
        {9, false, false, false, {"92-98 Boletin final ciclos formativos y grado superior.rpt", true, {}, alumno}},
        {10, true, false, false, {"", false, {}, ""}},
        {0, false, false, false, {"", false, {}, ""}},
    };
    // Each row is also run with every answer the row says cannot matter, so a file that depends on
    // `ev45` or `asociadas` outside type 3 ordinary would fail here.
    for (const auto& c : casos) {
        // Outside secondary ordinary evaluations neither question changes the file.
        const bool indiferente = !(c.tipo == 3 && c.normales);
        // `variante` 0 to 3 covers the four pairs through its bits: 0 gives false/false, 1 gives
        // `ev45` only, 2 gives `asociadas` only, and 3 gives both. Type 3 ordinary rows run once,
        // with their own flags.
        for (int variante = 0; variante < (indiferente ? 4 : 1); ++variante) {
            const bool ev45 = indiferente ? (variante & 1) : c.ev45;
            const bool asociadas = indiferente ? (variante & 2) : c.asociadas;
            SCOPED_TRACE(testing::Message() << "tipo " << c.tipo << (c.normales ? " normales" : " finales") << " ev45 "
                                            << ev45 << " asociadas " << asociadas);
            const Eleccion e = Elegir(c.tipo, c.normales, ev45, asociadas);
            EXPECT_EQ(e.archivo, c.esperada.archivo);
            EXPECT_EQ(e.titulo, c.esperada.titulo);
            // Types 10 and 0 give no file, so there are no rules to compare and only the empty
            // name and the missing title are checked.
            if (!e.archivo.isEmpty()) {
                EXPECT_EQ(e.subinformes, c.esperada.subinformes);
                EXPECT_EQ(e.orden, c.esperada.orden);
            }
        }
    }
}

// Every file the choice gives is made, is a valid template, and has what
// the runner asks of it: its sub-band as a linked source, both sort keys,
// and the title parameter.
TEST(ArchivoBoletinTest, EveryFileIsATemplateWithItsSubBandAndSortKeys)
{
    // The table above names 14 distinct files (the four 63 variants, 48, 54, 55-56, 64-65, 70-84,
    // 71-85, 78, 79, 91-97 and 92-98), so this count ties the generated list to the choice.
    const QStringList nombres = NombresPlantillasBoletin();
    EXPECT_EQ(nombres.size(), 14);
    for (const QString& nombre : nombres) {
        SCOPED_TRACE(nombre.toStdString());
        const plat::report::Template t = plat::report::parseTemplate(PlantillaBoletin(nombre), nombre);
        // Rules are read for both orders, because the sort field or the sub-bands may differ
        // between them, and the template must satisfy both.
        for (bool alfabetico : {true, false}) {
            const informes::ReglasInforme r = informes::ReglasDe(nombre, alfabetico);
            for (const QString& sub : r.subinformes)
                EXPECT_NE(t.linkedSource(sub), nullptr) << sub.toStdString();
            if (!r.campoOrden.isEmpty()) {
                // The sort field has the form "+{@Alumno}": `mid(3)` drops "+{@" and `chopped(1)`
                // drops "}", so the key looked up is "Alumno".
                EXPECT_NE(t.sortKey(r.campoOrden.mid(3).chopped(1)), nullptr) << r.campoOrden.toStdString();
            }
        }
        EXPECT_TRUE(t.hasParameter(QStringLiteral("Titulo1")));
        // `ASSERT` rather than `EXPECT`, because `groups[0]` below would be out of range on a
        // template without groups.
        ASSERT_EQ(t.groups.size(), 1u);
        EXPECT_TRUE(t.groups[0].pageBreak) << "every card starts on a new page";
        EXPECT_TRUE(t.groups[0].repeatHeader) << "a longer card repeats its header";
    }
    // A name that is not one of the card files gives an empty template instead of some other card.
    EXPECT_TRUE(PlantillaBoletin(QStringLiteral("104 Resumen Evaluacion.rpt")).isEmpty());
}

// The title of types 6 to 9 is a value: an apostrophe in the grading
// system's name prints as it is, and no grading system leaves nothing
// after "DE ".
TEST(ArchivoBoletinTest, TheTitleCarriesTheGradingSystemAsAValue)
{
    const struct {
        bool final;
        std::optional<QString> sistema;
        const char* titulo;
    } casos[] = {
        {false, QStringLiteral("Calificación d'FP"), "INFORME DE EVALUACIÓN DE Calificación d'FP"},
        {true, QStringLiteral("Ciclos"), "INFORME DE EVALUACIÓN FINAL DE Ciclos"},
        {false, std::nullopt, "INFORME DE EVALUACIÓN DE "},
        {true, QStringLiteral("'; Titulo2='x"), "INFORME DE EVALUACIÓN FINAL DE '; Titulo2='x"},
    };
    for (const auto& c : casos) {
        // The title must come back as exactly one formula named Titulo1 whose whole text is the
        // title. In the last case, the quotes and the semicolon in the name stay inside that text
        // rather than ending it or starting a Titulo2.
        const QStringList formulas = FormulasTitulo(c.final, c.sistema);
        ASSERT_EQ(formulas.size(), 1);
        QString nombre, texto;
        ASSERT_TRUE(plat::report::parseFormula(formulas[0], nombre, texto)) << formulas[0].toStdString();
        EXPECT_EQ(nombre, "Titulo1");
        EXPECT_EQ(texto, QString::fromUtf8(c.titulo));
    }
}

// Gives the test the fixture's publication copy and its `conPublicacion` connection.
class ConsultasArchivoTest : public PruebaBoletines {};

// Whether the sections of the choice take part in a fourth or fifth
// evaluation, the publication's subjects under others and the grading system.
TEST_F(ConsultasArchivoTest, AnswersFromThePublication)
{
    // The publication must be connected before `conPublicacion` is taken and queried.
    informes::ConectarPublicacion(publicacion);
    plat::db::Connection& pub = conPublicacion();
    // Before the inserts no section of 2º ESO has a fourth evaluation, so each true answer below
    // comes from the two inserted rows.
    EXPECT_FALSE(HayEvaluacion4o5(pub, ids::eso, ids::curso2Eso, ids::seccion2EsoA));
    pub.execute("INSERT INTO NumEvaluacion VALUES (4, '4ª Evaluación', 4, 0, 0)");
    // Only section 2º ESO B gets evaluation 4. A `nullopt` course or section widens the question
    // to every section of the type or course, which is why those asks turn true while the one for
    // 2º ESO A stays false.
    pub.execute("INSERT INTO Seccion_NumEvaluacion VALUES (?, 4, NULL)", {ids::seccion2EsoB});
    EXPECT_TRUE(HayEvaluacion4o5(pub, ids::eso, std::nullopt, std::nullopt)) << "any section of the type";
    EXPECT_TRUE(HayEvaluacion4o5(pub, ids::eso, ids::curso2Eso, std::nullopt)) << "any section of the course";
    EXPECT_FALSE(HayEvaluacion4o5(pub, ids::eso, ids::curso2Eso, ids::seccion2EsoA)) << "not of the section chosen";
    EXPECT_TRUE(HayEvaluacion4o5(pub, ids::eso, ids::curso2Eso, ids::seccion2EsoB));
    // Primary has no section linked to evaluation 4, so the same widened question answers false
    // for another type.
    EXPECT_FALSE(HayEvaluacion4o5(pub, bp::primaria, std::nullopt, std::nullopt));

    EXPECT_TRUE(HayMateriasAsociadas(pub)) << "the objectives of 2º ESO";
    // The update clears the associated subject for pupils below id 10. Going by the messages, the
    // ones that keep it belong to primary, and `HayMateriasAsociadas` does not count them.
    pub.execute("UPDATE Alumno_MateriaDetalles SET CodMateriaDetallesAsociada=0 WHERE CodAlumno<10");
    EXPECT_FALSE(HayMateriasAsociadas(pub)) << "those of primary education do not count";

    EXPECT_EQ(SistemaCalificacion(pub, bp::fp), std::optional<QString>(QStringLiteral("Calificación d'FP")));
    // An id with no grading system in the publication gives `nullopt`, not an empty string.
    EXPECT_EQ(SistemaCalificacion(pub, 300), std::nullopt);
}

} // namespace
