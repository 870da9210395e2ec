/*
 * Works out which INI file holds each registry root, and answers whether that file can be read by
 * opening a fresh read-only RegistryStore on each call. rootFile tries three sources in order: an
 * override set in this process, an environment variable, then a default. The machine default comes
 * from the running executable's folder, passed through programFolderOf and then machineFileOf. The
 * overrides live in function-local statics, which rootFile and setRootFile both use.
 */
#include "Registry.h"
#include "RegistryStore.h"

#include "system/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace plat::registry {

namespace {

// One override per root for the life of the process; empty means none is set. Only CurrentUser
// selects user, and any other root selects machine.
QString& overrideFor(Root root)
{
    static QString user;
    static QString machine;
    return root == Root::CurrentUser ? user : machine;
}

// Without an application object, the path of /proc/self/exe is resolved and its last element
// dropped, so "/opt/p/bin/app" gives "/opt/p/bin".
QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists, ask the kernel directly.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

bool holdsSettings(const QString& folder)
{
    return QFileInfo(QDir(folder).filePath(QStringLiteral("brumel.ini"))).isFile();
}

// canonicalFilePath is empty for a path that does not exist, so a cleaned absolute path is used
// instead and two missing folders still compare.
QString canonical(const QString& folder)
{
    const QString path = QFileInfo(folder).canonicalFilePath();
    return path.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : path;
}

} // namespace

RegistryError::RegistryError(const QString& message, bool unconfirmed)
    : std::runtime_error(message.toStdString()), m_unconfirmed(unconfirmed)
{
}

QString Registry::rootFile(Root root)
{
    // An override wins over the environment variable.
    if (const QString& path = overrideFor(root); !path.isEmpty())
        return path;
    const char* variable = root == Root::CurrentUser ? "BRUMEL_USER_REGISTRY" : "BRUMEL_MACHINE_REGISTRY";
    if (const QString path = qEnvironmentVariable(variable); !path.isEmpty())
        return path;
    if (root == Root::CurrentUser)
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/Brumel/registry.ini");
    return machineFileOf(programFolderOf(executableFolder()));
}

void Registry::setRootFile(Root root, const QString& path)
{
    overrideFor(root) = path;
}

bool Registry::readable(Root root)
{
    RegistryStore store(root);
    return store.readable();
}

QString Registry::readError(Root root)
{
    RegistryStore store(root);
    return store.readError();
}

QString Registry::machineFileOf(const QString& programFolder)
{
    return QDir(plat::sys::systemFolderOf(programFolder)).filePath(QStringLiteral("registry.ini"));
}

QString Registry::programFolderOf(const QString& executableFolder)
{
    const QString folder = QDir::cleanPath(QDir(executableFolder).absolutePath());
    if (holdsSettings(folder))
        return folder;
    // The registration tool lives in the system folder of its program folder.
    const QString parent = QFileInfo(folder).absolutePath();
    // parent != folder stops at the file system root, where a folder is its own parent. Comparing
    // canonical paths makes links count as the same folder.
    if (parent != folder && holdsSettings(parent) &&
        canonical(plat::sys::systemFolderOf(parent)) == canonical(folder))
        return parent;
    // The folder itself is returned even when it holds no brumel.ini.
    return folder;
}

} // namespace plat::registry
