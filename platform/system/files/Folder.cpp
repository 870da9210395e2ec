/*
 * Holds an open folder's descriptor and does each step relative to it with the *at calls, so names
 * are looked up in the folder that was opened, not by a path that may have changed since. open()
 * follows links to reach a first folder. child() and walk() then go down with O_NOFOLLOW, so a
 * link on the way fails rather than leading elsewhere. Each step returns a FileError that is empty
 * on success and names the path built by pathOf. makeWithFreeName makes names with a random part,
 * and isFreeNameOf recognises them.
 */
#include "system/files/Folder.h"
#include "system/files/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::sys {

namespace {

QByteArray encoded(const QString& name) { return QFile::encodeName(name); }

void setError(FileError* error, FileError value)
{
    if (error)
        *error = std::move(value);
}

// A plain name in a folder: no separator, not "." or "..".
bool plainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

} // namespace

Folder::~Folder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// The moved-from folder is left with descriptor -1, so its destructor closes nothing.
Folder::Folder(Folder&& other) noexcept : m_fd(other.m_fd), m_path(std::move(other.m_path)) { other.m_fd = -1; }

Folder& Folder::operator=(Folder&& other) noexcept
{
    // Without this check, a move to itself would close the descriptor it then keeps.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        m_path = std::move(other.m_path);
        other.m_fd = -1;
    }
    return *this;
}

Folder Folder::open(const QString& path, FileError* error)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // Links are followed here: ELOOP is links that go round.
        const int code = errno;
        setError(error, code == ELOOP ? linkLoopError(FileAction::OpenFolder, path)
                                      : fileError(FileAction::OpenFolder, path, code));
        return {};
    }
    // cleanPath drops a trailing slash, so pathOf adds exactly one separator: "/tmp/" is kept as
    // "/tmp", and its child "a" as "/tmp/a".
    return Folder(fd, QDir::cleanPath(path));
}

QString Folder::pathOf(const QString& name) const
{
    // The root already ends in a separator: "/" and "a" give "/a", not "//a".
    return m_path == QLatin1String("/") ? m_path + name : m_path + QLatin1Char('/') + name;
}

Folder Folder::child(const QString& name, FileError* error) const
{
    if (!plainName(name)) {
        // A name with a slash, or "." or "..", would reach outside this folder, so it is refused
        // as EINVAL before any system call.
        setError(error, fileError(FileAction::OpenFolder, pathOf(name), EINVAL));
        return {};
    }
    const int fd = ::openat(m_fd, encoded(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        int code = errno;
        // The system says "not a folder" of a link here: say what it is.
        if (const auto found = entry(name); code == ENOTDIR && found && found->kind == Kind::Link)
            code = ELOOP;
        setError(error, fileError(FileAction::OpenFolder, pathOf(name), code));
        return {};
    }
    return Folder(fd, pathOf(name));
}

Folder Folder::walk(const QStringList& names, FileError* error) const
{
    // A copy of the descriptor is taken because each step's move assignment closes the folder
    // above; this folder's own descriptor stays open. With no names, the copy is returned.
    const int fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        setError(error, fileError(FileAction::OpenFolder, m_path, errno));
        return {};
    }
    Folder current(fd, m_path);
    for (const QString& name : names) {
        // On the first failure, child has already set error, and the walk ends with a closed
        // folder.
        current = current.child(name, error);
        if (!current.isOpen())
            return {};
    }
    return current;
}

