#pragma once
// A lock file that a running program holds, so that other programs, and other
// copies of it, can tell.
//
// The lock is the kernel's: an open file description lock on the whole file
// (fcntl F_OFD_SETLK), which the kernel drops when its holder ends, however it
// ends. A crash, a kill or a power cut therefore never leaves a lock that
// blocks: a lock file whose kernel lock is free is stale whatever it holds
// (nothing, a record cut short, a process that is gone) and is taken over.
//
// The file's text names its holder for those who cannot ask the kernel:
// "<process id>\n<program>\n<machine>\n", the layout QLockFile writes. One
// exception to the rule above rests on it. A program folder on a shared folder
// is locked from each machine that opens it, and not every network file system
// carries a kernel lock from one machine to another: a free lock whose file
// names another machine may still be held there. Such a lock is judged by its
// file's time, which its holder renews while it holds it (every sixth of the
// time set, unless set otherwise). It counts while its time is within the
// time set for it of this machine's clock (never taken over, unless set). One
// whose time is further away, older or ahead (a clock ahead or behind, there
// or on the file server), is judged by what this machine sees: it is taken
// over only once this machine has seen it unchanged for twice the renewal
// interval, by its own steady clock. A live holder renews its time whatever
// its clock says, so it is never taken over; one that stopped is taken over
// one watch later, however far its clock was. Until then it is refused,
// naming that machine.
//
// A holder whose renewal fails no longer trusts its lock: another machine may
// have seen it unrenewed and taken it over. verify() says so, and says too
// when the file at the lock's name is no longer the one held, or names
// another holder; a holder asks it before the write that the lock guards.
//
// A folder of this machine alone (the user's runtime folder) is not shared:
// there a free lock is stale whatever machine its record names (after a change
// of the machine's name, say), and is taken over.
//
// Where the file system keeps no kernel locks at all (ENOLCK), the record is
// all there is: the lock is held while it names a running process of this
// machine.
//
// A lock file that an attempt made and could not use (its record could not
// be written: a full disk) is removed again; one that was there before stays.
//
// The file is opened only when it is a regular file, never through a link and
// never waiting (a pipe there holds nothing up); no other name beside it is
// ever used, and a name that is not a regular file is left as it is. The
// holder removes the file when it lets go.

#include "system/files/Folder.h"
#include "system/files/SystemError.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace plat::sys {

class LockFile {
public:
    enum class State {
        Unlocked,         // not taken yet, or let go
        Held,             // this object holds it
        HeldHere,         // another program, or copy, of this machine holds it
        OtherMachine,     // its file names another machine (holder()), that may hold it
        NotARegularFile,  // something else has the name (error() says what)
        Failed,           // it could not be made or written (error() says why)
    };

    // The lock file at path; its folder is reached through links, as named.
    explicit LockFile(const QString& path);
    // The lock file name in an open folder.
    LockFile(const Folder& folder, const QString& name);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // How old (in milliseconds) another machine's lock must be to be taken
    // over; 0, the default, never. A holder with it set renews its lock's time.
    void setOtherMachineStaleAfter(qint64 ms) { m_otherMachineStaleAfter = ms; }
    // How often (in milliseconds) the holder renews its lock's time; 0, the
    // default, a sixth of the stale age. An old-looking lock is watched for
    // twice this before it is taken over, so every program that shares a lock
    // must use the same.
    void setRenewEvery(qint64 ms) { m_renewEvery = ms; }
    // The folder is this machine's alone: a record never names another machine.
    void setLocalFolder(bool local) { m_localFolder = local; }

    // Takes the lock, trying again for up to waitMs while another holds it.
    // An old-looking lock of another machine must be watched (see above)
    // before it is taken over: the call then lasts until the watch ends, when
    // that is later, so that one left by a crash is taken over in one call.
    // Either way it returns within the longer of the two, never their sum.
    // Returns the state, Held when taken.
    State tryLock(int waitMs = 0);
    // Lets go, and removes the file.
    void unlock();

    bool isLocked() const { return m_state == State::Held; }
    State state() const { return m_state; }
    // The machine the file names, when it is another one.
    const QString& holder() const { return m_holder; }
    // The process the file names, and its program, when a program of this
    // machine holds the lock (HeldHere) and its record says who: 0 and empty
    // otherwise.
    qint64 holderPid() const { return m_holderPid; }
    const QString& holderProgram() const { return m_holderProgram; }

    // Whether the lock is still this object's, as far as can be told: held,
    // every renewal of its time done, and its name still the file held, with
    // this program's record. The error says why not, naming the lock file.
    FileError verify() const;
    const FileError& error() const { return m_error; }
    const QString& path() const { return m_path; }

    // Whether someone holds the lock at path now, as tryLock would judge it.
    // Only looks: it takes nothing, removes nothing, and opens nothing that is
    // not a regular file (which holds nothing). Another machine's lock counts
    // while it is not older than otherMachineStaleAfter (0: always) by this
    // machine's clock; it is not watched.
    static bool isHeld(const QString& path, qint64 otherMachineStaleAfter = 0);

private:
    // An old-looking lock of another machine as first seen, and when.
    struct Sighting {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 modified = 0;   // nanoseconds
        qint64 changed = 0;    // nanoseconds
        qint64 size = 0;
        QByteArray record;
        std::chrono::steady_clock::time_point since;

        bool sameAs(const Sighting& other) const;
    };

    State attempt();
    State refuse(State state, int fd);
    void removeUnused(int fd, const QByteArray& name);
    bool seenUnrenewed(int fd, const QByteArray& record, const std::optional<Sighting>& previous);
    std::chrono::milliseconds renewEvery() const;
    std::chrono::milliseconds watchFor() const { return 2 * renewEvery(); }
    void startRenewing();
    void stopRenewing();

    int m_dir = -1;    // the folder, open
    QString m_name;    // the name in it
    QString m_path;    // for messages
    int m_fd = -1;     // the file, while held
    bool m_kernel = true;   // held by the kernel's lock (not on the record alone)
    qint64 m_otherMachineStaleAfter = 0;
    qint64 m_renewEvery = 0;
    bool m_localFolder = false;
    std::optional<Sighting> m_watch;   // the lock watched by the last attempt
    // The holder's renewal of the file's time.
    std::thread m_renewer;
    mutable std::mutex m_renewMutex;
    std::condition_variable m_renewWake;
    bool m_renewStop = false;
    int m_renewFailure = 0;   // the error number of the first renewal that failed, under m_renewMutex
    State m_state = State::Unlocked;
    QString m_holder;
    qint64 m_holderPid = 0;
    QString m_holderProgram;
    FileError m_error;
};

} // namespace plat::sys
