#pragma once
// The fixture of the tests that start the built programs as a user starts
// them: with no arguments, from a laid-out folder, on a virtual display of
// their own, in a desktop session of their own (runtime and settings folders).

#include "PantallaVirtual.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace pruebas {

constexpr uint32_t TeclaIntro = 0xff0d;   // the X keysym of Return
// The first window of a Debug build on a busy machine.
constexpr int EsperaVentanaMs = 30000;
constexpr int EsperaFinMs = 10000;

const QString TituloBrumel = QStringLiteral("Aplicación Brumel para la Introducción de Notas");
const QString TituloAsistente = QStringLiteral("Asistente de actualización de Brumel");
// The updater's splash has no title of its own: the toolkit names it after the program.
const QStringList VentanasActualizador = {QStringLiteral("duruzevodevu"), QStringLiteral("Actualización de Brumel"),
                                          TituloAsistente};
const QString TituloSinLista = QStringLiteral("Actualización de Programas");
// The title of Brumel's message boxes.
const QString TituloAvisoBrumel = QStringLiteral("Aplicación Brumel");

class ProgramasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pantalla = new PantallaVirtual; }
    static void TearDownTestSuite()
    {
        delete pantalla;
        pantalla = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(pantalla->error().isEmpty()) << pantalla->error().toStdString();
        ASSERT_TRUE(carpeta.isValid());
    }

    void TearDown() override
    {
        if (proceso.state() != QProcess::NotRunning) {
            proceso.kill();
            proceso.waitForFinished();
        }
    }

    QString ruta(const QString& relativa) const { return QDir(carpeta.path()).filePath(relativa); }
    // The user's runtime folder in the program's desktop session, where the updater keeps its lock.
    QString carpetaEjecucion() const { return ruta(QStringLiteral("sesion/run")); }

    static void ejecutar(const QString& programa, const QStringList& argumentos)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(programa, argumentos);
        ASSERT_TRUE(p.waitForFinished(60000)) << programa.toStdString();
        ASSERT_EQ(p.exitCode(), 0) << programa.toStdString() << ": " << p.readAll().toStdString();
    }

    // A program folder as the run script lays it out: installed, then the demo data.
    QString carpetaPrograma()
    {
        const QString destino = ruta(QStringLiteral("programa"));
        ejecutar(QStringLiteral(CMAKE_PROGRAM), {QStringLiteral("--install"), QStringLiteral(BUILD_DIR),
                                                 QStringLiteral("--prefix"), destino});
        ejecutar(QStringLiteral(MAKE_DEMO), {destino});
        return destino;
    }

    // Starts the program with no arguments on the virtual display, in a
    // desktop session of its own (runtime and settings folders).
    void iniciar(const QString& programa)
    {
        ajenasAntes.clear();
        const QString sesion = ruta(QStringLiteral("sesion"));
        ASSERT_TRUE(QDir().mkpath(sesion + QStringLiteral("/run")) && QDir().mkpath(sesion + QStringLiteral("/config")));
        QFile::setPermissions(sesion + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("DISPLAY"), pantalla->nombre());
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), sesion + QStringLiteral("/run"));
        entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), sesion + QStringLiteral("/config"));
        for (const char* variable : {"WAYLAND_DISPLAY", "BRUMEL_MACHINE_REGISTRY", "BRUMEL_USER_REGISTRY"})
            entorno.remove(QString::fromLatin1(variable));
        proceso.setProcessEnvironment(entorno);
        proceso.setWorkingDirectory(carpeta.path());
        proceso.start(programa, {});
        ASSERT_TRUE(proceso.waitForStarted()) << proceso.errorString().toStdString();
    }

    // Fails on any window shown that is not one of permitidas: an error box.
    // A window is judged on two looks in a row: the toolkit maps a new
    // window and names it in separate requests, so one look may catch it
    // still without its title, and a box stays until it is answered.
    bool soloPermitidas(const QList<VentanaX>& ventanas, const QStringList& permitidas)
    {
        QList<VentanaX> ajenas;
        for (const VentanaX& v : ventanas)
            if (!permitidas.contains(v.titulo))
                ajenas.append(v);
        for (const VentanaX& v : ajenas)
            for (const VentanaX& antes : ajenasAntes)
                if (v.id == antes.id && v.titulo == antes.titulo) {
                    ADD_FAILURE() << "unexpected window \"" << v.titulo.toStdString() << "\"";
                    return false;
                }
        ajenasAntes = ajenas;
        return true;
    }

    // The window titled titulo, once it shows.
    std::optional<VentanaX> esperarVentana(const QString& titulo, const QStringList& permitidas)
    {
        QElapsedTimer reloj;
        reloj.start();
        while (reloj.elapsed() < EsperaVentanaMs) {
            const QList<VentanaX> ventanas = pantalla->ventanas();
            if (!soloPermitidas(ventanas, permitidas))
                return std::nullopt;
            for (const VentanaX& v : ventanas)
                if (v.titulo == titulo)
                    return v;
            if (proceso.state() == QProcess::NotRunning) {
                ADD_FAILURE() << "ended before showing \"" << titulo.toStdString() << "\": "
                              << proceso.readAllStandardError().toStdString();
                return std::nullopt;
            }
            proceso.waitForFinished(100);
        }
        ADD_FAILURE() << "no window \"" << titulo.toStdString() << "\" in " << EsperaVentanaMs << " ms";
        return std::nullopt;
    }

    // After the user closed its window, the program ends by itself.
    void esperarFin(const QStringList& permitidas)
    {
        QElapsedTimer reloj;
        reloj.start();
        while (proceso.state() != QProcess::NotRunning && reloj.elapsed() < EsperaFinMs) {
            if (!soloPermitidas(pantalla->ventanas(), permitidas))
                return;
            proceso.waitForFinished(100);
        }
        ASSERT_EQ(proceso.state(), QProcess::NotRunning) << "still running " << EsperaFinMs << " ms after closing";
        EXPECT_EQ(proceso.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(proceso.exitCode(), 0);
        EXPECT_EQ(proceso.readAllStandardError().toStdString(), "");
        EXPECT_EQ(proceso.readAllStandardOutput().toStdString(), "");
    }

    static PantallaVirtual* pantalla;
    QTemporaryDir carpeta;
    QProcess proceso;
    QList<VentanaX> ajenasAntes;  // the unexpected windows of the last look
};

} // namespace pruebas
