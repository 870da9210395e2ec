#pragma once
// Carries out a plan on the program folder, all or nothing.
//
// Each allowed folder of the plan is opened once, and every step after that
// goes from it, folder by folder, along the target the plan resolved,
// opening each folder without following a link: the plan has resolved the
// links that belong there, so a link met now was put there since, and the
// step fails instead of writing where it leads.
//
// 1. Leftovers of an interrupted run are cleared: a target whose backup is
//    there but which is itself missing gets its backup back; then every
//    temporary copy and backup of the plan's targets is removed.
// 2. Every new file is copied beside its target under a temporary name,
//    synced and read back; the registration tool is put into the system
//    folder when it is missing there; the machine registry file is copied
//    aside the same way, and kept in memory. A copy that cannot be made stops
//    the run before anything the program uses has changed.
// 3. The libraries already installed are unregistered.
// 4. Each target is renamed to its backup and the new file renamed into place.
//    The machine registry, when it is a target itself, is not renamed: its
//    copy of step 2 is its one backup.
// 5. The libraries are registered.
// 6. Only then are the backups and the registry copy removed.
// A failure at any step (a copy, a rename, the tool's exit code, its time
// limit) puts every backup back, restores the registry file from its copy
// (only while that copy still holds what the registry held), and removes
// every file the run added. The folder is then as it was.
//
// Temporary copies and backups are the target's name followed by
// SufijoNuevo or SufijoAnterior, so running the update again after a crash
// finds and clears them (step 1) and completes the update.

#include "PlanActualizacion.h"

#include <QString>

#include <functional>

namespace actualizador {

// The registration tool, in the system folder and in the update's folder.
inline const QString NombreRegistrador = QStringLiteral("regsvr32");

// Where a run shows how far it has gone.
class Progreso {
public:
    virtual ~Progreso() = default;
    virtual void iniciar(int maximo) = 0;
    // The status text; avanzar moves the bar one step (never past its end).
    virtual void estado(const QString& texto, bool avanzar) = 0;
    virtual void completar() = 0;
    // Lets the window repaint while a step waits.
    virtual void refrescar() = 0;
};

struct OpcionesInstalacion {
    QString registroMaquina;                    // the program folder's machine registry file, in its system folder
    int tiempoRegistroMs = 30000;               // how long one run of the tool may take
    std::function<bool()> programaEnEjecucion;  // asked once more just before the first change
    // For tests: called after each rename of step 4 with how many there have
    // been; false stops the run on the spot, as a crash would.
    std::function<bool(int renombrados)> continuarTrasRenombrar;
    // For tests: called once the allowed folders are open, before the copies.
    std::function<void()> antesDeCopiar;
    Progreso* progreso = nullptr;
};

struct ResultadoInstalacion {
    enum class Estado {
        Completa,      // every step succeeded
        EnEjecucion,   // the program runs: nothing was touched
        Fallida,       // a step failed and the folder is as it was
        SinRestaurar,  // a step failed and the folder could not be put back
        Interrumpida,  // stopped by the test hook
    };
    Estado estado = Estado::Completa;
    QString paso;          // the step that failed, as "Copiar archivo: <name>"
    QString motivo;        // why it failed
    QString restauracion;  // what could not be put back (SinRestaurar)

    bool ok() const { return estado == Estado::Completa; }
};

class Instalador {
public:
    Instalador(const Plan& plan, const Carpetas& carpetas, OpcionesInstalacion opciones);
    ~Instalador();

    ResultadoInstalacion instalar();

private:
    class Ejecucion;
    const Plan& m_plan;
    Carpetas m_carpetas;
    OpcionesInstalacion m_opciones;
};

} // namespace actualizador
