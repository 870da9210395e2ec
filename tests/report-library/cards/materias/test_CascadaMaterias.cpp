#include "PruebaMaterias.h"

#include "ListasPrueba.h"

#include "materias/CascadaMaterias.h"

#include "fixtures/Ids.h"

#include <QFile>

namespace {

namespace ids = fixtures::ids;
namespace bp = boletines_prueba;
using informes::ListaDatos;
using informes::materias::CascadaMaterias;

// The wizard's state as lines: a list's entries (the chosen one with '*'),
// the recovery box ("oculta", or "visible" and ticked or not) and whether
// a report can be asked for.
QMap<QString, QString> Estado(const CascadaMaterias& c)
{
    const auto lista = TextoLista;
    return {
        {"tipos", lista(c.tipos)},
        {"cursos", lista(c.cursos)},
        {"secciones", lista(c.secciones)},
        {"evaluaciones", lista(c.evaluaciones)},
        {"recuperacion", !c.recuperacionVisible ? QStringLiteral("oculta")
                                                 : c.recuperacion ? QStringLiteral("visible marcada")
                                                                  : QStringLiteral("visible")},
        {"informe", c.InformePosible() ? QStringLiteral("sí") : QStringLiteral("no")},
    };
}

class CascadaMateriasTest : public PruebaMaterias {
protected:
    std::unique_ptr<CascadaMaterias> Cascada(qint32 usuario = 1)
    {
        const informes::denInformes& e = informes::denInformes::instancia();
        auto c = std::make_unique<CascadaMaterias>(conBrumel, usuario, e.conPublicacion(), e.conInformes());
        c->Cargar();
        return c;
    }
    static int Indice(const ListaDatos& l, const QString& texto) { return IndiceEn(l, texto); }
    static void Eso(CascadaMaterias& c, const char* seccion = "2º ESO A")
    {
        c.ElegirTipo(Indice(c.tipos, "Educación Secundaria Obligatoria"));
        c.ElegirSeccion(Indice(c.secciones, QString::fromUtf8(seccion)));
    }
    // Marks the open connection to the publication: a reopened one loses the mark.
    void Marcar() { conPublicacion().execute("CREATE TEMP TABLE Marca (x INTEGER)"); }
    bool Marcada()
    {
        return conPublicacion().isOpen()
               && !conPublicacion().execute("SELECT name FROM temp.sqlite_master WHERE name='Marca'").eof();
    }
};

// The cascade after the teacher's choices: the lists, the recovery box
// (shown only for an ordinary evaluation of a section that follows up
// recovery grades, and cleared whenever it hides) and the report buttons.
TEST_F(CascadaMateriasTest, FollowsTheChoicesDownTheLists)
{
    const struct {
        const char* caso;
        std::function<void(CascadaMaterias&)> elegir;
        QMap<QString, QString> esperado;
    } casos[] = {
        {"loaded: the first of everything",
         [](CascadaMaterias&) {},
         {{"tipos", "Educación Primaria*, Educación Secundaria Obligatoria, Bachillerato, Educación Infantil, "
                    "Formación Profesional"},
          {"cursos", "3º Primaria*"},
          {"secciones", "3º Primaria A*, 3º Primaria B, 3º Primaria C"},
          {"evaluaciones", "1ª Evaluación*, Final"},
          {"recuperacion", "visible"},
          {"informe", "sí"}}},
        {"ordinary evaluations first, each kind by its order",
         [](CascadaMaterias& c) { Eso(c); },
         {{"cursos", "2º ESO*"},
          {"secciones", "2º ESO A*, 2º ESO B"},
          {"evaluaciones", "1ª Evaluación*, 2ª Evaluación, Final, Extraordinaria"},
          {"recuperacion", "visible"}}},
        {"the box keeps its tick from one ordinary evaluation to another",
         [](CascadaMaterias& c) {
             Eso(c);
             c.MarcarRecuperacion(true);
             c.ElegirEvaluacion(Indice(c.evaluaciones, "2ª Evaluación"));
         },
         {{"evaluaciones", "1ª Evaluación, 2ª Evaluación*, Final, Extraordinaria"}, {"recuperacion", "visible marcada"}}},
        {"a final evaluation hides and clears it",
         [](CascadaMaterias& c) {
             Eso(c);
             c.MarcarRecuperacion(true);
             c.ElegirEvaluacion(Indice(c.evaluaciones, "Final"));
             c.ElegirEvaluacion(Indice(c.evaluaciones, "1ª Evaluación"));
         },
         {{"evaluaciones", "1ª Evaluación*, 2ª Evaluación, Final, Extraordinaria"}, {"recuperacion", "visible"}}},
        {"a section without follow-up hides it, whatever the evaluation",
         [](CascadaMaterias& c) {
             Eso(c);
             c.MarcarRecuperacion(true);
             c.ElegirSeccion(Indice(c.secciones, "2º ESO B"));
         },
         {{"secciones", "2º ESO A, 2º ESO B*"}, {"evaluaciones", "1ª Evaluación*, 2ª Evaluación, Final"},
          {"recuperacion", "oculta"}}},
        {"a section with only a final evaluation",
         [](CascadaMaterias& c) { c.ElegirSeccion(Indice(c.secciones, "3º Primaria B")); },
         {{"evaluaciones", "Final*"}, {"recuperacion", "oculta"}, {"informe", "sí"}}},
        {"another teaching type lists its own courses",
         [](CascadaMaterias& c) { c.ElegirTipo(Indice(c.tipos, "Formación Profesional")); },
         {{"cursos", "1º FP*"}, {"secciones", "1º FP A*"}, {"evaluaciones", "Evaluación de módulo*"},
          {"recuperacion", "oculta"}}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        conPublicacion().close();
        const std::unique_ptr<CascadaMaterias> c = Cascada();
        caso.elegir(*c);
        const QMap<QString, QString> estado = Estado(*c);
        for (auto it = caso.esperado.begin(); it != caso.esperado.end(); ++it)
            EXPECT_EQ(estado.value(it.key()), it.value()) << it.key().toStdString();
    }
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
}

// What the report reads of the choice: ids, the kind of evaluation, and the
// recovery box only while it shows.
TEST_F(CascadaMateriasTest, TheChoiceAsTheReportReadsIt)
{
    const std::unique_ptr<CascadaMaterias> c = Cascada();
    c->ElegirTipo(Indice(c->tipos, "Formación Profesional"));
    informes::materias::EleccionMaterias e = c->Eleccion();
    EXPECT_EQ(e.tipoEnsenanza, bp::fp);
    EXPECT_EQ(e.seccion, bp::fpA) << "ids beyond 16 bits";
    EXPECT_EQ(e.evaluacion, bp::evaluacionFp);
    EXPECT_FALSE(e.final);

    Eso(*c);
    c->MarcarRecuperacion(true);
    EXPECT_TRUE(c->Eleccion().soloSuspensos);
    c->ElegirEvaluacion(Indice(c->evaluaciones, "Extraordinaria"));
    e = c->Eleccion();
    EXPECT_EQ(e.evaluacion, ids::evaluacionExtraordinaria);
    EXPECT_TRUE(e.final);
    EXPECT_FALSE(e.soloSuspensos);
}

// A user without publications, or before the first import: empty lists,
// no report, and no publication opened.
TEST_F(CascadaMateriasTest, AUserWithoutPublicationsGetsEmptyLists)
{
    conPublicacion().close();
    for (bool sinIndice : {false, true}) {
        SCOPED_TRACE(sinIndice);
        if (sinIndice)
            conBrumel.execute("DROP TABLE Aux");
        const std::unique_ptr<CascadaMaterias> c = Cascada(2);
        const QMap<QString, QString> estado = Estado(*c);
        for (const char* lista : {"tipos", "cursos", "secciones", "evaluaciones"})
            EXPECT_EQ(estado.value(lista), "") << lista;
        EXPECT_EQ(estado.value("informe"), "no");
        EXPECT_EQ(estado.value("recuperacion"), "oculta");
        EXPECT_FALSE(conPublicacion().isOpen());
        EXPECT_EQ(numeroDeError([&] { c->Eleccion(); }), plat::com::ErrInvalidCall);
    }
}

// An evaluation in the file already open keeps the connection; one in
// another file reopens it there. Two registrations of one evaluation: the
// newest file is read.
TEST_F(CascadaMateriasTest, EachEvaluationConnectsTheNewestFileThatHoldsIt)
{
    // A newer registration of the same publication holds only the final
    // evaluation of 3º Primaria A.
    const QString copia = ruta("BdImport/PUB1 nueva.mdb");
    ASSERT_TRUE(QFile::copy(publicacion, copia));
    conBrumel.execute("INSERT INTO Publicacion_Usuario SELECT 7, CodUsuario, CodCentro, CodPublicacionOriginal, Fecha, "
                      "Exportada, ?, Evaluacion FROM Publicacion_Usuario WHERE IDPublicacion_Usuario=1",
                      {copia});
    conBrumel.execute("INSERT INTO Aux SELECT 7, IDTipoEnsenanza, IDCurso, IDSeccion, IDNumEvaluacion, TipoEnsenanza, "
                      "Curso, Seccion, Evaluacion, Final, OrdenTipoEnsenanza, OrdenCurso, OrdenEvaluacion FROM Aux "
                      "WHERE codPublicacionUsuario=1 AND IDSeccion=? AND IDNumEvaluacion=?",
                      {bp::primariaA, ids::evaluacionFinal});
    const std::unique_ptr<CascadaMaterias> c = Cascada();
    EXPECT_EQ(Estado(*c).value("evaluaciones"), "1ª Evaluación*, Final") << "each evaluation once";
    EXPECT_EQ(conPublicacion().dataSource(), publicacion);

    Marcar();
    c->ElegirSeccion(Indice(c->secciones, "3º Primaria C"));
    EXPECT_TRUE(Marcada()) << "the same file: the connection is kept";
    c->ElegirSeccion(Indice(c->secciones, "3º Primaria A"));
    c->ElegirEvaluacion(Indice(c->evaluaciones, "Final"));
    EXPECT_EQ(conPublicacion().dataSource(), copia) << "the newest registration";
    EXPECT_FALSE(Marcada()) << "another file: reopened";
    EXPECT_EQ(Estado(*c).value("informe"), "sí");
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
}

// A section the connected publication lacks (the index lists it, the file
// has no row for it) does not follow up: the box hides, nothing fails.
TEST_F(CascadaMateriasTest, ASectionThePublicationLacksHidesTheRecoveryBox)
{
    enPublicacion("DELETE FROM Seccion WHERE IDSeccion=?", {bp::primariaA});
    conPublicacion().close();
    const std::unique_ptr<CascadaMaterias> c = Cascada();
    EXPECT_EQ(Estado(*c).value("secciones"), "3º Primaria A*, 3º Primaria B, 3º Primaria C");
    EXPECT_EQ(Estado(*c).value("recuperacion"), "oculta");
    EXPECT_EQ(Estado(*c).value("informe"), "sí");
}

} // namespace
