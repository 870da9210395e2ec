#include "Settings.h"
#include "RegistryKey.h"

namespace plat::registry {

namespace {
QString sectionPath(const QString& appName, const QString& section)
{
    return QStringLiteral("Software\\VB and VBA Program Settings\\%1\\%2").arg(appName, section);
}
} // namespace

QString getSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue)
{
    const auto k = RegistryKey::open(Root::CurrentUser, sectionPath(appName, section));
    if (!k)
        return defaultValue;
    return k->value(key).value_or(defaultValue);
}

void saveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    RegistryKey::create(Root::CurrentUser, sectionPath(appName, section)).setValue(key, value);
}

} // namespace plat::registry
