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

// Opens what stat found to be a regular file, without waiting on it should it
// have become a pipe since, and checks again what was opened.
int openChecked(int dirFd, const QByteArray& name, int flags, const QString& path, FileError* error)
{
    const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | flags);
    if (fd < 0) {
        setError(error, fileError(FileAction::Read, path, errno));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        setError(error, fileError(FileAction::Read, path, notRegular(st.st_mode)));
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int openRegularFile(const QString& path, FileError* error)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        setError(error, fileError(FileAction::Read, path, errno));
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        setError(error, fileError(FileAction::Read, path, notRegular(st.st_mode)));
        return -1;
    }
    return openChecked(AT_FDCWD, name, 0, path, error);
}

int openRegularFileIn(const Folder& folder, const QString& name, FileError* error)
{
    const QString path = folder.pathOf(name);
    const QByteArray encoded = QFile::encodeName(name);
    struct stat st {};
    if (::fstatat(folder.fd(), encoded.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        setError(error, fileError(FileAction::Read, path, errno));
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        setError(error, fileError(FileAction::Read, path, notRegular(st.st_mode)));
        return -1;
    }
    return openChecked(folder.fd(), encoded, O_NOFOLLOW, path, error);
}

FileError readRegularFileIn(const Folder& folder, const QString& name, QByteArray& data)
{
    FileError error;
    const int fd = openRegularFileIn(folder, name, &error);
    if (fd < 0)
        return error;
    data.clear();
    QByteArray buffer(Chunk, Qt::Uninitialized);
    while (true) {
        const ssize_t n = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n < 0)
                error = fileError(FileAction::Read, folder.pathOf(name), errno);
            break;
        }
        data.append(buffer.constData(), n);
    }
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
    while (true) {
        const ssize_t n = ::read(sourceFd, buffer.data(), size_t(buffer.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fileError(FileAction::Read, sourcePath, errno);
        }
        if (n == 0)
            return {};
        if (FileError error = write(buffer.constData(), n))
            return error;
    }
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
