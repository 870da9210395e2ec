#pragma once
// File steps by path that must not lose a file half way, on the file service
// (AtomicFile): a target is replaced whole, after its new contents are on
// disk and read back, or stays exactly as it was. A failure's text says, in
// Spanish, what could not be done to which file and why.

#include "system/files/SystemError.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace plat::sys {

// Copies source, which must be a regular file, to target.
bool copyFileDurably(const QString& source, const QString& target, QString* error = nullptr);
// The same, with the failure's error number.
bool copyFileDurably(const QString& source, const QString& target, FileError* error);
// Makes data the whole of target; without a mode a replaced file keeps its permissions.
bool writeFileDurably(const QString& target, const QByteArray& data, QString* error = nullptr,
                      std::optional<mode_t> mode = std::nullopt);
// Syncs source, then renames it over target in one step (both on one file
// system) and syncs target's folder.
bool replaceFile(const QString& source, const QString& target, QString* error = nullptr);
// True when both files exist and hold the same bytes.
bool sameContents(const QString& a, const QString& b);

} // namespace plat::sys
