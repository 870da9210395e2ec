#include "system/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <signal.h>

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

bool SingleInstance::isHeld(const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name + QStringLiteral(".lock"));
    if (!QFileInfo::exists(path))
        return false;
    QLockFile lock(path);
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return false;   // a lock file being written or left half-written holds nothing
    // A copy running on another machine (a shared folder) cannot be asked.
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return true;
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

} // namespace plat::sys
