#include "ExportarPublicacion.h"
#include "CarpetaImportacion.h"
#include "CarpetaTemporal.h"
#include "Errores.h"
#include "FilaActualizada.h"
#include "IndicesPublicacion.h"
#include "SoportesExtraibles.h"
#include "Textos.h"
#include "cIFunciones.h"

#include "db/Database.h"
#include "system/files/FileOps.h"
#include "system/files/TemporaryFiles.h"
#include "system/Hourglass.h"
#include "system/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brumel {

namespace {
using namespace plat::sys;

int preguntar(const QString& texto, int estilo)
{
    beep();
    return msgBox(texto, estilo, Texto(100));
}

void fallar(const QString& descripcion)
{
    throw ErrorPrograma(75, descripcion);
}

// True when the destination is the local copy itself: the real folders
// (links followed) hold the same file. A file that does not exist is no one's
// copy, whatever its path.
bool MismoArchivo(const QString& destino, const QString& local)
{
    const QString realLocal = QFileInfo(local).canonicalFilePath();
    const QString carpetaDestino = QFileInfo(QFileInfo(destino).absolutePath()).canonicalFilePath();
    if (realLocal.isEmpty() || carpetaDestino.isEmpty())
        return false;
    return QDir(carpetaDestino).filePath(QFileInfo(destino).fileName()) == realLocal;
}
} // namespace

ExportarPublicacion::ExportarPublicacion(plat::db::Connection& programa, Ventana ventana)
    : m_programa(programa), m_ventana(std::move(ventana))
{
}

bool ExportarPublicacion::ObtenerCadenasConexion(const plat::db::Connection& conexion, const QString& origen,
                                                 const QString& destino, QString& cadenaOrigen,
                                                 QString& cadenaDestino)
{
    try {
        plat::db::ConnectionString campos = conexion.fields();
        campos.setValue(QStringLiteral("Data Source"), origen);
        cadenaOrigen = campos.toString();
        campos.setValue(QStringLiteral("Data Source"), destino);
        cadenaDestino = campos.toString();
        return true;
    } catch (...) {
        MostrarErrorActual();
        return false;
    }
}

bool ExportarPublicacion::MarcarExportar(const QString& cadena, bool valor)
{
    try {
        plat::db::Connection conexion(cadena);
        conexion.open();
        // ABORT whatever the table's definition says: a UNIQUE rule of its own
        // that resolved a clash by REPLACE would drop the teacher's row.
        ActualizarFila(conexion, QStringLiteral("UPDATE OR ABORT Centro_Usuario SET Exportar=?"), {valor ? -1 : 0});
        QCoreApplication::processEvents();
        conexion.close();
        return true;
    } catch (...) {
        MostrarErrorActual();
        return false;
    }
}

bool ExportarPublicacion::CompactarPublicacion(const QString& cadenaOrigen, const QString& cadenaDestino)
{
    try {
        plat::db::Connection origen(cadenaOrigen);
        QuitarIndicesConsulta(cadenaOrigen);   // opening the copy again makes them
        origen.open();
        origen.vacuumInto(plat::db::ConnectionString(cadenaDestino).dataSource());
        origen.close();
        return true;
    } catch (...) {
        MostrarErrorActual();
        return false;
    }
}

