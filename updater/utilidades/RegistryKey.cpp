/*
 * Gives the registry-key object its behaviour over the platform registry by handing out small
 * numbers as handles. A process-wide map ties each handle to an open platform key, operations on
 * an open key look it up through that map, and a handle not in the map acts as no open key. Values
 * are stored as marked text and turned back into system types on reading, so setValue and Value
 * must agree on the marks. Platform failures become ErrorRegistro carrying one of the error
 * numbers below, and a thrown ErrorRegistro passes unchanged through the catch blocks, which only
 * catch RegistryError.
 */
#include "RegistryKey.h"

#include "registry/Registry.h"

#include <QHash>

#include <cmath>
#include <map>

namespace actualizador {

namespace {

using plat::registry::Root;

// The system's error numbers that the stand-in gives.
constexpr int ErrorNoEncontrado = 2;
constexpr int ErrorAccesoDenegado = 5;
constexpr int ErrorHandleNoValido = 6;
constexpr int ErrorNoSePuedeLeer = 1012;

// The system's value types.
constexpr int TipoTexto = 1;
constexpr int TipoBytes = 3;
constexpr int TipoNumero = 4;

const QString MarcaNumero = QStringLiteral("dword:");
const QString MarcaBytes = QStringLiteral("hex:");
const QString MarcaTexto = QStringLiteral("sz:");

// One map for the whole process, built on first use, so a handle given out by one object can be
// resolved through ClaveDe by any other.
std::map<quint32, plat::registry::RegistryKey>& abiertas()
{
    static std::map<quint32, plat::registry::RegistryKey> claves;
    return claves;
}

quint32 nuevoHandle(const plat::registry::RegistryKey& clave)
{
    // Counts up from 0x100, so the handle 0 that a failed open leaves behind is not found in the
    // map; an erased handle is not handed out again.
    static quint32 siguiente = 0x100;
    abiertas().emplace(siguiente, clave);
    return siguiente++;
}

// Only the two root numbers are known; any other gives nothing, which CreateKey turns into error
// 6, OpenKey into no key and DeleteKey into error 2.
std::optional<Root> raiz(quint32 hkey)
{
    if (hkey == HKEY_CURRENT_USER)
        return Root::CurrentUser;
    if (hkey == HKEY_LOCAL_MACHINE)
        return Root::LocalMachine;
    return std::nullopt;
}

bool empiezaPor(const QString& texto, const QString& marca)
{
    return texto.startsWith(marca, Qt::CaseInsensitive);
}

// A stored text split into its type and its data.
struct Guardado {
    int tipo;
    QString datos;
};

// A "dword:" text counts as a number only when the rest reads as hex, so "dword:zz" falls through
// and is read as plain text with its mark; "sz:dword:1" gives the text "dword:1", and an unmarked
// text is kept as it stands.
Guardado separar(const QString& texto)
{
    if (empiezaPor(texto, MarcaNumero)) {
        bool ok = false;
        texto.mid(MarcaNumero.size()).toUInt(&ok, 16);
        if (ok)
            return {TipoNumero, texto.mid(MarcaNumero.size())};
    }
    if (empiezaPor(texto, MarcaBytes))
        return {TipoBytes, texto.mid(MarcaBytes.size())};
    return {TipoTexto, empiezaPor(texto, MarcaTexto) ? texto.mid(MarcaTexto.size()) : texto};
}

// Puts "sz:" before a text that starts like a mark, so separar gives back the same text: "hex:1"
// is stored as "sz:hex:1" and read back as "hex:1".
QString textoGuardado(const QString& texto)
{
    if (empiezaPor(texto, MarcaNumero) || empiezaPor(texto, MarcaBytes) || empiezaPor(texto, MarcaTexto))
        return MarcaTexto + texto;
    return texto;
}

// A byte written in hexadecimal, one or two digits.
std::optional<quint8> byteDeHex(const QString& texto)
{
    // Spaces around the digits are allowed, so " 1b" gives 0x1B, while "123" or "g" gives nothing.
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 2)
        return std::nullopt;
    bool ok = false;
    const uint valor = t.toUInt(&ok, 16);
    return ok ? std::optional<quint8>(quint8(valor)) : std::nullopt;
}

std::optional<quint32> numero32(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
        // Small integers pass through a 64-bit value, so a negative one keeps its two's-complement
        // pattern: -1 becomes 0xFFFFFFFF.
        return quint32(valor.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        // Values up to 4294967295 keep their 32-bit pattern.
        const double d = std::round(valor.toDouble());
        // Rounds first, so 2.6 is written as 3; anything below the signed or above the unsigned
        // 32-bit range is refused, and setValue then writes nothing.
        if (d < -2147483648.0 || d > 4294967295.0)
            return std::nullopt;
        return quint32(qint64(d));
    }
    default:
        return std::nullopt;
    }
}

} // namespace

