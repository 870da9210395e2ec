/*
 * Opens or creates the program folder's Temporal folder, gives each export a folder of its own
 * that removes itself, and sweeps away what earlier runs left behind. AbrirTemporal looks the name
 * up before making anything, so something of another kind under that name is reported, not
 * replaced. CarpetaExportacion keeps a reference to the folder it was made in, which must outlive
 * it. QuitarTemporalesAnteriores reuses AbrirTemporal and AbrirCarpetaImportacion to sweep both
 * places.
 */
#include "CarpetaTemporal.h"
#include "CarpetaImportacion.h"

#include "system/ProgramFolder.h"
#include "system/files/TemporaryFiles.h"

#include <cerrno>

namespace brumel {

namespace {

using plat::sys::FileError;
using plat::sys::Folder;

const QString NombreTemporal = QStringLiteral("Temporal");
const QString PrefijoExportacion = QStringLiteral("exportar-");

// Removes what earlier exports named exportar-* from a folder. Beside the
// publications only folders go: a publication is a file, whatever its name.
void QuitarExportaciones(const Folder& carpeta, bool soloCarpetas)
{
    // In the import folder, an exportar-old folder goes, while a file named exportar-x.mdb stays,
    // because it may be a publication.
    for (const QString& nombre : carpeta.entries())
        if (nombre.startsWith(PrefijoExportacion)) {
            const auto entrada = carpeta.entry(nombre);
            // With soloCarpetas false, every exportar-* entry is removed, whatever its kind.
            if (!soloCarpetas || (entrada && entrada->kind == Folder::Kind::Folder))
                carpeta.removeTree(nombre);
        }
}

} // namespace

CarpetaTemporalAbierta AbrirTemporal()
{
    FileError error;
    const Folder programa = Folder::open(plat::sys::programFolder(), &error);
    if (!programa.isOpen()) {
        CarpetaTemporalAbierta temporal;
        temporal.error = error.message;
        return temporal;
    }
    return AbrirTemporal(programa);
}

CarpetaTemporalAbierta AbrirTemporal(const Folder& programa)
{
    CarpetaTemporalAbierta temporal;
    FileError error;
    temporal.ruta = programa.pathOf(NombreTemporal);
    if (const auto entrada = programa.entry(NombreTemporal)) {
        if (entrada->kind != Folder::Kind::Folder) {
            temporal.noEsCarpeta = true;
            return temporal;
        }
    } else if (FileError fallo = programa.makeFolder(NombreTemporal, 0700); fallo && fallo.code != EEXIST) {
        temporal.error = fallo.message;
        return temporal;
    }
    // Opened without following a link, should one have taken its place since.
    temporal.carpeta = programa.child(NombreTemporal, &error);
    if (!temporal.carpeta.isOpen()) {
        // ELOOP or ENOTDIR means the name is now a link or a non-folder, which is reported like a
        // non-folder found at the lookup.
        temporal.noEsCarpeta = error.code == ELOOP || error.code == ENOTDIR;
        temporal.error = error.message;
    }
    return temporal;
}

CarpetaExportacion::CarpetaExportacion(const Folder& dentro) : m_dentro(dentro)
{
    // Tries names starting with exportar- until makeFolder succeeds, and records the chosen name
    // in m_nombre, which the destructor removes.
    const FileError error = plat::sys::makeWithFreeName(
        PrefijoExportacion, [&](const QString& nombre) { return m_dentro.makeFolder(nombre, 0700); }, &m_nombre);
    m_error = error.message;
}

CarpetaExportacion::~CarpetaExportacion()
{
    // An empty name means no folder was made, so there is nothing to remove.
    if (!m_nombre.isEmpty())
        m_dentro.removeTree(m_nombre);
}

QString CarpetaExportacion::filePath(const QString& nombre) const
{
    return m_dentro.pathOf(m_nombre) + QLatin1Char('/') + nombre;
}

void QuitarTemporalesAnteriores()
{
    // Without an open program folder there is nothing to sweep, and the failure is ignored.
    const Folder programa = Folder::open(plat::sys::programFolder());
    if (!programa.isOpen())
        return;
    if (const CarpetaTemporalAbierta temporal = AbrirTemporal(programa); temporal.carpeta.isOpen())
        QuitarExportaciones(temporal.carpeta, false);
    if (const CarpetaImportacionAbierta importacion = AbrirCarpetaImportacion(programa);
        importacion.carpeta.isOpen()) {
        QuitarExportaciones(importacion.carpeta, true);
        // Also removes copies an import left under temporary names.
        plat::sys::removeLeftTemporaries(importacion.carpeta);
    }
}

} // namespace brumel
