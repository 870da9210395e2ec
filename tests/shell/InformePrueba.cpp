// A stand-in for the report library: records what the session hands over in
// "entrega.txt" of the program folder, and uses the connection it got.
#include "com/ComServer.h"
#include "db/Database.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QObject>
#include <QTextStream>
#include <QVariant>

// Test class created through the registered name: it gathers lines from the session object and
// writes them to entrega.txt under the session's RutaAplicacion only when ActivarFormulario runs.
class cAsignarDatos : public QObject {
    Q_OBJECT
public:
    // Reads the session object's properties by name. The lines go in this order: the path,
    // IDUsuario, IDUsuarioBrumel, IDPersonal, then the pointer state at this call.
    Q_INVOKABLE void ObtenerDatos(QObject* objDatosSesion)
    {
        m_ruta = objDatosSesion->property("RutaAplicacion").toString();
        m_lineas << m_ruta << QString::number(objDatosSesion->property("IDUsuario").toInt())
                 << QString::number(objDatosSesion->property("IDUsuarioBrumel").toInt())
                 << QString::number(objDatosSesion->property("IDPersonal").toInt());
        // qobject_cast gives null when conBrumel holds no Connection, and ActivarFormulario then
        // records "sin conexión".
        m_conexion = qobject_cast<plat::db::Connection*>(objDatosSesion->property("conBrumel").value<QObject*>());
        m_lineas << pointer();
    }
#ifndef SIN_ACTIVAR
    // Built only when SIN_ACTIVAR is not defined. Without it, ObtenerDatos still gathers its
    // lines, but no file is written.
    Q_INVOKABLE void ActivarFormulario()
    {
        // The version query runs only on a connection that exists and is open.
        m_lineas << (m_conexion && m_conexion->isOpen()
                         ? m_conexion->execute("SELECT VERSION FROM Configuracion").value(0).toString()
                         : QStringLiteral("sin conexión"))
                 << pointer();
        QFile f(QDir(m_ruta).filePath("entrega.txt"));
        // If entrega.txt cannot be opened, nothing is written and no error is raised.
        if (f.open(QIODevice::WriteOnly | QIODevice::Text))
            QTextStream(&f) << m_lineas.join('\n');
    }
#endif

private:
    // The pointer the teacher sees at each call.
    static QString pointer()
    {
        // Any override cursor counts as busy, whatever its shape.
        return QGuiApplication::overrideCursor() ? QStringLiteral("ocupado") : QStringLiteral("normal");
    }

    QString m_ruta;
    QStringList m_lineas;
    plat::db::Connection* m_conexion = nullptr;
};

namespace {
// Pairs the name the class is created under with cAsignarDatos.
const plat::com::ServerClass kClases[] = {
    plat::com::serverClass<cAsignarDatos>("QInformeBrumel.cAsignarDatos"),
};
} // namespace

BRUMEL_COM_SERVER(kClases)

#include "InformePrueba.moc"
