#pragma once
// An open folder, acted on by the names in it. A folder reached through
// child() is never a symbolic link: once a folder is open, what is done in
// it stays in it, whatever is renamed or linked on the way to it afterwards.

#include "system/files/SystemError.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <sys/types.h>

namespace plat::sys {

class Folder {
public:
    enum class Kind { File, Folder, Link, Other };
    struct Entry {
        Kind kind;
        mode_t mode;   // the permission bits
    };

    Folder() = default;
    ~Folder();
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // Opens a folder by its path, following links: a folder the user or
    // the settings name.
    static Folder open(const QString& path, FileError* error = nullptr);
    // Opens a folder in this one; a link there fails (ELOOP).
    Folder child(const QString& name, FileError* error = nullptr) const;
    // Opens the folders named one below the other, as child() does.
    Folder walk(const QStringList& names, FileError* error = nullptr) const;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // The path it was reached by, for messages.
    const QString& path() const { return m_path; }
    QString pathOf(const QString& name) const;

    // What a name is, without following a link; nullopt when there is nothing.
    std::optional<Entry> entry(const QString& name) const;
    QStringList entries() const;

    // A rename within this folder; the folder is not synced.
    FileError rename(const QString& from, const QString& to) const;
    // A second name in this folder for the file of another, never
    // following a link; the folder is not synced.
    FileError link(const QString& existing, const QString& newName) const;
    // True when both names are there and are one file.
    bool sameFile(const QString& a, const QString& b) const;
    // True when both are open on one folder.
    bool sameFolder(const Folder& other) const;
    // Removes a file or link (never what a link leads to).
    FileError remove(const QString& name) const;
    // Removes a folder of this one that is empty; one that is not stays.
    FileError removeFolder(const QString& name) const;
    // Removes a file, a link or a whole folder, never following a link.
    FileError removeTree(const QString& name) const;
    FileError makeFolder(const QString& name, mode_t mode = 0777) const;
    // Makes the names in this folder as they are now last through a crash.
    FileError sync() const;

private:
    Folder(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}

    int m_fd = -1;
    QString m_path;
};

// Makes something under a name nobody uses: make is called with prefix, a
// random part (FreeNameLength lower-case letters and digits, the same on a
// file system that ignores case) and suffix, and again with another while it
// fails for a name that is taken (EEXIST), a hundred times at most. Returns
// make's last error; on success name, if given, is the name made.
FileError makeWithFreeName(const QString& prefix, const std::function<FileError(const QString&)>& make,
                           QString* name = nullptr, const QString& suffix = {});
// Whether name is one that makeWithFreeName makes from prefix and suffix.
bool isFreeNameOf(const QString& name, const QString& prefix, const QString& suffix = {});
constexpr int FreeNameLength = 6;

} // namespace plat::sys
