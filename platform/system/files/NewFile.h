#pragma once
// A file made new under a name that must be free, in an open folder, and
// written with every step checked: each write is complete or fails with its
// error number, and finish() syncs the file to disk and reads it back from
// the medium against what was written, so that a write the medium lost is
// caught while the file still has a name nobody uses. Until it is kept or
// discarded, the file carries the kernel's lock, so that nothing takes it for
// one a program left behind (TemporaryFiles.h).

#include "system/files/Folder.h"
#include "system/files/RegularFile.h"

#include <QCryptographicHash>
#include <QString>

#include <optional>

namespace plat::sys {

class NewFile {
public:
    // name: the file's own name in folder (never followed if it is a link);
    // target: the path messages name, and tests fail by.
    NewFile(const Folder& folder, QString name, QString target);
    ~NewFile();   // discards the file unless it was kept
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Creates the file; fails if the name is taken. Without a mode it gets
    // the usual permissions of a new file.
    FileError create(std::optional<mode_t> mode = std::nullopt);
    FileError write(const char* data, qint64 size);
    // Copies the whole of an open file into it.
    FileError copyFrom(int sourceFd, const QString& sourcePath);
    // Copies the whole of a regular file of a folder into it, as
    // readRegularFileIn (RegularFile.h) reads one.
    FileError copyFrom(const Folder& folder, const QString& name);
    // Syncs the file and compares it with what was written.
    FileError finish();
    // The file stays under its name: its folder owns it now.
    void keep();
    // Closes and removes it.
    void discard();

    const QString& name() const { return m_name; }
    qint64 size() const { return m_written; }
    // Free bytes on the file's disk, as a user without privileges has them.
    qint64 availableBytes() const;

private:
    FileError readBack();

    const Folder& m_folder;
    QString m_name;
    QString m_target;
    int m_fd = -1;
    bool m_created = false;
    qint64 m_written = 0;
    QCryptographicHash m_hash;
};

} // namespace plat::sys
