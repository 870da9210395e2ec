/*
 * Reads and writes per-user text settings under a path made from the application and section
 * names: reading opens the section's key, and writing creates the section path in a store that is
 * committed once.
 */
#include "Settings.h"
#include "RegistryKey.h"
#include "RegistryStore.h"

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
    // When the section exists but has no value for key, defaultValue is returned as well.
    return k->value(key).value_or(defaultValue);
}

void saveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    // One store: the key and its value are written to the file together.
    RegistryStore store(Root::CurrentUser, RegistryStore::Access::Write);
    store.setValue(store.createKey(RegistryStore::splitPath(sectionPath(appName, section))), key, value);
    store.commit();
}

} // namespace plat::registry
