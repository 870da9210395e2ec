/*
 * Enciphers and deciphers password text with libsodium's secret box, which uses a random nonce per
 * call and authenticates the result. cifrar encodes the text as UTF-8, seals it, and returns
 * base64 of the nonce followed by the box. descifrar undoes those steps and gives nullopt on any
 * decoding, length or authentication failure. Both call iniciarSodium first, so callers never
 * initialise the library themselves. The plaintext byte buffers are wiped with borrar once used,
 * and Clave wipes its own key when destroyed.
 */
#include "Cifrado.h"

#include <QByteArray>

#include <sodium.h>

#include <stdexcept>

namespace cifralia {

// This ties the header's key size to libsodium's, so datos() always hands crypto_secretbox exactly
// as many bytes as it reads.
static_assert(Clave::Bytes == crypto_secretbox_KEYBYTES);

namespace {

void iniciarSodium()
{
    // Safe to call again; fails only when the system offers no random source.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot be initialised");
}

// Overwrites a buffer that held a password before it is freed.
void borrar(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), size_t(bytes.size()));
}

} // namespace

std::optional<Clave> Clave::desdeHex(const QString& hex)
{
    const QByteArray digitos = hex.trimmed().toLatin1();
    // The length is checked before parsing: 32 key bytes need exactly 64 digits, after surrounding
    // whitespace is trimmed.
    if (digitos.size() != 2 * Bytes)
        return std::nullopt;
    Clave clave;
    size_t leidos = 0;
    const char* fin = nullptr;
    // With no ignore set, parsing stops at the first non-hex character, so a "g" at position 10
    // leaves fin short of the end and is rejected.
    if (sodium_hex2bin(clave.m_bytes.data(), clave.m_bytes.size(), digitos.constData(), size_t(digitos.size()),
                       nullptr, &leidos, &fin)
            != 0
        || leidos != size_t(Bytes) || fin != digitos.constData() + digitos.size())
        return std::nullopt;
    return clave;
}

Clave::~Clave() { sodium_memzero(m_bytes.data(), m_bytes.size()); }

QString cifrar(const QString& texto, const Clave& clave)
{
    iniciarSodium();
    QByteArray claro = texto.toUtf8();
    // The output holds the 24-byte nonce, then the 16-byte MAC, then ciphertext as long as the
    // UTF-8 text, so a 5-byte password gives 45 bytes.
    QByteArray salida(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + claro.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(salida.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(claro.constData()),
                          size_t(claro.size()), nonce, clave.datos());
    borrar(claro);
    return QString::fromLatin1(salida.toBase64());
}

std::optional<QString> descifrar(const QString& cifrado, const Clave& clave)
{
    iniciarSodium();
    const auto decodificado =
        QByteArray::fromBase64Encoding(cifrado.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificado)
        return std::nullopt;
    const QByteArray& bytes = *decodificado;
    constexpr qsizetype Cabecera = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Anything shorter than nonce plus MAC cannot hold a box and is rejected before opening.
    if (bytes.size() < Cabecera)
        return std::nullopt;

    const auto* nonce = reinterpret_cast<const unsigned char*>(bytes.constData());
    const unsigned char* caja = nonce + crypto_secretbox_NONCEBYTES;
    // The box length counts the MAC as well as the ciphertext, as crypto_secretbox_open_easy
    // expects.
    const size_t largoCaja = size_t(bytes.size()) - crypto_secretbox_NONCEBYTES;
    QByteArray claro(bytes.size() - Cabecera, Qt::Uninitialized);
    // Opening fails when the MAC does not verify, so a wrong key or any changed byte gives
    // nullopt.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(claro.data()), caja, largoCaja, nonce,
                                   clave.datos())
        != 0)
        return std::nullopt;
    QString texto = QString::fromUtf8(claro);
    borrar(claro);
    return texto;
}

} // namespace cifralia
