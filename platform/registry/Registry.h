#pragma once
// The two roots of the registry and where their files live.
//
// Each root is one INI file. The machine root is found by one rule, the same
// for every program of the system, so that registration and look-up always
// meet in the same file:
//   1. a file set with Registry::setRootFile (tests, or a program that knows better);
//   2. otherwise the environment variable BRUMEL_MACHINE_REGISTRY;
//   3. otherwise "<program folder>/system/registry.ini", the program folder
//      being the folder of the running executable.
// The user root follows the same order with BRUMEL_USER_REGISTRY and, last,
// "<user configuration folder>/Brumel/registry.ini".

#include <QString>

#include <stdexcept>

namespace plat::registry {

enum class Root { CurrentUser, LocalMachine };

// A registry file that could not be written.
class RegistryError : public std::runtime_error {
public:
    explicit RegistryError(const QString& message);
};

class Registry {
public:
    // The file that holds root now.
    static QString rootFile(Root root);
    // Points root at path; an empty path goes back to the rule above.
    static void setRootFile(Root root, const QString& path);
};

} // namespace plat::registry
