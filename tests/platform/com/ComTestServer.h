#pragma once

#include <QObject>
#include <QString>

// The one class of the test server library, "Prueba.cEco".
class cEco : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Prefijo READ prefijo WRITE setPrefijo)

public:
    Q_INVOKABLE QString Eco(const QString& texto) const { return m_prefijo + texto; }

    QString prefijo() const { return m_prefijo; }
    void setPrefijo(const QString& p) { m_prefijo = p; }

private:
    QString m_prefijo = QStringLiteral("eco: ");
};
