/*
 * Runs the report by subject outside the window. It checks that the teaching type has this report,
 * then opens one report run and empties both staging tables on that run. GeneradorMaterias builds
 * the rows, and any error it throws is caught by Atrapar and ends as Fallido. A result other than
 * 1 ends with the no-data message. Otherwise the runner gets the run and the report file.
 */
#include "InformeMaterias.h"
#include "ArchivoMaterias.h"
#include "GeneradorMaterias.h"

#include "EjecucionInforme.h"
#include "ErroresAsistente.h"
#include "TextosInforme.h"
#include "cConfiguracion.h"
#include "cInformes.h"
#include "comun/TiposEnsenanza.h"
#include "denInformes.h"

#include "db/Database.h"
#include "system/Messages.h"

#include <QDir>

namespace informes::materias {

namespace {

// Resource ids of the two message texts shown below, read through TextoRecurso.
constexpr int SinDatos = 413;
constexpr int NotasSinDescripcion = 4002;

} // namespace

FinInforme EjecutarInformeMaterias(const EleccionMaterias& eleccion, int boton, const std::function<void()>& ceder)
{
    if (!TipoConInforme(eleccion.tipoEnsenanza)) {
        AvisarTipoSinInforme();
        return FinInforme::SinArchivo;
    }
    const denInformes& entorno = denInformes::instancia();
    EjecucionInforme ejecucion(entorno.conInformes());
    plat::db::Connection& conInformes = ejecucion.Conexion();
    // The deletes go through the run's own connection, so they stay in the same run as the new
    // rows.
    conInformes.execute(QStringLiteral("DELETE FROM [Datos para Boletines]"));
    conInformes.execute(QStringLiteral("DELETE FROM [Evaluacion Boletines]"));

    GeneradorMaterias generador(entorno.conPublicacion(), conInformes, ceder);
    int resultado = -1;
    if (!Atrapar([&] { resultado = generador.GenerarDatosMaterias(eleccion); }))
        return FinInforme::Fallido;
    // Returning here, before the runner has read the run, leaves nothing of this build in the
    // staging tables.
    if (resultado != 1) {
        plat::sys::beep();
        plat::sys::msgBox(TextoRecurso(SinDatos), plat::sys::Information, TextoRecurso(100));
        return FinInforme::SinDatos;
    }

    // The file lies under the application's Informes folder and depends on the teaching type and
    // on whether the evaluation is final.
    const QString ruta = QDir(objConfiguracion().RutaAplicacion())
                             .filePath(QStringLiteral("Informes/")
                                       + ArchivoInformeMaterias(eleccion.tipoEnsenanza, eleccion.final));
    cInformes().MostrarInforme(ejecucion, ruta, boton, std::nullopt, eleccion.alfabetico, QString());
    // Grades the grading system lacks were left blank: the teacher is told
    // once, as the grade sheets tell of damaged rows.
    if (generador.NotasSinDescripcion() > 0) {
        plat::sys::beep();
        plat::sys::msgBox(TextoRecurso(NotasSinDescripcion).arg(generador.NotasSinDescripcion()),
                          plat::sys::Exclamation | plat::sys::OkOnly, TextoRecurso(100));
    }
    return FinInforme::Mostrado;
}

} // namespace informes::materias
