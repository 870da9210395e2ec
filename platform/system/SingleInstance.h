#pragma once
#include <QString>
#include <memory>

class QLockFile;

namespace plat::sys {

// Holds a lock file in a folder while the program runs, so a second copy
// started from the same program folder can tell. A lock left behind by a
// crashed copy does not block a start.
class SingleInstance {
public:
    explicit SingleInstance(const QString& folder, const QString& name);
    ~SingleInstance();
    // True when this copy now holds the lock; false when another running copy does.
    bool acquire();
    bool held() const;
    void release();
    QString lockPath() const { return m_path; }

    // True when a running copy holds the lock of name in folder. Only looks:
    // it neither takes the lock nor removes a stale one.
    static bool isHeld(const QString& folder, const QString& name);

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace plat::sys
