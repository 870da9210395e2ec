#pragma once
// For tests: makes a step of the file service fail as the system would,
// with the error number the fault gives. A full disk, a failed sync or a
// refused rename cannot be had on demand otherwise.

#include <QString>

#include <functional>

namespace plat::sys {

enum class FileStep {
    Write,       // each write of the new file's data
    Sync,        // the sync of the new file before it is compared
    Rename,      // the rename of the new file over its target
    SyncFolder,  // the sync of the target's folder after the rename
    Lock,        // the kernel's lock on a lock file (target: the lock file)
    Link,        // a second name for a file (a hard link), by the new name's path
    Renew,       // a holder's renewal of its lock file's time (target: the lock file)
};

// Given the step and the target's path, the error number to fail with, or 0.
using FileFault = std::function<int(FileStep step, const QString& target)>;

// Installs a fault for its lifetime.
class FileFaultGuard {
public:
    explicit FileFaultGuard(FileFault fault);
    ~FileFaultGuard();
    FileFaultGuard(const FileFaultGuard&) = delete;
    FileFaultGuard& operator=(const FileFaultGuard&) = delete;

private:
    FileFault m_previous;
};

// The error number a step fails with under the installed fault, or 0.
int injectedFault(FileStep step, const QString& target);

} // namespace plat::sys
