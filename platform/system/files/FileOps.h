#pragma once
// File steps by path that must not lose a file half way, on the file service
// (AtomicFile): a target is replaced whole, after its new contents are on
// disk and read back, or stays exactly as it was; or, when only the sync of
// its folder failed, the failure says that the new file is in place,
// unconfirmed. A failure's text says, in Spanish, what could not be done to
// which file and why. A target that is a link is written through it.

#include "system/files/RegularFile.h"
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
// Makes data the whole of target; without a mode a replaced file keeps its
// permissions. With Links::Refuse a link at target is refused, as its reader
// refuses it.
bool writeFileDurably(const QString& target, const QByteArray& data, QString* error = nullptr,
                      std::optional<mode_t> mode = std::nullopt, Links links = Links::Follow);
// The same, with the failure's error number, and whether the file is in place.
bool writeFileDurably(const QString& target, const QByteArray& data, FileError* error,
                      std::optional<mode_t> mode = std::nullopt, Links links = Links::Follow);
// Syncs source, then renames it over target (over the file a link there
// leads to, as followLinks finds it) in one step and syncs that folder. Both
// must be on one file system: the caller makes source beside the file the
// link leads to. What is there must be a regular file or nothing, as for
// AtomicFile; anything else is refused and nothing is changed.
bool replaceFile(const QString& source, const QString& target, QString* error = nullptr);
// True when both files exist and hold the same bytes.
bool sameContents(const QString& a, const QString& b);

} // namespace plat::sys
