#pragma once
// What someone may leave in a program folder under the name of one of its
// files: a named pipe (reading it waits for a writer, for ever if none
// comes), a socket, a folder, and links to a pipe, to nowhere, to a file and
// to a folder. Tests put each at a name the programs open and check that
// nothing waits, that a message names it, and that it stays as it was.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <vector>

namespace pruebas {

enum class Raro { Tuberia, Socket, Carpeta, EnlaceATuberia, EnlaceRoto, EnlaceAArchivo, EnlaceACarpeta };

struct ClaseRara {
    Raro raro;
    const char* nombre;
};

inline const std::vector<ClaseRara>& NombresRaros()
{
    static const std::vector<ClaseRara> clases = {
        {Raro::Tuberia, "a named pipe"},
        {Raro::Socket, "a socket"},
        {Raro::Carpeta, "a folder"},
        {Raro::EnlaceATuberia, "a link to a named pipe"},
        {Raro::EnlaceRoto, "a link to nothing"},
        {Raro::EnlaceAArchivo, "a link to a file"},
        {Raro::EnlaceACarpeta, "a link to a folder"},
    };
    return clases;
}

// Puts one at ruta; a link's target goes beside it, named ruta + "-destino".
// False when it could not be made.
inline bool CrearRaro(Raro raro, const QString& ruta)
{
    const QByteArray nombre = QFile::encodeName(ruta);
    const QString destino = ruta + QStringLiteral("-destino");
    switch (raro) {
    case Raro::Tuberia:
        return ::mkfifo(nombre.constData(), 0600) == 0;
    case Raro::Socket: {
        sockaddr_un direccion{};
        direccion.sun_family = AF_UNIX;
        if (size_t(nombre.size()) >= sizeof direccion.sun_path)
            return false;
        qstrcpy(direccion.sun_path, nombre.constData());
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool hecho = s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&direccion), sizeof direccion) == 0;
        if (s >= 0)
            ::close(s);   // the socket's name stays, with nobody listening
        return hecho;
    }
    case Raro::Carpeta:
        return QDir().mkdir(ruta);
    case Raro::EnlaceATuberia:
        return ::mkfifo(QFile::encodeName(destino).constData(), 0600) == 0 && QFile::link(destino, ruta);
    case Raro::EnlaceRoto:
        return QFile::link(destino, ruta);
    case Raro::EnlaceAArchivo: {
        QFile f(destino);
        return f.open(QIODevice::WriteOnly) && f.write("ajeno\n") > 0 && QFile::link(destino, ruta);
    }
    case Raro::EnlaceACarpeta:
        return QDir().mkdir(destino) && QFile::link(destino, ruta);
    }
    return false;
}

// What is at a path, without following a link or opening it: to check that
// it is still what was put there.
inline mode_t ClaseDe(const QString& ruta)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(ruta).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Removes what CrearRaro put at ruta and beside it.
inline void QuitarRaro(const QString& ruta)
{
    for (const QString& r : {ruta, ruta + QStringLiteral("-destino")}) {
        if (QFileInfo(r).isDir() && !QFileInfo(r).isSymLink())
            QDir(r).removeRecursively();
        else
            ::unlink(QFile::encodeName(r).constData());
    }
}

} // namespace pruebas
