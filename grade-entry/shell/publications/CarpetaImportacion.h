#pragma once
// The program folder's import folder, BdImport, where the imported
// publications live. It may be a link to a folder in the program folder and
// works as one. One that leads out of the program folder, or nowhere, was
// put there by someone else: nothing is ever written or removed through it,
// and the same holds for a publication file that is such a link.

#include "system/files/Folder.h"
#include "system/files/SystemError.h"

#include <QString>

namespace brumel {

// The folder of the program folder that holds imported publications.
QString CarpetaImportacion();

// When ruta (the import folder, or a publication in it) leads out of the
// program folder through a link, tells the teacher which link and returns
// true: the caller then does nothing at all.
bool RechazarEnlaceFuera(const QString& ruta);

// The import folder opened in programa (the open program folder): BdImport
// itself, or the folder it leads to as a link that stays in the program
// folder. Closed when there is none (no error) or it cannot be opened (error
// says why). When BdImport is a link leading out of the program folder it
// stays closed and fuera is set: nothing is to be done through it.
struct CarpetaImportacionAbierta {
    plat::sys::Folder carpeta;
    bool enlace = false;   // BdImport is a link, not a folder of its own
    bool fuera = false;
};
CarpetaImportacionAbierta AbrirCarpetaImportacion(const plat::sys::Folder& programa,
                                                  plat::sys::FileError* error = nullptr);

// Removes nombre from carpeta if it is there: a link goes itself, never what
// it leads to. A name already gone is no failure.
plat::sys::FileError QuitarSiEsta(const plat::sys::Folder& carpeta, const QString& nombre);

// Removes a publication's file (ruta, in the import folder) by its name, as
// QuitarSiEsta does. The import folder must have passed RechazarEnlaceFuera;
// one that leads out of the program folder even so is a failure, and nothing
// goes.
plat::sys::FileError BorrarArchivoImportado(const QString& ruta);

} // namespace brumel
