#pragma once
// The program folder's import folder, BdImport, where the imported
// publications live. It may be a link to a folder in the program folder and
// works as one. One that leads out of the program folder, or nowhere, was
// put there by someone else: nothing is ever written or removed through it,
// and the same holds for a publication file that is such a link.

#include "system/files/SystemError.h"

#include <QString>

namespace brumel {

// The folder of the program folder that holds imported publications.
QString CarpetaImportacion();

// When ruta (the import folder, or a publication in it) leads out of the
// program folder through a link, tells the teacher which link and returns
// true: the caller then does nothing at all.
bool RechazarEnlaceFuera(const QString& ruta);

// Removes a publication's file by its name in its folder: a link there goes
// itself, never what it leads to. A file already gone is no failure. Its
// folder must have passed RechazarEnlaceFuera.
plat::sys::FileError BorrarArchivoImportado(const QString& ruta);

} // namespace brumel