std::optional<Folder::Entry> Folder::entry(const QString& name) const
{
    struct stat st {};
    // A link is reported as itself. Any failure, not only a missing name, gives nullopt.
    if (::fstatat(m_fd, encoded(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    Kind kind = Kind::Other;
    if (S_ISREG(st.st_mode))
        kind = Kind::File;
    else if (S_ISDIR(st.st_mode))
        kind = Kind::Folder;
    else if (S_ISLNK(st.st_mode))
        kind = Kind::Link;
    // 07777 keeps the permission bits together with setuid, setgid and sticky, and drops the file
    // type.
    return Entry{kind, mode_t(st.st_mode & 07777)};
}

QStringList Folder::entries() const
{
    QStringList names;
    // A new descriptor is opened because closedir closes the one fdopendir takes, while m_fd must
    // stay open. A failure gives an empty list, the same as an empty folder.
    const int fd = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return names;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent* e = ::readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names << name;
    }
    ::closedir(dir);
    return names;
}

FileError Folder::rename(const QString& from, const QString& to) const
{
    // Both names are looked up in this folder, so the file never moves to another folder.
    if (::renameat(m_fd, encoded(from).constData(), m_fd, encoded(to).constData()) != 0)
        return fileError(FileAction::Replace, pathOf(to), errno);
    return {};
}

FileError Folder::link(const QString& existing, const QString& newName) const
{
    // A test's fault is checked before the real call and fails it with that error number.
    if (const int fault = injectedFault(FileStep::Link, pathOf(newName)))
        return fileError(FileAction::Write, pathOf(newName), fault);
    // Flags 0 make linkat not follow a link at existing, so a link gets the second name itself.
    if (::linkat(m_fd, encoded(existing).constData(), m_fd, encoded(newName).constData(), 0) != 0)
        return fileError(FileAction::Write, pathOf(newName), errno);
    return {};
}

bool Folder::sameFile(const QString& a, const QString& b) const
{
    struct stat first {}, second {};
    // The same device and inode means one file; a name missing on either side gives false.
    return ::fstatat(m_fd, encoded(a).constData(), &first, AT_SYMLINK_NOFOLLOW) == 0
        && ::fstatat(m_fd, encoded(b).constData(), &second, AT_SYMLINK_NOFOLLOW) == 0
        && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool Folder::sameFolder(const Folder& other) const
{
    struct stat mine {}, theirs {};
    return isOpen() && other.isOpen() && ::fstat(m_fd, &mine) == 0 && ::fstat(other.m_fd, &theirs) == 0
        && mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

FileError Folder::remove(const QString& name) const
{
    if (::unlinkat(m_fd, encoded(name).constData(), 0) != 0)
        return fileError(FileAction::Remove, pathOf(name), errno);
    return {};
}

FileError Folder::removeTree(const QString& name) const
{
    const auto found = entry(name);
    // A name that is not there counts as removed.
    if (!found)
        return {};
    // A file, a link or anything else that is not a folder is removed as itself.
    if (found->kind != Kind::Folder)
        return remove(name);
    FileError error;
    {
        // The folder is emptied depth first through child(), which refuses links. The first
        // failure stops the removal and leaves the rest in place.
        const Folder inside = child(name, &error);
        if (!inside.isOpen())
            return error;
        for (const QString& e : inside.entries())
            if (FileError failed = inside.removeTree(e))
                return failed;
    }
    return removeFolder(name);
}

FileError Folder::removeFolder(const QString& name) const
{
    if (::unlinkat(m_fd, encoded(name).constData(), AT_REMOVEDIR) != 0)
        return fileError(FileAction::Remove, pathOf(name), errno);
    return {};
}

FileError Folder::makeFolder(const QString& name, mode_t mode) const
{
    if (::mkdirat(m_fd, encoded(name).constData(), mode) != 0)
        return fileError(FileAction::CreateFolder, pathOf(name), errno);
    return {};
}

FileError Folder::sync() const
{
    // Some file systems cannot sync a folder, and say so: their names are
    // then as lasting as they can be.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        return fileError(FileAction::Write, m_path, errno);
    return {};
}

namespace {
// The letters of a free name's random part.
const QString freeNameLetters = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
} // namespace

bool isFreeNameOf(const QString& name, const QString& prefix, const QString& suffix)
{
    // The length is checked first. With prefix "tmp." and an empty suffix, only a 10-character
    // name starting with "tmp." can pass, and its six characters after the prefix must all come
    // from freeNameLetters.
    if (name.size() != prefix.size() + FreeNameLength + suffix.size() || !name.startsWith(prefix)
        || !name.endsWith(suffix))
        return false;
    const QStringView random = QStringView(name).mid(prefix.size(), FreeNameLength);
    return std::all_of(random.cbegin(), random.cend(), [](QChar c) { return freeNameLetters.contains(c); });
}

FileError makeWithFreeName(const QString& prefix, const std::function<FileError(const QString&)>& make, QString* name,
                           const QString& suffix)
{
    FileError error;
    // Only EEXIST, a name already taken, leads to another try. Any other error ends the loop at
    // once, and after 100 taken names the last EEXIST is returned.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString candidate = prefix;
        for (int i = 0; i < FreeNameLength; ++i)
            candidate += freeNameLetters[QRandomGenerator::global()->bounded(int(freeNameLetters.size()))];
        candidate += suffix;
        error = make(candidate);
        if (!error) {
            if (name)
                *name = candidate;
            return error;
        }
        if (error.code != EEXIST)
            break;
    }
    return error;
}

} // namespace plat::sys
