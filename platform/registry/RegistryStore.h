#pragma once
// Access to one root's INI file, shared by the registry classes.
//
// A registry key is a QSettings group and a value is an entry in it. Names
// are stored with the spelling they were first written with and are found
// without regard to case. Every key carries a marker entry ".", so that a key
// without values still exists. Characters that QSettings would take for a
// group separator ('/', '\'), the escape character '%' and a name that is
// just "." are stored percent-encoded; the empty (default) value name is "%".

#include "Registry.h"

#include <QSettings>
#include <QStringList>

#include <optional>

namespace plat::registry {

class RegistryStore {
public:
    explicit RegistryStore(Root root);

    // Splits "A\\B\\C" into its names, skipping empty ones.
    static QStringList splitPath(const QString& path);

    // The stored group of the key named by names, or nullopt if it does not exist.
    std::optional<QString> findKey(const QStringList& names);
    // As findKey, creating what is missing with the spelling given.
    QString createKey(const QStringList& names);
    // Display names of the keys on the way to group.
    static QStringList keyNames(const QString& group);

    // The stored entry name of a value of group, or nullopt if it has none.
    std::optional<QString> findValue(const QString& group, const QString& name);
    // The entry name for a value of group that does not exist yet.
    static QString newValueEntry(const QString& group, const QString& name);

    QStringList subKeys(const QString& group);
    QStringList valueNames(const QString& group);

    QSettings& settings() { return m_settings; }
    // Writes pending changes; throws RegistryError if the file cannot be written.
    void commit();

    static QString encode(const QString& name);
    static QString decode(const QString& stored);

private:
    static bool sameName(const QString& stored, const QString& name);
    static std::optional<QString> findChild(const QStringList& children, const QString& name);

    QSettings m_settings;
};

} // namespace plat::registry
