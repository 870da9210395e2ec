#include "system/files/AtomicFile.h"
#include "system/files/FileFaults.h"
#include "system/files/TemporaryFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::sys {

AtomicFile::AtomicFile(QString target, Links links) : m_target(std::move(target)), m_links(links) {}

AtomicFile::~AtomicFile() { cancel(); }

bool AtomicFile::fail(FileError error)
{
    if (!m_error)
        m_error = std::move(error);
    cancel();
    return false;
}

bool AtomicFile::open()
{
    if (QFileInfo(m_target).fileName().isEmpty())
        return fail(fileError(FileAction::Write, m_target, EISDIR));
    FileError error;
    struct stat st {};
    if (m_links == Links::Refuse && ::lstat(QFile::encodeName(m_target).constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return fail(notRegularFile(FileAction::Write, m_target, S_IFLNK));
    // A link is followed here, once, as the system follows it: from now on
    // the folder it leads to is acted on by its open descriptor. What is
    // there must be a file to replace, or nothing: a pipe or a device a link
    // leads to is never put aside for a file.
    const QString file = fileToReplace(m_target, FileAction::Write, &error);
    if (file.isEmpty())
        return fail(error);
    // Its folder is real: the text can be cut at its last '/'.
    const QFileInfo info(file);
    const QString name = info.fileName();
    m_name = name;
    m_folder = Folder::open(info.absolutePath(), &error);
    if (!m_folder.isOpen())
        return fail(fileError(FileAction::Write, m_target, error.code));
    // The new file's own name is shorter: a name the folder cannot take
    // would fail only at the rename, after all the writing.
    if (const long longest = ::fpathconf(m_folder.fd(), _PC_NAME_MAX);
        longest > 0 && QFile::encodeName(name).size() > longest)
        return fail(fileError(FileAction::Write, m_target, ENAMETOOLONG));
    if (!m_mode) {
        // A replaced file keeps its permissions.
        if (const auto old = m_folder.entry(name); old && old->kind == Folder::Kind::File)
            m_mode = old->mode;
    }
    // What earlier writes of this target left when they were stopped half
    // way goes first; one that fails to go stays as harmless as it was.
    removeLeftTemporaries(m_folder, name);
    error = makeWithFreeName(
        temporaryPrefix(name),
        [&](const QString& free) {
            m_file = std::make_unique<NewFile>(m_folder, free, m_target);
            FileError failed = m_file->create(m_mode);
            if (failed)
                m_file.reset();
            return failed;
        },
        nullptr, TemporarySuffix);
    return !error || fail(error);
}

bool AtomicFile::write(const char* data, qint64 size)
{
    if (!m_file)
        return false;
    if (FileError error = m_file->write(data, size))
        return fail(error);
    return true;
}

bool AtomicFile::copyFrom(int sourceFd, const QString& sourcePath)
{
    if (!m_file)
        return false;
    if (FileError error = m_file->copyFrom(sourceFd, sourcePath))
        return fail(error);
    return true;
}

bool AtomicFile::commit()
{
    if (!m_file)
        return false;
    if (FileError error = m_file->finish())
        return fail(error);
    if (const int fault = injectedFault(FileStep::Rename, m_target))
        return fail(fileError(FileAction::Replace, m_target, fault));
    struct stat written {};
    const bool known = ::fstatat(m_folder.fd(), QFile::encodeName(m_file->name()).constData(), &written,
                                 AT_SYMLINK_NOFOLLOW) == 0;
    if (FileError error = m_folder.rename(m_file->name(), m_name))
        return fail(fileError(FileAction::Replace, m_target, error.code));
    m_file->keep();
    m_file.reset();
    // The file is in place; only a crash could still take its name back.
    int code = injectedFault(FileStep::SyncFolder, m_target);
    if (!code)
        code = m_folder.sync().code;
    if (!code) {
        m_folder = Folder();
        return true;
    }
    m_error = unconfirmedError(m_target, code);
    if (known)
        m_placed = std::pair{written.st_dev, written.st_ino};
    return false;
}

bool AtomicFile::withdraw()
{
    if (!m_placed || !m_folder.isOpen())
        return false;
    struct stat there {};
    const QByteArray name = QFile::encodeName(m_name);
    // Only the file this one put there: anything put in its place since stays.
    const bool ours = ::fstatat(m_folder.fd(), name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
        && there.st_dev == m_placed->first && there.st_ino == m_placed->second;
    const bool removed = ours && !m_folder.remove(m_name);
    if (removed) {
        m_folder.sync();
        m_error = fileError(FileAction::Write, m_target, m_error.code);
    }
    m_placed.reset();
    m_folder = Folder();
    return removed;
}

void AtomicFile::cancel()
{
    m_file.reset();
    m_placed.reset();
    m_folder = Folder();
}

bool AtomicFileDevice::open(OpenMode mode)
{
    if (!(mode & WriteOnly) || (mode & ReadOnly) || !m_file.open())
        return false;
    m_gathered.clear();
    m_gathered.reserve(BufferSize);
    return QIODevice::open(mode);
}

qint64 AtomicFileDevice::writeData(const char* data, qint64 size)
{
    if (m_file.error())
        return -1;
    if (m_gathered.size() + size > BufferSize && !flushGathered())
        return -1;
    if (size >= BufferSize)
        return m_file.write(data, size) ? size : -1;
    m_gathered.append(data, size);
    return size;
}

bool AtomicFileDevice::flushGathered()
{
    if (m_gathered.isEmpty())
        return !m_file.error();
    const bool ok = m_file.write(m_gathered);
    m_gathered.clear();
    return ok;
}

bool AtomicFileDevice::commit()
{
    const bool ok = isOpen() && flushGathered() && m_file.commit();
    m_gathered.clear();
    m_gathered.squeeze();
    QIODevice::close();
    return ok;
}

} // namespace plat::sys
