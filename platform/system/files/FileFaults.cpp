#include "system/files/FileFaults.h"

#include <mutex>

namespace plat::sys {

namespace {
// A lock's holder asks from its renewal thread while a test installs or
// removes a fault on its own.
std::mutex& faultMutex()
{
    static std::mutex m;
    return m;
}

FileFault& installed()
{
    static FileFault fault;
    return fault;
}
} // namespace

FileFaultGuard::FileFaultGuard(FileFault fault)
{
    const std::lock_guard<std::mutex> guard(faultMutex());
    m_previous = std::exchange(installed(), std::move(fault));
}

FileFaultGuard::~FileFaultGuard()
{
    const std::lock_guard<std::mutex> guard(faultMutex());
    installed() = std::move(m_previous);
}

int injectedFault(FileStep step, const QString& target)
{
    FileFault fault;
    {
        const std::lock_guard<std::mutex> guard(faultMutex());
        if (!installed())
            return 0;
        fault = installed();
    }
    return fault(step, target);
}

} // namespace plat::sys
