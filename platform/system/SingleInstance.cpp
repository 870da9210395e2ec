#include "system/SingleInstance.h"

#include <QDir>
#include <QLockFile>

namespace plat::sys {

SingleInstance::SingleInstance(const QString& folder, const QString& name)
    : m_path(QDir(folder).filePath(name + QStringLiteral(".lock")))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    if (held())
        return true;
    m_lock = std::make_unique<QLockFile>(m_path);
    // A lock whose owner process is gone is removed by tryLock itself.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    return true;
}

bool SingleInstance::held() const { return m_lock && m_lock->isLocked(); }

void SingleInstance::release() { m_lock.reset(); }

} // namespace plat::sys
