/*
 * Wraps SQLite's "unix" VFS in one of its own that passes every call through but fails chosen
 * syncs or unlocks on one database. Preparar copies the real VFS once and swaps in Abrir, Borrar
 * and pass-throughs. Abrir allocates the real file inside each Archivo and points the wrapper at
 * metodos, whose callbacks forward through de. The guard resets the shared estado and registers
 * the VFS as the default; Armar names the fault kind, the database and a count, and dispara spends
 * one count per matching call, setting errno to EIO. The destructor disarms and makes the real VFS
 * the default again.
 */
#include "DiscoQueFalla.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

namespace pruebas {

namespace {

// What is armed, and what fired. The tests run on one thread.
struct Estado {
    // One kind is armed at a time: veces counts the faults left to fire and disparados those
    // fired, which Armar never resets; only a new guard does.
    DiscoQueFalla::Fallo fallo = DiscoQueFalla::Fallo::CarpetaTrasElCommit;
    std::string baseDatos;   // as SQLite names it: its real path
    int veces = 0;
    int disparados = 0;
} estado;

// The real VFS, found once; while it is non-null, Preparar knows the copies below are already
// built.
sqlite3_vfs* real = nullptr;
sqlite3_vfs propio;
sqlite3_io_methods metodos;

// Fires only while counts are left, for the armed kind, on the armed file. The folder fault
// matches the rollback journal (the database's path plus "-journal"); the others match the
// database itself. Armed with veces 2, the first two matching calls return true and the third
// returns false.
bool dispara(DiscoQueFalla::Fallo fallo, const std::string& nombre)
{
    if (estado.veces == 0 || estado.fallo != fallo)
        return false;
    const std::string esperado =
        fallo == DiscoQueFalla::Fallo::CarpetaTrasElCommit ? estado.baseDatos + "-journal" : estado.baseDatos;
    if (nombre != esperado)
        return false;
    --estado.veces;
    ++estado.disparados;
    errno = EIO;
    return true;
}

// A file as the real VFS opened it, and the name it was opened under.
struct Archivo {
    // base must come first, because SQLite hands the callbacks a pointer to it, which they cast
    // back to the whole Archivo.
    sqlite3_file base;
    // The real VFS's file, allocated by Abrir at its szOsFile size and freed by Cerrar.
    sqlite3_file* real;
    // Set only for the main database file, so journal syncs and unlocks never fire the database
    // faults.
    bool principal;
    // Built in place by Abrir, because SQLite gives raw memory, and destroyed by hand in Cerrar.
    std::string nombre;
};

sqlite3_file* de(sqlite3_file* f) { return reinterpret_cast<Archivo*>(f)->real; }

int Cerrar(sqlite3_file* f)
{
    // Closes the real file first, then frees its memory and ends the name's lifetime by hand,
    // since SQLite frees the Archivo's memory without running a destructor.
    auto* a = reinterpret_cast<Archivo*>(f);
    const int rc = a->real->pMethods->xClose(a->real);
    sqlite3_free(a->real);
    a->nombre.~basic_string();
    return rc;
}

int Sincronizar(sqlite3_file* f, int flags)
{
    const auto* a = reinterpret_cast<Archivo*>(f);
    // The database fault returns before the real sync, so nothing is flushed on that call.
    if (a->principal && dispara(DiscoQueFalla::Fallo::ArchivoAntesDelCommit, a->nombre))
        return SQLITE_IOERR_FSYNC;
    return a->real->pMethods->xSync(a->real, flags);
}

int Leer(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return de(f)->pMethods->xRead(de(f), b, n, o); }
int Escribir(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    return de(f)->pMethods->xWrite(de(f), b, n, o);
}
int Truncar(sqlite3_file* f, sqlite3_int64 n) { return de(f)->pMethods->xTruncate(de(f), n); }
int Tamano(sqlite3_file* f, sqlite3_int64* n) { return de(f)->pMethods->xFileSize(de(f), n); }
int Bloquear(sqlite3_file* f, int n) { return de(f)->pMethods->xLock(de(f), n); }
// A write lock let go down to a read lock ends a transaction.
int Desbloquear(sqlite3_file* f, int nivel)
{
    const auto* a = reinterpret_cast<Archivo*>(f);
    // The real unlock runs first, so the lock is really let go and the commit stands; only the
    // result that is reported changes.
    const int rc = a->real->pMethods->xUnlock(a->real, nivel);
    if (rc == SQLITE_OK && a->principal && nivel == SQLITE_LOCK_SHARED
        && dispara(DiscoQueFalla::Fallo::DesbloqueoTrasElCommit, a->nombre))
        return SQLITE_IOERR_UNLOCK;
    return rc;
}
int Reservado(sqlite3_file* f, int* n) { return de(f)->pMethods->xCheckReservedLock(de(f), n); }
int Control(sqlite3_file* f, int op, void* p) { return de(f)->pMethods->xFileControl(de(f), op, p); }
int Sector(sqlite3_file* f) { return de(f)->pMethods->xSectorSize(de(f)); }
int Caracteristicas(sqlite3_file* f) { return de(f)->pMethods->xDeviceCharacteristics(de(f)); }
int ShmMap(sqlite3_file* f, int i, int n, int e, void volatile** p)
{
    return de(f)->pMethods->xShmMap(de(f), i, n, e, p);
}
int ShmLock(sqlite3_file* f, int o, int n, int fl) { return de(f)->pMethods->xShmLock(de(f), o, n, fl); }
void ShmBarrier(sqlite3_file* f) { de(f)->pMethods->xShmBarrier(de(f)); }
int ShmUnmap(sqlite3_file* f, int d) { return de(f)->pMethods->xShmUnmap(de(f), d); }
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return de(f)->pMethods->xFetch(de(f), o, n, p); }
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return de(f)->pMethods->xUnfetch(de(f), o, p); }