void ExportarPublicacion::Ejecutar(int idPublicacion, const QString& rutaLocal)
{
    // The export marks and compacts the local copy in place: never where a
    // link of the import folder, or the copy itself as a link, leads.
    if (RechazarEnlaceFuera(rutaLocal))
        return;
    // Without a Temporal folder of its own the export cannot start: nothing is asked.
    const CarpetaTemporalAbierta temporal = AbrirTemporal();
    if (temporal.noEsCarpeta) {
        preguntar(Texto(4998).arg(QDir::toNativeSeparators(temporal.ruta)), OkOnly | Critical);
        return;
    }
    if (!temporal.carpeta.isOpen()) {
        MostrarError({75, temporal.error});
        return;
    }
    const bool eliminarDespues =
        preguntar(Texto(4902), YesNo | Question | DefaultButton2) == ResYes;

    cIFunciones funciones;
    const QString nombreLocal = funciones.NombreArchivoMDB(rutaLocal);

    // The teacher chooses the folder under the normal pointer. A file of
    // that name already there is asked about once, by the export itself.
    const auto elegido =
        saveFileDialog(Texto(4903), CarpetaInicialExportacion(), Texto(4904), nombreLocal, false);
    if (!elegido)
        return;
    Hourglass reloj;

    // Only the folder counts: the file always keeps its local name.
    if (QFileInfo(*elegido).fileName() != nombreLocal)
        preguntar(Texto(4905), OkOnly | Information);
    const QString destino = QDir(QFileInfo(*elegido).absolutePath()).filePath(nombreLocal);
    if (MismoArchivo(destino, rutaLocal)) {
        preguntar(Texto(4925), OkOnly | Exclamation);
        return;
    }

    // The compacted copy takes the local copy's place by a rename: it is made
    // beside it, on the same disk.
    FileError errorLocal;
    const Folder carpetaLocal = Folder::open(QFileInfo(rutaLocal).absolutePath(), &errorLocal);
    const CarpetaExportacion junto(carpetaLocal);
    const CarpetaExportacion intermedias(temporal.carpeta);
    const QString compactada = junto.filePath(QStringLiteral("compactada.mdb"));
    const QString comprimida = intermedias.filePath(QStringLiteral("comprimida.mdb"));
    const QString comprobacion = intermedias.filePath(QStringLiteral("comprobacion.mdb"));

    QString cadenaOrigen;
    QString cadenaDestino;
    bool marcada = false;
    try {
        if (!carpetaLocal.isOpen())
            fallar(errorLocal.message);
        for (const CarpetaExportacion* carpeta : {&junto, &intermedias})
            if (!carpeta->error().isEmpty())
                fallar(carpeta->error());
        if (!ObtenerCadenasConexion(m_programa, rutaLocal, compactada, cadenaOrigen, cadenaDestino))
            return;
        // Without the mark the central system would not take the file back.
        if (!MarcarExportar(cadenaOrigen, true))
            return;
        marcada = true;
        if (!CompactarPublicacion(cadenaOrigen, cadenaDestino))
            return;
        if (!funciones.Comprimir(compactada, comprimida, cIFunciones::Comprimir_))
            return;
        // The file handed over must give back the compacted database.
        if (!funciones.Comprimir(comprimida, comprobacion, cIFunciones::Descomprimir))
            return;
        if (!sameContents(comprobacion, compactada))
            fallar(QStringLiteral("El archivo comprimido no reproduce la publicación"));

        if (QFileInfo::exists(destino)) {
            const int respuesta = preguntar(Texto(4906) + nombreLocal + Texto(4907), YesNo | Question);
            if (respuesta != ResYes) {
                preguntar(Texto(4908), OkOnly | Critical);
                return;
            }
        }
        // What exports cut short left in the folder, under the temporary names
        // the program gives its files while it writes them, goes first.
        if (const Folder carpetaDestino = Folder::open(QFileInfo(destino).absolutePath()); carpetaDestino.isOpen())
            removeLeftTemporaries(carpetaDestino);
        // Once this returns, the file is on the medium, read back, under its
        // name, and that name synced into its folder: only then may the local
        // copy go.
        FileError copia;
        if (!copyFileDurably(comprimida, destino, &copia)) {
            if (!copia.inPlace)
                fallar(copia.message);
            // The new file is there, but the medium did not confirm its
            // name: the teacher exports again before taking the medium away,
            // and nothing counts it as exported meanwhile.
            MarcarExportar(cadenaOrigen, false);
            preguntar(Texto(4927).arg(QDir::toNativeSeparators(destino), systemErrorText(copia.code)),
                      OkOnly | Exclamation);
            return;
        }
        m_ventana.setModificado(false);

        if (eliminarDespues) {
            m_ventana.eliminarPublicacion();
        } else {
            // The kept local copy becomes the compacted database with the
            // mark; only once it has are the register and the list told so.
            QString error;
            if (!replaceFile(compactada, rutaLocal, &error))
                fallar(error);
            m_programa.execute(QStringLiteral("UPDATE Publicacion_Usuario SET Exportada=-1 WHERE IdPublicacion_Usuario=?"),
                               {idPublicacion});
            m_ventana.marcarExportada();
        }
        preguntar(Texto(4914), OkOnly | Information);
    } catch (...) {
        const InfoError error = errorActual();
        MostrarError(error);
        // An export that failed leaves the local publication unmarked.
        if (marcada)
            MarcarExportar(cadenaOrigen, false);
    }
}

} // namespace brumel
