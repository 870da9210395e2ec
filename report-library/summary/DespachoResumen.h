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

// One build of a click and the report file it prints.
struct PlanResumen {
    QString archivo;                 // in the Informes folder
    ConstructorResumen constructor;
    ListaIds tipos;                  // the teaching types the builder is given
    bool bucleEvaluaciones = false;  // one build per evaluation after the first
};

// The builds a click asks for, in order. For a teaching type T of 1 or
// more, one: types 1 and 2, and 3 graded by objectives, print the matrix
// unless the ESO box is ticked; every other case the main layout, in the
// file of an evaluation of id 0 by roll number or alphabetically when that
// is the one chosen. A T of 0 or less stands for every teaching type of the
// teacher: first the matrix of his infant and primary types (none in
// recovery mode), then the main layout of the others; a build with no type
// to give is left out. In recovery mode with the first evaluation chosen,
// the main layout covers every later evaluation.
QList<PlanResumen> PlanificarResumen(const EleccionResumen& eleccion);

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

// One click of "Ver Informe" (boton 2) or "Imprimir" (3): the repair of the
// publication (its errors ignored), then each build of the click in a
// report run on conInformes that empties the summary's staging tables,
// builds, and shows the report when the build found data. Sections that the
// page cannot show whole are named first. hayDatos is the wizard's record
// of the last report built: a build that finds nothing sets it to 0, one
// that fails (its builder has said so) leaves it, so that after the builds
// "No se han encontrado datos para este informe" follows when no report of
// the click or before it had data. Errors outside the builders reach the
// caller, with the run rolled back.
void EjecutarResumen(AccionesResumen& acciones, plat::db::Connection& conInformes, int boton, int& hayDatos);

// The staging tables of the summary, in the order they are emptied.
const QStringList& TablasResumen();

} // namespace informes
