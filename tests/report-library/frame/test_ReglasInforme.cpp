/*
 * Checks ReglasDe, which maps a report file's path and an alphabetical flag to that report's
 * subreport names and sort field. The first table covers each report file of the system, with an
 * expected field for each order. The second table uses crafted paths to show which part of the
 * path the patterns are matched against. A file that matches no rule gets no subreports and an
 * empty field.
 */
#include "ReglasInforme.h"

#include <gtest/gtest.h>

namespace {

using informes::ReglasDe;

// What the rules give for the report files of the system, in both orders.
TEST(ReglasInformeTest, EachReportFileGetsItsSubreportsAndSortField)
{
    const QString susp = "suspensos", sub54 = "54 Sub.rpt", obs = "Observaciones sub.rpt";
    // Sort fields as the rules return them: a '+' in front of a formula name in braces.
    const QString alumno = "+{@Alumno}", nombre = "+{@NombreAlumno}", orden = "+{@OrdenSeccion}";
    // Only 104 Resumen Evaluacion.rpt has a field for numeric order; the other files give an empty
    // one, and the two by-subject reports give none in either order.
    const struct {
        const char* archivo;
        QStringList subinformes;
        QString alfabetico;
        QString porNumero;
    } casos[] = {
        {"104 Resumen Evaluacion.rpt", {susp}, alumno, orden},
        {"104 Resumen Evaluacion2.rpt", {susp}, alumno, ""},
        {"104 Resumen Evaluacion3.rpt", {susp}, alumno, ""},
        {"104 Resumen EvaluacionINF-PRI.rpt", {susp}, alumno, ""},
        {"48 Boletin de evaluacion infantil.rpt", {}, alumno, ""},
        {"54 Boletin de evaluacion primaria.rpt", {sub54}, nombre, ""},
        {"55-56 Boletin final de ciclo primaria.rpt", {}, nombre, ""},
        {"63 Boletin secundaria con objetivos 5ev.rpt", {sub54}, alumno, ""},
        {"63 Boletin secundaria con objetivos 3ev.rpt", {sub54}, alumno, ""},
        {"63 Boletin de evaluacion secundariaMOD.rpt", {obs}, alumno, ""},
        {"63 Boletin de evaluación secundaria 3ev.rpt", {obs}, alumno, ""},
        {"64-65 Boletin final curso-ciclo ESO.rpt", {}, alumno, ""},
        {"70-84 Boletin de Bachillerato y COU.rpt", {}, alumno, ""},
        {"71-85 Boletin final de Bachillerato y COU.rpt", {}, alumno, ""},
        {"92-98 Boletin final ciclos formativos y grado superior.rpt", {}, alumno, ""},
        {"79 Boletin final formacion profesional.rpt", {}, alumno, ""},
        {"91-97 Boletin ciclos formativos y grado superior.rpt", {obs}, alumno, ""},
        {"78 Boletin Formacion Profesional.rpt", {obs}, alumno, ""},
        {"Informe de evaluación por materias.rpt", {}, "", ""},
        {"Informe de evaluación final por materias (ESO).rpt", {}, "", ""},
    };
    for (const auto& c : casos) {
        const QString ruta = QStringLiteral("/home/profesor/Brumel/Informes/") + QString::fromUtf8(c.archivo);
        // Each file is checked under both flags, so its subreport list must be the same whichever
        // order is asked for.
        for (bool alfabetico : {true, false}) {
            const informes::ReglasInforme r = ReglasDe(ruta, alfabetico);
            EXPECT_EQ(r.subinformes, c.subinformes) << c.archivo;
            EXPECT_EQ(r.campoOrden, alfabetico ? c.alfabetico : c.porNumero) << c.archivo << " " << alfabetico;
        }
    }
}

// Only the file's name counts: what its folders are called changes nothing,
// and a pattern with a backslash wants the name to begin with it.
TEST(ReglasInformeTest, TheRulesLookAtTheFileNameOnly)
{
    // The folder names "63 viejo" and "104 Resumen " have no effect. A backslash path still
    // resolves to its file name. "Copia de 54" and "objetivos 78" do not begin with their
    // patterns, so they get nothing, while "78 Boletin objetivos" does.
    const struct {
        const char* ruta;
        QStringList subinformes;
        QString alfabetico;
    } casos[] = {
        {"/srv/63 viejo/104 Resumen Evaluacion.rpt", {"suspensos"}, "+{@Alumno}"},
        {"/srv/104 Resumen /Otro.rpt", {}, ""},
        {"C:\\Brumel\\Informes\\54 Boletin de evaluacion primaria.rpt", {"54 Sub.rpt"}, "+{@NombreAlumno}"},
        {"/x/Copia de 54 Boletin.rpt", {}, ""},
        {"/x/Copia de 91-97 Boletin.rpt", {}, "+{@Alumno}"},   // "91-97 " matches anywhere
        {"/x/objetivos 78 Boletin.rpt", {}, ""},
        {"/x/78 Boletin objetivos.rpt", {"Observaciones sub.rpt"}, "+{@Alumno}"},
    };
    for (const auto& c : casos) {
        // Only alphabetical order is checked here, because the numeric field is already covered
        // above.
        const informes::ReglasInforme r = ReglasDe(QString::fromUtf8(c.ruta), true);
        EXPECT_EQ(r.subinformes, c.subinformes) << c.ruta;
        EXPECT_EQ(r.campoOrden, c.alfabetico) << c.ruta;
    }
}

} // namespace