// what() reads as the source, a colon and the description, for example "RegistryKey.DeleteKey:
// Error al borrar la clave 'x'".
ErrorRegistro::ErrorRegistro(int numero, const QString& origen, const QString& descripcion)
    : std::runtime_error((origen + QStringLiteral(": ") + descripcion).toStdString()), m_numero(numero),
      m_origen(origen), m_descripcion(descripcion)
{
}

RegistryKey::~RegistryKey()
{
    // Erases the entry even when the handle was handed out, so a holder's handle stops resolving
    // once this object is gone.
    abiertas().erase(m_handle);
}

std::optional<plat::registry::RegistryKey> RegistryKey::ClaveDe(quint32 handle)
{
    const auto it = abiertas().find(handle);
    if (it == abiertas().end())
        return std::nullopt;
    return it->second;
}

void RegistryKey::soltar()
{
    // A handle handed out stays open for whoever holds it.
    if (m_marca == 'D')
        abiertas().erase(m_handle);
    // Afterwards the object owns no handle, so Handle must be called again before a later handle
    // is kept open for someone else.
    m_marca = 'D';
    m_handle = 0;
}

bool RegistryKey::CreateKey(quint32 hkeyRoot, const QString& sSubkey, const QString&, int, int)
{
    // Drops any key already held before opening the new one; on an unknown root the object is left
    // with handle 0.
    soltar();
    const auto r = raiz(hkeyRoot);
    const QString origen = QStringLiteral("RegistryKey.CreateKey");
    const QString descripcion = QStringLiteral("Error al crear la clave '") + sSubkey + QLatin1Char('\'');
    if (!r)
        throw ErrorRegistro(ErrorHandleNoValido, origen, descripcion);
    try {
        // The result is true only when this open, done before creating, found no subkey.
        const bool nueva = !plat::registry::RegistryKey::open(*r, sSubkey).has_value();
        m_handle = nuevoHandle(plat::registry::RegistryKey::create(*r, sSubkey));
        return nueva;
    } catch (const plat::registry::RegistryError&) {
        // Any platform failure while opening or creating is reported as access denied (5).
        throw ErrorRegistro(ErrorAccesoDenegado, origen, descripcion);
    }
}

void RegistryKey::OpenKey(quint32 hkeyRoot, const QString& sSubkey, int)
{
    soltar();
    // A missing root or subkey leaves handle 0 without throwing, so later reads see no key.
    if (const auto r = raiz(hkeyRoot))
        if (const auto clave = plat::registry::RegistryKey::open(*r, sSubkey))
            m_handle = nuevoHandle(*clave);
}

void RegistryKey::CloseKey()
{
    // Unlike soltar, this erases even a handed-out handle, and it resets ownership so the next
    // open starts owned.
    abiertas().erase(m_handle);
    m_handle = 0;
    m_marca = 'D';
}

quint32 RegistryKey::Handle()
{
    // Marks the handle as handed out: the next soltar, run by CreateKey or OpenKey, keeps its map
    // entry so ClaveDe still resolves it.
    m_marca = 'E';
    return m_handle;
}

