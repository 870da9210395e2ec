#include "CarpetaTemporal.h"

#include "system/ProgramFolder.h"

#include <cerrno>

namespace brumel {

namespace {

using plat::sys::FileError;
using plat::sys::Folder;

const QString NombreTemporal = QStringLiteral("Temporal");
const QString PrefijoExportacion = QStringLiteral("exportar-");

// Temporal, open, as a real folder of the program folder.
Folder AbrirTemporal(FileError* error)
{
    const Folder programa = Folder::open(plat::sys::programFolder(), error);
    if (!programa.isOpen())
        return {};
    const auto entrada = programa.entry(NombreTemporal);
    if (entrada && entrada->kind != Folder::Kind::Folder) {
        if (FileError fallo = programa.remove(NombreTemporal)) {
            if (error)
                *error = fallo;
            return {};
        }
    }
    if (!entrada || entrada->kind != Folder::Kind::Folder) {
        FileError fallo = programa.makeFolder(NombreTemporal, 0700);
        if (fallo && fallo.code != EEXIST) {
            if (error)
                *error = fallo;
            return {};
        }
    }
    // Opened without following a link, should one have taken its place since.
    return programa.child(NombreTemporal, error);
}

} // namespace

CarpetaExportacion::CarpetaExportacion()
{
    FileError error;
    m_temporal = AbrirTemporal(&error);
    if (m_temporal.isOpen())
        error = plat::sys::makeWithFreeName(
            PrefijoExportacion, [&](const QString& nombre) { return m_temporal.makeFolder(nombre, 0700); }, &m_nombre);
    m_error = error.message;
}

CarpetaExportacion::~CarpetaExportacion()
{
    if (!m_nombre.isEmpty())
        m_temporal.removeTree(m_nombre);
}

QString CarpetaExportacion::filePath(const QString& nombre) const
{
    return m_temporal.pathOf(m_nombre) + QLatin1Char('/') + nombre;
}

void QuitarTemporalesAnteriores()
{
    const Folder temporal = AbrirTemporal(nullptr);
    if (!temporal.isOpen())
        return;
    for (const QString& nombre : temporal.entries())
        if (nombre.startsWith(PrefijoExportacion))
            temporal.removeTree(nombre);
}

} // namespace brumel
