// The cipher of stored passwords: what it enciphers comes back, and anything
// else (another key, an altered or foreign text) never deciphers.

#include "Cifrado.h"

#include <QByteArray>
#include <gtest/gtest.h>

using cifralia::Clave;

namespace {

// The cases below treat the decoded cipher text as a 24-byte nonce, then a 16-byte tag, then the
// enciphered bytes. Under that layout, 39 bytes is one short of nonce plus tag. kOtroHex is a
// second well-formed key that differs from kHex.
const QString kHex = QStringLiteral("8025653ce1d67e9eca7a8b013282741b6f4549f474d1c1279da70fc0ec060b87");
const QString kOtroHex = QStringLiteral("0000000000000000000000000000000000000000000000000000000000000001");

// Throws rather than returning an empty key, so a bad test constant fails the test loudly instead
// of enciphering with nothing.
Clave clave(const QString& hex = kHex)
{
    auto c = Clave::desdeHex(hex);
    if (!c)
        throw std::runtime_error("bad test key");
    return *c;
}

// The cipher text with one byte of its decoded form changed.
QString alterado(const QString& cifrado, int posicion)
{
    QByteArray bytes = QByteArray::fromBase64(cifrado.toLatin1());
    // Flips only the lowest bit of one byte. The text stays valid base64 of the same length, so
    // only the cipher's own check can refuse it.
    bytes[posicion] = char(bytes[posicion] ^ 0x01);
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

TEST(CifradoTest, WhatIsEncipheredDeciphersToTheSameText)
{
    // The texts cover non-ASCII letters, a quote, a single character and a 200-character text.
    // Each one must survive the round trip unchanged.
    const QString textos[] = {"clave1", "Contraseña Ñandú", "o'neill", "x", QString(200, QChar(u'é'))};
    const Clave k = clave();
    for (const QString& texto : textos) {
        SCOPED_TRACE(texto.toStdString());
        const QString cifrado = cifralia::cifrar(texto, k);
        EXPECT_EQ(cifralia::descifrar(cifrado, k), texto);
        // A fresh nonce every time: equal passwords do not show as equal texts.
        EXPECT_NE(cifralia::cifrar(texto, k), cifrado);
    }
}

TEST(CifradoTest, TextsThatAreNotCipherTextsOfTheKeyDoNotDecipher)
{
    const Clave k = clave();
    const QString bueno = cifralia::cifrar("clave1", k);
    // Each case must decipher to std::nullopt, not to an empty or garbled string. This includes
    // texts that are valid base64 but have a changed nonce, tag or body, or a missing last byte.
    const struct {
        const char* caso;
        QString texto;
    } casos[] = {
        {"empty", ""},
        {"the password in the clear", "clave1"},
        {"not base64", "%%no es base64%%"},
        {"shorter than nonce and tag", QString::fromLatin1(QByteArray(39, 'a').toBase64())},
        {"nonce altered", alterado(bueno, 0)},
        {"enciphered text altered", alterado(bueno, 24 + 16 + 2)},
        {"tag altered", alterado(bueno, 24 + 5)},
        {"last byte cut off", QString::fromLatin1(QByteArray::fromBase64(bueno.toLatin1()).chopped(1).toBase64())},
        {"enciphered with another key", cifralia::cifrar("clave1", clave(kOtroHex))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(cifralia::descifrar(c.texto, k), std::nullopt);
    }
}

// Blanks around the key are trimmed, but a blank inside the key is not. The key is
// case-insensitive and must be exactly 64 hex digits, so 63 and 65 digits are both refused.
TEST(CifradoTest, KeyIsExactly64HexDigits)
{
    const struct {
        const char* caso;
        QString hex;
        bool valida;
    } casos[] = {
        {"lower case", kHex, true},
        {"upper case", kHex.toUpper(), true},
        {"blanks around", "  " + kHex + " ", true},
        {"one digit short", kHex.chopped(1), false},
        {"one digit more", kHex + "0", false},
        {"not a hex digit", kHex.chopped(1) + "g", false},
        {"blank inside", kHex.left(32) + " " + kHex.mid(33), false},
        {"empty", "", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(Clave::desdeHex(c.hex).has_value(), c.valida);
    }
}