qint64 RegistryKey::GetRegistryValueLen(const QString& sName, int& lType, qint64& lLength) const
{
    const auto c = clave();
    // With no open key both outputs stay as passed in and nothing is thrown.
    if (!c)
        return lLength;
    // Readability is checked before the value is looked up, so error 1012 comes even for a missing
    // value.
    if (!plat::registry::Registry::readable(c->root()))
        throw ErrorRegistro(ErrorNoSePuedeLeer, QStringLiteral("RegistryKey.GetRegistryValueLen"),
                            QStringLiteral("Error al recuperar el tipo y la longitud de un valor en el registro "
                                           "value '") +
                                sName + QLatin1Char('\''));
    if (const std::optional<QString> guardado = c->value(sName)) {
        const Guardado valor = separar(*guardado);
        lType = valor.tipo;
        switch (valor.tipo) {
        case TipoNumero:
            lLength = 4;
            break;
        case TipoBytes:
            // Counts bytes by commas: "0a,1b,2c" gives 3, and "hex:" with nothing after it gives
            // 0.
            lLength = valor.datos.isEmpty() ? 0 : valor.datos.count(QLatin1Char(',')) + 1;
            break;
        // The text is measured in the local 8-bit encoding, so "abc" gives 4.
        default:
            lLength = valor.datos.toLocal8Bit().size() + 1;   // with its terminating NUL
        }
    }
    return lLength;
}

QVariant RegistryKey::Value(const QString& sName) const
{
    int tipo = 0;
    qint64 longitud = 0;
    // Called for the type and length, and for its 1012 error; the value itself is read again
    // below.
    GetRegistryValueLen(sName, tipo, longitud);
    const auto c = clave();
    const std::optional<QString> guardado = c ? c->value(sName) : std::nullopt;
    // tipo stays 0 when the key or the value is missing, which gives an invalid QVariant.
    if (tipo == 0 || !guardado)
        return {};
    const QString datos = separar(*guardado).datos;
    switch (tipo) {
    case TipoNumero:
        // Returned as qint64, so a stored ffffffff reads as 4294967295.
        return qint64(datos.toUInt(nullptr, 16));
    case TipoBytes: {
        if (longitud < 1)
            return QStringLiteral("(valor binario de longitud cero)");
        QStringList partes;
        for (const QString& parte : datos.split(QLatin1Char(','))) {
            const auto b = byteDeHex(parte);
            // A byte that does not parse is reported as access denied (5), as in setValue.
            if (!b)
                throw ErrorRegistro(ErrorAccesoDenegado, QStringLiteral("RegistryKey.Get Value"),
                                    QStringLiteral("Error al recuperar un valor en el registrovalue '") + sName +
                                        QLatin1Char('\''));
            // Bytes come back upper-case and unpadded: a stored "0a,1b" becomes "A,1B".
            partes << QString::number(*b, 16).toUpper();
        }
        return partes.join(QLatin1Char(','));
    }
    default:
        // Only the unnamed default value holding empty text gets this marker, since empty text has
        // length 1; a named empty text comes back empty.
        if (longitud <= 1 && sName.isEmpty())
            return QStringLiteral("(valor no establecido)");
        return datos;
    }
}

