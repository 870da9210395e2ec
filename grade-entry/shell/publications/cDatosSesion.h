#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

namespace plat::db {
class Connection;
}

namespace brumel {

// What the report library is told of the session. It reads the five
// properties by name; the connection is the program's own, open, and is
// never closed by this record.
class cDatosSesion : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString RutaAplicacion READ RutaAplicacion WRITE setRutaAplicacion)
    Q_PROPERTY(QObject* conBrumel READ conBrumel WRITE setConBrumel)
    Q_PROPERTY(int IDUsuario READ IDUsuario WRITE setIDUsuario)
    Q_PROPERTY(int IDUsuarioBrumel READ IDUsuarioBrumel WRITE setIDUsuarioBrumel)
    Q_PROPERTY(int IDPersonal READ IDPersonal WRITE setIDPersonal)
public:
    using QObject::QObject;

    QString RutaAplicacion() const { return m_ruta; }
    void setRutaAplicacion(const QString& v) { m_ruta = v; }
    QObject* conBrumel() const { return m_conexion; }
    void setConBrumel(QObject* v) { m_conexion = v; }
    // The user's code in the central system.
    int IDUsuario() const { return m_idUsuario; }
    void setIDUsuario(int v) { m_idUsuario = v; }
    // The user's local id in the program database.
    int IDUsuarioBrumel() const { return m_idUsuarioBrumel; }
    void setIDUsuarioBrumel(int v) { m_idUsuarioBrumel = v; }
    int IDPersonal() const { return m_idPersonal; }
    void setIDPersonal(int v) { m_idPersonal = v; }

private:
    QString m_ruta;
    QPointer<QObject> m_conexion;
    int m_idUsuario = 0;
    int m_idUsuarioBrumel = 0;
    int m_idPersonal = 0;
};

} // namespace brumel
