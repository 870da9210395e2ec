// "Ver Informe" and "Imprimir" of the summary with stand-in builders: which
// file and builder each choice takes, the loop over the evaluations, and
// what a report run keeps and says for each result.

#include "PruebaResumen.h"

#include "ContextoResumen.h"
#include "DespachoResumen.h"
#include "EjecucionInforme.h"
#include "TextosInforme.h"

#include "com/ComError.h"

namespace {

using informes::ConstructorResumen;
using informes::EleccionResumen;

// The wizard as the report run sees it, recording what it is asked.
class AccionesPrueba : public informes::AccionesResumen {
public:
    explicit AccionesPrueba(plat::db::Connection& conInformes) : m_con(conInformes) {}

    EleccionResumen eleccion;
    int evaluaciones = 1;
    // The result of the n-th build (from 0); each build writes a staging
    // row first, and a result of 99 throws after writing it.
    std::function<int(int)> resultado = [](int) { return informes::HayDatos; };
    QStringList cortadasDeCadaUna;
    QStringList llamadas;
    int filasAlMostrar = -1;

    EleccionResumen Eleccion() const override { return eleccion; }
    int GenerarMatriz(const informes::ListaIds& tipos, QStringList& cortadas) override
    {
        llamadas << QStringLiteral("matriz %1").arg(informes::TextoIds(tipos));
        return construir(cortadas);
    }
    int GenerarPrincipal(const informes::ListaIds& tipos, qint32& bloque, QStringList& cortadas) override
    {
        llamadas << QStringLiteral("principal %1 desde el bloque %2 de la evaluación %3")
                        .arg(informes::TextoIds(tipos))
                        .arg(bloque)
                        .arg(eleccion.evaluacion.value_or(-1));
        ++bloque;
        return construir(cortadas);
    }
    void Reparar() override { llamadas << QStringLiteral("reparar"); }
    int NumeroEvaluaciones() const override { return evaluaciones; }
    void ElegirEvaluacion(int indice) override
    {
        llamadas << QStringLiteral("elegir %1").arg(indice);
        eleccion.evaluacion = 10 + indice;
        eleccion.primeraEvaluacion = indice == 0;
    }
    void Mostrar(informes::EjecucionInforme& ejecucion, const QString& archivo, int boton, bool alfabetico) override
    {
        llamadas << QStringLiteral("mostrar %1 con el botón %2%3")
                        .arg(archivo)
                        .arg(boton)
                        .arg(alfabetico ? QStringLiteral(" en orden alfabético") : QString());
        filasAlMostrar = ejecucion.Conexion().execute("SELECT COUNT(*) FROM [104 ResumenEvaluacion]").value(0).toInt();
        ejecucion.Terminar();
    }

private:
    int construir(QStringList& cortadas)
    {
        const int n = m_construcciones++;
        const informes::ContextoResumen contexto{m_con, m_con, eleccion, &cortadas};
        return informes::ConstruirAislado(contexto, [&](const informes::ContextoResumen& propio) {
            m_con.execute("INSERT INTO [104 ResumenEvaluacion] (codorden) VALUES (?)", {n + 1});
            for (const QString& seccion : cortadasDeCadaUna)
                propio.Cortada(seccion);
            const int r = resultado(n);
            if (r == 99)
                throw plat::com::ComError(plat::com::ErrInvalidCall, "falla");
            return r;
        });
    }
    plat::db::Connection& m_con;
    int m_construcciones = 0;
};

class DespachoResumenTest : public PruebaResumen {
protected:
    // One click on the button, with the stand-in.
    void pulsar(AccionesPrueba& acciones, int boton)
    {
        informes::EjecutarResumen(acciones, conInformes(), boton, hayDatos);
    }
    int hayDatos = 0;
};

// Each choice's builds, in order, with their files, and the click that
// runs them: the builder called with its teaching types, then the runner
// with the button's index and the order option. A teaching type of 0 or
// less stands for every type of the teacher: the matrix of his infant and
// primary types first (not in recovery mode), then the main layout of the
// others, each only when there are such types.
TEST_F(DespachoResumenTest, EachChoiceTakesItsFilesAndBuilders)
{
    const QString matriz = "104 Resumen EvaluacionINF-PRI.rpt", principal = "104 Resumen Evaluacion.rpt",
                  porNumero = "104 Resumen Evaluacion2.rpt", alfabetico = "104 Resumen Evaluacion3.rpt";
    struct Plan {
        QString archivo;
        ConstructorResumen constructor;
        QString tipos;
        bool bucle;
    };
    const auto M = ConstructorResumen::Matriz;
    const auto P = ConstructorResumen::Principal;
    const struct {
        int tipo;
        bool objetivos, eso, rec, primera, e0, az;
        informes::ListaIds infPri, resto;
        std::vector<Plan> planes;
    } casos[] = {
        {1, false, false, false, true, false, false, {1, 2}, {3}, {{matriz, M, "1", false}}},
        {2, false, false, true, true, false, true, {1, 2}, {3}, {{matriz, M, "2", false}}},
        {1, false, true, false, true, false, false, {1, 2}, {3}, {{principal, P, "1", false}}},
        {2, false, true, false, true, true, false, {1, 2}, {3}, {{porNumero, P, "2", false}}},
        {1, false, true, false, false, true, true, {1, 2}, {3}, {{alfabetico, P, "1", false}}},
        {2, false, true, true, true, false, false, {1, 2}, {3}, {{principal, P, "2", true}}},
        {3, true, false, false, true, false, true, {1, 2}, {3}, {{matriz, M, "3", false}}},
        {3, true, true, true, true, false, false, {1, 2}, {3}, {{principal, P, "3", true}}},
        {3, false, false, false, true, false, false, {1, 2}, {3}, {{principal, P, "3", false}}},
        {3, false, false, true, false, false, false, {1, 2}, {3}, {{principal, P, "3", false}}},
        {4, false, false, true, true, false, true, {1, 2}, {3}, {{principal, P, "4", true}}},
        {4, true, false, false, true, true, true, {1, 2}, {3}, {{alfabetico, P, "4", false}}},
        {4, false, true, false, true, true, false, {1, 2}, {3}, {{porNumero, P, "4", false}}},
        {0, false, false, false, true, false, false, {1, 2}, {3, 4},
         {{matriz, M, "1,2", false}, {principal, P, "3,4", false}}},
        {-1, true, true, false, false, true, true, {1, 2}, {3, 4},
         {{matriz, M, "1,2", false}, {principal, P, "3,4", false}}},
        {0, false, false, true, true, false, false, {1, 2}, {3, 4}, {{principal, P, "3,4", true}}},
        {0, false, true, true, false, true, false, {2}, {5}, {{principal, P, "5", false}}},
        {0, false, false, false, true, false, false, {1, 2}, {}, {{matriz, M, "1,2", false}}},
        {-3, false, false, false, true, false, false, {}, {3}, {{principal, P, "3", false}}},
        {0, false, false, true, true, false, false, {1}, {}, {}},
    };
    int boton = 2;
    for (const auto& c : casos) {
        EleccionResumen eleccion;
        eleccion.tipo = c.tipo;
        eleccion.objetivos = c.objetivos;
        eleccion.soloMaterias = c.eso;
        eleccion.recuperacion = c.rec;
        eleccion.primeraEvaluacion = c.primera;
        eleccion.evaluacion = c.e0 ? 0 : 5;
        eleccion.alfabetico = c.az;
        eleccion.tiposInfPri = c.infPri;
        eleccion.tiposResto = c.resto;
        const std::string caso = QStringLiteral("tipo %1 objetivos %2 eso %3 rec %4 primera %5 e0 %6 az %7 tipos %8/%9")
                                     .arg(c.tipo).arg(c.objetivos).arg(c.eso).arg(c.rec).arg(c.primera).arg(c.e0)
                                     .arg(c.az).arg(informes::TextoIds(c.infPri), informes::TextoIds(c.resto))
                                     .toStdString();
        const QList<informes::PlanResumen> planes = informes::PlanificarResumen(eleccion);
        ASSERT_EQ(size_t(planes.size()), c.planes.size()) << caso;
        for (size_t i = 0; i < c.planes.size(); ++i) {
            EXPECT_EQ(planes[qsizetype(i)].archivo, c.planes[i].archivo) << caso;
            EXPECT_EQ(planes[qsizetype(i)].constructor, c.planes[i].constructor) << caso;
            EXPECT_EQ(informes::TextoIds(planes[qsizetype(i)].tipos), c.planes[i].tipos) << caso;
            EXPECT_EQ(planes[qsizetype(i)].bucleEvaluaciones, c.planes[i].bucle) << caso;
        }

        // The same choice, clicked. The loop needs more than one evaluation
        // to build anything: with one, nothing, and the no-data message
        // when it is the last build; so too when there is nothing to build.
        script.messages.clear();
        hayDatos = 0;
        AccionesPrueba acciones(conInformes());
        acciones.eleccion = eleccion;
        pulsar(acciones, boton);
        QStringList esperadas{"reparar"};
        for (const Plan& p : c.planes) {
            if (p.bucle) {
                esperadas << "elegir 0";
                continue;
            }
            esperadas << (p.constructor == M ? QStringLiteral("matriz %1").arg(p.tipos)
                                             : QStringLiteral("principal %1 desde el bloque 0 de la evaluación %2")
                                                   .arg(p.tipos)
                                                   .arg(c.e0 ? 0 : 5))
                      << QStringLiteral("mostrar %1 con el botón %2%3")
                             .arg(p.archivo)
                             .arg(boton)
                             .arg(c.az ? " en orden alfabético" : "");
        }
        EXPECT_EQ(acciones.llamadas, esperadas) << caso;
        const bool sinDatos = c.planes.empty() || c.planes.back().bucle;
        EXPECT_EQ(script.texts(), sinDatos ? QStringList{"No se han encontrado datos para este informe"} : QStringList())
            << caso;
        boton = boton == 2 ? 3 : 2;
    }
}

// Recovery with the first of four evaluations chosen: the second, third and
// fourth in turn, their blocks one after another, in one report; then the
// first is chosen again. A failing build ends the loop after its error box:
// what the builds before it found is still shown, and when they found
// nothing, the no-data message follows.
TEST_F(DespachoResumenTest, TheEvaluationLoopBuildsEveryEvaluationAfterTheFirstIntoOneReport)
{
    const struct {
        std::vector<int> resultados;
        QStringList llamadas;
        int filas;          // staging rows the report is shown on; -1 not shown
        int mensajes;       // boxes the click shows (a builder's error, the no-data message)
    } casos[] = {
        {{1, 0, 1},
         {"reparar", "elegir 1", "principal 3 desde el bloque 0 de la evaluación 11", "elegir 2",
          "principal 3 desde el bloque 1 de la evaluación 12", "elegir 3",
          "principal 3 desde el bloque 2 de la evaluación 13", "elegir 0",
          "mostrar 104 Resumen Evaluacion.rpt con el botón 3"},
         2, 0},
        {{1, 99},
         {"reparar", "elegir 1", "principal 3 desde el bloque 0 de la evaluación 11", "elegir 2",
          "principal 3 desde el bloque 1 de la evaluación 12", "elegir 0",
          "mostrar 104 Resumen Evaluacion.rpt con el botón 3"},
         1, 1},
        {{0, 0, 0},
         {"reparar", "elegir 1", "principal 3 desde el bloque 0 de la evaluación 11", "elegir 2",
          "principal 3 desde el bloque 1 de la evaluación 12", "elegir 3",
          "principal 3 desde el bloque 2 de la evaluación 13", "elegir 0"},
         -1, 1},
        {{0, 99},
         {"reparar", "elegir 1", "principal 3 desde el bloque 0 de la evaluación 11", "elegir 2",
          "principal 3 desde el bloque 1 de la evaluación 12", "elegir 0"},
         -1, 2},
    };
    for (const auto& c : casos) {
        script.messages.clear();
        AccionesPrueba acciones(conInformes());
        acciones.eleccion.tipo = 3;
        acciones.eleccion.recuperacion = true;
        acciones.evaluaciones = 4;
        acciones.ElegirEvaluacion(0);
        acciones.llamadas.clear();
        acciones.resultado = [&](int n) { return c.resultados.at(size_t(n)); };
        pulsar(acciones, 3);
        EXPECT_EQ(acciones.llamadas, c.llamadas);
        EXPECT_EQ(acciones.filasAlMostrar, c.filas);
        EXPECT_EQ(int(script.messages.size()), c.mensajes) << script.texts().join('|').toStdString();
        EXPECT_EQ(acciones.eleccion.evaluacion, 10) << "the first evaluation is chosen again";
        EXPECT_EQ(cuantasFilasIntermedias(), 0);
    }
}

// A build that finds data is shown and its rows go with the run; one that
// finds nothing or fails leaves no staging row. A failing builder shows its
// error box and leaves the record of the last report as it was, so the
// no-data message follows it when no earlier report of the window had data.
TEST_F(DespachoResumenTest, WhatEachResultLeavesAndSays)
{
    const QString sinDatos = "No se han encontrado datos para este informe";
    const struct {
        int resultado;
        int hayDatosAntes;
        QStringList cortadas;
        QStringList mensajes;
        int hayDatosDespues;
        bool mostrado;
    } casos[] = {
        {1, 0, {}, {}, 1, true},
        {0, 1, {}, {sinDatos}, 0, false},
        {-1, 0, {}, {sinDatos}, 0, false},
        {-1, 1, {}, {}, 1, false},
        {99, 0, {}, {"Error 5:", sinDatos}, 0, false},
        {99, 1, {}, {"Error 5:"}, 1, false},
        {1, 0, {"2º ESO A", "2º ESO B"},
         {informes::TextoRecurso(2120) + "\n2º ESO A\n2º ESO B"}, 1, true},
        {0, 0, {"2º ESO A"}, {sinDatos}, 0, false},
    };
    for (const auto& c : casos) {
        script.messages.clear();
        script.beeps = 0;
        AccionesPrueba acciones(conInformes());
        acciones.eleccion.tipo = 4;
        acciones.resultado = [&](int) { return c.resultado; };
        acciones.cortadasDeCadaUna = c.cortadas;
        hayDatos = c.hayDatosAntes;
        pulsar(acciones, 2);
        // The error box reads "Error <number>:" and the error's description.
        QStringList textos = script.texts();
        if (c.resultado == 99 && !textos.isEmpty())
            textos.first().truncate(QStringLiteral("Error 5:").size());
        EXPECT_EQ(textos.join('|').toStdString(), c.mensajes.join('|').toStdString()) << c.resultado;
        for (const plat::sys::MessageRecord& m : script.messages) {
            EXPECT_EQ(m.title, informes::TextoRecurso(100));
            EXPECT_EQ(m.icon(), m.text.startsWith("Error") ? int(plat::sys::Critical) : int(plat::sys::Information));
        }
        EXPECT_EQ(hayDatos, c.hayDatosDespues) << c.resultado;
        EXPECT_EQ(acciones.filasAlMostrar, c.mostrado ? 1 : -1) << c.resultado;
        EXPECT_EQ(cuantasFilasIntermedias(), 0) << c.resultado;
        EXPECT_FALSE(conInformes().inTransaction());
    }
}

// Every teaching type of the teacher (a type of 0 or less): the matrix of
// the infant and primary types is shown, then the main layout of the
// others finds nothing and says so.
TEST_F(DespachoResumenTest, TheMatrixOfAllTheTeachersTypesIsShownBeforeTheMainLayoutSaysItFoundNothing)
{
    AccionesPrueba acciones(conInformes());
    acciones.eleccion.tipo = 0;
    acciones.eleccion.tiposInfPri = {1, 2};
    acciones.eleccion.tiposResto = {3};
    acciones.eleccion.evaluacion = 7;
    acciones.resultado = [](int n) { return n == 0 ? informes::HayDatos : informes::SinDatos; };
    pulsar(acciones, 2);
    EXPECT_EQ(acciones.llamadas,
              (QStringList{"reparar", "matriz 1,2", "mostrar 104 Resumen EvaluacionINF-PRI.rpt con el botón 2",
                           "principal 3 desde el bloque 0 de la evaluación 7"}));
    EXPECT_EQ(acciones.filasAlMostrar, 1);
    EXPECT_EQ(script.texts(), QStringList{"No se han encontrado datos para este informe"});
    EXPECT_EQ(hayDatos, 0);
    EXPECT_EQ(cuantasFilasIntermedias(), 0);
}

} // namespace
