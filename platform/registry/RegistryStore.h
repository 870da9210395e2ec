#pragma once
// Access to one root's INI file, shared by the registry classes.
//
// A registry key is a QSettings group and a value is an entry in it. Names
// are stored with the spelling they were first written with and are found
// without regard to case. Every key carries a marker entry ".", so that a key
// without values still exists. Characters that QSettings would take for a
// group separator ('/', '\'), the escape character '%' and a name that is
// just "." are stored percent-encoded; the empty (default) value name is "%".
//
// A store works on a private copy of the file. One opened for writing holds
// the file's lock until it is destroyed, and commit() writes its copy back
// whole through the file service. QSettings' own writing is not used for the
// file itself: it reports success even when its last write to disk failed.

#include "Registry.h"

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace plat::sys {
class LockFile;
enum class Links;
}

namespace plat::registry {

class RegistryStore {
public:
    enum class Access { Read, Write };

    // A store for writing throws RegistryError when the file is locked too long
    // by another program or cannot be read.
    explicit RegistryStore(Root root, Access access = Access::Read);
    ~RegistryStore();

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

    // Sets the value name of group, keeping the spelling of an existing one.
    void setValue(const QString& group, const QString& name, const QString& data);

    QStringList subKeys(const QString& group);
    QStringList valueNames(const QString& group);

    QSettings& settings() { return *m_settings; }
    // False when the file is there but could not be read (it is then read as empty).
    bool readable() const { return !m_unreadable && m_settings->status() == QSettings::NoError; }
    // Why it could not be read, naming the file; empty when it could.
    QString readError() const;
    // Writes pending changes; throws RegistryError, saying why in Spanish, if
    // the file cannot be written. The file is then as it was. A file that
    // would be written with the bytes it already holds is left untouched.
    void commit();

    static QString encode(const QString& name);
    static QString decode(const QString& stored);

private:
    void lock();
    // The entry name for a value of group that does not exist yet.
    static QString newValueEntry(const QString& group, const QString& name);
    static bool sameName(const QString& stored, const QString& name);
    static std::optional<QString> findChild(const QStringList& children, const QString& name);

    QString m_file;
    sys::Links m_links;   // whether a link at the file's name is read and written through
    bool m_writable = false;
    bool m_unreadable = false;
    QString m_readError;                     // why, when it is unreadable
    std::optional<QByteArray> m_read;        // the file as it was read; nullopt if it did not exist
    std::unique_ptr<sys::LockFile> m_lock;
    std::unique_ptr<QTemporaryDir> m_scratch;
    std::unique_ptr<QSettings> m_settings;   // destroyed before the copy it works on
};

} // namespace plat::registry
