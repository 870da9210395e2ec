// Preloaded (LD_PRELOAD) into a program, stops it as a kill or a power cut
// would, at its N-th write into a folder: the program gets SIGKILL instead of
// that write, so the writes before it are done and nothing after it is.
//
//   CORTE_CARPETA   the folder, by its real path (links resolved)
//   CORTE_ESCRITURA N, counted from 1
//   CORTE_ARCHIVO   when set, only writes into the file of that name count
//
// Every way a program writes into a file counts: write() and writev() (the
// file service, Qt) and pwrite() (SQLite). Without CORTE_CARPETA the writes
// go through untouched.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

struct Corte {
    std::string carpeta;
    std::string archivo;
    long escritura = 0;
    bool activo = false;

    Corte()
    {
        const char* c = std::getenv("CORTE_CARPETA");
        const char* n = std::getenv("CORTE_ESCRITURA");
        const char* a = std::getenv("CORTE_ARCHIVO");
        if (!c || !n)
            return;
        carpeta = c;
        while (carpeta.size() > 1 && carpeta.back() == '/')
            carpeta.pop_back();
        archivo = a ? a : "";
        escritura = std::strtol(n, nullptr, 10);
        activo = escritura > 0;
    }
};

const Corte& corte()
{
    static const Corte c;
    return c;
}

std::atomic<long> contadas{0};

// Counts a write into fd, and ends the program at the one set.
void contar(int fd)
{
    const Corte& c = corte();
    if (!c.activo)
        return;
    char enlace[64];
    char ruta[4096];
    std::snprintf(enlace, sizeof enlace, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(enlace, ruta, sizeof ruta - 1);
    if (n <= 0)
        return;
    ruta[n] = '\0';
    const char* barra = std::strrchr(ruta, '/');
    if (!barra || std::string(ruta, size_t(barra - ruta)) != c.carpeta)
        return;
    if (!c.archivo.empty() && c.archivo != barra + 1)
        return;
    if (++contadas == c.escritura)
        ::syscall(SYS_kill, ::getpid(), SIGKILL);
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* datos, size_t n)
{
    contar(fd);
    return ::syscall(SYS_write, fd, datos, n);
}

ssize_t writev(int fd, const struct iovec* partes, int cuantas)
{
    contar(fd);
    return ::syscall(SYS_writev, fd, partes, cuantas);
}

ssize_t pwrite(int fd, const void* datos, size_t n, off_t donde)
{
    contar(fd);
    return ::syscall(SYS_pwrite64, fd, datos, n, donde);
}

ssize_t pwrite64(int fd, const void* datos, size_t n, off64_t donde)
{
    contar(fd);
    return ::syscall(SYS_pwrite64, fd, datos, n, donde);
}

} // extern "C"
