/*
 * Drives the report-card wizard's cascade, where a type, course, section, kind of evaluation or
 * pupil choice refills and re-marks the lists below it, and checks the lists, recovery boxes and
 * buttons that result. `Estado` turns a cascade into a map of one text line per list, and each
 * case of the table compares only the keys it names. Every cascade is built by `Cascada`, which
 * also calls `Cargar`. The fixture's script records the message boxes and beeps, so tests can
 * check what the user was told. The later tests also read `Eleccion`, the choice the report would
 * be run with.
 */
#include "ListasPrueba.h"
#include "PruebaBoletines.h"

#include "boletines/CascadaBoletin.h"

#include "fixtures/Ids.h"

#include <QFile>

namespace {

namespace ids = fixtures::ids;
namespace bp = boletines_prueba;
using informes::ListaDatos;
using informes::boletines::CascadaBoletin;
using informes::boletines::CondicionAlumnos;

// The state of the wizard's lists as lines: entries (the chosen one with
// '*'), a disabled list or option with '~' in front.
QMap<QString, QString> Estado(const CascadaBoletin& c)
{
    // Each list becomes its entries joined by ", ": the chosen entry has "*" after it, and a
    // disabled list is just "~".
    const auto lista = TextoLista;
    // An option prints as its name, with "~" in front when inactive and "*" after it when marked,
    // e.g. an inactive, unmarked Finales gives "~Finales".
    auto opcion = [](const char* nombre, const CascadaBoletin::Opcion& o) {
        return (o.activa ? QString() : QStringLiteral("~")) + QString::fromUtf8(nombre)
               + (o.marcada ? QStringLiteral("*") : QString());
    };
    return {
        {"tipos", lista(c.tipos)},
        {"cursos", lista(c.cursos)},
        {"secciones", lista(c.secciones)},
        {"clase", opcion("Normales", c.normales) + QStringLiteral(" | ") + opcion("Finales", c.finales)},
        {"evaluaciones", lista(c.evaluaciones)},
        {"desde", lista(c.alumnos[0])},
        {"hasta", lista(c.alumnos[1])},
        {"recuperacion", QStringLiteral("%1 %2%3")
                             .arg(c.recuperacionVisible ? "visible" : "oculta")
                             .arg(c.recuperacion[0] ? "R" : "-")
                             .arg(c.recuperacion[1] ? "S" : "-")},
        {"botones", c.botonesInforme ? QStringLiteral("sí") : QStringLiteral("no")},
    };
}

class CascadaBoletinTest : public PruebaBoletines {
protected:
    // User 1 has the fixture's publications and user 2 has none. The cascade reads the user's
    // publications from `conBrumel` and opens the chosen publication through the shared report
    // instance, and `Cargar` fills the lists before any test reads them.
    std::unique_ptr<CascadaBoletin> Cascada(qint32 usuario = 1)
    {
        const informes::denInformes& e = informes::denInformes::instancia();
        auto c = std::make_unique<CascadaBoletin>(conBrumel, usuario, e.conPublicacion(), e.conInformes());
        c->Cargar();
        return c;
    }
    static int Indice(const ListaDatos& l, const QString& texto) { return IndiceEn(l, texto); }
    // The type must be chosen first, because choosing it refills `secciones`. Looking the section
    // up earlier would find it in the old list.
    static void Eso(CascadaBoletin& c, const char* seccion = "2º ESO A")
    {
        c.ElegirTipo(Indice(c.tipos, "Educación Secundaria Obligatoria"));
        c.ElegirSeccion(Indice(c.secciones, QString::fromUtf8(seccion)));
    }
};

const QString todosPrimariaA = QStringLiteral("Todos*, Alonso Vidal, Mario, Bravo Lago, Carmen, Cano Ruiz, Pedro, "
                                              "Núñez D'Arcy, Irene");

// The cascade after the teacher's choices.
TEST_F(CascadaBoletinTest, FollowsTheChoicesDownTheLists)
{
    // Each case starts from a freshly loaded cascade, applies its choices, and lists only the
    // lines it expects. A case's first entry describes it.
    const struct {
        const char* caso;
        std::function<void(CascadaBoletin&)> elegir;
        QMap<QString, QString> esperado;
    } casos[] = {
        {"loaded: the first of everything",
         [](CascadaBoletin&) {},
         {{"tipos", "Educación Primaria*, Educación Secundaria Obligatoria, Bachillerato, Educación Infantil, "
                    "Formación Profesional"},
          {"cursos", "3º Primaria*"},
          {"secciones", "3º Primaria A*, 3º Primaria B, 3º Primaria C"},
          {"clase", "Normales* | Finales"},
          {"evaluaciones", "1ª Evaluación*"},
          {"desde", todosPrimariaA},
          {"hasta", todosPrimariaA},
          {"recuperacion", "visible --"},
          {"botones", "sí"}}},
        {"a section with only a final evaluation",
         [](CascadaBoletin& c) { c.ElegirSeccion(Indice(c.secciones, "3º Primaria B")); },
         {{"clase", "~Normales | Finales*"},
          {"evaluaciones", "Final*"},
          {"desde", "Todos*, Mora Paz, Luis"},
          {"recuperacion", "oculta --"}}},
        {"a section with only ordinary evaluations",
         [](CascadaBoletin& c) { c.ElegirSeccion(Indice(c.secciones, "3º Primaria C")); },
         {{"clase", "Normales* | ~Finales"}, {"evaluaciones", "1ª Evaluación*"}, {"recuperacion", "visible --"}}},
        {"infant education never chooses final evaluations",
         [](CascadaBoletin& c) { c.ElegirTipo(Indice(c.tipos, "Educación Infantil")); },
         {{"cursos", "5 años*"}, {"clase", "Normales* | ~Finales"}, {"evaluaciones", "1ª Evaluación*"}}},
        {"a section without follow-up hides the recovery boxes",
         [](CascadaBoletin& c) { Eso(c, "2º ESO B"); },
         {{"secciones", "2º ESO A, 2º ESO B*"}, {"recuperacion", "oculta --"}}},
        {"\"Finales\" and then \"Normales\" show them again",
         [](CascadaBoletin& c) {
             // Choosing "Finales" and then "Normales" must give back the recovery boxes that 2º
             // ESO B would hide.
             Eso(c, "2º ESO B");
             c.ElegirClase(true);
             c.ElegirClase(false);
         },
         {{"clase", "Normales* | Finales"}, {"recuperacion", "visible --"}}},
        {"\"Finales\" lists the final evaluations and clears the recovery boxes",
         [](CascadaBoletin& c) {
             // A tick in box 0 before switching to "Finales" must not survive the switch: the
             // boxes end hidden and clear.
             Eso(c);
             c.MarcarRecuperacion(0, true);
             c.ElegirClase(true);
         },
         {{"clase", "Normales | Finales*"}, {"evaluaciones", "Final*, Extraordinaria"}, {"recuperacion", "oculta --"}}},
        {"choosing the course again keeps the pupils and the evaluation",
         [](CascadaBoletin& c) {
             Eso(c);
             c.ElegirEvaluacion(Indice(c.evaluaciones, "2ª Evaluación"));
             c.ElegirAlumno(0, Indice(c.alumnos[0], "Navarro Pérez, Pablo"));
             c.ElegirAlumno(1, Indice(c.alumnos[1], "O'Donnell Ruiz, Sean"));
             // Index 0 re-chooses the course already chosen. The evaluation and both pupil bounds
             // chosen before must stay marked rather than reset to the first entries.
             c.ElegirCurso(0);
         },
         {{"evaluaciones", "1ª Evaluación, 2ª Evaluación*"},
          {"desde", "Todos, Fernández Gil, Lucía, Navarro Pérez, Pablo*, O'Donnell Ruiz, Sean, Sánchez Ortega, Marta"},
          {"hasta", "Todos, Fernández Gil, Lucía, Navarro Pérez, Pablo, O'Donnell Ruiz, Sean*, Sánchez Ortega, Marta"}}},
        {"another course keeps the evaluation where its section has it",
         [](CascadaBoletin& c) {
             c.ElegirTipo(Indice(c.tipos, "Bachillerato"));
             c.ElegirEvaluacion(Indice(c.evaluaciones, "2ª Evaluación"));
             // The second course's section also has "2ª Evaluación", so it stays chosen. Its pupil
             // list comes out empty and disabled, and so the report buttons are off.
             c.ElegirCurso(Indice(c.cursos, "2º Bachillerato"));
         },
         {{"cursos", "1º Bachillerato, 2º Bachillerato*"},
          {"evaluaciones", "1ª Evaluación, 2ª Evaluación*"},
          {"desde", "~"},
          {"botones", "no"}}},
        {"\"Desde\" after \"Hasta\" moves \"Hasta\" to it",
         [](CascadaBoletin& c) {
             // Hasta is Bravo and then Desde is chosen past it, at Núñez. The cascade moves Hasta
             // up to Núñez so that the range never runs backwards.
             c.ElegirAlumno(1, Indice(c.alumnos[1], "Bravo Lago, Carmen"));
             c.ElegirAlumno(0, Indice(c.alumnos[0], "Núñez D'Arcy, Irene"));
         },
         {{"hasta", "Todos, Alonso Vidal, Mario, Bravo Lago, Carmen, Cano Ruiz, Pedro, Núñez D'Arcy, Irene*"}}},
        {"\"Hasta\" before \"Desde\" moves \"Desde\" to it",
         [](CascadaBoletin& c) {
             c.ElegirAlumno(0, Indice(c.alumnos[0], "Cano Ruiz, Pedro"));
             // The mirror case: Hasta chosen before Desde pulls Desde back to Alonso.
             c.ElegirAlumno(1, Indice(c.alumnos[1], "Alonso Vidal, Mario"));
         },
         {{"desde", "Todos, Alonso Vidal, Mario*, Bravo Lago, Carmen, Cano Ruiz, Pedro, Núñez D'Arcy, Irene"},
          {"hasta", "Todos, Alonso Vidal, Mario*, Bravo Lago, Carmen, Cano Ruiz, Pedro, Núñez D'Arcy, Irene"}}},
        {"\"Todos\" in one list sets the other to \"Todos\"",
         [](CascadaBoletin& c) {
             c.ElegirAlumno(0, Indice(c.alumnos[0], "Bravo Lago, Carmen"));
             c.ElegirAlumno(0, 0);
         },
         {{"desde", todosPrimariaA}, {"hasta", todosPrimariaA}}},
        {"\"solo suspensos\" lists those who failed",
         [](CascadaBoletin& c) {
             Eso(c);
             c.MarcarRecuperacion(1, true);
         },
         {{"desde", "Todos*, Navarro Pérez, Pablo, O'Donnell Ruiz, Sean"}, {"recuperacion", "visible -S"}}},
        {"a box that a section without follow-up hides does not act, and shows its tick again",
         [](CascadaBoletin& c) {
             Eso(c);
             c.MarcarRecuperacion(1, true);
             c.ElegirSeccion(Indice(c.secciones, "2º ESO B"));
             c.ElegirSeccion(Indice(c.secciones, "2º ESO A"));
         },
         {{"desde", "Todos*, Navarro Pérez, Pablo, O'Donnell Ruiz, Sean"}, {"recuperacion", "visible -S"}}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Each cascade opens the publication it reads. Closing it first keeps a case from reading
        // the connection that the previous case left open.
        informes::denInformes::instancia().conPublicacion().close();
        const std::unique_ptr<CascadaBoletin> c = Cascada();
        caso.elegir(*c);
        const QMap<QString, QString> estado = Estado(*c);
        // Keys a case does not name are not compared, so each case states only what its choices
        // change.
        for (auto it = caso.esperado.begin(); it != caso.esperado.end(); ++it)
            EXPECT_EQ(estado.value(it.key()), it.value()) << it.key().toStdString();
    }
    // None of the table's cases may raise a message box; the joined texts show which ones did.
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
}

// Hidden by a section without follow-up, "solo suspensos" keeps its tick
// but does not act: the lists and the report take the section's pupils.
TEST_F(CascadaBoletinTest, AHiddenRecoveryBoxDoesNotAct)
{
    const std::unique_ptr<CascadaBoletin> c = Cascada();
    Eso(*c);
    // Both boxes are ticked before the section that hides them is chosen.
    c->MarcarRecuperacion(0, true);
    c->MarcarRecuperacion(1, true);
    // 2º ESO B lists all its pupils although box 1 keeps its tick.
    c->ElegirSeccion(Indice(c->secciones, "2º ESO B"));
    EXPECT_EQ(Estado(*c).value("desde"), "Todos*, Romero Castro, Hugo, Torres Molina, Elena");
    // The choice handed to the report must also ignore the hidden ticks, and take section 2º ESO
    // B's pupils as its condition.
    const informes::boletines::EleccionBoletin e = c->Eleccion();
    EXPECT_FALSE(e.recuperacion);
    EXPECT_FALSE(e.soloSuspensos);
    EXPECT_EQ(e.alumnos.tipo, CondicionAlumnos::Tipo::Seccion);
    EXPECT_EQ(e.alumnos.seccion, ids::seccion2EsoB);
}

// Nobody failed: a beep and "No hay alumnos con asignaturas suspensas"; the
// range lists are empty and the report buttons disabled; the report, if
// asked, would take nobody.
TEST_F(CascadaBoletinTest, NobodyFailedEmptiesTheRangeAndSaysSo)
{
    const std::unique_ptr<CascadaBoletin> c = Cascada();
    Eso(*c);
    // In 2ª Evaluación no pupil of 2º ESO A failed, so ticking box 1 right after it has nobody to
    // list.
    c->ElegirEvaluacion(Indice(c->evaluaciones, "2ª Evaluación"));
    c->MarcarRecuperacion(1, true);
    EXPECT_EQ(Estado(*c).value("desde"), "~");
    EXPECT_EQ(Estado(*c).value("hasta"), "~");
    EXPECT_EQ(Estado(*c).value("botones"), "no");
    // Exactly one information box and one beep, from the tick that found nobody.
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text, "No hay alumnos con asignaturas suspensas");
    EXPECT_EQ(script.messages[0].icon(), plat::sys::Information);
    EXPECT_EQ(script.messages[0].title, "Aplicación Brumel");
    EXPECT_EQ(script.beeps, 1);
    // The report's pupil condition becomes `Ninguno` rather than falling back to the whole
    // section.
    EXPECT_EQ(c->Eleccion().alumnos.tipo, CondicionAlumnos::Tipo::Ninguno);
}

// A user without publications: empty, disabled lists, no report button, and
// nothing asked of a publication that was never opened.
TEST_F(CascadaBoletinTest, AUserWithoutPublicationsGetsEmptyLists)
{
    // User 2 has no publications: every list is empty and disabled.
    const std::unique_ptr<CascadaBoletin> c = Cascada(2);
    const QMap<QString, QString> estado = Estado(*c);
    for (const char* lista : {"tipos", "cursos", "secciones", "desde", "hasta"})
        EXPECT_EQ(estado.value(lista), "~") << lista;
    EXPECT_EQ(estado.value("botones"), "no");
    // With nothing to choose, the cascade never opens the publication connection.
    EXPECT_FALSE(informes::denInformes::instancia().conPublicacion().isOpen());
    EXPECT_TRUE(script.messages.empty());
}

// Two registrations hold the same evaluation of a section (an earlier
// import kept): the newest is read, and nothing fails.
TEST_F(CascadaBoletinTest, TheNewestRegistrationOfAnEvaluationIsRead)
{
    // A copy of the fixture's publication is registered as publication-user 7 with the copy's
    // path. It duplicates the fields of registration 1, and its staging rows repeat those of
    // registration 1, so both registrations offer the same evaluations.
    const QString copia = ruta("BdImport/PUB1 nueva.mdb");
    ASSERT_TRUE(QFile::copy(publicacion, copia));
    plat::db::Connection& b = conBrumel;
    b.execute("INSERT INTO Publicacion_Usuario SELECT 7, CodUsuario, CodCentro, CodPublicacionOriginal, Fecha, Exportada, "
              "?, Evaluacion FROM Publicacion_Usuario WHERE IDPublicacion_Usuario=1", {copia});
    b.execute("INSERT INTO Aux SELECT 7, IDTipoEnsenanza, IDCurso, IDSeccion, IDNumEvaluacion, TipoEnsenanza, Curso, "
              "Seccion, Evaluacion, Final, OrdenTipoEnsenanza, OrdenCurso, OrdenEvaluacion FROM Aux "
              "WHERE codPublicacionUsuario=1");
    const std::unique_ptr<CascadaBoletin> c = Cascada();
    Eso(*c);
    // Even with both registrations the evaluation list shows each evaluation once, rather than 1ª
    // and 2ª twice.
    EXPECT_EQ(Estado(*c).value("evaluaciones"), "1ª Evaluación*, 2ª Evaluación") << "each evaluation once";
    // The publication opened is the copy from registration 7, not the original.
    EXPECT_EQ(informes::denInformes::instancia().conPublicacion().dataSource(), copia);
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
}

} // namespace
