#include "system/files/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::sys {

namespace {

constexpr qint64 Chunk = 1 << 16;

void setError(FileError* error, FileError value)
{
    if (error)
        *error = std::move(value);
}

} // namespace

// The refusal of what is not a regular file: what it is, and the error
// number that comes nearest.
FileError notRegularFile(FileAction action, const QString& path, mode_t mode)
{
    QString kind;
    int code = EINVAL;
    if (S_ISDIR(mode)) {
        kind = QStringLiteral("una carpeta");
        code = EISDIR;
    } else if (S_ISFIFO(mode)) {
        kind = QStringLiteral("una tubería");
    } else if (S_ISCHR(mode) || S_ISBLK(mode)) {
        kind = QStringLiteral("un dispositivo");
    } else if (S_ISSOCK(mode)) {
        kind = QStringLiteral("un socket");
    } else if (S_ISLNK(mode)) {
        kind = QStringLiteral("un enlace simbólico");
        code = ELOOP;
    }
    FileError error = fileError(action, path,
                                kind.isEmpty() ? QStringLiteral("no es un archivo normal")
                                               : QStringLiteral("no es un archivo normal, sino %1").arg(kind));
    error.code = code;
    return error;
}

namespace {

// Opens name (relative to dirFd) for reading if stat finds a regular file,
// without waiting on it should it have become a pipe since, and checks again
// what was opened.
int openRegular(int dirFd, const QByteArray& name, Links links, const QString& path, FileError* error)
{
    const bool follow = links == Links::Follow;
    struct stat st {};
    if (::fstatat(dirFd, name.constData(), &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
        setError(error, fileError(FileAction::Read, path, errno));
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        setError(error, notRegularFile(FileAction::Read, path, st.st_mode));
        return -1;
    }
    const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        const int code = errno;
        // A link put there since: say what it is.
        if (code == ELOOP && ::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            setError(error, notRegularFile(FileAction::Read, path, st.st_mode));
        else
            setError(error, fileError(FileAction::Read, path, code));
        return -1;
    }
    st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        setError(error, notRegularFile(FileAction::Read, path, st.st_mode));
        ::close(fd);
        return -1;
    }
    return fd;
}

FileError readAll(int fd, const QString& path, QByteArray& data)
{
    FileError error;
    data.clear();
    QByteArray buffer(Chunk, Qt::Uninitialized);
    qint64 n;
    while ((n = readRetrying(fd, buffer.data(), buffer.size(), path, &error)) > 0)
        data.append(buffer.constData(), n);
    ::close(fd);
    return error;
}

} // namespace

qint64 readRetrying(int fd, char* data, qint64 size, const QString& path, FileError* error)
{
    while (true) {
        const ssize_t n = ::read(fd, data, size_t(size));
        if (n >= 0)
            return n;
        if (errno != EINTR) {
            setError(error, fileError(FileAction::Read, path, errno));
            return -1;
        }
    }
}

bool sameFile(int fd, int dir, const QByteArray& name)
{
    struct stat opened {}, there {};
    return ::fstat(fd, &opened) == 0 && ::fstatat(dir, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
        && opened.st_dev == there.st_dev && opened.st_ino == there.st_ino;
}

QString followLinks(const QString& path, FileError* error)
{
    QString current = path;
    // As many links as the system itself follows in one path.
    for (int links = 0; links <= 40; ++links) {
        const QByteArray name = QFile::encodeName(current);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(name.constData(), target.data(), size_t(target.size()));
        if (n < 0) {
            setError(error, fileError(FileAction::Read, path, errno));
            return {};
        }
        target.truncate(n);
        const QString next = QFile::decodeName(target);
        if (QDir::isAbsolutePath(next)) {
            current = QDir::cleanPath(next);
            continue;
        }
        // A relative link starts from the real folder of its own name: ".."
        // in it goes up from there, whatever links led to that folder.
        const QString folder = QFileInfo(current).absolutePath();
        const QString real = QDir(folder).canonicalPath();
        current = QDir::cleanPath((real.isEmpty() ? folder : real) + u'/' + next);
    }
    setError(error, fileError(FileAction::Write, path, ELOOP));
    return {};
}

int openRegularFile(const QString& path, FileError* error, Links links)
{
    return openRegular(AT_FDCWD, QFile::encodeName(path), links, path, error);
}

FileError readRegularFile(const QString& path, QByteArray& data, Links links)
{
    FileError error;
    const int fd = openRegularFile(path, &error, links);
    return fd < 0 ? error : readAll(fd, path, data);
}

int openRegularFileIn(const Folder& folder, const QString& name, FileError* error)
{
    return openRegular(folder.fd(), QFile::encodeName(name), Links::Refuse, folder.pathOf(name), error);
}

FileError readRegularFileIn(const Folder& folder, const QString& name, QByteArray& data)
{
    FileError error;
    const int fd = openRegularFileIn(folder, name, &error);
    return fd < 0 ? error : readAll(fd, folder.pathOf(name), data);
}

FileError checkRegularName(const QString& path, FileAction action, Links links)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if ((links == Links::Follow ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileError{} : fileError(action, path, errno);
    return S_ISREG(st.st_mode) ? FileError{} : notRegularFile(action, path, st.st_mode);
}

} // namespace plat::sys
