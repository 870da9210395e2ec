#pragma once
// The class the login creates by programmatic id ("Cifralia.cCifralia") to
// read the passwords that publications store enciphered.

#include "Cifrado.h"

#include <QObject>
#include <QString>

class cCifralia : public QObject {
    Q_OBJECT
public:
    // Takes the key from the settings file ([Seguridad] ClaveCifrado). Throws
    // when the key is missing or malformed, so that the object cannot be
    // created at all rather than refuse every password.
    cCifralia();

    // Deciphers a stored password in place. False, with the text emptied,
    // when it is not a cipher text of this key: an empty text never matches
    // a typed password, so a failure can never pass for a password.
    Q_INVOKABLE bool Descifrar(QString& texto) const;

    // Enciphers a password as publications store it.
    Q_INVOKABLE QString Cifrar(const QString& texto) const;

private:
    cifralia::Clave m_clave;
};
