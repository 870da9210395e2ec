#pragma once
// A file replaced whole or not at all. Its new contents go to a new file
// beside it (see NewFile), under a temporary name of the target's
// (TemporaryFiles.h), which is synced and read back, then renamed over the
// target in one step, and the folder is synced so that the new name lasts.
// Until the rename the target is exactly as it was; any failure removes the
// new file and says why, naming the target. Before it writes, the temporary
// files that earlier writes of the target left when they were stopped half
// way are removed.
//
// A target that is a symbolic link is replaced by the file, never written
// through.

#include "system/files/NewFile.h"

#include <QIODevice>
#include <QString>

#include <memory>
#include <optional>

namespace plat::sys {

class AtomicFile {
public:
    explicit AtomicFile(QString target);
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

    // Empty while nothing has failed.
    const FileError& error() const { return m_error; }
    qint64 size() const { return m_file ? m_file->size() : 0; }
    qint64 availableBytes() const { return m_file ? m_file->availableBytes() : -1; }

private:
    bool fail(FileError error);
    // Drops the new file, if any, and the folder.
    void cancel();

    QString m_target;
    std::optional<mode_t> m_mode;
    Folder m_folder;
    std::unique_ptr<NewFile> m_file;
    FileError m_error;
};

// An AtomicFile as a write-only device, for writers that take one (a PDF).
// Writers such as a PDF's hand it a few bytes at a time: small writes are
// gathered and written BufferSize bytes at once, each real write checked.
// A failed write fails every later one; commit() writes what is gathered
// and then reports the first failure.
class AtomicFileDevice : public QIODevice {
public:
    static constexpr qint64 BufferSize = 64 * 1024;

    explicit AtomicFileDevice(const QString& target) : m_file(target) {}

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
