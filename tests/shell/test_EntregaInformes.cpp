#include "ProgramaPrueba.h"

#include "NombresRaros.h"

#include "EntregaInformes.h"
#include "Textos.h"
#include "cIFunciones.h"
#include "denBrumel.h"

#include "com/ClassRegistry.h"
#include "com/Registration.h"
#include "fixtures/BrumelDb.h"
#include "fixtures/ReportDb.h"
#include "system/Modal.h"
#include "registry/Registry.h"
#include "registry/RegistryKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>

#include <sys/stat.h>

using brumel::Texto;

class EntregaInformesTest : public ProgramaPrueba {
protected:
    void SetUp() override
    {
        ProgramaPrueba::SetUp();
        plat::registry::Registry::setRootFile(plat::registry::Root::LocalMachine, ruta("system/registry.ini"));
        fixtures::createBrumelDb(ruta("Brumel.mdb"));
        plat::db::Connection& con = brumel::denBrumel::instancia().conPublicacion();
        brumel::cIFunciones().EstablecerRutaConexion(con, ruta("Brumel.mdb"));
        con.open();
        QDir(carpeta.path()).mkpath("system");
    }
    void TearDown() override
    {
        plat::registry::Registry::setRootFile(plat::registry::Root::LocalMachine, {});
        ProgramaPrueba::TearDown();
    }

    // Puts a test library in the system folder under the report library's name and registers it.
    void instalar(const char* origen)
    {
        ASSERT_TRUE(QFile::copy(origen, brumel::RutaLibreriaInformes()));
        ASSERT_TRUE(plat::com::registerLibrary(brumel::RutaLibreriaInformes()).ok());
    }

    // "Imprimir" with the report library's database in place: the titles of
    // the windows it shows, each closed at once.
    QStringList imprimirCatalogo()
    {
        QDir(carpeta.path()).mkpath("Informes");
        fixtures::createReportDb(ruta("Informes/Report.mdb"));
        QStringList mostradas;
        plat::sys::ModalHandlerGuard guardia([&](QWidget* ventana) {
            mostradas << ventana->windowTitle();
            ventana->close();
            return 0;
        });
        brumel::ImprimirInformes(11, 301, 1);
        return mostradas;
    }

    QStringList entregado() const
    {
        QFile f(ruta("entrega.txt"));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n');
    }
};

TEST_F(EntregaInformesTest, WithoutTheLibraryNothingIsCreated)
{
    brumel::ImprimirInformes(11, 301, 1);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text, Texto(4950));
    EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
    EXPECT_TRUE(entregado().isEmpty());
}

TEST_F(EntregaInformesTest, TheLibraryGetsTheSessionAndTheOpenConnection)
{
    instalar(INFORME_PRUEBA);
    brumel::ImprimirInformes(40011, 40301, 7);
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
    const QStringList datos = entregado();
    ASSERT_EQ(datos.size(), 7);
    EXPECT_EQ(QDir(datos[0]), QDir(carpeta.path()));
    EXPECT_EQ(datos[1], "40301") << "central user code, whole";
    EXPECT_EQ(datos[2], "7");
    EXPECT_EQ(datos[3], "40011");
    EXPECT_EQ(datos[4], "ocupado") << "busy while the library starts";
    EXPECT_EQ(datos[5], "6.0.9") << "the library used the program's connection";
    EXPECT_EQ(datos[6], "normal") << "the library's window waits for the teacher under the normal pointer";
    EXPECT_TRUE(brumel::denBrumel::instancia().conPublicacion().isOpen());
}

TEST_F(EntregaInformesTest, AFailingLibraryShowsTheErrorBoxAndTheProgramGoesOn)
{
    instalar(INFORME_PRUEBA_ROTO);
    brumel::ImprimirInformes(11, 301, 1);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].text.startsWith(Texto(500) + " 438: "));
    EXPECT_TRUE(brumel::denBrumel::instancia().conPublicacion().isOpen());
}

TEST_F(EntregaInformesTest, OnlyTheLibraryOfTheSystemFolderIsUsed)
{
    instalar(INFORME_PRUEBA);
    // The class now points at a copy elsewhere: it is not trusted with the session.
    QDir(carpeta.path()).mkpath("otro");
    QFile::copy(INFORME_PRUEBA, ruta("otro/libQInformeBrumel.so"));
    ASSERT_TRUE(plat::com::registerLibrary(ruta("otro/libQInformeBrumel.so")).ok());
    brumel::ImprimirInformes(11, 301, 1);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].text.startsWith(Texto(500) + " 429: "));
    EXPECT_TRUE(entregado().isEmpty());
}

