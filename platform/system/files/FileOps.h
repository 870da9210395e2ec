#pragma once
#include <QString>

namespace plat::sys {

// File steps that must not lose a file half way: every write goes to a
// temporary file in the target's folder, is flushed to disk, and only then
// takes the target's name in one rename.

// Copies source to target, replacing target only once the whole copy is on disk.
bool copyFileDurably(const QString& source, const QString& target, QString* error = nullptr);
// Renames source over target in one step (both on one file system), after
// flushing source to disk.
bool replaceFile(const QString& source, const QString& target, QString* error = nullptr);
// Renames source over target in one step and flushes the folder, so that the
// new name survives a crash; source is not flushed first.
bool renameDurably(const QString& source, const QString& target, QString* error = nullptr);
// True when both files exist and hold the same bytes.
bool sameContents(const QString& a, const QString& b);
// Flushes a written file to disk.
bool syncFile(const QString& path);

} // namespace plat::sys
