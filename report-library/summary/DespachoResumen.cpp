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

QList<PlanResumen> PlanificarResumen(const EleccionResumen& e)
{
    const qint32 tipo = e.tipo.value_or(0);
    const bool bucle = e.recuperacion && e.primeraEvaluacion;
    if (tipo <= 0) {
        QList<PlanResumen> planes;
        if (!e.tiposInfPri.isEmpty() && !e.recuperacion)
            planes.append({ArchivoMatriz, ConstructorResumen::Matriz, e.tiposInfPri, false});
        if (!e.tiposResto.isEmpty())
            planes.append({ArchivoPrincipal, ConstructorResumen::Principal, e.tiposResto, bucle});
        return planes;
    }
    const QString principal = e.evaluacion == 0 ? (e.alfabetico ? ArchivoAlfabetico : ArchivoPorNumero)
                                                : ArchivoPrincipal;
    const bool matrizPosible = tipo == 1 || tipo == 2 || (tipo == 3 && e.objetivos);
    if (matrizPosible && !e.soloMaterias)
        return {{ArchivoMatriz, ConstructorResumen::Matriz, {tipo}, false}};
    return {{principal, ConstructorResumen::Principal, {tipo}, bucle}};
}

namespace {

// What one build found, and the sections it could not show whole.
struct Construccion {
    int resultado = SinDatos;
    QStringList cortadas;
};

// One build; in the evaluation loop, its result is 1 when some evaluation
// had data and 0 otherwise, also when a failing build ended the loop.
Construccion Construir(AccionesResumen& acciones, const PlanResumen& plan)
{
    Construccion c;
    if (plan.constructor == ConstructorResumen::Matriz) {
        c.resultado = acciones.GenerarMatriz(plan.tipos, c.cortadas);
        return c;
    }
    qint32 bloque = 0;
    if (!plan.bucleEvaluaciones) {
        c.resultado = acciones.GenerarPrincipal(plan.tipos, bloque, c.cortadas);
        return c;
    }
    // Every evaluation after the first, one after another in one report;
    // the first is chosen again at the end, whatever happens.
    bool hubo = false;
    const int cuantas = qMin(acciones.NumeroEvaluaciones(), MaximoEvaluaciones + 1);
    try {
        for (int i = 1; i < cuantas; ++i) {
            acciones.ElegirEvaluacion(i);
            const int r = acciones.GenerarPrincipal(plan.tipos, bloque, c.cortadas);
            if (r == FalloConstructor)
                break;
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

} // namespace

void EjecutarResumen(AccionesResumen& acciones, plat::db::Connection& conInformes, int boton, int& hayDatos)
{
    const EleccionResumen eleccion = acciones.Eleccion();
    if (!eleccion.tipo)
        return;   // the report buttons are enabled only with a teaching type chosen
    try {
        acciones.Reparar();
    } catch (...) {
        // A publication that cannot be repaired fails in the builder, which says so.
    }
    for (const PlanResumen& plan : PlanificarResumen(eleccion)) {
        // The run: what the build writes is kept only to be shown; it is
        // rolled back when it finds nothing or fails.
        EjecucionInforme ejecucion(conInformes);
        for (const QString& tabla : TablasResumen())
            conInformes.execute(QStringLiteral("DELETE FROM [%1]").arg(tabla));
        const Construccion c = Construir(acciones, plan);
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
    if (hayDatos == 0) {
        plat::sys::beep();
        plat::sys::msgBox(TextoRecurso(413), plat::sys::Information, TextoRecurso(100));
    }
}

} // namespace informes
