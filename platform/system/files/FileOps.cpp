/*
 * Does file steps by path through the file service. copyFileDurably and writeFileDurably open an
 * AtomicFile, fill it and commit it in that order, and take any failure from it. replaceFile does
 * the same steps itself for a file already made beside the target: sync, rename, then sync of the
 * folder. Each QString overload calls the FileError one and keeps only its message. Tests can fail
 * the rename and the folder sync through injectedFault.
 */
#include "system/files/FileOps.h"
#include "system/files/AtomicFile.h"
#include "system/files/FileFaults.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace plat::sys {

namespace {
// Copies the message when one is asked for, and always returns false, so a caller can return its
// result directly.
bool failed(QString* error, const FileError& cause)
{
    if (error)
        *error = cause.message;
    return false;
}

// Opens the path read-only, which works for a folder too, and syncs it. Returns 0 on success or
// the errno of whichever of the open or the sync failed.
int syncPath(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int code = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return code;
}
} // namespace

bool copyFileDurably(const QString& source, const QString& target, QString* error)
{
    FileError cause;
    return copyFileDurably(source, target, &cause) || failed(error, cause);
}

bool copyFileDurably(const QString& source, const QString& target, FileError* error)
{
    FileError cause;
    // A negative number means the source could not be opened, with cause already set; no
    // AtomicFile is made then.
    const int in = openRegularFile(source, &cause);
    if (in >= 0) {
        AtomicFile out(target);
        // The steps stop at the first that fails. An AtomicFile that is not committed is cancelled
        // when out goes out of scope, so the target stays as it was.
        const bool ok = out.open() && out.copyFrom(in, source) && out.commit();
        ::close(in);
        if (ok)
            return true;
        cause = out.error();
    }
    if (error)
        *error = cause;
    return false;
}

bool writeFileDurably(const QString& target, const QByteArray& data, QString* error, std::optional<mode_t> mode,
                      Links links)
{
    FileError cause;
    return writeFileDurably(target, data, &cause, mode, links) || failed(error, cause);
}

bool writeFileDurably(const QString& target, const QByteArray& data, FileError* error, std::optional<mode_t> mode,
                      Links links)
{
    AtomicFile out(target, links);
    if (mode)
        out.setPermissions(*mode);
    if (out.open() && out.write(data) && out.commit())
        return true;
    if (error)
        *error = out.error();
    return false;
}

bool replaceFile(const QString& source, const QString& target, QString* error)
{
    FileError cause;
    // An empty name means what is at target, or what its link leads to, was refused; cause then
    // says why.
    const QString file = fileToReplace(target, FileAction::Replace, &cause);
    if (file.isEmpty())
        return failed(error, cause);
    // The source is synced first so that the new name never points at data that is not yet on
    // disk.
    if (const int code = syncPath(source))
        return failed(error, fileError(FileAction::Read, source, code));
    if (const int fault = injectedFault(FileStep::Rename, target))
        return failed(error, fileError(FileAction::Replace, target, fault));
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(file).constData()) != 0)
        return failed(error, fileError(FileAction::Replace, target, errno));
    int code = injectedFault(FileStep::SyncFolder, target);
    if (!code)
        code = syncPath(QFileInfo(file).absolutePath());
    // As in Folder::sync, a file system that cannot sync a folder counts as done. Any other
    // failure comes after the rename, so the error says the file is in place but unconfirmed.
    if (code && code != EINVAL && code != ENOTSUP)
        return failed(error, unconfirmedError(target, code));
    return true;
}

bool sameContents(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    if (fa.size() != fb.size())
        return false;
    // The sizes are equal, so reading 64 KiB blocks from both keeps them in step, and any
    // difference shows in the blocks.
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(1 << 16);
        const QByteArray y = fb.read(1 << 16);
        if (x != y)
            return false;
    }
    return true;
}

} // namespace plat::sys
