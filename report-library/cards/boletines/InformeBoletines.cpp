/*
 * Runs the report-card command from start to finish. It stops early, with a notice, when the
 * teaching type has no cards. Otherwise it empties both staging tables on the run's connection and
 * lets GeneradorBoletines fill them. It then chooses the report file and the title formulas from
 * the choice and hands the same run to the report runner. The run object stays alive until the
 * runner has it, so the deletes and the inserts only count if the run gets that far.
 */
#include "InformeBoletines.h"
#include "ArchivoBoletin.h"
#include "GeneradorBoletines.h"
#include "ProgresoBoletines.h"

#include "EjecucionInforme.h"
#include "TextosInforme.h"
#include "cConfiguracion.h"
#include "cInformes.h"
#include "comun/TiposEnsenanza.h"
#include "denInformes.h"

#include "db/Database.h"
#include "system/Messages.h"

#include <QDir>

namespace informes::boletines {

namespace {

void Avisar(int texto)
{
    plat::sys::beep();
    plat::sys::msgBox(TextoRecurso(texto), plat::sys::Information, TextoRecurso(100));
}

} // namespace

FinInforme EjecutarInformeBoletines(const PeticionInforme& peticion, qint32& contadorFilas, ProgresoBoletines& progreso)
{
    const EleccionBoletin& eleccion = peticion.eleccion;
    if (!TipoConInforme(eleccion.tipoEnsenanza)) {
        AvisarTipoSinInforme();
        return FinInforme::SinArchivo;
    }
    const denInformes& entorno = denInformes::instancia();
    plat::db::Connection& conPublicacion = entorno.conPublicacion();

    // The whole build is one run: a failure or a cancel ends it without
    // commit, and both staging tables are empty again.
    EjecucionInforme ejecucion(entorno.conInformes());
    plat::db::Connection& conInformes = ejecucion.Conexion();
    // Both deletes go through the run's connection, so a later cancel or error also undoes the
    // emptying.
    conInformes.execute(QStringLiteral("DELETE FROM [Datos Para Boletines]"));
    conInformes.execute(QStringLiteral("DELETE FROM [Evaluacion Boletines]"));

    GeneradorBoletines generador(conPublicacion, conInformes, contadorFilas);
    if (!generador.GenerarBoletines(eleccion, progreso)) {
        // GenerarBoletines returns false both on cancel and when no card was written, so progreso
        // tells the two notices and results apart.
        const bool cancelado = progreso.Cancelado();
        Avisar(cancelado ? 3906 : 413);
        return cancelado ? FinInforme::Cancelado : FinInforme::SinDatos;
    }

    const bool normales = !eleccion.finales;
    // The && order means HayEvaluacion4o5 queries the publication only for teaching type 3 with
    // ordinary evaluations.
    const bool evaluacion4o5 = eleccion.tipoEnsenanza == 3 && normales
                               && HayEvaluacion4o5(conPublicacion, eleccion.tipoEnsenanza, eleccion.curso, eleccion.seccion);
    const ArchivoBoletin archivo =
        ElegirArchivoBoletin(eleccion.tipoEnsenanza, normales, evaluacion4o5, peticion.materiasAsociadas);
    std::optional<QStringList> formulas;
    // formulas stays empty unless the chosen file has a title; FormulasTitulo is told whether the
    // cards are final ones.
    if (archivo.conTitulo)
        formulas = FormulasTitulo(!normales, SistemaCalificacion(conPublicacion, eleccion.tipoEnsenanza));
    const QString ruta =
        QDir(objConfiguracion().RutaAplicacion()).filePath(QStringLiteral("Informes/") + archivo.archivo);
    cInformes().MostrarInforme(ejecucion, ruta, peticion.boton, formulas, eleccion.alfabetico, QString());
    return FinInforme::Mostrado;
}

} // namespace informes::boletines
