#include "system/files/FileFaults.h"

namespace plat::sys {

namespace {
FileFault& installed()
{
    static FileFault fault;
    return fault;
}
} // namespace

FileFaultGuard::FileFaultGuard(FileFault fault) : m_previous(std::exchange(installed(), std::move(fault))) {}

FileFaultGuard::~FileFaultGuard() { installed() = std::move(m_previous); }

int injectedFault(FileStep step, const QString& target)
{
    const FileFault& fault = installed();
    return fault ? fault(step, target) : 0;
}

} // namespace plat::sys
