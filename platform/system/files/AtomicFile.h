#pragma once
// A file replaced whole or not at all. Its new contents go to a new file
// beside it (see NewFile), under a temporary name of the target's
// (TemporaryFiles.h), which is synced and read back, then renamed over the
// target in one step, and the folder is synced so that the new name lasts.
// Until the rename the target is exactly as it was; any failure removes the
// new file and says why, naming the target. Before it writes, the temporary
// files that earlier writes of the target left when they were stopped half
// way are removed. Only the folder's sync can fail once the file is in
// place: the error then says so (FileError::inPlace), and the writer may
// take the file back (withdraw) or tell the user as it is.
//
// A target that is a symbolic link is written through, as it is read: the
// link is followed once, as the system follows it (followLinks), the new
// file made beside the file it leads to, on that file's disk, and renamed
// over that one, which keeps its permissions; the link stays. What the
// target, or the link, leads to must be a regular file or nothing: a pipe, a
// device, a folder or a socket is refused, naming the link and what it leads
// to, and nothing is changed. Where a target's reader refuses links
// (Links::Refuse), so does the writer, naming the link.

#include "system/files/NewFile.h"
#include "system/files/RegularFile.h"

#include <QIODevice>
#include <QString>

#include <memory>
#include <optional>

namespace plat::sys {

class AtomicFile {
public:
    explicit AtomicFile(QString target, Links links = Links::Follow);
    ~AtomicFile();   // cancels unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The new file's permissions; by default those of the file it replaces,
    // or those of any new file.
    void setPermissions(mode_t mode) { m_mode = mode; }

    bool open();
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& data) { return write(data.constData(), data.size()); }
    // Copies the whole of an open file.
    bool copyFrom(int sourceFd, const QString& sourcePath);
    bool commit();
    // After a commit that failed with the file in place: removes that file
    // again, when its name still holds it, so that the target is gone
    // rather than unconfirmed. The error then says the file could not be
    // written. False when the file could not be removed.
    bool withdraw();

    // Empty while nothing has failed.
    const FileError& error() const { return m_error; }
    qint64 size() const { return m_file ? m_file->size() : 0; }
    qint64 availableBytes() const { return m_file ? m_file->availableBytes() : -1; }

private:
    bool fail(FileError error);
    // Drops the new file, if any, and the folder.
    void cancel();

    QString m_target;
    Links m_links;
    QString m_name;   // of the file written, in m_folder: the target's, or that of the file its link leads to
    std::optional<mode_t> m_mode;
    Folder m_folder;
    std::unique_ptr<NewFile> m_file;
    FileError m_error;
    std::optional<std::pair<dev_t, ino_t>> m_placed;   // the file put in place, while unconfirmed
};

// An AtomicFile as a write-only device, for writers that take one (a PDF).
// Writers such as a PDF's hand it a few bytes at a time: small writes are
// gathered and written BufferSize bytes at once, each real write checked.
// A failed write fails every later one; commit() writes what is gathered
// and then reports the first failure.
class AtomicFileDevice : public QIODevice {
public:
    static constexpr qint64 BufferSize = 64 * 1024;

    explicit AtomicFileDevice(const QString& target, Links links = Links::Follow) : m_file(target, links) {}

    bool open(OpenMode mode) override;
    bool commit();
    const FileError& error() const { return m_file.error(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    // Writes what is gathered; false when the file has failed.
    bool flushGathered();

    AtomicFile m_file;
    QByteArray m_gathered;
};

} // namespace plat::sys
