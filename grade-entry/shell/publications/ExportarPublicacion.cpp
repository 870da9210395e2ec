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
#include "system/files/RegularFile.h"
#include "system/files/TemporaryFiles.h"
#include "system/Hourglass.h"
#include "system/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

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
        m_avisos.Tomar(conexion);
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
        m_avisos.Agregar(QuitarIndicesConsulta(cadenaOrigen));   // opening the copy again makes them
        origen.open();
        origen.vacuumInto(plat::db::ConnectionString(cadenaDestino).dataSource());
        origen.close();
        return true;
    } catch (...) {
        MostrarErrorActual();
        return false;
    }
}

// One export, step by step. It keeps what was chosen, made and marked, so
// that a refusal or a failure undoes just what was done.
class ExportarPublicacion::Ejecucion {
public:
    Ejecucion(ExportarPublicacion& exportacion, int idPublicacion, const QString& rutaLocal)
        : m_exportacion(exportacion)
        , m_idPublicacion(idPublicacion)
        , m_rutaLocal(rutaLocal)
    {
    }

    bool Empezar();
    bool ElegirCarpeta();
    bool DestinoAdmitido();
    void Exportar();

private:
    void PrepararIntermedias();
    bool Marcar();
    bool CompactarYComprimir();
    bool ReemplazoAceptado();
    bool Copiar();
    void Conservar();

    ExportarPublicacion& m_exportacion;
    const int m_idPublicacion;
    const QString m_rutaLocal;
    QString m_nombreLocal;   // the name the exported file keeps
    CarpetaTemporalAbierta m_temporal;
    bool m_eliminarDespues = false;
    QString m_elegido;   // the path chosen in the save dialog
    QString m_destino;   // the chosen folder and the local name
    Folder m_carpetaLocal;
    FileError m_errorLocal;
    std::optional<CarpetaExportacion> m_junto;
    std::optional<CarpetaExportacion> m_intermedias;
    QString m_compactada;
    QString m_comprimida;
    QString m_comprobacion;
    QString m_cadenaOrigen;
    QString m_cadenaDestino;
    bool m_marcada = false;
};

void ExportarPublicacion::Ejecutar(int idPublicacion, const QString& rutaLocal)
{
    Ejecucion exportacion(*this, idPublicacion, rutaLocal);
    if (!exportacion.Empezar() || !exportacion.ElegirCarpeta())
        return;
    Hourglass reloj;
    if (exportacion.DestinoAdmitido())
        exportacion.Exportar();
    m_avisos.Mostrar();
}

// The export marks and compacts the local copy in place: never where a link
// of the import folder, or the copy itself as a link, leads. Without a
// Temporal folder of its own it cannot start either: nothing is asked.
bool ExportarPublicacion::Ejecucion::Empezar()
{
    if (RechazarEnlaceFuera(m_rutaLocal))
        return false;
    m_temporal = AbrirTemporal();
    if (m_temporal.noEsCarpeta) {
        preguntar(Texto(4998).arg(QDir::toNativeSeparators(m_temporal.ruta)), OkOnly | Critical);
        return false;
    }
    if (!m_temporal.carpeta.isOpen()) {
        MostrarError({75, m_temporal.error});
        return false;
    }
    return true;
}

// Whether the publication goes once saved, and the folder it is saved to,
// chosen under the normal pointer. A file of its name already there is
// asked about once, by the export itself.
bool ExportarPublicacion::Ejecucion::ElegirCarpeta()
{
    m_eliminarDespues = preguntar(Texto(4902), YesNo | Question | DefaultButton2) == ResYes;
    m_nombreLocal = cIFunciones().NombreArchivoMDB(m_rutaLocal);
    const auto elegido = saveFileDialog(Texto(4903), CarpetaInicialExportacion(), Texto(4904), m_nombreLocal, false);
    if (!elegido)
        return false;
    m_elegido = *elegido;
    return true;
}

// Only the folder counts: the file always keeps its local name. The
// destination is not the local copy itself, nor, at the end of its links,
// a pipe, a device or a folder, which the new file would take the place of
// or fail on once the copy is marked: such a name is refused, naming it,
// before anything is asked, marked or written.
bool ExportarPublicacion::Ejecucion::DestinoAdmitido()
{
    if (QFileInfo(m_elegido).fileName() != m_nombreLocal)
        preguntar(Texto(4905), OkOnly | Information);
    m_destino = QDir(QFileInfo(m_elegido).absolutePath()).filePath(m_nombreLocal);
    if (MismoArchivo(m_destino, m_rutaLocal)) {
        preguntar(Texto(4925), OkOnly | Exclamation);
        return false;
    }
    if (const FileError error = checkRegularName(m_destino, FileAction::Write, Links::Follow);
        error && QFileInfo::exists(m_destino)) {
        preguntar(error.message, OkOnly | Critical);
        return false;
    }
    return true;
}

