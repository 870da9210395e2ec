#pragma once
// One open key of the registry, in the manner of the system's registry
// interface: open or create it, read and write typed values, list its values
// and subkeys, delete keys and values. Built over the platform registry,
// whose values are text: a number is kept as "dword:" and eight hex digits,
// bytes as "hex:" and two-digit hex bytes separated by commas, and a text
// that begins with one of those marks (or "sz:") as "sz:" and the text.
//
// Failures are thrown as ErrorRegistro with the registry's error number, the
// operation as its source and a description.

#include "registry/RegistryKey.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <stdexcept>

namespace actualizador {

// The two roots, with the system's numbers.
inline constexpr quint32 HKEY_CURRENT_USER = 0x80000001u;
inline constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;

class ErrorRegistro : public std::runtime_error {
public:
    ErrorRegistro(int numero, const QString& origen, const QString& descripcion);
    int numero() const { return m_numero; }
    QString origen() const { return m_origen; }
    QString descripcion() const { return m_descripcion; }

private:
    int m_numero;
    QString m_origen;
    QString m_descripcion;
};

class RegistryKey {
public:
    RegistryKey() = default;
    // Closes the open key, also when its handle was handed out.
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Creates or opens the subkey; true when it was newly created. The class,
    // options and rights of the system's call have no counterpart here.
    bool CreateKey(quint32 hkeyRoot, const QString& sSubkey, const QString& sClass = {}, int lOptions = 0,
                   int lRights = 0);
    // Opens the subkey; when it does not exist the handle becomes 0 and nothing is thrown.
    void OpenKey(quint32 hkeyRoot, const QString& sSubkey, int lRights = 0);
    // Writes nothing: every change reached the registry file when it was
    // made, so closing cannot fail.
    void CloseKey();
    // The open handle; from now on a later open leaves it open for whoever holds it.
    quint32 Handle();

    // A text, the bytes as "A,1B,2C", or the number (never negative);
    // an invalid QVariant when the value is missing or no key is open.
    // Throws 1012 when the registry file cannot be read.
    QVariant Value(const QString& sName) const;
    // sName carries the type: "SZ:name", "BINARY:name" (bytes "0A,1B,2C"; one
    // digit per byte is accepted too) or "DWORD:name"; another prefix writes nothing.
    void setValue(const QString& sName, const QVariant& vValue);
    QStringList ValueNames() const;
    QStringList SubKeyNames() const;
    void DeleteKey(quint32 hkeyRoot, const QString& sSubkey);
    void DeleteValue(const QString& sName);

    // The key a handle stands for, while it is open.
    static std::optional<plat::registry::RegistryKey> ClaveDe(quint32 handle);

private:
    std::optional<plat::registry::RegistryKey> clave() const { return ClaveDe(m_handle); }
    // The type of a value (1 text, 3 bytes, 4 number) and the length of its
    // data, as the system would store them; both are left as they were when
    // the value is missing. Throws 1012 when the registry file cannot be read.
    qint64 GetRegistryValueLen(const QString& sName, int& lType, qint64& lLength) const;
    void soltar();

    quint32 m_handle = 0;
    char m_marca = 'D';   // 'D' while the object owns the handle, 'E' once handed out
};

} // namespace actualizador
