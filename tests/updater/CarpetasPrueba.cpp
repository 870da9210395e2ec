/*
 * Builds and inspects the folders the updater tests run on. SetUp lays out under a temporary root
 * a program folder whose library is registered in the folder's own machine registry, an update
 * folder with its new files and registration tool, and a canary file; reiniciar tears this down
 * and builds it again for each case of a table. The other helpers change the folders, run one
 * update with recorded progress, and read the result back as a snapshot of the root, leftover
 * files, and the library a class is registered to.
 */
#include "CarpetasPrueba.h"

#include "fixtures/ProgramFolder.h"
#include "fixtures/UpdateFolder.h"
#include "modAPI.h"
#include "modMain.h"

#include "com/ClassRegistry.h"
#include "com/Registration.h"
#include "registry/Registry.h"
#include "system/ProgramFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace actualizador;
using plat::registry::Registry;
using plat::registry::Root;

namespace {

// The ASSERT returns only from this helper; the calling test goes on but is marked failed. Empty
// permisos leaves the file's default permissions.
void escribir(const QString& ruta, const QByteArray& contenido, QFile::Permissions permisos = {})
{
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
    f.write(contenido);
    f.close();
    if (permisos)
        QFile::setPermissions(ruta, permisos);
}

void copiar(const QString& origen, const QString& destino)
{
    QDir().mkpath(QFileInfo(destino).path());
    // QFile::copy does not overwrite, so any earlier file at destino goes first.
    QFile::remove(destino);
    ASSERT_TRUE(QFile::copy(origen, destino)) << origen.toStdString() << " -> " << destino.toStdString();
}

// Sets or clears the immutable attribute of a folder; false where the file system or the user cannot.
bool inmutable(const QString& carpeta, bool activar)
{
    // O_DIRECTORY makes the open fail on anything but a folder.
    const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Only the immutable bit changes; the folder's other flags are written back as read.
        flags = activar ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

} // namespace

void CarpetasPrueba::SetUp()
{
    ASSERT_TRUE(raiz->isValid());
    guarda.emplace(&respuestas);
    EstablecerTituloPrograma(QStringLiteral("Actualización de Brumel"));
    crearPrograma(programa());
    escribir(canario(), "no me toques\n");

    // The update's new files and its registration tool.
    escribir(enActualizacion("index.html"), "<html><body>Ayuda nueva</body></html>\n");
    escribir(enActualizacion("Nuevo.txt"), "un archivo que no estaba\n", QFile::ReadOwner | QFile::WriteOwner);
    escribir(enActualizacion("Prueba.ttf"), QByteArray("fuente nueva ") + QByteArray(2000, 'f'));
    copiar(SERVIDOR_NUEVO, enActualizacion("libprueba.so"));
    copiar(REGSVR32, enActualizacion("regsvr32"));
}

void CarpetasPrueba::TearDown()
{
    // Every locked folder gets its write permission back and loses the immutable bit, so the
    // temporary root can be removed; the machine registry file is unset for the next test.
    for (const QString& carpeta : m_bloqueadas) {
        inmutable(carpeta, false);
        QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    Registry::setRootFile(Root::LocalMachine, {});
}

void CarpetasPrueba::reiniciar()
{
    // Folders are unlocked before raiz is replaced, since replacing it destroys the old
    // QTemporaryDir and removes its tree; the guard is dropped before respuestas is cleared, and
    // SetUp sets it up again.
    TearDown();
    guarda.reset();
    respuestas = {};
    m_bloqueadas.clear();
    raiz = std::make_unique<QTemporaryDir>();
    SetUp();
}

void CarpetasPrueba::crearPrograma(const QString& carpeta)
{
    fixtures::createProgramFolder(carpeta);
    const QDir dir(carpeta);
    escribir(dir.filePath("Brumel"), "#!/bin/sh\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    escribir(dir.filePath("ayuda/index.html"), "<html><body>Ayuda de antes</body></html>\n",
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    escribir(dir.filePath("windows/Fonts/Vieja.ttf"), "fuente vieja");
    ASSERT_TRUE(dir.mkpath("system"));
    // The platform libraries, where the registration tool in system/ finds them.
    const QDir bin(BUILD_BIN);
    // Each platform library is linked, not copied, into the program folder; a failed link stops
    // crearPrograma there.
    for (const QString& libreria : bin.entryList({"libplatform_*.so"}, QDir::Files))
        ASSERT_TRUE(QFile::link(bin.filePath(libreria), dir.filePath(libreria)));
    // The installed library, registered in the folder's machine registry.
    copiar(SERVIDOR_VIEJO, dir.filePath("libprueba.so"));
    // The registration goes into this folder's registry only while the root file points at it, and
    // the root is unset right after.
    Registry::setRootFile(Root::LocalMachine, Registry::machineFileOf(carpeta));
    const auto registrada = plat::com::registerLibrary(dir.filePath("libprueba.so"));
    Registry::setRootFile(Root::LocalMachine, {});
    ASSERT_TRUE(registrada.ok()) << registrada.message.toStdString();
}

void CarpetasPrueba::lista(const QString& texto)
{
    fixtures::writeUpdateList(actualizacion(), texto);
}

void CarpetasPrueba::registradorQueSeCuelga(const QString& carpeta)
{
    // The script exits 0 when any argument is /u and otherwise sleeps 30 seconds, past the 10
    // second limit opcionesDePrueba sets, so only registering hangs.
    escribir(QDir(carpeta).filePath("system/regsvr32"),
             "#!/bin/sh\nfor a in \"$@\"; do [ \"$a\" = /u ] && exit 0; done\nexec sleep 30\n",
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool CarpetasPrueba::bloquear(const QString& carpeta)
{
    // Without root, removing the write bits suffices; the folder is recorded first, so TearDown
    // restores it even when setPermissions fails.
    if (::geteuid() != 0) {
        m_bloqueadas << carpeta;
        return QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::ExeOwner);
    }
    // The superuser writes anywhere, except into an immutable folder.
    if (!inmutable(carpeta, true))
        return false;
    // Recorded only once the flag is set.
    m_bloqueadas << carpeta;
    return true;
}

bool CarpetasPrueba::sacarFuera(const QString& relativa)
{
    // The link is made only when the rename worked.
    return QDir().rename(enPrograma(relativa), fuera()) && QFile::link(fuera(), enPrograma(relativa));
}

cActualizacion::Opciones CarpetasPrueba::opcionesDePrueba()
{
    cActualizacion::Opciones opciones;
    // Room for the tool to start on a loaded machine; a tool that hangs still stops the run.
    opciones.tiempoRegistroMs = 10000;
    // Only the program folder's lock: other programs called Brumel may run on this machine.
    opciones.programaEnEjecucion = [](const QString& carpeta) {
        // An empty folder counts as not running, without asking.
        return !carpeta.isEmpty() && ProgramaEnEjecucion(QStringLiteral("Brumel"), carpeta, QStringLiteral("/nonexistent"));
    };
    return opciones;
}

bool CarpetasPrueba::actualizar(const QString& carpeta, cActualizacion::Opciones opciones)
{
    QFile archivo(enActualizacion("Actualizacion.lst"));
    // An unopened file reads as empty bytes; the run still goes ahead and the test is only marked
    // failed.
    EXPECT_TRUE(archivo.open(QIODevice::ReadOnly));
    const ListaActualizacion leida = LeerLista(archivo.readAll());
    respuestas.answerFile(carpeta);
    ProgresoGrabado progreso;
    return cActualizacion(leida, actualizacion(), std::move(opciones)).ActualizarAplicacion(&progreso);
}

std::map<QString, QByteArray> CarpetasPrueba::instantanea() const
{
    std::map<QString, QByteArray> estado;
    // Without FollowSymlinks the iterator does not descend into linked folders, so a folder moved
    // out by sacarFuera shows once as a link here and its contents under fuera.
    QDirIterator it(raiz->path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QString excluida = actualizacion() + "/";
    while (it.hasNext()) {
        const QString ruta = it.next();
        // The trailing slash keeps a sibling such as actualizacion2 from being skipped; the update
        // folder itself is skipped by the equality test.
        if (ruta.startsWith(excluida) || ruta == actualizacion())
            continue;
        const QFileInfo info(ruta);
        // Each value is the permissions in hex, a colon, then the link target, "carpeta", "otro"
        // or the contents' SHA-256; keys are relative to the root, e.g. programa/ayuda/index.html.
        QByteArray descripcion = QByteArray::number(int(info.permissions()), 16) + ":";
        if (info.isSymLink()) {
            descripcion += "enlace:" + info.symLinkTarget().toUtf8();
        } else if (info.isDir()) {
            descripcion += "carpeta";
        } else if (!info.isFile()) {
            descripcion += "otro";   // a pipe is never opened
        } else {
            QFile f(ruta);
            f.open(QIODevice::ReadOnly);
            descripcion += QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
        }
        estado[QDir(raiz->path()).relativeFilePath(ruta)] = descripcion;
    }
    return estado;
}

QStringList CarpetasPrueba::restos(const QString& carpeta) const
{
    QStringList encontrados;
    // Only files are listed, so no folder is ever reported.
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        // The installer's own names, what the registration tool makes of
        // them, and the file service's temporary names.
        static const QRegularExpression temporal(R"(\.brumel-[a-z0-9]{6}\.tmp$)");
        const QString nombre = QFileInfo(ruta).fileName();
        // Three kinds of name count: one holding ".duruzevodevu-", a path ending in ".lock", and a
        // name ending in a dotted marker, six lowercase letters or digits and ".tmp".
        if (nombre.contains(".duruzevodevu-") || ruta.endsWith(".lock") || temporal.match(nombre).hasMatch())
            encontrados << ruta;
    }
    return encontrados;
}

std::optional<QString> CarpetasPrueba::claseRegistrada(const QString& carpeta, const QString& progId) const
{
    // As a program of that folder looks it up.
    Registry::setRootFile(Root::LocalMachine, Registry::machineFileOf(carpeta));
    // The program folder is saved and put back, but the registry root file is left unset, not
    // restored.
    const QString anterior = plat::sys::programFolder();
    plat::sys::setProgramFolder(carpeta);
    const auto libreria = plat::com::registeredLibrary(progId);
    plat::sys::setProgramFolder(anterior);
    Registry::setRootFile(Root::LocalMachine, {});
    // Made canonical, links resolved, so it compares equal to the canonical library path the tests
    // compute.
    return libreria ? std::optional<QString>(QFileInfo(*libreria).canonicalFilePath()) : std::nullopt;
}
