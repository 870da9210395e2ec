#include "PruebaBoletines.h"

#include "boletines/CondicionAlumnos.h"
#include "boletines/GeneradorBoletines.h"

#include "ConectarPublicacion.h"
#include "EjecucionInforme.h"
#include "PdfText.h"
#include "fixtures/Ids.h"

#include <QFileInfo>

namespace {

namespace ids = fixtures::ids;
namespace bp = boletines_prueba;
using informes::boletines::CondicionAlumnos;
using informes::boletines::EleccionBoletin;

class GeneradorBoletinesTest : public PruebaBoletines {};

struct CasoDorado {
    const char* nombre;   // of the expected file in esperado/
    std::function<EleccionBoletin()> eleccion;
};

// Every staging row of a build, compared with a file checked in beside the
// test: ordinary (ESO with objectives, values and a recovered grade, by
// number), final (primary without tutor: measures, promotion, a Null roll
// number), recovery-only (only the failed subjects; an objective failed
// under a passed subject is not written) and an alphabetical range whose
// bound has an apostrophe (orders 3, 1, 2, 300 and an objective; a pupil
// without grades keeps his card, one without subjects only its header).
TEST_F(GeneradorBoletinesTest, WritesTheRowsOfTheGoldenFiles)
{
    const CasoDorado casos[] = {
        {"ordinaria", [] {
             EleccionBoletin e = Eso();
             e.recuperacion = true;
             e.alfabetico = false;
             return e;
         }},
        {"final", [] { return Primaria(ids::evaluacionFinal, true); }},
        {"solo_suspensos", [] {
             EleccionBoletin e = Eso();
             e.soloSuspensos = true;
             e.alumnos.tipo = CondicionAlumnos::Tipo::Lista;
             e.alumnos.alumnos = {ids::alumnoSean, ids::alumnoPablo};
             return e;
         }},
        {"rango_alfabetico", [] {
             EleccionBoletin e = Primaria(ids::evaluacion1, false);
             e.desdeAlumno = bp::carmen;
             e.hastaAlumno = bp::irene;
             return e;
         }},
    };
    for (const CasoDorado& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        contador = 0;
        EXPECT_TRUE(testsupport::matchesExpected(
            Construir(caso.eleccion()),
            QStringLiteral(CARDS_TEST_DIR "/esperado/%1.txt").arg(QString::fromLatin1(caso.nombre))));
    }
    EXPECT_EQ(FilasEnReport("Datos para Boletines") + FilasEnReport("Evaluacion Boletines"), 0)
        << "a run that does not end leaves nothing behind";
}

// The subject lines' counter belongs to the wizard: a second build goes on
// numbering where the first stopped; the cards start from 1 again.
TEST_F(GeneradorBoletinesTest, TheLineCounterGoesOnAcrossBuildsAndCardsStartAgain)
{
    Construir(Primaria(ids::evaluacion1, false));
    const qint32 trasPrimera = contador;
    EXPECT_EQ(trasPrimera, 15) << "three pupils with five lines each";
    const QString segunda = Construir(Primaria(ids::evaluacion1, false));
    EXPECT_EQ(contador, 2 * trasPrimera);
    const QString primeraLinea = segunda.section(QStringLiteral("[Evaluacion Boletines]\n"), 1).section(u'\n', 1, 1);
    EXPECT_TRUE(primeraLinea.startsWith(QStringLiteral("16|1|"))) << primeraLinea.toStdString();
    EXPECT_TRUE(segunda.section(u'\n', 2, 2).startsWith(QStringLiteral("1|"))) << "the first card is number 1";
}

// A section without tutor takes the first staff row as its tutor: one card
// per pupil, not one per member of staff; without any staff row the cards
// are still made, with empty tutor names.
TEST_F(GeneradorBoletinesTest, ASectionWithoutTutorGetsOneCardPerPupil)
{
    struct Caso {
        const char* sinPersonal;
        int tarjetas;
        const char* tutor;
    } casos[] = {
        {nullptr, 4, "García|López|Ana"},
        {"DELETE FROM Personal", 4, "||"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tutor);
        if (c.sinPersonal)
            enPublicacion(QString::fromLatin1(c.sinPersonal));
        informes::ConectarPublicacion(publicacion);
        informes::EjecucionInforme ejecucion;
        informes::boletines::ProgresoBoletines progreso;
        ASSERT_TRUE(informes::boletines::GeneradorBoletines(conPublicacion(), ejecucion.Conexion(), contador)
                        .GenerarBoletines(Primaria(ids::evaluacion1, false), progreso));
        plat::db::Recordset rs = ejecucion.Conexion().execute(
            "SELECT tutorapellido1 || '|' || tutorapellido2 || '|' || tutornombre, "
            "profesorapellido1 || '|' || profesorapellido2 || '|' || profesornombre FROM [Datos para Boletines]");
        EXPECT_EQ(rs.recordCount(), c.tarjetas);
        for (; !rs.eof(); rs.moveNext()) {
            EXPECT_EQ(rs.value(0).toString(), QString::fromUtf8(c.tutor));
            EXPECT_EQ(rs.value(1).toString(), QString::fromUtf8(c.tutor));
        }
    }
}

// A pupil's id past the 32 bits the cards hold ids in stops the build with
// an overflow that names where it was read: the card is never made for the
// pupil its lower bits name (Pedro's 2^32 + 12 is not Mario's 12).
TEST_F(GeneradorBoletinesTest, AnIdPastThirtyTwoBitsStopsTheBuildAsAnOverflow)
{
    const qint64 ancho = (qint64(1) << 32) + bp::mario;
    for (const char* tabla : {"Alumno SET IDAlumno", "Seccion_Alumno SET CodAlumno", "Alumno_NumEvaluacion SET CodAlumno",
                              "Alumno_MateriaDetalles SET CodAlumno"})
        enPublicacion(QString("UPDATE %1=? WHERE %2=?").arg(tabla, QString(tabla).section(' ', 2)), {ancho, bp::pedro});
    informes::ConectarPublicacion(publicacion);
    informes::EjecucionInforme ejecucion;
    informes::boletines::ProgresoBoletines progreso;
    try {
        informes::boletines::GeneradorBoletines(conPublicacion(), ejecucion.Conexion(), contador)
            .GenerarBoletines(Primaria(ids::evaluacion1, false), progreso);
        ADD_FAILURE() << "no overflow";
    } catch (const plat::db::DbError& e) {
        EXPECT_EQ(e.number(), 6);
        EXPECT_EQ(e.description(), QString("Desbordamiento: el valor %1 de la columna 'IDAlumno' de la tabla 'Alumno' "
                                           "(fila IDAlumno=%1) de la base de datos '%2' no está entre -2147483648 y "
                                           "2147483647, los números que el programa admite ahí.")
                                       .arg(ancho)
                                       .arg(QFileInfo(publicacion).absoluteFilePath()));
    }
}

// A stored number that is no whole number where the cards read one (a
// grade, whether a grade passes, a subject's order, kind or the subject it
// hangs under, a final row's measure) stops the build with the type
// mismatch that names the value, its column, table and row: never a blank
// grade, a grade read as another, or a line out of its place.
TEST_F(GeneradorBoletinesTest, AValueThatIsNoWholeNumberStopsTheBuildNamingItsRow)
{
    const QByteArray ordinarias = NotasDeIrene(ids::evaluacion1);
    const QByteArray finales = NotasDeIrene(ids::evaluacionFinal);
    const QByteArray irene = QString("CodAlumno=%1").arg(bp::irene).toUtf8();
    const QByteArray tipos =
        QString("IDTipoMateria IN (SELECT CodTipoMateria FROM MateriaDetalles WHERE CodSeccion=%1)")
            .arg(bp::primariaA)
            .toUtf8();
    const struct {
        ValorAjeno valor;
        bool final;
    } casos[] = {
        {{"Evaluacion", "CodNota", "1.5", ordinarias.constData(), "IDEvaluacion"}, false},
        {{"Nota", "Aprobado", "'1x'", "IDNota IN (SELECT CodNota FROM Evaluacion)", "IDNota"}, false},
        {{"Alumno_MateriaDetalles", "Orden", "X'31'", irene.constData(), "IDAlumno_MateriaDetalles"}, false},
        {{"TipoMateria", "CodEspecificarTipoMateria", "1.5", tipos.constData(), "IDTipoMateria"}, false},
        {{"Alumno_Materia", "CodMateriaDetallesAsociada", "'0x'", irene.constData(), "rowid"}, false},
        {{"EvaluacionActa", "RE_AC_DIV", "1.5", finales.constData(), "IDEvaluacionActa"}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString("%1.%2").arg(c.valor.tabla, c.valor.columna).toStdString());
        ConstruirConValorAjeno(
            c.valor, [&] { Construir(Primaria(c.final ? ids::evaluacionFinal : ids::evaluacion1, c.final)); });
    }
    EXPECT_EQ(FilasEnReport("Datos para Boletines") + FilasEnReport("Evaluacion Boletines"), 0);
}

// A cancel asked while a pupil is read stops the build after that pupil's
// card, which gets no subject line; the result is false although rows were
// written.
TEST_F(GeneradorBoletinesTest, ACancelStopsAfterThePupilItCameDuring)
{
    informes::ConectarPublicacion(publicacion);
    informes::EjecucionInforme ejecucion;
    ProgresoPrueba progreso;
    progreso.cancelarTras = 2;
    EXPECT_FALSE(informes::boletines::GeneradorBoletines(conPublicacion(), ejecucion.Conexion(), contador)
                     .GenerarBoletines(Primaria(ids::evaluacion1, false), progreso));
    EXPECT_EQ(progreso.alumnos.size(), 2);
    EXPECT_EQ(ejecucion.Conexion().execute("SELECT COUNT(*) FROM [Datos para Boletines]").value(0).toInt(), 2);
    EXPECT_EQ(ejecucion.Conexion().execute("SELECT DISTINCT codBoletin FROM [Evaluacion Boletines]").recordCount(), 1)
        << "the lines of the pupil during whom the cancel came are not written";
    EXPECT_EQ(progreso.empezados, 1);
    EXPECT_EQ(progreso.terminados, 1) << "the window is put back however the build ends";
}

// The date as the cards print it.
TEST(FechaBoletinTest, PrintsDayMonthYear)
{
    const struct {
        QVariant guardada;
        const char* impresa;
    } casos[] = {
        {QStringLiteral("2026/12/18"), "18/12/2026"},
        {QStringLiteral("2026-03-05"), "05/03/2026"},
        {QVariant(), ""},
        {QStringLiteral("pendiente"), "pendiente"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(informes::boletines::FechaBoletin(c.guardada), QString::fromUtf8(c.impresa)) << c.impresa;
}

} // namespace
