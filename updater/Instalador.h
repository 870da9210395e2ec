#pragma once
// Carries out a plan on the program folder, all or nothing, and so that a
// run cut short anywhere is completed or undone by the next one.
//
// Each allowed folder of the plan is opened once, and every step after that
// goes from it, folder by folder, along the target the plan resolved,
// opening each folder without following a link: the plan has resolved the
// links that belong there, so a link met now was put there since, and the
// step fails instead of writing where it leads. The system folder is opened
// once too: the registration tool is run, and the machine registry read,
// copied and written, only through it, and only while the folder is still
// the one at its place (a link put there since stops the run).
//
// 0. The program folder is taken for the run: its lock, in the folder, is
//    held, and renewed, to the run's end, before anything there is read,
//    renamed or removed. Another run on the folder, of any user or machine,
//    is refused with nothing changed, naming who holds it.
// 1. An interrupted run is completed or undone from its journal (see
//    DiarioActualizacion.h), once every name the journal holds is known to
//    be one of this update's own; a journal that names anything else is
//    refused, and nothing changes. Then leftovers of the plan's own targets
//    that no journal names (an earlier run cut short before it wrote one)
//    are cleared: a target whose backup is there but which is itself missing
//    gets its backup back; every other temporary copy and backup goes, and
//    so does what the registration tool left of the registry's working copy.
// 2. Every new file is copied beside its target under a temporary name,
//    synced and read back, and so is the registration tool beside its place
//    in the system folder when it is missing there. With libraries, the
//    machine registry is taken (its lock held to the end of the run) and
//    copied to its own temporary name, its working copy; the update's own
//    registry, when it is a target, is that copy. A copy that cannot be made
//    stops the run before anything the program uses has changed.
// 3. The journal is written; then the registration tool, if added, takes
//    its name.
// 4. The libraries already installed are unregistered, in the working copy.
// 5. Each target that is there gets its backup name as a second name (a
//    hard link; where the file system has none, a copy, synced and read
//    back), and the new file is renamed over it in one step: the target is
//    never missing.
// 6. The libraries are registered, in the working copy; the journal then
//    records its digest, and it takes the registry's place as a target does:
//    the registry changes in one step, last.
// 7. The journal says the run is complete; only then are the backups and
//    the journal removed.
// Before the registry takes its place and before the journal says the run
// is complete, the run makes sure its locks are still its own (their
// renewals did not fail); if not, it stops there.
// A failure at any step (a copy, a rename, the tool's exit code, its time
// limit) puts every backup back over its target, the registry's included,
// removes every file the run added and the journal. The folder is then as
// it was. Every change is synced before the next one.
//
// Temporary copies and backups are the target's name followed by
// SufijoNuevo or SufijoAnterior.

#include "PlanActualizacion.h"

#include <QString>

#include <functional>

namespace actualizador {

// The registration tool, in the system folder and in the update's folder.
inline const QString NombreRegistrador = QStringLiteral("regsvr32");
// The lock a run holds on the program folder, in it.
inline const QString NombreBloqueoCarpeta = QStringLiteral("Actualizacion") + SufijoBloqueoCarpeta;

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
    // For tests: called after each change the run makes (a copy, a link, a
    // rename, a removal, a folder's sync, the journal written, a run of the
    // registration tool), with how many there have been and what it was
    // ("renombrar <path>"); false stops the run on the spot, as a crash would.
    std::function<bool(int cambios, const QString& cambio)> continuarTras;
    // For tests: called once the allowed folders are open and what earlier
    // runs left is cleared, before the copies.
    std::function<void()> antesDeCopiar;
    // For tests: how old (ms) another machine's lock of the machine registry,
    // or of the program folder, must be to be taken over; 0, the registry's
    // own time.
    qint64 bloqueoAjenoCaducaMs = 0;
    Progreso* progreso = nullptr;
};

struct ResultadoInstalacion {
    enum class Estado {
        Completa,      // every step succeeded
        EnEjecucion,   // the program runs: nothing was touched
        Fallida,       // a step failed and the folder is as it was
        SinRestaurar,  // a step failed and the folder could not be put back
        DiarioRechazado,  // an earlier run's journal is not this update's: nothing was touched
        Ocupada,       // another run holds the program folder: nothing was touched
        Interrumpida,  // stopped by the test hook, as by a crash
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
