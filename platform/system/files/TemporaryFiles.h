#pragma once
// The names under which the file service writes a file before it takes its
// target's name, and the clean-up of those that a program stopped half way
// (a kill, a crash, a power cut) left behind.
//
// A temporary file is named after its target, with the system's mark and a
// random part: "<target>.brumel-<six letters or digits>.tmp". A bare
// "<target>.<random>" could be any program's, or a file of the user's; this
// one is told apart by its mark. While a program writes it, it holds the
// kernel's lock on it (an open file description lock, which the kernel drops
// however the program ends), so a clean-up can tell a file still being
// written from one left behind. Where the file system keeps no kernel locks,
// that cannot be told, and the file is left.

#include "system/files/Folder.h"
#include "system/files/SystemError.h"

#include <QString>

namespace plat::sys {

// The start of the temporary names of a target named targetName: its name,
// shortened so that the whole fits a file name, and the mark. The random
// part and TemporarySuffix follow.
QString temporaryPrefix(const QString& targetName);
extern const QString TemporarySuffix;

// Whether name is one of the temporary names of a target named targetName.
bool isTemporaryOf(const QString& name, const QString& targetName);
// Whether name is a temporary name of any target.
bool isTemporaryName(const QString& name);

// Takes the kernel's lock on a new file while it is written (fd open for
// writing). A file system without kernel locks just does without.
void holdWhileWritten(int fd);

// Removes from folder the temporary files (of targetName only, when it is
// given) that nobody writes any more. Only regular files go: a link, a
// folder or a pipe of that name is not the program's, and stays; a link is
// never followed. Returns the first removal that failed.
FileError removeLeftTemporaries(const Folder& folder, const QString& targetName = {});

} // namespace plat::sys
