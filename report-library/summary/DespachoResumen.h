#pragma once
// "Ver Informe" and "Imprimir" of the summary wizard: which report file and
// which builder the choices ask for, the builds of one report run (once, or
// once per evaluation in recovery mode), and the report shown or printed.

#include "EleccionResumen.h"

#include <QString>
#include <QStringList>

namespace plat::db {
class Connection;
}

namespace informes {

class EjecucionInforme;

enum class ConstructorResumen { Matriz, Principal };

struct PlanResumen {
    QString archivo;                 // in the Informes folder
    ConstructorResumen constructor;
    bool bucleEvaluaciones = false;  // one build per evaluation after the first
};

// The report file and builder for teaching type tipo (1 or more): types 1
// and 2, and 3 graded by objectives, print the matrix unless the ESO box
// (eso) is ticked; every other case the main layout, in the file of an
// evaluation of id 0 (e0) by roll number or alphabetically (az) when that
// is the one chosen. In recovery mode (rec) with the first evaluation
// chosen (primera), the main layout covers every later evaluation.
PlanResumen PlanificarResumen(qint32 tipo, bool objetivos, bool eso, bool rec, bool primera, bool e0, bool az);

// What a report run needs of the wizard. The wizard gives its own; tests
// give stand-ins.
class AccionesResumen {
public:
    virtual ~AccionesResumen() = default;
    // The wizard's choices as they stand now.
    virtual EleccionResumen Eleccion() const = 0;
    // The builders (results 1, 0, -1; they show their own errors).
    virtual int GenerarMatriz(const ListaIds& tipos, QStringList& cortadas) = 0;
    virtual int GenerarPrincipal(const ListaIds& tipos, qint32& bloque, QStringList& cortadas) = 0;
    // Adds missing tables to the connected publication; may throw.
    virtual void Reparar() = 0;
    // The evaluation list: its entries, and choosing one, which connects
    // its publication (a failure throws).
    virtual int NumeroEvaluaciones() const = 0;
    virtual void ElegirEvaluacion(int indice) = 0;
    // Runs the report file on the rows of the run (index 2 shows it, 3 prints it).
    virtual void Mostrar(EjecucionInforme& ejecucion, const QString& archivo, int boton, bool alfabetico) = 0;
};

// One click of "Ver Informe" (boton 2) or "Imprimir" (3): a report run on
// conInformes that empties the summary's staging tables, the repair of the
// publication (its errors ignored), the builds, then the report when they
// found data. Sections that the page cannot show whole are named first.
// "No se han encontrado datos para este informe" when nothing was found,
// never after a builder's own error box. hayDatos is the wizard's record
// of the last report built. Errors outside the builders reach the caller,
// with the run rolled back.
void EjecutarResumen(AccionesResumen& acciones, plat::db::Connection& conInformes, int boton, int& hayDatos);

// The staging tables of the summary, in the order they are emptied.
const QStringList& TablasResumen();

} // namespace informes
