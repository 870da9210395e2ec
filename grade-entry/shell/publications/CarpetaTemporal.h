#pragma once
// The program folder's Temporal folder, where an export keeps its
// intermediate copies: on the same file system as the publications, so that
// the last step of an export is one atomic rename, and never beside them, so
// that no intermediate can take a publication's name.
//
// Temporal is always a real folder of the program folder. A link there (to a
// folder elsewhere, or to nothing) or a file of that name is removed, never
// what a link leads to, and a folder made in its place before anything is
// written there. Inside it only what the exports name, their exportar-*
// folders, is ever removed, and a link among them goes by itself.

#include "system/files/Folder.h"

#include <QString>

namespace brumel {

// One export's own folder in Temporal, removed with what it holds when the
// export ends.
class CarpetaExportacion {
public:
    CarpetaExportacion();
    ~CarpetaExportacion();
    CarpetaExportacion(const CarpetaExportacion&) = delete;
    CarpetaExportacion& operator=(const CarpetaExportacion&) = delete;

    // Empty when the folder was made; otherwise why not.
    const QString& error() const { return m_error; }
    QString filePath(const QString& nombre) const;

private:
    plat::sys::Folder m_temporal;
    QString m_nombre;
    QString m_error;
};

// Removes what earlier exports left in Temporal: a run cut short (the
// program killed half way) leaves its intermediate copies there. Call it only
// while this copy holds the program folder's single-instance lock, so that no
// export of another copy can be running.
void QuitarTemporalesAnteriores();

} // namespace brumel
