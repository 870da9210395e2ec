/*
 * Wraps a LockFile named <name>.lock in a folder. acquire tries the lock once and keeps the
 * LockFile only when it is held. Otherwise it records why in the state, holder and error fields.
 */
#include "system/SingleInstance.h"

#include "system/files/LockFile.h"

#include <QDir>

namespace plat::sys {

namespace {
QString lockFileOf(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name + QStringLiteral(".lock"));
}
} // namespace

SingleInstance::SingleInstance(const QString& folder, const QString& name) : m_path(lockFileOf(folder, name)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    // A copy that already holds its lock succeeds again without touching the file. Holder and
    // error from an earlier failure are cleared only by a new try.
    if (held())
        return true;
    m_holder.clear();
    m_error.clear();
    // The LockFile of a failed try is destroyed when acquire returns.
    auto lock = std::make_unique<LockFile>(m_path);
    lock->setLocalFolder(m_localFolder);
    switch (lock->tryLock()) {
    case LockFile::State::Held:
        m_lock = std::move(lock);
        m_state = State::Held;
        return true;
    case LockFile::State::OtherMachine:
        m_state = State::OtherMachine;
        m_holder = lock->holder();
        return false;
    case LockFile::State::NotARegularFile:
        m_state = State::NotARegularFile;
        m_error = lock->error().message;
        return false;
    case LockFile::State::Failed:
        m_state = State::Failed;
        m_error = lock->error().message;
        return false;
    // Any other LockFile state is reported as a copy running on this machine.
    default:
        m_state = State::RunningHere;
        return false;
    }
}

bool SingleInstance::held() const { return m_lock && m_lock->isLocked(); }

void SingleInstance::release() { m_lock.reset(); }

bool SingleInstance::isHeld(const QString& folder, const QString& name)
{
    return LockFile::isHeld(lockFileOf(folder, name));
}

} // namespace plat::sys
