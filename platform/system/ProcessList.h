#pragma once
#include <QString>

namespace plat::sys {

// True when a running process's executable is called name, compared without
// regard to case. The name is a whole file name, never a suffix: "XBrumel"
// is not "Brumel". A process's executable is the file name of the link
// <procRoot>/<pid>/exe (without the " (deleted)" the kernel adds to a
// replaced file) or, where that link cannot be read (another user's process),
// the name in <procRoot>/<pid>/comm. Processes that vanish while the list is
// read are passed over.
bool isProgramRunning(const QString& name, const QString& procRoot = QStringLiteral("/proc"));

} // namespace plat::sys
