#include "DespachoResumen.h"
#include "ContextoResumen.h"

#include "EjecucionInforme.h"
#include "TextosInforme.h"

#include "db/Database.h"
#include "system/Messages.h"

namespace informes {

namespace {

// The evaluation list holds at most this many entries the loop goes through.
constexpr int MaximoEvaluaciones = 255;

const QString ArchivoMatriz = QStringLiteral("104 Resumen EvaluacionINF-PRI.rpt");
const QString ArchivoPrincipal = QStringLiteral("104 Resumen Evaluacion.rpt");
const QString ArchivoPorNumero = QStringLiteral("104 Resumen Evaluacion2.rpt");
const QString ArchivoAlfabetico = QStringLiteral("104 Resumen Evaluacion3.rpt");

// Ids of the strings naming the sections the page cannot show whole.
constexpr int TextoMateriasCortadas = 2120;
constexpr int TextoAlumnosCortados = 2121;

} // namespace

const QStringList& TablasResumen()
{
    static const QStringList tablas{
        QStringLiteral("104 ResumenEvaluacionINF-PRI"),   QStringLiteral("104 ResumenEvaluacionINF_PRI Alumnos"),
        QStringLiteral("104 ResumenEvaluacionINF_PRI Notas"), QStringLiteral("104 ResumenEvaluacionINF_PRI Susp"),
        QStringLiteral("104 ResumenEvaluacion"),          QStringLiteral("104 ResumenEvaluacion Alumnos"),
        QStringLiteral("104 ResumenEvaluacion Materias"), QStringLiteral("104 ResumenEvaluacion MatSusp"),
    };
    return tablas;
}

PlanResumen PlanificarResumen(qint32 tipo, bool objetivos, bool eso, bool rec, bool primera, bool e0, bool az)
{
    const QString principal = e0 ? (az ? ArchivoAlfabetico : ArchivoPorNumero) : ArchivoPrincipal;
    const bool matrizPosible = tipo == 1 || tipo == 2 || (tipo == 3 && objetivos);
    if (matrizPosible && !eso)
        return {ArchivoMatriz, ConstructorResumen::Matriz, false};
    return {principal, ConstructorResumen::Principal, rec && primera};
}

namespace {

// The builds of one click, inside its report run; the result of the run.
struct Construccion {
    int resultado = SinDatos;
    bool fallo = false;   // a builder failed and has said so
    QStringList cortadas;
};

Construccion Construir(AccionesResumen& acciones, const PlanResumen& plan, const ListaIds& tipos)
{
    Construccion c;
    if (plan.constructor == ConstructorResumen::Matriz) {
        c.resultado = acciones.GenerarMatriz(tipos, c.cortadas);
    } else if (!plan.bucleEvaluaciones) {
        qint32 bloque = 0;
        c.resultado = acciones.GenerarPrincipal(tipos, bloque, c.cortadas);
    } else {
        // Every evaluation after the first, one after another in one report;
        // the first is chosen again at the end, whatever happens.
        qint32 bloque = 0;
        bool hubo = false;
        const int cuantas = qMin(acciones.NumeroEvaluaciones(), MaximoEvaluaciones + 1);
        try {
            for (int i = 1; i < cuantas; ++i) {
                acciones.ElegirEvaluacion(i);
                const int r = acciones.GenerarPrincipal(tipos, bloque, c.cortadas);
                if (r == FalloConstructor) {
                    c.fallo = true;
                    break;
                }
                hubo = hubo || r == HayDatos;
            }
        } catch (...) {
            try {
                acciones.ElegirEvaluacion(0);
            } catch (...) {
                // The error already on its way is the one to report.
            }
            throw;
        }
        acciones.ElegirEvaluacion(0);
        c.resultado = hubo ? HayDatos : SinDatos;
        return c;
    }
    c.fallo = c.resultado == FalloConstructor;
    return c;
}

} // namespace

void EjecutarResumen(AccionesResumen& acciones, plat::db::Connection& conInformes, int boton, int& hayDatos)
{
    const EleccionResumen eleccion = acciones.Eleccion();
    if (!eleccion.tipo)
        return;   // the report buttons are enabled only with a teaching type chosen
    const PlanResumen plan = PlanificarResumen(*eleccion.tipo, eleccion.objetivos, eleccion.soloMaterias,
                                               eleccion.recuperacion, eleccion.primeraEvaluacion,
                                               eleccion.evaluacion == 0, eleccion.alfabetico);
    bool fallo = false;
    {
        // The run: what the builds write is kept only to be shown; it is
        // rolled back when they find nothing or fail.
        EjecucionInforme ejecucion(conInformes);
        for (const QString& tabla : TablasResumen())
            conInformes.execute(QStringLiteral("DELETE FROM [%1]").arg(tabla));
        try {
            acciones.Reparar();
        } catch (...) {
            // A publication that cannot be repaired fails in the builder, which says so.
        }

        const Construccion c = Construir(acciones, plan, ListaIds{*eleccion.tipo});
        fallo = c.fallo;
        if (c.resultado == HayDatos) {
            hayDatos = 1;
            if (!c.cortadas.isEmpty()) {
                const int texto =
                    plan.constructor == ConstructorResumen::Matriz ? TextoAlumnosCortados : TextoMateriasCortadas;
                plat::sys::msgBox(TextoRecurso(texto) + u'\n' + c.cortadas.join(u'\n'), plat::sys::Information,
                                  TextoRecurso(100));
            }
            acciones.Mostrar(ejecucion, plan.archivo, boton, eleccion.alfabetico);
        } else if (c.resultado == SinDatos) {
            hayDatos = 0;
        }
    }
    if (hayDatos == 0 && !fallo) {
        plat::sys::beep();
        plat::sys::msgBox(TextoRecurso(413), plat::sys::Information, TextoRecurso(100));
    }
}

} // namespace informes
