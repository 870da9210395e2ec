#pragma once
// Lock files as programs leave them, for the tests of every lock.
//
// BloqueoAjeno: a lock file held by another process of this machine, as a
// running copy of a program holds it (the kernel's lock, and its record);
// matar() ends that process as a crash does, leaving the file as it was.
//
// BloqueoDeOtroEquipo: a lock file held from another machine whose clock is
// behind, as a shared folder shows it here: its record names that machine,
// no kernel lock of its reaches this one, and its holder (a process here)
// renews the file's time, so many seconds back, every so often. matar()
// ends the holder as a crash there does, leaving the file as it was.
//
// VigiaTuberia: a named pipe put at a name a program must never open.
// Opening it to read waits for a writer, for ever if none comes; should a
// reader still wait after the time given, the watch opens the other end, so
// that the reader goes on and the test ends instead of hanging, and says so.

#include "NombresRaros.h"

#include <QByteArray>
#include <QFile>
#include <QSysInfo>
#include <QString>

#include <atomic>
#include <optional>
#include <vector>
#include <chrono>
#include <thread>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pruebas {

// The record a program of this machine writes into its lock file.
inline QByteArray RegistroDeBloqueo(qint64 pid, const QString& maquina = QSysInfo::machineHostName())
{
    return QByteArray::number(pid) + "\nprueba\n" + maquina.toUtf8() + "\n";
}

// A process id that is not running: one of a process that has ended.
inline qint64 ProcesoTerminado()
{
    const pid_t hijo = ::fork();
    if (hijo == 0)
        ::_exit(0);
    ::waitpid(hijo, nullptr, 0);
    return hijo;
}

// The locks a crash leaves: emptied, or naming a process that is gone, with
// or without an odd name (a pipe, a folder) beside it where a lock's side
// name would go. None of them may hold a start or a write up.
struct BloqueoDejado {
    const char* nombre;
    QByteArray contenido;
    std::optional<Raro> raroJunto;
};

inline std::vector<BloqueoDejado> BloqueosDejados()
{
    const QByteArray terminado = RegistroDeBloqueo(ProcesoTerminado());
    return {
        {"emptied", "", std::nullopt},
        {"of a process that is gone", terminado, std::nullopt},
        {"of a process that is gone, a pipe beside it", terminado, Raro::Tuberia},
        {"of a process that is gone, a folder beside it", terminado, Raro::Carpeta},
    };
}

// Sets a file's modification time so many seconds back (ahead, when
// negative). Safe after a fork.
inline bool Envejecer(const char* nombre, qint64 segundos)
{
    struct timespec tiempos[2] {};
    ::clock_gettime(CLOCK_REALTIME, &tiempos[0]);
    tiempos[0].tv_sec -= segundos;
    tiempos[1] = tiempos[0];
    return ::utimensat(AT_FDCWD, nombre, tiempos, 0) == 0;
}

inline bool Envejecer(const QString& ruta, qint64 segundos)
{
    return Envejecer(QFile::encodeName(ruta).constData(), segundos);
}

// How old a file's modification time is now, in milliseconds; -1 when it cannot be read.
inline qint64 EdadMs(const QString& ruta)
{
    struct stat st {};
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0)
        return -1;
    struct timespec ahora {};
    ::clock_gettime(CLOCK_REALTIME, &ahora);
    return (qint64(ahora.tv_sec) - st.st_mtim.tv_sec) * 1000 + (ahora.tv_nsec - st.st_mtim.tv_nsec) / 1000000;
}

inline bool EscribirArchivo(const QString& ruta, const QByteArray& contenido)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contenido) == contenido.size();
}

// A child process that stands for another program holding a lock; it is
// ended (SIGKILL, as a crash would end it) at the latest with this object.
class ProcesoAjeno {
public:
    ~ProcesoAjeno() { matar(); }
    ProcesoAjeno(const ProcesoAjeno&) = delete;
    ProcesoAjeno& operator=(const ProcesoAjeno&) = delete;

    // True while the process holds its lock, or renews it.
    bool activo() const { return m_activo; }
    qint64 pid() const { return m_pid; }
    void matar()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
        m_activo = false;
    }

protected:
    ProcesoAjeno() = default;

    pid_t m_pid = -1;
    bool m_activo = false;
};

class BloqueoAjeno : public ProcesoAjeno {
public:
    explicit BloqueoAjeno(const QString& ruta)
    {
        const QByteArray nombre = QFile::encodeName(ruta);
        int aviso[2];
        if (::pipe(aviso) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only calls safe after a fork: the lock, word of it, then wait to be ended.
            ::close(aviso[0]);
            const int fd = ::open(nombre.constData(), O_RDWR | O_CREAT, 0644);
            struct flock bloqueo {};
            bloqueo.l_type = F_WRLCK;
            bloqueo.l_whence = SEEK_SET;
            const char hecho = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &bloqueo) == 0 ? 's' : 'n';
            (void)!::write(aviso[1], &hecho, 1);
            while (true)
                ::pause();
        }
        ::close(aviso[1]);
        char hecho = 'n';
        m_activo = m_pid > 0 && ::read(aviso[0], &hecho, 1) == 1 && hecho == 's';
        ::close(aviso[0]);
        if (m_activo)
            m_activo = EscribirArchivo(ruta, RegistroDeBloqueo(m_pid));
    }
};

// Another machine's lock, on a file system that carries no kernel lock
// between machines, whose holder's clock is behind: its holder renews it
// every `cada`, and each renewal sets its time atrasoSegundos back.
class BloqueoDeOtroEquipo : public ProcesoAjeno {
public:
    BloqueoDeOtroEquipo(const QString& ruta, const QString& maquina, qint64 atrasoSegundos,
                        std::chrono::milliseconds cada)
    {
        const QByteArray nombre = QFile::encodeName(ruta);
        if (!EscribirArchivo(ruta, RegistroDeBloqueo(4242, maquina)) || !Envejecer(nombre.constData(), atrasoSegundos))
            return;
        const struct timespec pausa {
            time_t(cada.count() / 1000), long(cada.count() % 1000) * 1000000
        };
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only calls safe after a fork.
            while (true) {
                ::nanosleep(&pausa, nullptr);
                Envejecer(nombre.constData(), atrasoSegundos);
            }
        }
        m_activo = m_pid > 0;
    }
};

class VigiaTuberia {
public:
    VigiaTuberia(const QString& ruta, std::chrono::milliseconds espera)
        : m_nombre(QFile::encodeName(ruta)), m_hilo([this, espera] { vigilar(espera); })
    {
    }
    ~VigiaTuberia()
    {
        m_fin = true;
        m_hilo.join();
    }
    VigiaTuberia(const VigiaTuberia&) = delete;
    VigiaTuberia& operator=(const VigiaTuberia&) = delete;

    // True when a reader waited on the pipe past the time given.
    bool atascado() const { return m_atascado; }

private:
    void vigilar(std::chrono::milliseconds espera)
    {
        const auto limite = std::chrono::steady_clock::now() + espera;
        while (!m_fin) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (std::chrono::steady_clock::now() < limite)
                continue;
            // Succeeds only while someone has the pipe open to read.
            const int fd = ::open(m_nombre.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_atascado = true;
                ::close(fd);
            }
        }
    }

    QByteArray m_nombre;
    std::atomic<bool> m_fin{false};
    std::atomic<bool> m_atascado{false};
    std::thread m_hilo;
};

} // namespace pruebas