// A machine registry that is a link is not read: "Imprimir" names it, and
// why, rather than only that the library's object cannot be made.
TEST_F(EntregaInformesTest, AMachineRegistryThatIsALinkIsNamed)
{
    instalar(INFORME_PRUEBA);
    ASSERT_TRUE(QFile::rename(ruta("system/registry.ini"), ruta("registro-guardado.ini")));
    ASSERT_TRUE(QFile::link(ruta("registro-guardado.ini"), ruta("system/registry.ini")));
    brumel::ImprimirInformes(11, 301, 1);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text, Texto(500) + " 429: No se puede leer el registro '" + ruta("system/registry.ini")
                                           + "': es un enlace simbólico, y el registro de la máquina no se lee a "
                                             "través de enlaces.");
    EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
    EXPECT_TRUE(entregado().isEmpty());
    EXPECT_TRUE(QFileInfo(ruta("system/registry.ini")).isSymLink());
}

// What stands at the library's name and is not a regular file (a folder, a
// pipe, a link to either) is no library: the command says the library is
// not installed, as with nothing there, and a pipe holds nothing up. A
// regular file there that cannot be loaded is named, in Spanish, with why.
TEST_F(EntregaInformesTest, WhatIsNoRegularFileAtTheLibrarysNameIsNoLibrary)
{
    const QString libreria = brumel::RutaLibreriaInformes();
    struct Caso {
        const char* nombre;
        std::function<void()> poner;
        QString mensaje;
    } casos[] = {
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(libreria)); }, Texto(4950)},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(libreria).constData(), 0600), 0); }, Texto(4950)},
        {"a link to a folder",
         [&] {
             ASSERT_TRUE(QDir().mkpath(ruta("otra")));
             ASSERT_TRUE(QFile::link(ruta("otra"), libreria));
         },
         Texto(4950)},
        {"a damaged library",
         [&] {
             QFile f(libreria);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("\x7f" "ELF y nada más");
         },
         Texto(500) + " 429: No se puede cargar '" + libreria + "': el archivo está dañado o no es una biblioteca."},
    };
    // The class is registered at that name; nothing is loaded before the command.
    plat::registry::RegistryKey::create(plat::registry::Root::LocalMachine,
                                        plat::com::classKeyPath(QString::fromLatin1(brumel::kClaseInformes)))
        .setValue("Library", libreria);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.poner();
        script.messages.clear();
        brumel::ImprimirInformes(11, 301, 1);
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.messages[0].text, c.mensaje);
        EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
        EXPECT_TRUE(entregado().isEmpty());
        EXPECT_TRUE(brumel::denBrumel::instancia().conPublicacion().isOpen());
        const QFileInfo puesto(libreria);
        ASSERT_TRUE(puesto.isDir() && !puesto.isSymLink() ? QDir().rmdir(libreria) : QFile::remove(libreria));
    }
}

// The report library itself, as the install leaves it.
TEST_F(EntregaInformesTest, TheReportLibraryShowsItsCatalogueOnTheProgramFolder)
{
    instalar(QINFORME_BRUMEL);
    // Only the entry class is registered; nothing outside creates the library's records.
    EXPECT_TRUE(plat::com::registeredLibrary("QInformeBrumel.cAsignarDatos").has_value());
    EXPECT_FALSE(plat::com::registeredLibrary("QInformeBrumel.cMatSusp").has_value());
    EXPECT_EQ(imprimirCatalogo(), QStringList{"Asistente para la Generación de Informes"});
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
    EXPECT_TRUE(brumel::denBrumel::instancia().conPublicacion().isOpen());
}

