#pragma once
// The cipher of the users' passwords as publications store them: an
// authenticated secret-key box (XSalsa20-Poly1305) under a 32-byte key.
// The stored text is the base64 of a fresh random nonce followed by the box,
// so the same password enciphers to a different text every time, and a text
// altered in any way no longer deciphers.

#include <QString>

#include <array>
#include <optional>

namespace cifralia {

class Clave {
public:
    static constexpr int Bytes = 32;

    // The key written as exactly 64 hexadecimal digits; nullopt otherwise.
    static std::optional<Clave> desdeHex(const QString& hex);

    Clave(const Clave&) = default;
    Clave& operator=(const Clave&) = default;
    ~Clave(); // the key does not stay behind in freed memory

    const unsigned char* datos() const { return m_bytes.data(); }

private:
    Clave() = default;
    std::array<unsigned char, Bytes> m_bytes{};
};

// Enciphers a password (taken as UTF-8).
QString cifrar(const QString& texto, const Clave& clave);

// The password, or nullopt when the text is not a cipher text made with this
// key: not base64, too short, or altered.
std::optional<QString> descifrar(const QString& cifrado, const Clave& clave);

} // namespace cifralia
