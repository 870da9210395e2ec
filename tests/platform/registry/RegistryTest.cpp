/*
 * Checks where each registry root's file is looked up: an override set in code wins, then an
 * environment variable, then a default beside the program for the machine root or in the user's
 * configuration folder for the user root.
 */
#include "registry/Registry.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardPaths>

using plat::registry::Registry;
using plat::registry::Root;

namespace {

// Sets or clears an environment variable for the life of the object.
class EnvVar {
public:
    // Records whether the variable was set and its old value before changing it, so the destructor
    // can tell a variable that was unset from one set to empty.
    EnvVar(const char* name, const QString& value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        // Cases pass {} for no environment, which is a null QString and so unsets the variable.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    ~EnvVar()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

TEST(RegistryRootTest, RootFileFollowsOverrideThenEnvironmentThenProgramFolder)
{
    const QString programDefault = QCoreApplication::applicationDirPath() + "/system/registry.ini";
    const QString userDefault =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Brumel/registry.ini";
    const struct {
        const char* name;
        Root root;
        QString override;
        QString environment;
        QString expected;
    } cases[] = {
        {"machine, nothing set", Root::LocalMachine, {}, {}, programDefault},
        {"machine, environment", Root::LocalMachine, {}, "/srv/reg/m.ini", "/srv/reg/m.ini"},
        {"machine, override wins", Root::LocalMachine, "/o/m.ini", "/srv/reg/m.ini", "/o/m.ini"},
        {"user, nothing set", Root::CurrentUser, {}, {}, userDefault},
        {"user, environment", Root::CurrentUser, {}, "/srv/reg/u.ini", "/srv/reg/u.ini"},
        {"user, override wins", Root::CurrentUser, "/o/u.ini", "/srv/reg/u.ini", "/o/u.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const char* variable = c.root == Root::LocalMachine ? "BRUMEL_MACHINE_REGISTRY" : "BRUMEL_USER_REGISTRY";
        EnvVar env(variable, c.environment);
        Registry::setRootFile(c.root, c.override);
        EXPECT_EQ(Registry::rootFile(c.root), c.expected);
        // Clearing the override after each case keeps it from winning in the next one.
        Registry::setRootFile(c.root, {});
    }
}

} // namespace