// A program folder moved or copied elsewhere prints at once, nothing
// registered again: its machine registry still names the library of the
// folder it came from, and its own library of that name serves instead.
TEST_F(EntregaInformesTest, ACopiedFolderPrintsWithItsOwnLibrary)
{
    QTemporaryDir original;
    ASSERT_TRUE(QDir(original.path()).mkpath("system"));
    const QString deOriginal = original.filePath("system/libQInformeBrumel.so");
    ASSERT_TRUE(QFile::copy(QINFORME_BRUMEL, deOriginal));
    // The copied registry, as the original folder's registration left it.
    plat::registry::RegistryKey::create(plat::registry::Root::LocalMachine,
                                        plat::com::classKeyPath(QString::fromLatin1(brumel::kClaseInformes)))
        .setValue("Library", deOriginal);
    ASSERT_TRUE(QFile::copy(QINFORME_BRUMEL, brumel::RutaLibreriaInformes()));

    EXPECT_EQ(imprimirCatalogo(), QStringList{"Asistente para la Generación de Informes"});
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
    EXPECT_EQ(plat::com::registeredLibrary(QString::fromLatin1(brumel::kClaseInformes)), brumel::RutaLibreriaInformes())
        << "the registry names the folder's own library now";
    QFile mapas("/proc/self/maps");
    ASSERT_TRUE(mapas.open(QIODevice::ReadOnly));
    const QString cargadas = QString::fromUtf8(mapas.readAll());
    EXPECT_TRUE(cargadas.contains(QFileInfo(brumel::RutaLibreriaInformes()).canonicalFilePath()));
    EXPECT_FALSE(cargadas.contains(original.path())) << "the other folder's library is never loaded";
}

TEST_F(EntregaInformesTest, WithoutReportMdbTheErrorBoxShowsAndBrumelGoesOn)
{
    instalar(QINFORME_BRUMEL);
    int mostradas = 0;
    plat::sys::ModalHandlerGuard guardia([&](QWidget* ventana) {
        ++mostradas;
        ventana->close();
        return 0;
    });
    brumel::ImprimirInformes(11, 301, 1);
    EXPECT_EQ(mostradas, 0);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].text.startsWith(Texto(500) + " 3024: ")) << script.messages[0].text.toStdString();
    EXPECT_TRUE(script.messages[0].text.contains("Report.mdb"));
    EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
    EXPECT_TRUE(brumel::denBrumel::instancia().conPublicacion().isOpen());
    // And the next try, once the file is back, works.
    QDir(carpeta.path()).mkpath("Informes");
    fixtures::createReportDb(ruta("Informes/Report.mdb"));
    brumel::ImprimirInformes(11, 301, 1);
    EXPECT_EQ(mostradas, 1);
    EXPECT_EQ(script.messages.size(), 1u);
}

// A journal of the report library's database that is not a regular file (a
// pipe, a socket, a folder, a link) holds nothing up on "Imprimir": the
// error box names it, nothing is written, Brumel goes on, and once it is
// gone the catalogue shows.
TEST_F(EntregaInformesTest, AReportDatabaseJournalThatIsNotAFileIsNamedAndBrumelGoesOn)
{
    instalar(QINFORME_BRUMEL);
    QDir(carpeta.path()).mkpath("Informes");
    fixtures::createReportDb(ruta("Informes/Report.mdb"));
    const auto contenido = [this] {
        QFile f(ruta("Informes/Report.mdb"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray antes = contenido();
    int mostradas = 0;
    plat::sys::ModalHandlerGuard guardia([&](QWidget* ventana) {
        ++mostradas;
        ventana->close();
        return 0;
    });
    for (const char* diario : {"Informes/Report.mdb-journal", "Informes/Report.mdb-wal"})
        for (const auto& clase : pruebas::NombresRaros()) {
            SCOPED_TRACE(testing::Message() << diario << ": " << clase.nombre);
            ASSERT_TRUE(pruebas::CrearRaro(clase.raro, ruta(diario)));
            const mode_t era = pruebas::ClaseDe(ruta(diario));
            script.messages.clear();
            brumel::ImprimirInformes(11, 301, 1);
            EXPECT_EQ(mostradas, 0);
            ASSERT_EQ(script.messages.size(), 1u);
            EXPECT_TRUE(script.messages[0].text.startsWith(Texto(500) + " 3055: No se puede leer '" + ruta(diario)
                                                           + "': no es un archivo normal"))
                << script.messages[0].text.toStdString();
            EXPECT_EQ(pruebas::ClaseDe(ruta(diario)), era);
            EXPECT_EQ(contenido(), antes);
            EXPECT_TRUE(brumel::denBrumel::instancia().conPublicacion().isOpen());
            pruebas::QuitarRaro(ruta(diario));
        }
    script.messages.clear();
    brumel::ImprimirInformes(11, 301, 1);
    EXPECT_EQ(mostradas, 1);
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
}
