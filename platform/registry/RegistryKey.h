#pragma once
// One key of the registry: a path of names separated by backslashes under a
// root, holding named text values and subkeys. Key and value names compare
// without regard to case and keep the spelling they were first written with.
//
// A RegistryKey names its key; it holds no open file. Each call reads the
// root's file afresh, so changes made by another program are seen. Writes
// throw RegistryError when the file cannot be written.

#include "Registry.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace plat::registry {

class RegistryKey {
public:
    // The key at path, or nullopt if it does not exist. An empty path is the root.
    static std::optional<RegistryKey> open(Root root, const QString& path);
    // The key at path, created with its missing parents if needed.
    static RegistryKey create(Root root, const QString& path);
    // Removes the key with its values and all its subkeys. False if there was
    // no such key; the root itself is never removed.
    static bool deleteKey(Root root, const QString& path);

    Root root() const { return m_root; }
    // The key's path with its stored spelling.
    QString path() const { return m_names.join(QLatin1Char('\\')); }

    // nullopt when the value, or the key itself, does not exist.
    std::optional<QString> value(const QString& name) const;
    // Throws RegistryError if the key has been deleted meanwhile.
    void setValue(const QString& name, const QString& data);
    void deleteValue(const QString& name);

    QStringList subKeys() const;
    QStringList valueNames() const;

private:
    RegistryKey(Root root, QStringList names) : m_root(root), m_names(std::move(names)) {}

    Root m_root;
    QStringList m_names;
};

} // namespace plat::registry
