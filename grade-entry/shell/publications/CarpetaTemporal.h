#pragma once
// Where an export keeps its intermediate copies: each export makes a
// folder of its own, exportar-<random>, and removes it with what it holds
// when it ends. The compressed copy and its check go to the program
// folder's Temporal folder, never beside the publications, so that no
// intermediate can take a publication's name. The compacted copy, which
// takes the local copy's place, goes to a folder of its own beside the
// local copy, so that it is renamed over it in one step on the same disk.
//
// Temporal is used only when it is a real folder of the program folder; it
// is made when it is not there. Anything else of that name (a file, a link,
// a pipe) is left as it is, and the export says it cannot use it. Inside
// the folders only what the exports name, their exportar-* folders, is ever
// removed, and a link among them goes by itself.

#include "system/files/Folder.h"

#include <QString>

namespace brumel {

// The program folder's Temporal folder, open, or why not.
struct CarpetaTemporalAbierta {
    plat::sys::Folder carpeta;
    bool noEsCarpeta = false;   // something else has its name: it was left alone
    QString ruta;               // its path, for messages
    QString error;              // why it could not be opened or made
};
CarpetaTemporalAbierta AbrirTemporal();
// The same, in a program folder already open.
CarpetaTemporalAbierta AbrirTemporal(const plat::sys::Folder& programa);

// One export's own folder in another, removed with what it holds when the
// export ends.
class CarpetaExportacion {
public:
    explicit CarpetaExportacion(const plat::sys::Folder& dentro);
    ~CarpetaExportacion();
    CarpetaExportacion(const CarpetaExportacion&) = delete;
    CarpetaExportacion& operator=(const CarpetaExportacion&) = delete;

    // Empty when the folder was made; otherwise why not.
    const QString& error() const { return m_error; }
    QString filePath(const QString& nombre) const;

private:
    const plat::sys::Folder& m_dentro;
    QString m_nombre;
    QString m_error;
};

// Removes what earlier exports and imports left in Temporal and in the
// import folder: a run cut short (the program killed half way) leaves its
// intermediate copies there, and the copy an import was writing under a
// temporary name (TemporaryFiles.h). Call it only while this copy holds the
// program folder's single-instance lock, so that no export or import of
// another copy can be running.
void QuitarTemporalesAnteriores();

} // namespace brumel
