#pragma once
#include <QString>
#include <memory>

namespace plat::sys {

class LockFile;

// Holds a lock file in a folder while the program runs, so that a second
// copy started from the same program folder can tell (see LockFile). Only a
// copy that really runs keeps another from starting: a lock left by a crash
// (empty, cut short, its process gone) is taken over. A lock whose file names
// another machine (a shared folder) is never taken over from here: whether a
// copy still runs there cannot be told; but in a folder of this machine alone
// (setLocalFolder) a record names no other machine. A lock file that is not a
// regular file (a pipe, a socket, a folder, a link) is neither opened nor
// removed.
class SingleInstance {
public:
    // What acquire() found.
    enum class State {
        Held,            // this copy holds the lock
        RunningHere,     // a copy on this machine holds it
        OtherMachine,    // a copy on another machine holds it (a shared folder), or
                         // crashed there: from here it cannot be told which
        NotARegularFile, // the lock file is something else: it was left alone
        Failed,          // the lock file could not be written: error() says why
    };

    explicit SingleInstance(const QString& folder, const QString& name);
    ~SingleInstance();
    // The folder is this machine's alone, such as the user's runtime folder.
    void setLocalFolder(bool local) { m_localFolder = local; }
    // True when this copy now holds the lock; otherwise state() says why not.
    bool acquire();
    bool held() const;
    void release();
    State state() const { return m_state; }
    // The machine named in the lock file, when another one holds it.
    const QString& holder() const { return m_holder; }
    // Why the lock file could not be used, naming it (State::Failed: it could
    // not be made or written; State::NotARegularFile: what it is instead).
    const QString& error() const { return m_error; }
    QString lockPath() const { return m_path; }

    // True when a running copy holds the lock of name in folder. Only looks:
    // it neither takes the lock nor removes a stale one, and opens nothing
    // that is not a regular file.
    static bool isHeld(const QString& folder, const QString& name);

private:
    QString m_path;
    std::unique_ptr<LockFile> m_lock;
    bool m_localFolder = false;
    State m_state = State::RunningHere;
    QString m_holder;
    QString m_error;
};

} // namespace plat::sys
