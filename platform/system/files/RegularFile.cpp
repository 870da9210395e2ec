#include "system/files/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

namespace plat::sys {

namespace {

constexpr qint64 Chunk = 1 << 16;

void setError(FileError* error, FileError value)
{
    if (error)
        *error = std::move(value);
}

// What a kind of file that is not a regular one is ("una tubería"), and the
// error number that comes nearest; empty for a kind without a name.
QString kindOf(mode_t mode, int* code)
{
    *code = EINVAL;
    if (S_ISDIR(mode)) {
        *code = EISDIR;
        return QStringLiteral("una carpeta");
    }
    if (S_ISFIFO(mode))
        return QStringLiteral("una tubería");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("un dispositivo");
    if (S_ISSOCK(mode))
        return QStringLiteral("un socket");
    if (S_ISLNK(mode)) {
        *code = ELOOP;
        return QStringLiteral("un enlace simbólico");
    }
    return {};
}

QString notRegularText(mode_t mode, int* code)
{
    const QString kind = kindOf(mode, code);
    return kind.isEmpty() ? QStringLiteral("no es un archivo normal")
                          : QStringLiteral("no es un archivo normal, sino %1").arg(kind);
}

} // namespace

// The refusal of what is not a regular file: what it is, and the error
// number that comes nearest.
FileError notRegularFile(FileAction action, const QString& path, mode_t mode)
{
    int code = 0;
    FileError error = fileError(action, path, notRegularText(mode, &code));
    error.code = code;
    return error;
}

FileError notRegularTarget(FileAction action, const QString& path, const QString& target, mode_t mode)
{
    int code = 0;
    FileError error = fileError(action, path,
                                QStringLiteral("es un enlace simbólico a '%1', que %2")
                                    .arg(QDir::toNativeSeparators(target), notRegularText(mode, &code)));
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
        // Looked at, links on the way are followed: ELOOP is links that go round.
        const int code = errno;
        setError(error, code == ELOOP ? linkLoopError(FileAction::Read, path) : fileError(FileAction::Read, path, code));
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

namespace {

// As many links as the system itself follows in one path.
constexpr int MostLinks = 40;

// A path cut at its last '/': its folder ("." for none, "/" for the root)
// and its last name, as the text has them.
std::pair<QString, QString> cutLast(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(u'/');
    if (cut < 0)
        return {QStringLiteral("."), path};
    return {cut == 0 ? QStringLiteral("/") : path.left(cut), path.mid(cut + 1)};
}

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// The real path of what path names, as the system resolves it (its links
// and its ".." one step at a time); empty, with the error number, when it
// cannot be had.
QString realPath(const QString& path, int* code)
{
    char* real = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!real) {
        *code = errno;
        return {};
    }
    const QString resolved = QFile::decodeName(real);
    ::free(real);
    return resolved;
}

// followLinks, also telling how many links were followed.
QString follow(const QString& path, FileAction action, FileError* error, int* followed)
{
    *followed = 0;
    QString current = path;
    for (; *followed <= MostLinks; ++*followed) {
        // The folder of the name, made real by the system: the link's own
        // name the first time, then the folder a link leads into.
        const auto [folder, name] = cutLast(current);
        const bool plain = !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
        int code = 0;
        const QString real = plain ? realPath(folder, &code) : realPath(current, &code);
        if (real.isEmpty()) {
            FileError failed;
            if (code == ELOOP) {
                failed = linkLoopError(action, path);
            } else if (*followed == 0) {
                failed = fileError(action, path, code);
            } else {
                failed = fileError(action, path,
                                   QStringLiteral("es un enlace simbólico a '%1': %2")
                                       .arg(QDir::toNativeSeparators(current),
                                            code == ENOENT ? QStringLiteral("no existe su carpeta")
                                                           : systemErrorText(code)));
                failed.code = code;
            }
            setError(error, failed);
            return {};
        }
        // A name that is no plain name ("..", a trailing '/') is a folder
        // the system has resolved whole.
        if (!plain)
            return real;
        current = joined(real, name);
        const QByteArray encoded = QFile::encodeName(current);
        struct stat st {};
        if (::lstat(encoded.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(encoded.constData(), target.data(), size_t(target.size()));
        if (n < 0) {
            setError(error, fileError(action, path, errno));
            return {};
        }
        target.truncate(n);
        // A relative link starts from the real folder of its own name.
        const QString next = QFile::decodeName(target);
        current = QDir::isAbsolutePath(next) ? next : joined(real, next);
    }
    setError(error, linkLoopError(action, path));
    return {};
}

} // namespace

QString followLinks(const QString& path, FileError* error, FileAction action)
{
    int followed = 0;
    return follow(path, action, error, &followed);
}

QString fileToReplace(const QString& path, FileAction action, FileError* error)
{
    int followed = 0;
    const QString file = follow(path, action, error, &followed);
    if (file.isEmpty())
        return {};
    struct stat st {};
    if (::lstat(QFile::encodeName(file).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return file;
    setError(error, followed == 0 ? notRegularFile(action, path, st.st_mode)
                                  : notRegularTarget(action, path, file, st.st_mode));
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
    if (links == Links::Follow) {
        FileError error;
        // A name that leads nowhere, or into no folder, holds nothing.
        if (!fileToReplace(path, action, &error).isEmpty() || error.code == ENOENT || error.code == ENOTDIR)
            return {};
        return error;
    }
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        const int code = errno;
        if (code == ENOENT || code == ENOTDIR)
            return {};
        return code == ELOOP ? linkLoopError(action, path) : fileError(action, path, code);
    }
    return S_ISREG(st.st_mode) ? FileError{} : notRegularFile(action, path, st.st_mode);
}

} // namespace plat::sys
