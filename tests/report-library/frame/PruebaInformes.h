#pragma once
// Base fixture of the report library's tests: a fresh program folder as an
// installation leaves it (settings, Brumel.mdb open on Brumel's connection,
// Informes/Report.mdb and its picture, the window icon), a session record
// handed over with ObtenerDatos, scripted answers for every box, and the
// library's state put back afterwards.

#include "Asistentes.h"
#include "cAsignarDatos.h"
#include "cConfiguracion.h"
#include "denInformes.h"

#include "com/ComError.h"
#include "db/Database.h"
#include "fixtures/BrumelDb.h"
#include "fixtures/ReportDb.h"
#include "system/Help.h"
#include "system/Messages.h"
#include "system/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

// A session record as Brumel's: the five properties the library reads by name.
class SesionPrueba : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant RutaAplicacion MEMBER RutaAplicacion)
    Q_PROPERTY(QVariant IDUsuario MEMBER IDUsuario)
    Q_PROPERTY(QVariant IDUsuarioBrumel MEMBER IDUsuarioBrumel)
    Q_PROPERTY(QVariant IDPersonal MEMBER IDPersonal)
    Q_PROPERTY(QObject* conBrumel MEMBER conBrumel)
public:
    QVariant RutaAplicacion, IDUsuario, IDUsuarioBrumel, IDPersonal;
    QObject* conBrumel = nullptr;
};

// The same record without IDPersonal.
class SesionSinPersonal : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString RutaAplicacion MEMBER RutaAplicacion)
    Q_PROPERTY(int IDUsuario MEMBER IDUsuario)
    Q_PROPERTY(int IDUsuarioBrumel MEMBER IDUsuarioBrumel)
    Q_PROPERTY(QObject* conBrumel MEMBER conBrumel)
public:
    QString RutaAplicacion;
    int IDUsuario = 0, IDUsuarioBrumel = 0;
    QObject* conBrumel = nullptr;
};

class PruebaInformes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        plat::sys::setProgramFolder(carpeta.path());
        QFile::copy(QStringLiteral(BRUMEL_RESOURCES_DIR "/config/brumel.ini"), ruta("brumel.ini"));
        QDir(carpeta.path()).mkpath("Informes");
        fixtures::createBrumelDb(ruta("Brumel.mdb"));
        fixtures::createReportDb(ruta("Informes/Report.mdb"));
        QFile::copy(QStringLiteral(BRUMEL_RESOURCES_DIR "/informes/evaluacion.png"), ruta("Informes/evaluacion.png"));
        QFile::copy(QStringLiteral(BRUMEL_RESOURCES_DIR "/imagenes/Brumel32.ico"), ruta("Brumel32.ico"));

        // Brumel's connection, as its data environment opens it.
        conBrumel.setConnectionString(QStringLiteral(
            "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Jet OLEDB:Database Password=zq7315kep;"));
        conBrumel.setDataSource(ruta("Brumel.mdb"));
        conBrumel.open();

        sesion.RutaAplicacion = carpeta.path();
        sesion.IDUsuario = 301;
        sesion.IDUsuarioBrumel = 1;
        sesion.IDPersonal = 11;
        sesion.conBrumel = &conBrumel;
        respuestas = std::make_unique<plat::sys::ResponderGuard>(&script);
        plat::sys::Help::setViewer([this](int contexto, const QString&) { ayuda << contexto; });
    }

    void TearDown() override
    {
        respuestas.reset();
        informes::denInformes::liberar();
        informes::objConfiguracion() = informes::cConfiguracion();
        for (const char* clave : {"i1", "i2", "i3", "i4"})
            informes::RegistrarAsistente(QString::fromLatin1(clave), nullptr);
        plat::sys::Help::setViewer(nullptr);
        plat::sys::Help::setHelpFolder({});
        plat::sys::setProgramFolder({});
    }

    void entregarSesion() { informes::cAsignarDatos().ObtenerDatos(&sesion); }

    QString ruta(const QString& relativa) const { return QDir(carpeta.path()).filePath(relativa); }

    // A statement on Report.mdb through a connection of the test's own.
    QVariant enReport(const QString& sql, const QVariantList& valores = {})
    {
        plat::db::Connection con;
        con.setDataSource(ruta("Informes/Report.mdb"));
        con.open();
        plat::db::Recordset rs = con.execute(sql, valores);
        return rs.isOpen() && !rs.eof() ? rs.value(0) : QVariant();
    }

    QTemporaryDir carpeta;
    plat::db::Connection conBrumel;
    SesionPrueba sesion;
    plat::sys::ScriptedResponder script;
    std::unique_ptr<plat::sys::ResponderGuard> respuestas;
    QList<int> ayuda;
};

// The id of the error a call raises (DbError or ComError), 0 when none.
inline int numeroDeError(const std::function<void()>& llamada)
{
    try {
        llamada();
    } catch (const plat::db::DbError& e) {
        return e.number();
    } catch (const plat::com::ComError& e) {
        return e.number();
    }
    return 0;
}
