#include "system/files/NewFile.h"
#include "system/files/FileFaults.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace plat::sys {

namespace {

constexpr qint64 Chunk = 1 << 16;

void setError(FileError* error, FileError value)
{
    if (error)
        *error = std::move(value);
}

// What a file that is not a regular one is, for the message that refuses it.
QString notRegular(mode_t mode)
{
    QString kind;
    if (S_ISDIR(mode))
        kind = QStringLiteral("una carpeta");
    else if (S_ISFIFO(mode))
        kind = QStringLiteral("una tubería");
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        kind = QStringLiteral("un dispositivo");
    else if (S_ISSOCK(mode))
        kind = QStringLiteral("un socket");
    else if (S_ISLNK(mode))
        kind = QStringLiteral("un enlace simbólico");
    else
        return QStringLiteral("no es un archivo normal");
    return QStringLiteral("no es un archivo normal, sino %1").arg(kind);
}

// Opens name (relative to dirFd) for reading if stat finds a regular file,
// without waiting on it should it have become a pipe since, and checks again
// what was opened. In a folder a link is not followed (and so refused).
int openRegular(int dirFd, const QByteArray& name, bool inFolder, const QString& path, FileError* error)
{
    struct stat st {};
    if (::fstatat(dirFd, name.constData(), &st, inFolder ? AT_SYMLINK_NOFOLLOW : 0) != 0) {
        setError(error, fileError(FileAction::Read, path, errno));
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        setError(error, fileError(FileAction::Read, path, notRegular(st.st_mode)));
        return -1;
    }
    const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (inFolder ? O_NOFOLLOW : 0));
    if (fd < 0) {
        setError(error, fileError(FileAction::Read, path, errno));
        return -1;
    }
    st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        setError(error, fileError(FileAction::Read, path, notRegular(st.st_mode)));
        ::close(fd);
        return -1;
    }
    return fd;
}

// A name in an open folder, opened as openRegularFile opens a path; a link
// there is refused.
int openRegularFileIn(const Folder& folder, const QString& name, FileError* error)
{
    return openRegular(folder.fd(), QFile::encodeName(name), true, folder.pathOf(name), error);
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

int openRegularFile(const QString& path, FileError* error)
{
    return openRegular(AT_FDCWD, QFile::encodeName(path), false, path, error);
}

FileError readRegularFileIn(const Folder& folder, const QString& name, QByteArray& data)
{
    FileError error;
    const int fd = openRegularFileIn(folder, name, &error);
    if (fd < 0)
        return error;
    data.clear();
    QByteArray buffer(Chunk, Qt::Uninitialized);
    qint64 n;
    while ((n = readRetrying(fd, buffer.data(), buffer.size(), folder.pathOf(name), &error)) > 0)
        data.append(buffer.constData(), n);
    ::close(fd);
    return error;
}

NewFile::NewFile(const Folder& folder, QString name, QString target)
    : m_folder(folder), m_name(std::move(name)), m_target(std::move(target)), m_hash(QCryptographicHash::Md5)
{
}

NewFile::~NewFile() { discard(); }

FileError NewFile::create(std::optional<mode_t> mode)
{
    // Read and write: finish() reads the file back through the same descriptor.
    m_fd = ::openat(m_folder.fd(), QFile::encodeName(m_name).constData(),
                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode.value_or(0666));
    if (m_fd < 0)
        return fileError(FileAction::Write, m_target, errno);
    m_created = true;
    // The process's mask must not take away what the caller asked for.
    if (mode && ::fchmod(m_fd, *mode) != 0) {
        const int code = errno;
        discard();
        return fileError(FileAction::Write, m_target, code);
    }
    return {};
}

FileError NewFile::write(const char* data, qint64 size)
{
    m_hash.addData(QByteArrayView(data, size));
    while (size > 0) {
        if (const int fault = injectedFault(FileStep::Write, m_target))
            return fileError(FileAction::Write, m_target, fault);
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fileError(FileAction::Write, m_target, errno);
        }
        data += n;
        size -= n;
        m_written += n;
    }
    return {};
}

FileError NewFile::copyFrom(int sourceFd, const QString& sourcePath)
{
    QByteArray buffer(Chunk, Qt::Uninitialized);
    FileError error;
    qint64 n;
    while ((n = readRetrying(sourceFd, buffer.data(), buffer.size(), sourcePath, &error)) > 0)
        if ((error = write(buffer.constData(), n)))
            break;
    return error;
}

FileError NewFile::copyFrom(const Folder& folder, const QString& name)
{
    FileError error;
    const int fd = openRegularFileIn(folder, name, &error);
    if (fd < 0)
        return error;
    error = copyFrom(fd, folder.pathOf(name));
    ::close(fd);
    return error;
}

FileError NewFile::finish()
{
    int code = injectedFault(FileStep::Sync, m_target);
    if (!code && ::fsync(m_fd) != 0)
        code = errno;
    if (code)
        return fileError(FileAction::Write, m_target, code);
    return readBack();
}

// The file as the system now gives it back must be what was written: its
// size, and every byte (by a digest of both).
FileError NewFile::readBack()
{
    const FileError lost = fileError(FileAction::Write, m_target,
                                     QStringLiteral("lo escrito no coincide con el original al leerlo de nuevo"));
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        return fileError(FileAction::Write, m_target, errno);
    if (st.st_size != m_written)
        return lost;
    QCryptographicHash read(QCryptographicHash::Md5);
    QByteArray buffer(Chunk, Qt::Uninitialized);
    off_t offset = 0;
    while (offset < st.st_size) {
        const ssize_t n = ::pread(m_fd, buffer.data(), size_t(buffer.size()), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fileError(FileAction::Write, m_target, errno);
        if (n == 0)
            return lost;
        read.addData(QByteArrayView(buffer.constData(), n));
        offset += n;
    }
    if (read.result() != m_hash.result())
        return lost;
    return {};
}

void NewFile::keep()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_created = false;
}

void NewFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_created)
        ::unlinkat(m_folder.fd(), QFile::encodeName(m_name).constData(), 0);
    m_created = false;
}

qint64 NewFile::availableBytes() const
{
    struct statvfs st {};
    if (m_fd < 0 || ::fstatvfs(m_fd, &st) != 0)
        return -1;
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

} // namespace plat::sys
