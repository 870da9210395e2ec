#include "system/files/NewFile.h"
#include "system/files/FileFaults.h"
#include "system/files/RegularFile.h"
#include "system/files/TemporaryFiles.h"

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
} // namespace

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
    holdWhileWritten(m_fd);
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

// The file as the medium now gives it back must be what was written: its
// size, and every byte (by a digest of both).
//
// Once synced, the file's pages in the system's cache are clean, and are
// dropped before the reading, so that the bytes come from the medium. This
// catches a medium that loses writes or puts them elsewhere, such as a
// stick that claims more room than it has and wraps around, as long as it
// does so by the time the sync returns. It cannot catch what a device keeps
// in a cache of its own and gives back from there, a page the system keeps
// anyway (mapped by another program, or on a file system without a medium
// such as tmpfs, where the check compares the cache with itself), nor
// anything the medium loses after the check.
FileError NewFile::readBack()
{
    FileError lost = fileError(FileAction::Write, m_target,
                               QStringLiteral("lo escrito no coincide con el original al leerlo de nuevo"));
    lost.code = EIO;
    // Only a hint: a system that keeps the pages reads them from the cache.
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_DONTNEED);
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
