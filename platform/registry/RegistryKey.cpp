/*
 * Gives access to registry keys by name: the static methods find, create or remove a key, and each
 * RegistryKey keeps only its root and decoded names. Every call opens a new RegistryStore and
 * finds the key again from those names. Writes use a Write store, which takes the file lock when
 * it is built, then change the settings and commit.
 */
#include "RegistryKey.h"
#include "RegistryStore.h"

namespace plat::registry {

std::optional<RegistryKey> RegistryKey::open(Root root, const QString& path)
{
    RegistryStore store(root);
    const auto group = store.findKey(RegistryStore::splitPath(path));
    if (!group)
        return std::nullopt;
    // The names come from the stored group, so path() shows the spelling already in the file. For
    // example, opening "software\\app" when the file holds "Software/App" gives "Software\\App".
    return RegistryKey(root, RegistryStore::keyNames(*group));
}

RegistryKey RegistryKey::create(Root root, const QString& path)
{
    RegistryStore store(root, RegistryStore::Access::Write);
    const QString group = store.createKey(RegistryStore::splitPath(path));
    store.commit();
    return RegistryKey(root, RegistryStore::keyNames(group));
}

bool RegistryKey::deleteKey(Root root, const QString& path)
{
    RegistryStore store(root, RegistryStore::Access::Write);
    const auto group = store.findKey(RegistryStore::splitPath(path));
    // An empty group is the root, which a path that is empty or only backslashes leads to; it is
    // refused.
    if (!group || group->isEmpty())
        return false;
    store.settings().remove(*group);
    store.commit();
    return true;
}

std::optional<QString> RegistryKey::value(const QString& name) const
{
    RegistryStore store(m_root);
    const auto group = store.findKey(m_names);
    if (!group)
        return std::nullopt;
    const auto entry = store.findValue(*group, name);
    if (!entry)
        return std::nullopt;
    return store.settings().value(*entry).toString();
}

void RegistryKey::setValue(const QString& name, const QString& data)
{
    RegistryStore store(m_root, RegistryStore::Access::Write);
    const auto group = store.findKey(m_names);
    if (!group)
        throw RegistryError(QStringLiteral("The registry key %1 has been deleted").arg(path()));
    store.setValue(*group, name, data);
    store.commit();
}

void RegistryKey::deleteValue(const QString& name)
{
    RegistryStore store(m_root, RegistryStore::Access::Write);
    const auto group = store.findKey(m_names);
    // With no key or no value, nothing is committed. The store, and with it the lock, goes when
    // the method returns.
    if (!group)
        return;
    if (const auto entry = store.findValue(*group, name)) {
        store.settings().remove(*entry);
        store.commit();
    }
}

QStringList RegistryKey::subKeys() const
{
    RegistryStore store(m_root);
    const auto group = store.findKey(m_names);
    // A missing key gives an empty list, the same as a key without subkeys.
    return group ? store.subKeys(*group) : QStringList();
}

QStringList RegistryKey::valueNames() const
{
    RegistryStore store(m_root);
    const auto group = store.findKey(m_names);
    return group ? store.valueNames(*group) : QStringList();
}

} // namespace plat::registry
