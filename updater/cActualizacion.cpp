/*
 * Runs one update from the user's side. It checks that the program is not running, asks for the
 * installed folder, and accepts it only if the main executable is there. It then builds the plan
 * for that folder, runs the installer with options taken from its own, and shows one message box
 * for each kind of result. The running check happens twice: once before the prompt, and again
 * through the installer's callback for the chosen folder, just before the first change. Only a
 * complete run returns true.
 */
#include "cActualizacion.h"

#include "PlanActualizacion.h"
#include "cBasesDeDatos.h"
#include "cCConstantes.h"
#include "modAPI.h"
#include "modMain.h"

#include "registry/Registry.h"
#include "system/Hourglass.h"
#include "system/Messages.h"

#include <QDir>
#include <QFileInfo>

namespace actualizador {

using namespace plat::sys;

namespace {
// A reason as a sentence of its own, ending in one full stop.
QString frase(const QString& motivo)
{
    // Keeps a single full stop: "sin espacio." stays as it is, and "sin espacio" gains one.
    return motivo.endsWith(QLatin1Char('.')) ? motivo : motivo + QLatin1Char('.');
}

// The box of a run that did not complete: what did not happen, the step and
// why, and what became of the folder.
void avisoSinCompletar(const QString& que, const ResultadoInstalacion& resultado, const QString& desenlace,
                       int icono)
{
    beep();
    // The box reads: what did not happen, then the failed step and its reason, then what became of
    // the folder.
    msgBox(QStringLiteral("%1.\n\nPaso: %2\nMotivo: %3\n\n%4")
               .arg(que, resultado.paso, frase(resultado.motivo), desenlace),
           icono, TituloPrograma());
}
} // namespace

cActualizacion::cActualizacion(const ListaActualizacion& lista, const QString& carpetaActualizacion,
                               Opciones opciones)
    : m_lista(lista), m_carpetaActualizacion(carpetaActualizacion), m_opciones(std::move(opciones))
{
}

bool cActualizacion::programaEnEjecucion(const QString& carpeta) const
{
    // A supplied check replaces the usual detection, for example in tests.
    if (m_opciones.programaEnEjecucion)
        return m_opciones.programaEnEjecucion(carpeta);
    return ProgramaEnEjecucion(objConstantes().MainNombreEXE(), carpeta);
}

void cActualizacion::avisoEnEjecucion() const
{
    beep();
    msgBox(QStringLiteral("Se ha detectado la ejecución del programa ") + objConstantes().NombreAplicacion() +
               QStringLiteral(", por favor cierre la aplicación para poder continuar con la actualización del "
                              "programa."),
           Information, TituloPrograma());
}

bool cActualizacion::ActualizarAplicacion(Progreso* progreso)
{
    cCConstantes& constantes = objConstantes();
    // Asked with no folder, since none has been chosen yet.
    if (programaEnEjecucion({})) {
        avisoEnEjecucion();
        return false;
    }

    const QString carpeta =
        cBasesDeDatos().ObtenerRutaCarpeta(QStringLiteral("Seleccione la ruta en la que se encuentra instalada la "
                                                          "aplicación:"))
            .trimmed();
    // A cancelled or blank answer ends the run with no message.
    if (carpeta.isEmpty())
        return false;
    // A folder counts as the installation only if the main executable is a regular file in it.
    if (!QFileInfo(QDir(carpeta).filePath(constantes.MainNombreEXE())).isFile()) {
        beep();
        msgBox(QStringLiteral("¡La ruta introducida no es válida!"), Exclamation, TituloPrograma());
        return false;
    }
    constantes.setMainDirPathEXE(carpeta);

    // The placeholders are replaced on a copy for this folder: another try may choose another.
    const Carpetas carpetas = Carpetas::de(carpeta, m_carpetaActualizacion);
    Plan plan;
    // On a refusal, construir leaves the plan empty, and the box names the line and its reason;
    // nothing has been touched.
    if (const auto rechazo = PlanActualizacion::construir(m_lista, carpetas, plan)) {
        beep();
        msgBox(rechazo->mensaje() + QStringLiteral("\n\nNo se ha cambiado nada."), Exclamation, TituloPrograma());
        return false;
    }

    ResultadoInstalacion resultado;
    {
        // Kept inside this block so that it ends before any result box appears.
        Hourglass reloj;
        OpcionesInstalacion opciones;
        opciones.registroMaquina = plat::registry::Registry::machineFileOf(carpetas.aplicacion);
        opciones.tiempoRegistroMs = m_opciones.tiempoRegistroMs;
        // Captures carpetas by reference; this holds because the installer runs and ends inside
        // this block, while carpetas lives.
        opciones.programaEnEjecucion = [this, &carpetas] { return programaEnEjecucion(carpetas.aplicacion); };
        opciones.continuarTras = m_opciones.continuarTras;
        opciones.antesDeCopiar = m_opciones.antesDeCopiar;
        opciones.bloqueoAjenoCaducaMs = m_opciones.bloqueoAjenoCaducaMs;
        opciones.progreso = progreso;
        // The installer is a temporary that keeps a reference to plan, so plan must outlive it, as
        // it does here.
        resultado = Instalador(plan, carpetas, opciones).instalar();
    }

    const QString aplicacion = constantes.SplashAplicacion();
    const QString sinCompletar = QStringLiteral("No se ha podido completar la actualización de ") + aplicacion;
    using Estado = ResultadoInstalacion::Estado;
    switch (resultado.estado) {
    case Estado::Completa:
        beep();
        msgBox(QStringLiteral("La actualización de ") + aplicacion + QStringLiteral(" ha finalizado con éxito.\n") +
                   QStringLiteral("El asistente de actualización de ") + aplicacion +
                   QStringLiteral(" se cerrará automaticamente."),
               Information, TituloPrograma());
        return true;
    case Estado::EnEjecucion:
        avisoEnEjecucion();
        return false;
    case Estado::Fallida:
        avisoSinCompletar(sinCompletar, resultado,
                          QStringLiteral("Los archivos de la aplicación han quedado como estaban."), Exclamation);
        return false;
    case Estado::DiarioRechazado:
        avisoSinCompletar(sinCompletar, resultado,
                          QStringLiteral("No se ha cambiado nada. Consulte con el proveedor para solucionar el "
                                         "problema."),
                          Exclamation);
        return false;
    case Estado::Ocupada:
        avisoSinCompletar(QStringLiteral("No se puede iniciar la actualización de ") + aplicacion, resultado,
                          QStringLiteral("No se ha cambiado nada."), Exclamation);
        return false;
    case Estado::SinRestaurar:
        avisoSinCompletar(sinCompletar, resultado,
                          QStringLiteral("No se ha podido dejar la aplicación como estaba (%1). Vuelva a ejecutar "
                                         "la actualización para completarla.")
                              .arg(resultado.restauracion),
                          Critical);
        return false;
    case Estado::Interrumpida:
        // Stopped by the test hook as if by a crash, so no box is shown.
        return false;
    }
    // Reached only for a state value outside the cases above.
    return false;
}

} // namespace actualizador
