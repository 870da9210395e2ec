#include "system/SingleInstance.h"

#include "system/files/RegularFile.h"

#include <QDir>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <signal.h>

namespace plat::sys {

namespace {

// A lock file's machine is another one (as on a shared folder).
bool isOtherMachine(const QString& host)
{
    return !host.isEmpty() && host != QSysInfo::machineHostName();
}

// The machine a lock file names, when it is not this one.
QString otherMachine(QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application) || !isOtherMachine(host))
        return {};
    return host;
}

} // namespace

SingleInstance::SingleInstance(const QString& folder, const QString& name)
    : m_path(QDir(folder).filePath(name + QStringLiteral(".lock")))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    if (held())
        return true;
    m_holder.clear();
    // QLockFile reads a lock file it finds, and would wait on a pipe.
    if (checkRegularName(m_path)) {
        m_state = State::NotARegularFile;
        return false;
    }
    m_lock = std::make_unique<QLockFile>(m_path);
    // A lock whose owner process is gone is removed by tryLock itself.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_holder = otherMachine(*m_lock);
        m_state = m_holder.isEmpty() ? State::RunningHere : State::OtherMachine;
        m_lock.reset();
        return false;
    }
    m_state = State::Held;
    return true;
}

bool SingleInstance::held() const { return m_lock && m_lock->isLocked(); }

void SingleInstance::release() { m_lock.reset(); }

bool SingleInstance::isHeld(const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name + QStringLiteral(".lock"));
    if (checkRegularName(path))
        return false;   // nothing a running copy would have made
    QLockFile lock(path);
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return false;   // none there, or one being written or left half-written, holds nothing
    // A copy running on another machine cannot be asked.
    if (isOtherMachine(host))
        return true;
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

} // namespace plat::sys