int Abrir(sqlite3_vfs*, const char* nombre, sqlite3_file* f, int flags, int* salida)
{
    auto* a = reinterpret_cast<Archivo*>(f);
    // With pMethods null, SQLite has no close to call should the open fail.
    a->base.pMethods = nullptr;
    a->real = static_cast<sqlite3_file*>(sqlite3_malloc(real->szOsFile));
    if (!a->real)
        return SQLITE_NOMEM;
    std::memset(a->real, 0, std::size_t(real->szOsFile));
    const int rc = real->xOpen(real, nombre, a->real, flags, salida);
    // On failure the real file's memory is freed and the name is never built, so Cerrar is never
    // reached for this file.
    if (rc != SQLITE_OK || !a->real->pMethods) {
        sqlite3_free(a->real);
        return rc;
    }
    // A null name (a file opened without one) is stored as empty.
    new (&a->nombre) std::string(nombre ? nombre : "");
    a->principal = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    a->base.pMethods = &metodos;
    return rc;
}

// The journal goes as the real VFS removes it, its folder synced; the
// fault is told after that.
int Borrar(sqlite3_vfs*, const char* nombre, int sincronizarCarpeta)
{
    // The journal is really deleted before the fault is told, so the commit is on disk even though
    // SQLite reports a failed folder sync.
    const int rc = real->xDelete(real, nombre, sincronizarCarpeta);
    if (rc == SQLITE_OK && dispara(DiscoQueFalla::Fallo::CarpetaTrasElCommit, nombre))
        return SQLITE_IOERR_DIR_FSYNC;
    return rc;
}

int Acceso(sqlite3_vfs*, const char* n, int f, int* r) { return real->xAccess(real, n, f, r); }
int RutaCompleta(sqlite3_vfs*, const char* n, int t, char* r) { return real->xFullPathname(real, n, t, r); }
int UltimoError(sqlite3_vfs*, int n, char* t) { return real->xGetLastError(real, n, t); }

void Preparar()
{
    if (real)
        return;
    real = sqlite3_vfs_find("unix");
    // The copy keeps every other real entry point; szOsFile is enlarged so that SQLite allocates
    // room for the whole Archivo wrapper.
    propio = *real;
    propio.zName = "disco-que-falla";
    propio.szOsFile = int(sizeof(Archivo));
    propio.pNext = nullptr;
    propio.xOpen = Abrir;
    propio.xDelete = Borrar;
    propio.xAccess = Acceso;
    propio.xFullPathname = RutaCompleta;
    propio.xGetLastError = UltimoError;

    metodos = {};
    // Version 3 declares the shared-memory and fetch entries, and the callbacks forward all of
    // them.
    metodos.iVersion = 3;
    metodos.xClose = Cerrar;
    metodos.xRead = Leer;
    metodos.xWrite = Escribir;
    metodos.xTruncate = Truncar;
    metodos.xSync = Sincronizar;
    metodos.xFileSize = Tamano;
    metodos.xLock = Bloquear;
    metodos.xUnlock = Desbloquear;
    metodos.xCheckReservedLock = Reservado;
    metodos.xFileControl = Control;
    metodos.xSectorSize = Sector;
    metodos.xDeviceCharacteristics = Caracteristicas;
    metodos.xShmMap = ShmMap;
    metodos.xShmLock = ShmLock;
    metodos.xShmBarrier = ShmBarrier;
    metodos.xShmUnmap = ShmUnmap;
    metodos.xFetch = Fetch;
    metodos.xUnfetch = Unfetch;
}

} // namespace

DiscoQueFalla::DiscoQueFalla()
{
    Preparar();
    // Each guard starts with nothing armed and no faults counted.
    estado = {};
    // The 1 makes it the default VFS, so connections that name no VFS open through it.
    sqlite3_vfs_register(&propio, 1);
}

DiscoQueFalla::~DiscoQueFalla()
{
    estado.veces = 0;
    // The connections still open on it keep it, as it is: it stays in memory.
    sqlite3_vfs_unregister(&propio);
    // Unregistering does not restore the previous default, so the real VFS is registered again as
    // the default.
    sqlite3_vfs_register(real, 1);
}

void DiscoQueFalla::Armar(Fallo fallo, const QString& baseDatos, int veces)
{
    estado.fallo = fallo;
    // Its folder's real path, as SQLite names the files: the database
    // itself may not be there yet (an import's copy).
    const QFileInfo archivo(baseDatos);
    // Only the folder is canonicalized, since the file may not exist yet. For example, a path
    // through a symlinked folder becomes the real folder plus the file's name.
    estado.baseDatos =
        QFile::encodeName(QFileInfo(archivo.absolutePath()).canonicalFilePath() + u'/' + archivo.fileName())
            .toStdString();
    estado.veces = veces;
}

int DiscoQueFalla::Disparados() const { return estado.disparados; }

} // namespace pruebas
