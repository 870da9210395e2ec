#include "system/files/TemporaryFiles.h"
#include "system/files/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace plat::sys {

namespace {

const QString Mark = QStringLiteral(".brumel-");

// The whole file, for a lock or its test.
struct flock wholeFile()
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return lock;
}

// True when no program holds the lock of the file open as fd: nobody
// writes it any more.
bool unlocked(int fd)
{
    struct flock lock = wholeFile();
    return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type == F_UNLCK;
}

} // namespace

const QString TemporarySuffix = QStringLiteral(".tmp");

QString temporaryPrefix(const QString& targetName)
{
    QByteArray base = QFile::encodeName(targetName).left(200);
    while (!base.isEmpty() && QString::fromUtf8(base).toUtf8() != base)   // do not cut a character in two
        base.chop(1);
    return QFile::decodeName(base) + Mark;
}

bool isTemporaryOf(const QString& name, const QString& targetName)
{
    return isFreeNameOf(name, temporaryPrefix(targetName), TemporarySuffix);
}

bool isTemporaryName(const QString& name)
{
    const qsizetype target = name.size() - TemporarySuffix.size() - FreeNameLength - Mark.size();
    return target > 0 && isFreeNameOf(name, name.left(target + Mark.size()), TemporarySuffix)
        && QStringView(name).mid(target, Mark.size()) == Mark;
}

void holdWhileWritten(int fd)
{
    struct flock lock = wholeFile();
    ::fcntl(fd, F_OFD_SETLK, &lock);
}

FileError removeLeftTemporaries(const Folder& folder, const QString& targetName)
{
    FileError first;
    for (const QString& name : folder.entries()) {
        if (!(targetName.isEmpty() ? isTemporaryName(name) : isTemporaryOf(name, targetName)))
            continue;
        // Only a regular file is the program's: a link, a folder or a pipe
        // of that name is left as it is.
        FileError notOurs;
        const int fd = openRegularFileIn(folder, name, &notOurs);
        if (fd < 0)
            continue;
        if (sameFile(fd, folder.fd(), QFile::encodeName(name)) && unlocked(fd))
            if (FileError error = folder.remove(name); error && error.code != ENOENT && !first)
                first = error;
        ::close(fd);
    }
    return first;
}

} // namespace plat::sys
