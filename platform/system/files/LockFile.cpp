#include "system/files/LockFile.h"

#include "system/files/FileFaults.h"
#include "system/files/RegularFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace plat::sys {

namespace {

// The holder a lock file names.
struct Record {
    QByteArray text;   // as read
    bool valid = false;
    qint64 pid = 0;
    QString program;
    QString machine;

    // A machine other than this one (a record without one is this machine's).
    bool otherMachine() const
    {
        return valid && !machine.isEmpty() && machine != QSysInfo::machineHostName();
    }
};

// The record of the file: three whole lines, the first a process id.
// Anything else (nothing, a record cut short by a crash, the zeros a power
// cut may leave) names nobody.
Record readRecord(int fd)
{
    char buffer[1024];
    ssize_t n;
    do
        n = ::pread(fd, buffer, sizeof buffer, 0);
    while (n < 0 && errno == EINTR);
    Record record;
    if (n <= 0)
        return record;
    record.text = QByteArray(buffer, n);
    const QList<QByteArray> lines = record.text.split('\n');
    if (lines.size() < 4)   // the third line ends too
        return record;
    bool ok = false;
    const qint64 pid = lines[0].toLongLong(&ok);
    if (!ok || pid <= 0)
        return record;
    record.valid = true;
    record.pid = pid;
    record.program = QString::fromUtf8(lines[1]);
    record.machine = QString::fromUtf8(lines[2]);
    return record;
}

QByteArray ownRecord()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n'
        + QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

bool writeRecord(int fd)
{
    if (::ftruncate(fd, 0) != 0)
        return false;
    const QByteArray text = ownRecord();
    qint64 done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(fd, text.constData() + done, size_t(text.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// A process of this machine that is still there (another user's too).
bool running(qint64 pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Another machine's lock whose time lies further than staleAfter from this
// machine's clock (never, when 0), in the past or in the future: either its
// holder stopped renewing it, or that machine's clock, or the file server's,
// is that far off. Only watching it tells which.
bool looksStale(int fd, qint64 staleAfter)
{
    struct stat st {};
    if (staleAfter <= 0 || ::fstat(fd, &st) != 0)
        return false;
    const qint64 modified = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return std::abs(QDateTime::currentMSecsSinceEpoch() - modified) > staleAfter;
}

qint64 nanoseconds(const struct timespec& time) { return qint64(time.tv_sec) * 1000000000 + time.tv_nsec; }

// The kernel's lock on the whole file, or its test: the error number, 0
// when done. Set to an error number on return, l_type tells a test's answer.
int kernelLock(int fd, int command, struct flock& lock, const QString& path)
{
    lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (const int fault = injectedFault(FileStep::Lock, path))
        return fault;
    return ::fcntl(fd, command, &lock) == 0 ? 0 : errno;
}

constexpr int RetryMs = 50;

} // namespace

LockFile::LockFile(const QString& path)
    : m_name(QFileInfo(path).fileName()), m_path(path)
{
    m_dir = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                   O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_dir < 0)
        m_error = fileError(FileAction::OpenFolder, QFileInfo(path).absolutePath(), errno);
}

LockFile::LockFile(const Folder& folder, const QString& name)
    : m_dir(folder.isOpen() ? ::fcntl(folder.fd(), F_DUPFD_CLOEXEC, 0) : -1), m_name(name),
      m_path(folder.pathOf(name))
{
    if (m_dir < 0)
        m_error = fileError(FileAction::OpenFolder, folder.path(), folder.isOpen() ? errno : EBADF);
}

LockFile::~LockFile()
{
    unlock();
    if (m_dir >= 0)
        ::close(m_dir);
}

LockFile::State LockFile::tryLock(int waitMs)
{
    if (isLocked())
        return m_state;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const Clock::time_point waited = start + std::chrono::milliseconds(std::max(waitMs, 0));
    // A watch may run past the wait, up to one watch from the start (and the
    // first attempt, which starts it): never the wait and a watch one after
    // the other.
    const Clock::time_point longest = std::max(waited, start + watchFor() + std::chrono::milliseconds(RetryMs));
    while (true) {
        m_state = attempt();
        if (m_state == State::Held)
            startRenewing();
        if (m_state != State::HeldHere && m_state != State::OtherMachine)
            return m_state;
        Clock::time_point until = waited;
        // The watch under way goes on past the wait only when it can end in
        // time: a holder that renews its time starts it again, and ends the
        // wait refused.
        if (m_watch && m_watch->since + watchFor() <= longest)
            until = std::max(until, m_watch->since + watchFor());
        const Clock::time_point now = Clock::now();
        if (now >= until)
            return m_state;
        std::this_thread::sleep_for(
            std::min<Clock::duration>(std::chrono::milliseconds(RetryMs), until - now));
    }
}

std::chrono::milliseconds LockFile::renewEvery() const
{
    return std::chrono::milliseconds(std::max<qint64>(1, m_renewEvery > 0 ? m_renewEvery
                                                                           : m_otherMachineStaleAfter / 6));
}

// Only a holder that another machine may judge by its time renews it: the
// time then tells that the holder is still there, however long it holds it.
void LockFile::startRenewing()
{
    if (m_otherMachineStaleAfter <= 0 || m_fd < 0)
        return;
    m_renewStop = false;
    m_renewFailure = 0;
    m_renewer = std::thread([this, fd = m_fd, every = renewEvery()] {
        std::unique_lock<std::mutex> guard(m_renewMutex);
        while (!m_renewWake.wait_for(guard, every, [this] { return m_renewStop; })) {
            int code = injectedFault(FileStep::Renew, m_path);
            if (!code && ::futimens(fd, nullptr) != 0)
                code = errno;
            // Once one is missed, another machine may have taken the lock
            // over: the holder is told, and its later renewals change nothing.
            if (code && !m_renewFailure)
                m_renewFailure = code;
        }
    });
}

void LockFile::stopRenewing()
{
    if (!m_renewer.joinable())
        return;
    {
        const std::lock_guard<std::mutex> guard(m_renewMutex);
        m_renewStop = true;
    }
    m_renewWake.notify_all();
    m_renewer.join();
}

FileError LockFile::verify() const
{
    if (m_state != State::Held || m_fd < 0)
        return fileError(FileAction::Write, m_path, QStringLiteral("el bloqueo no está tomado"));
    int renewFailure = 0;
    {
        const std::lock_guard<std::mutex> guard(m_renewMutex);
        renewFailure = m_renewFailure;
    }
    if (renewFailure) {
        FileError error = fileError(FileAction::Write, m_path,
                                    QStringLiteral("no se ha podido renovar el bloqueo (%1), y otro equipo puede "
                                                   "haberlo tomado entretanto")
                                        .arg(systemErrorText(renewFailure)));
        error.code = renewFailure;
        return error;
    }
    if (!sameFile(m_fd, m_dir, QFile::encodeName(m_name)) || readRecord(m_fd).text != ownRecord())
        return fileError(FileAction::Write, m_path,
                         QStringLiteral("el bloqueo ya no es de este programa: otro lo ha tomado o lo ha quitado"));
    return {};
}

bool LockFile::Sighting::sameAs(const Sighting& other) const
{
    return device == other.device && inode == other.inode && modified == other.modified
        && changed == other.changed && size == other.size && record == other.record;
}

// Whether another machine's lock that looks old has been seen unchanged for
// twice the renewal interval, by this machine's steady clock: its holder
// would have renewed it meanwhile. A first sight, or a change (a renewal, a
// new holder), starts the watch again; the watch goes on in m_watch.
bool LockFile::seenUnrenewed(int fd, const QByteArray& record, const std::optional<Sighting>& previous)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    Sighting now{quint64(st.st_dev), quint64(st.st_ino), nanoseconds(st.st_mtim), nanoseconds(st.st_ctim),
                 qint64(st.st_size), record, std::chrono::steady_clock::now()};
    if (previous && previous->sameAs(now)) {
        if (now.since - previous->since >= watchFor())
            return true;
        now.since = previous->since;
    }
    m_watch = std::move(now);
    return false;
}

LockFile::State LockFile::refuse(State state, int fd)
{
    ::close(fd);
    return state;
}

LockFile::State LockFile::attempt()
{
    m_holder.clear();
    m_holderPid = 0;
    m_holderProgram.clear();
    // Kept only while this attempt watches the same lock.
    std::optional<Sighting> watched = std::move(m_watch);
    m_watch.reset();
    if (m_dir < 0)
        return State::Failed;
    m_error = {};
    const QByteArray name = QFile::encodeName(m_name);
    // Another program that let go removed the file it held just after it was
    // opened here: the name is made again, and tried again.
    for (int attempts = 0; attempts < 100; ++attempts) {
        struct stat st {};
        if (::fstatat(m_dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
            m_error = notRegularFile(FileAction::Read, m_path, st.st_mode);
            return State::NotARegularFile;
        }
        // Made new when it is not there, so that a lock file this attempt
        // made, and only one, can go again if it cannot be used.
        constexpr int Flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        int fd = ::openat(m_dir, name.constData(), Flags | O_CREAT | O_EXCL, 0644);
        const bool made = fd >= 0;
        if (!made && errno == EEXIST) {
            fd = ::openat(m_dir, name.constData(), Flags);
            if (fd < 0 && errno == ENOENT)
                continue;   // removed by its holder since: made again
        }
        if (fd < 0) {
            const int code = errno;
            // Something else put there since.
            if (::fstatat(m_dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
                m_error = notRegularFile(FileAction::Read, m_path, st.st_mode);
                return State::NotARegularFile;
            }
            m_error = fileError(FileAction::Write, m_path, code);
            return State::Failed;
        }
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            m_error = notRegularFile(FileAction::Read, m_path, st.st_mode);
            return refuse(State::NotARegularFile, fd);
        }

        struct flock lock {};
        const int code = kernelLock(fd, F_OFD_SETLK, lock, m_path);
        const Record record = readRecord(fd);
        // In a folder of this machine alone, any record is this machine's.
        const bool otherMachine = record.otherMachine() && !m_localFolder;
        if (otherMachine)
            m_holder = record.machine;
        else if (record.valid) {
            m_holderPid = record.pid;
            m_holderProgram = record.program;
        }
        if (code == EAGAIN || code == EACCES)
            return refuse(otherMachine ? State::OtherMachine : State::HeldHere, fd);
        // Any other refusal: a file system without kernel locks.
        m_kernel = code == 0;
        if (m_kernel && !sameFile(fd, m_dir, name)) {
            ::close(fd);
            continue;
        }
        if (otherMachine
            && (!looksStale(fd, m_otherMachineStaleAfter) || !seenUnrenewed(fd, record.text, watched)))
            return refuse(State::OtherMachine, fd);
        if (!m_kernel && record.valid && !otherMachine && running(record.pid))
            return refuse(State::HeldHere, fd);
        m_holder.clear();
        m_holderPid = 0;
        m_holderProgram.clear();
        if (!writeRecord(fd)) {
            m_error = fileError(FileAction::Write, m_path, errno);
            if (made)
                removeUnused(fd, name);
            return refuse(State::Failed, fd);
        }
        m_fd = fd;
        return State::Held;
    }
    m_error = fileError(FileAction::Write, m_path, EBUSY);
    return State::Failed;
}

// The lock file this attempt made, and could not use, goes: the folder is as
// it was. Not once it is another's: another name put there since, or (without
// kernel locks, where the empty file may have been taken over meanwhile) a
// file that names a holder.
void LockFile::removeUnused(int fd, const QByteArray& name)
{
    if (sameFile(fd, m_dir, name) && (m_kernel || !readRecord(fd).valid))
        ::unlinkat(m_dir, name.constData(), 0);
}

void LockFile::unlock()
{
    stopRenewing();
    if (m_fd >= 0) {
        // Only the file held: a name taken over by someone else stays theirs.
        const QByteArray name = QFile::encodeName(m_name);
        if (sameFile(m_fd, m_dir, name))
            ::unlinkat(m_dir, name.constData(), 0);
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_state == State::Held)
        m_state = State::Unlocked;
}

bool LockFile::isHeld(const QString& path, qint64 otherMachineStaleAfter)
{
    FileError error;
    const int fd = openRegularFile(path, &error, Links::Refuse);
    if (fd < 0)
        return false;   // none there, or nothing a running program would have made
    struct flock lock {};
    const int code = kernelLock(fd, F_OFD_GETLK, lock, path);
    const Record record = readRecord(fd);
    bool held = false;
    if (code == 0 && lock.l_type != F_UNLCK)
        held = true;
    else if (record.otherMachine())
        held = !looksStale(fd, otherMachineStaleAfter);
    else
        held = code != 0 && record.valid && running(record.pid);
    ::close(fd);
    return held;
}

} // namespace plat::sys