// From the mark on, a failure is shown and the local copy is unmarked again.
void ExportarPublicacion::Ejecucion::Exportar()
{
    try {
        PrepararIntermedias();
        if (!Marcar() || !CompactarYComprimir() || !ReemplazoAceptado() || !Copiar())
            return;
        m_exportacion.m_ventana.setModificado(false);
        if (m_eliminarDespues)
            m_exportacion.m_ventana.eliminarPublicacion();
        else
            Conservar();
        m_exportacion.m_avisos.Mostrar();
        preguntar(Texto(4914), OkOnly | Information);
    } catch (...) {
        const InfoError error = errorActual();
        MostrarError(error);
        // An export that failed leaves the local publication unmarked.
        if (m_marcada)
            m_exportacion.MarcarExportar(m_cadenaOrigen, false);
    }
}

// The compacted copy takes the local copy's place by a rename: it is made
// beside it (beside the file a link there leads to), on the same disk; the
// compressed copy and its check in Temporal.
void ExportarPublicacion::Ejecucion::PrepararIntermedias()
{
    const QString local = followLinks(m_rutaLocal, &m_errorLocal);
    if (!local.isEmpty())
        m_carpetaLocal = Folder::open(QFileInfo(local).absolutePath(), &m_errorLocal);
    m_junto.emplace(m_carpetaLocal);
    m_intermedias.emplace(m_temporal.carpeta);
    m_compactada = m_junto->filePath(QStringLiteral("compactada.mdb"));
    m_comprimida = m_intermedias->filePath(QStringLiteral("comprimida.mdb"));
    m_comprobacion = m_intermedias->filePath(QStringLiteral("comprobacion.mdb"));
    if (!m_carpetaLocal.isOpen())
        fallar(m_errorLocal.message);
    for (const CarpetaExportacion* carpeta : {&*m_junto, &*m_intermedias})
        if (!carpeta->error().isEmpty())
            fallar(carpeta->error());
}

// Without the mark the central system would not take the file back.
bool ExportarPublicacion::Ejecucion::Marcar()
{
    if (!m_exportacion.ObtenerCadenasConexion(m_exportacion.m_programa, m_rutaLocal, m_compactada, m_cadenaOrigen,
                                              m_cadenaDestino))
        return false;
    if (!m_exportacion.MarcarExportar(m_cadenaOrigen, true))
        return false;
    m_marcada = true;
    return true;
}

// The file handed over must give back the compacted database.
bool ExportarPublicacion::Ejecucion::CompactarYComprimir()
{
    cIFunciones funciones;
    if (!m_exportacion.CompactarPublicacion(m_cadenaOrigen, m_cadenaDestino)
        || !funciones.Comprimir(m_compactada, m_comprimida, cIFunciones::Comprimir_)
        || !funciones.Comprimir(m_comprimida, m_comprobacion, cIFunciones::Descomprimir))
        return false;
    if (!sameContents(m_comprobacion, m_compactada))
        fallar(QStringLiteral("El archivo comprimido no reproduce la publicación"));
    return true;
}

bool ExportarPublicacion::Ejecucion::ReemplazoAceptado()
{
    if (!QFileInfo::exists(m_destino))
        return true;
    if (preguntar(Texto(4906) + m_nombreLocal + Texto(4907), YesNo | Question) == ResYes)
        return true;
    preguntar(Texto(4908), OkOnly | Critical);
    return false;
}

// What exports cut short left in the folder, under the temporary names the
// program gives its files while it writes them, goes first. Once the copy
// is done, the file is on the medium, read back, under its name, and that
// name synced into its folder: only then may the local copy go.
bool ExportarPublicacion::Ejecucion::Copiar()
{
    if (const Folder carpetaDestino = Folder::open(QFileInfo(m_destino).absolutePath()); carpetaDestino.isOpen())
        removeLeftTemporaries(carpetaDestino);
    FileError copia;
    if (copyFileDurably(m_comprimida, m_destino, &copia))
        return true;
    if (!copia.inPlace)
        fallar(copia.message);
    // The new file is there, but the medium did not confirm its name: the
    // teacher exports again before taking the medium away, and nothing
    // counts it as exported meanwhile.
    m_exportacion.MarcarExportar(m_cadenaOrigen, false);
    preguntar(Texto(4927).arg(QDir::toNativeSeparators(m_destino), systemErrorText(copia.code)), OkOnly | Exclamation);
    return false;
}

// The kept local copy becomes the compacted database with the mark; only
// once it has are the register and the list told so. A register row the
// disk did not confirm is written: the list shows it so.
void ExportarPublicacion::Ejecucion::Conservar()
{
    QString error;
    if (!replaceFile(m_compactada, m_rutaLocal, &error))
        fallar(error);
    plat::db::Connection& programa = m_exportacion.m_programa;
    programa.execute(QStringLiteral("UPDATE Publicacion_Usuario SET Exportada=-1 WHERE IdPublicacion_Usuario=?"),
                     {m_idPublicacion});
    m_exportacion.m_avisos.Tomar(programa);
    m_exportacion.m_ventana.marcarExportada();
}

} // namespace brumel
