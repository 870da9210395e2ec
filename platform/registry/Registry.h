#pragma once
// The two roots of the registry and where their files live.
//
// Each root is one INI file. The machine root is found by one rule, the same
// for every program of the system, so that registration and look-up always
// meet in the same file:
//   1. a file set with Registry::setRootFile (tests, or a program that knows better);
//   2. otherwise the environment variable BRUMEL_MACHINE_REGISTRY;
//   3. otherwise the machine registry of the program folder that the running
//      executable belongs to: "registry.ini" in that folder's system folder
//      ("system/" unless its brumel.ini names another).
// An executable belongs to the folder it lies in, or, when it lies in the
// system folder of a program folder (as the registration tool does), to that
// program folder. So `<folder>/Brumel` and `<folder>/system/regsvr32` use
// the same file.
// The user root follows the same order with BRUMEL_USER_REGISTRY and, last,
// "<user configuration folder>/Brumel/registry.ini".

#include <QString>

#include <stdexcept>

namespace plat::registry {

enum class Root { CurrentUser, LocalMachine };

// A registry file that could not be written.
class RegistryError : public std::runtime_error {
public:
    explicit RegistryError(const QString& message, bool unconfirmed = false);
    // The file was written whole and is in place, but the disk did not
    // confirm it (its folder's sync failed): what was written stands.
    bool unconfirmed() const { return m_unconfirmed; }

private:
    bool m_unconfirmed;
};

class Registry {
public:
    // The file that holds root now.
    static QString rootFile(Root root);
    // Points root at path; an empty path goes back to the rule above.
    static void setRootFile(Root root, const QString& path);

    // False when root's file is there but cannot be read (no permission, not
    // a file, not in the registry's format): its keys then seem to be missing.
    static bool readable(Root root);
    // Why root's file is there but cannot be read, in Spanish, naming it
    // (a link where links are refused, a pipe, a damaged file); empty when
    // it can be read or is not there.
    static QString readError(Root root);

    // The machine registry file of a program folder.
    static QString machineFileOf(const QString& programFolder);
    // The program folder that an executable lying in executableFolder belongs to.
    static QString programFolderOf(const QString& executableFolder);

    // A registry file's lock (its name and ".lock") whose file names another
    // machine is taken for one left by a crash there once it is older than
    // this, and seen not renewed (see LockFile): a shared program folder's
    // file system may not carry kernel locks from one machine to another.
    static constexpr qint64 OtherMachineLockStaleMs = 30000;
};

} // namespace plat::registry
