#pragma once
// The journal of an update run: what the run changes, written to the
// program folder before its first change to anything the program uses, so
// that a run cut short (a crash, a power cut) is completed or undone by the
// next one before it starts. It names each target by the folder the plan
// resolved and its file name, with what is needed to undo it: whether the
// target was there before, and for a new target a digest of the file put
// there, so that only that file is ever removed; and whether the run writes
// the machine registry, and whether it was there.
//
// The journal is data: a run reads it only as a regular file, acts only on
// names below the folders its own plan allows, and only through the
// installer's own names (the backups and temporary copies) or on files
// whose digest it holds.

#include "PlanActualizacion.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace actualizador {

// The journal's name in the program folder.
inline const QString NombreDiario = QStringLiteral("Actualizacion") + SufijoDiario;

struct ArchivoDiario {
    QString carpeta;   // the folder, as the plan resolved it
    QString nombre;
    bool existia = false;   // a target: it was there before the run
    QByteArray huella;      // a new target: the digest of the file put there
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
    bool registradorAnadido = false;      // the registration tool was put into the system folder
    ArchivoDiario archivoRegistrador;

    QByteArray texto() const;
    // The journal a text holds, or nullopt and why not.
    static std::optional<Diario> leer(const QByteArray& texto, QString* motivo);
};

// The digest the journal keeps of a file's contents.
QByteArray Huella(const QByteArray& contenido);

} // namespace actualizador
