#include "system/files/TemporaryFiles.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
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

// True when the regular file of folder opened as fd is still the one named
// there and no program holds its lock: it is written by nobody.
bool abandoned(const Folder& folder, const QByteArray& name, int fd)
{
    struct stat opened {}, there {};
    struct flock lock = wholeFile();
    return ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
        && ::fstatat(folder.fd(), name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
        && opened.st_dev == there.st_dev && opened.st_ino == there.st_ino
        && ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type == F_UNLCK;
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
        const auto entry = folder.entry(name);
        if (!entry || entry->kind != Folder::Kind::File)
            continue;
        const QByteArray encoded = QFile::encodeName(name);
        const int fd = ::openat(folder.fd(), encoded.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (abandoned(folder, encoded, fd))
            if (FileError error = folder.remove(name); error && error.code != ENOENT && !first)
                first = error;
        ::close(fd);
    }
    return first;
}

} // namespace plat::sys
