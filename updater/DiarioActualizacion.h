#pragma once
// The journal of an update run: what the run changes, written to the
// program folder before its first change to anything the program uses, so
// that a run cut short (a crash, a power cut) is completed or undone by the
// next one before it starts. For each target it keeps where the plan places
// it, relative to its allowed folder (so that a folder moved since is still
// the one the journal speaks of), whether it was there before the run, and
// the digests of the file that was there and of the file the run puts
// there: a file is removed or put back only when it is the one the journal
// recorded. It also keeps whether the run writes the machine registry, and
// whether it put the registration tool into the system folder, each by its
// name in that folder.
//
// The journal is data: a run reads it only as a regular file, and acts on
// it only when every name it holds is one of the update's own (a target of
// the plan, the registry or the tool at their one place); otherwise the
// run refuses it, naming it, and changes nothing.

#include "PlanActualizacion.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace actualizador {

// The journal's name in the program folder.
inline const QString NombreDiario = QStringLiteral("Actualizacion") + SufijoDiario;

struct ArchivoDiario {
    // Where the plan places the target. The registry and the registration
    // tool: only their name (carpetas empty, raiz -1), in the system folder.
    Lugar lugar;
    bool existia = false;       // it was there before the run
    QByteArray huellaAnterior;  // the digest of the file that was there, when it could be read
    QByteArray huellaNueva;     // the digest of the file the run puts there; empty while not known
};

struct Diario {
    enum class Estado {
        EnCurso,   // undone by the next run
        Completa,  // every new file in place and registered: the next run only clears up
    };
    // The machine registry. A run with libraries writes their registrations
    // into a working copy of it, under its temporary name, which takes the
    // registry's place last of all, as a target does.
    enum class Registro {
        SinUsar,   // the run has no libraries, or has not got that far
        Ausente,   // not there before the run
        Presente,  // there before the run
    };

    Estado estado = Estado::EnCurso;
    std::vector<ArchivoDiario> archivos;  // the targets but the registry, in the plan's order
    Registro registro = Registro::SinUsar;
    ArchivoDiario archivoRegistro;
    bool registradorAnadido = false;      // the run puts the registration tool into the system folder
    ArchivoDiario archivoRegistrador;

    QByteArray texto() const;
    // The journal a text holds, or nullopt and why not.
    static std::optional<Diario> leer(const QByteArray& texto, QString* motivo);
    // Why the journal is not one of this plan's runs (it names something
    // that is not the update's own: a file no step of the plan targets, a
    // registry or tool other than the given names of the system folder);
    // empty when it is one.
    QString ajeno(const Plan& plan, const QString& nombreRegistro, const QString& nombreRegistrador) const;
};

// The digest the journal keeps of a file's contents.
QByteArray Huella(const QByteArray& contenido);

} // namespace actualizador
