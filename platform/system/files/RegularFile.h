#pragma once
// Files that are read only when they are regular files. Opening a named pipe
// waits for a writer, for ever if none comes; a socket, a device or a folder
// is no file of the program's either. What is not a regular file is refused
// before anything is read from it, and the refusal names it and says what it
// is ("no es un archivo normal, sino una tubería").

#include "system/files/Folder.h"
#include "system/files/SystemError.h"

#include <QByteArray>
#include <QString>

namespace plat::sys {

// Whether the last name of a path may be a symbolic link.
enum class Links { Follow, Refuse };

// The path of the file that path names once the links at its last name are
// followed as the system follows them (a link to a link too): each link is
// read from the real folder of its own name, and the folders of what it
// leads to are resolved by the system, never by tidying the text ("l/.."
// is the folder above where l leads, not the folder l is in). The folder of
// the path returned is real; its last name is as the last link gives it, so
// a link may lead to a name not made yet. Empty, with the error for action
// on path, when the links go round (a loop) or a folder on the way cannot be
// reached.
QString followLinks(const QString& path, FileError* error, FileAction action = FileAction::Write);

// The file a write of path replaces: followLinks(path) when what is there is
// a regular file or nothing. Anything else there (a pipe, a device, a
// folder, a socket) is refused as action on path, naming, when path is a
// link, also the file it finally leads to and what that is (see
// notRegularTarget); empty, with the error, then. Nothing is changed.
QString fileToReplace(const QString& path, FileAction action, FileError* error);

// Opens a file for reading by its path without waiting on it (O_NONBLOCK),
// and keeps it only when fstat finds a regular file; with Links::Refuse a
// link at its last name is refused too (O_NOFOLLOW). Returns the
// descriptor, or -1 and the error.
int openRegularFile(const QString& path, FileError* error, Links links = Links::Follow);
// A name in an open folder, opened as openRegularFile opens a path; a link
// there is refused.
int openRegularFileIn(const Folder& folder, const QString& name, FileError* error);
// The whole of a regular file, opened as openRegularFile opens one.
FileError readRegularFile(const QString& path, QByteArray& data, Links links = Links::Follow);
// The whole of a regular file of an open folder, where a link is refused.
FileError readRegularFileIn(const Folder& folder, const QString& name, QByteArray& data);

// Looks at a name without opening it or following a link there: nothing
// there, or a regular file, is no error; anything else (a pipe, a socket, a
// device, a folder, a link) is the error for action on path. For files that
// another library opens by name (SQLite, QSettings, dlopen).
// With Links::Follow a link there is looked through, at what it finally
// leads to, as the writers that follow links look (fileToReplace), and a
// refusal names both; a writer asks it before it asks whether to replace a
// file.
FileError checkRegularName(const QString& path, FileAction action = FileAction::Read, Links links = Links::Refuse);

// The refusal of path, whose kind (stat's st_mode) is not a regular file:
// what it is ("no es un archivo normal, sino una tubería") for action.
FileError notRegularFile(FileAction action, const QString& path, mode_t mode);
// The refusal of the link at path, which leads to target, whose kind is not
// a regular file: "es un enlace simbólico a '<target>', que no es un archivo
// normal, sino una tubería".
FileError notRegularTarget(FileAction action, const QString& path, const QString& target, mode_t mode);

// Whether fd is still the file that name in the folder open as dir names: no
// rename or removal since it was opened has put another there.
bool sameFile(int fd, int dir, const QByteArray& name);

// Reads up to size bytes of fd, again whenever a signal interrupts the read.
// Returns the number read, 0 at the end, or -1 and the error naming path.
qint64 readRetrying(int fd, char* data, qint64 size, const QString& path, FileError* error);

} // namespace plat::sys