void RegistryKey::setValue(const QString& sName, const QVariant& vValue)
{
    // sName is split at its first colon and the prefix is upper-cased: "dword:Ver" gives prefix
    // "DWORD:" and name "Ver"; with no colon the prefix is empty and nothing is written.
    const qsizetype dosPuntos = sName.indexOf(QLatin1Char(':'));
    const QString prefijo = sName.left(dosPuntos + 1).toUpper();
    const QString nombre = sName.mid(dosPuntos + 1);
    const QString origen = QStringLiteral("RegistryKey.SetValue");
    const QString descripcion =
        QStringLiteral("Error al grabar un valor en el registro value '") + nombre + QLatin1Char('\'');

    QString guardado;
    if (prefijo == QLatin1String("SZ:")) {
        guardado = textoGuardado(vValue.toString());
    } else if (prefijo == QLatin1String("BINARY:")) {
        QStringList bytes;
        const QString texto = vValue.toString();
        // An empty text stores "hex:" with no bytes, which reads back with length 0.
        if (!texto.isEmpty())
            for (const QString& parte : texto.split(QLatin1Char(','))) {
                const auto b = byteDeHex(parte);
                if (!b)
                    throw ErrorRegistro(ErrorAccesoDenegado, origen, descripcion);
                // Each byte is written as two lower-case digits: "A,1B" is stored as "hex:0a,1b".
                bytes << QStringLiteral("%1").arg(*b, 2, 16, QLatin1Char('0'));
            }
        guardado = MarcaBytes + bytes.join(QLatin1Char(','));
    } else if (prefijo == QLatin1String("DWORD:")) {
        const auto n = numero32(vValue);
        if (!n)
            return;
        // Eight hex digits: 255 is stored as "dword:000000ff".
        guardado = MarcaNumero + QStringLiteral("%1").arg(*n, 8, 16, QLatin1Char('0'));
    } else {
        return;
    }

    // The key is looked up only after the value is built, so a bad prefix or number returns
    // quietly even with no key open, and a bad byte throws 5 before a missing key could throw 6.
    auto c = clave();
    if (!c)
        throw ErrorRegistro(ErrorHandleNoValido, origen, descripcion);
    try {
        c->setValue(nombre, guardado);
    } catch (const plat::registry::RegistryError&) {
        throw ErrorRegistro(ErrorAccesoDenegado, origen, descripcion);
    }
}

QStringList RegistryKey::ValueNames() const
{
    QStringList nombres;
    if (const auto c = clave())
        for (const QString& nombre : c->valueNames())
            if (!nombre.isEmpty())
                nombres << nombre;
    return nombres;
}

QStringList RegistryKey::SubKeyNames() const
{
    const auto c = clave();
    // Unlike ValueNames, having no open key is an error (6) here.
    if (!c)
        throw ErrorRegistro(ErrorHandleNoValido, QStringLiteral("RegistryKey.GetValues"),
                            QStringLiteral("Error al obtener los nombres de las subclaves de una clave del registro"));
    return c->subKeys();
}

void RegistryKey::DeleteKey(quint32 hkeyRoot, const QString& sSubkey)
{
    const auto r = raiz(hkeyRoot);
    const QString origen = QStringLiteral("RegistryKey.DeleteKey");
    const QString descripcion = QStringLiteral("Error al borrar la clave '") + sSubkey + QLatin1Char('\'');
    try {
        // The ErrorRegistro thrown here is not a RegistryError, so it leaves with number 2; only
        // platform failures become 5.
        if (!r || !plat::registry::RegistryKey::deleteKey(*r, sSubkey))
            throw ErrorRegistro(ErrorNoEncontrado, origen, descripcion);
    } catch (const plat::registry::RegistryError&) {
        throw ErrorRegistro(ErrorAccesoDenegado, origen, descripcion);
    }
    // Reached only on success, and closes this object's key whether or not it is the one deleted.
    CloseKey();
}

void RegistryKey::DeleteValue(const QString& sName)
{
    const QString origen = QStringLiteral("RegistryKey.DeleteValue");
    const QString descripcion = QStringLiteral("Error al borrar el valor del registro '") + sName + QLatin1Char('\'');
    auto c = clave();
    // A missing value is checked first, so it gives 2 rather than a platform failure.
    if (!c || !c->value(sName))
        throw ErrorRegistro(ErrorNoEncontrado, origen, descripcion);
    try {
        c->deleteValue(sName);
    } catch (const plat::registry::RegistryError&) {
        throw ErrorRegistro(ErrorAccesoDenegado, origen, descripcion);
    }
}

} // namespace actualizador
