#include "Registry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace plat::registry {

namespace {

QString& overrideFor(Root root)
{
    static QString user;
    static QString machine;
    return root == Root::CurrentUser ? user : machine;
}

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists, ask the kernel directly.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

} // namespace

RegistryError::RegistryError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString Registry::rootFile(Root root)
{
    if (const QString& path = overrideFor(root); !path.isEmpty())
        return path;
    const char* variable = root == Root::CurrentUser ? "BRUMEL_USER_REGISTRY" : "BRUMEL_MACHINE_REGISTRY";
    if (const QString path = qEnvironmentVariable(variable); !path.isEmpty())
        return path;
    if (root == Root::CurrentUser)
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/Brumel/registry.ini");
    return programFolder() + QStringLiteral("/system/registry.ini");
}

void Registry::setRootFile(Root root, const QString& path)
{
    overrideFor(root) = path;
}

} // namespace plat::registry
