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

TEST_F(DespachoResumenTest, EachChoiceTakesItsFileAndBuilder)
{
    const QString matriz = "104 Resumen EvaluacionINF-PRI.rpt", principal = "104 Resumen Evaluacion.rpt",
                  porNumero = "104 Resumen Evaluacion2.rpt", alfabetico = "104 Resumen Evaluacion3.rpt";
    const struct {
        int tipo;
        bool objetivos, eso, rec, primera, e0, az;
        QString archivo;
        ConstructorResumen constructor;
        bool bucle;
    } casos[] = {
        {1, false, false, false, true, false, false, matriz, ConstructorResumen::Matriz, false},
        {2, false, false, true, true, false, true, matriz, ConstructorResumen::Matriz, false},
        {1, false, true, false, true, false, false, principal, ConstructorResumen::Principal, false},
        {2, false, true, false, true, true, false, porNumero, ConstructorResumen::Principal, false},
        {1, false, true, false, false, true, true, alfabetico, ConstructorResumen::Principal, false},
        {2, false, true, true, true, false, false, principal, ConstructorResumen::Principal, true},
        {3, true, false, false, true, false, true, matriz, ConstructorResumen::Matriz, false},
        {3, true, true, true, true, false, false, principal, ConstructorResumen::Principal, true},
        {3, false, false, false, true, false, false, principal, ConstructorResumen::Principal, false},
        {3, false, false, true, false, false, false, principal, ConstructorResumen::Principal, false},
        {4, false, false, true, true, false, true, principal, ConstructorResumen::Principal, true},
        {4, true, false, false, true, true, true, alfabetico, ConstructorResumen::Principal, false},
        {4, false, true, false, true, true, false, porNumero, ConstructorResumen::Principal, false},
    };
    int boton = 2;
    for (const auto& c : casos) {
        const informes::PlanResumen plan =
            informes::PlanificarResumen(c.tipo, c.objetivos, c.eso, c.rec, c.primera, c.e0, c.az);
        const std::string caso = QStringLiteral("tipo %1 objetivos %2 eso %3 rec %4 primera %5 e0 %6 az %7")
                                     .arg(c.tipo).arg(c.objetivos).arg(c.eso).arg(c.rec).arg(c.primera).arg(c.e0)
                                     .arg(c.az).toStdString();
        EXPECT_EQ(plan.archivo, c.archivo) << caso;
        EXPECT_EQ(plan.constructor, c.constructor) << caso;
        EXPECT_EQ(plan.bucleEvaluaciones, c.bucle) << caso;

        // The same choice, clicked: the builder called, then the runner with
        // the button's index and the order option.
        AccionesPrueba acciones(conInformes());
        acciones.eleccion.tipo = c.tipo;
        acciones.eleccion.objetivos = c.objetivos;
        acciones.eleccion.soloMaterias = c.eso;
        acciones.eleccion.recuperacion = c.rec;
        acciones.eleccion.primeraEvaluacion = c.primera;
        acciones.eleccion.evaluacion = c.e0 ? 0 : 5;
        acciones.eleccion.alfabetico = c.az;
        pulsar(acciones, boton);
        const QString constructor = c.constructor == ConstructorResumen::Matriz
                                        ? QStringLiteral("matriz %1").arg(c.tipo)
                                        : QStringLiteral("principal %1 desde el bloque 0 de la evaluación %2")
                                              .arg(c.tipo)
                                              .arg(c.e0 ? 0 : 5);
        const QString mostrar = QStringLiteral("mostrar %1 con el botón %2%3")
                                    .arg(c.archivo)
                                    .arg(boton)
                                    .arg(c.az ? " en orden alfabético" : "");
        // The loop needs more than one evaluation to build anything: with
        // one, nothing and the no-data message.
        const QStringList esperadas = c.bucle ? QStringList{"reparar", "elegir 0"}
                                              : QStringList{"reparar", constructor, mostrar};
        EXPECT_EQ(acciones.llamadas, esperadas) << caso;
        boton = boton == 2 ? 3 : 2;
    }
}

// Recovery with the first of four evaluations chosen: the second, third and
// fourth in turn, their blocks one after another, in one report; then the
// first is chosen again. A failing build ends the loop, and what the
// builds before it found is still shown.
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
// finds nothing or fails leaves no staging row. Only "nothing found" says
// so: after a builder's own error box, nothing more.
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
        {-1, 0, {}, {}, 0, false},
        {99, 0, {}, {"Error 5:"}, 0, false},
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
            EXPECT_EQ(m.icon(), c.resultado == 99 ? int(plat::sys::Critical) : int(plat::sys::Information));
        }
        EXPECT_EQ(hayDatos, c.hayDatosDespues) << c.resultado;
        EXPECT_EQ(acciones.filasAlMostrar, c.mostrado ? 1 : -1) << c.resultado;
        EXPECT_EQ(cuantasFilasIntermedias(), 0) << c.resultado;
        EXPECT_FALSE(conInformes().inTransaction());
    }
}

} // namespace
