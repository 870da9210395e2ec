#pragma once
#include <QString>
#include <memory>

class QLockFile;

namespace plat::sys {

// Holds a lock file in a folder while the program runs, so a second copy
// started from the same program folder can tell. A lock left behind by a
// crashed copy on this machine does not block a start. A lock file that is
// not a regular file (a pipe, a socket, a folder, a link) is neither opened
// nor removed: nobody can tell from it whether a copy runs.
class SingleInstance {
public:
    // What acquire() found.
    enum class State {
        Held,            // this copy holds the lock
        RunningHere,     // a copy on this machine holds it
        OtherMachine,    // a copy on another machine holds it (a shared folder), or
                         // crashed there: from here it cannot be told which
        NotARegularFile, // the lock file is something else: it was left alone
    };

    explicit SingleInstance(const QString& folder, const QString& name);
    ~SingleInstance();
    // True when this copy now holds the lock; otherwise state() says why not.
    bool acquire();
    bool held() const;
    void release();
    State state() const { return m_state; }
    // The machine named in the lock file, when another one holds it.
    const QString& holder() const { return m_holder; }
    QString lockPath() const { return m_path; }

    // True when a running copy holds the lock of name in folder. Only looks:
    // it neither takes the lock nor removes a stale one, and opens nothing
    // that is not a regular file.
    static bool isHeld(const QString& folder, const QString& name);

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    State m_state = State::RunningHere;
    QString m_holder;
};

} // namespace plat::sys
