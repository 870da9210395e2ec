#include "CarpetasPrueba.h"

#include "FileSizeLimit.h"

#include "system/files/FileFaults.h"
#include "system/files/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>
#include <sys/stat.h>

using namespace actualizador;

namespace {

const QString ListaCompleta = QStringLiteral(
    "[APLICATIONDATA]\nBrumel\nActualización\nNorvex S.L.\nBrumel.exe\n.\n"
    "[FILES]\n$APPPATH\\ayuda\\index.html\n$APPPATH/Nuevo.txt\n"
    "[DLL]\n$APPPATH\\libprueba.so\n"
    "[FONT]\nPrueba.ttf\n");
// The same, also replacing the machine registry.
const QString ListaConRegistro = ListaCompleta + QStringLiteral("[FILES]\n$WINSYSPATH\\registry.ini\n");

class InstaladorTest : public CarpetasPrueba {
public:
    // A machine registry of the update's own, marked "Marca=nueva".
    bool registroEnActualizacion()
    {
        QFile nuevo(enActualizacion("registry.ini"));
        return nuevo.open(QIODevice::WriteOnly) && nuevo.write("[Norvex]\nMarca=nueva\n") > 0;
    }

protected:
    QFile::Permissions permisosAyuda;
    QByteArray canarioAntes;

    void SetUp() override
    {
        CarpetasPrueba::SetUp();
        permisosAyuda = QFile::permissions(enPrograma("ayuda/index.html"));
        QFile f(canario());
        f.open(QIODevice::ReadOnly);
        canarioAntes = f.readAll();
    }

    // Every file of the update in place, the library registered again, nothing left over.
    void comprobarActualizada()
    {
        const struct {
            const char* destino;
            const char* origen;
        } archivos[] = {
            {"ayuda/index.html", "index.html"},
            {"Nuevo.txt", "Nuevo.txt"},
            {"libprueba.so", "libprueba.so"},
            {"windows/Fonts/Prueba.ttf", "Prueba.ttf"},
            {"system/regsvr32", "regsvr32"},
        };
        for (const auto& a : archivos)
            EXPECT_TRUE(plat::sys::sameContents(enPrograma(a.destino), enActualizacion(a.origen))) << a.destino;
        // A replaced file keeps its permissions, a new one takes the source's.
        EXPECT_EQ(QFile::permissions(enPrograma("ayuda/index.html")), permisosAyuda);
        EXPECT_EQ(QFile::permissions(enPrograma("Nuevo.txt")), QFile::permissions(enActualizacion("Nuevo.txt")));
        EXPECT_TRUE(QFileInfo(enPrograma("system/regsvr32")).isExecutable());
        EXPECT_TRUE(QFile::exists(enPrograma("windows/Fonts/Vieja.ttf")));

        const QString libreria = QFileInfo(enPrograma("libprueba.so")).canonicalFilePath();
        EXPECT_EQ(claseRegistrada(programa(), "Prueba.cNueva"), libreria);
        EXPECT_EQ(claseRegistrada(programa(), "Prueba.cEco"), libreria);
        EXPECT_EQ(restos(programa()), QStringList());
        QFile f(canario());
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), canarioAntes);
    }
};

TEST_F(InstaladorTest, AGoodUpdateLeavesTheFolderFullyUpdated)
{
    lista(ListaCompleta);
    ASSERT_TRUE(actualizar(programa(), opcionesDePrueba()));
    comprobarActualizada();
    ASSERT_EQ(respuestas.messages.size(), 1u);
    EXPECT_EQ(respuestas.messages[0].text,
              "La actualización de Brumel ha finalizado con éxito.\n"
              "El asistente de actualización de Brumel se cerrará automaticamente.");
    EXPECT_EQ(respuestas.messages[0].icon(), plat::sys::Information);
}

// Whatever goes wrong, the folder tree and its registry stay byte for byte as
// they were, and nothing outside the folder is touched.
TEST_F(InstaladorTest, ADamagedOrHostileUpdateLeavesEverythingAsItWas)
{
    const QString canarioAbsoluto = canario();
    const struct {
        const char* nombre;
        QString lista;
        std::function<bool(InstaladorTest&)> preparar;   // false: the case cannot run here
        const char* mensaje;
    } casos[] = {
        {"a source that is missing", ListaCompleta + "[DLLUnregister]\n$APPPATH/Falta.txt\n",
         [](InstaladorTest&) { return true; }, "falta el archivo Falta.txt"},
        {"a library whose registration fails", ListaCompleta,
         [](InstaladorTest& t) {
             QFile::remove(t.enActualizacion("libprueba.so"));
             return QFile::copy(NO_SERVIDOR, t.enActualizacion("libprueba.so"));
         },
         "Paso: Registrar archivo: "},
        {"a folder that cannot be written", ListaCompleta,
         [](InstaladorTest& t) { return t.bloquear(t.enPrograma("ayuda")); }, "Paso: Copiar archivo: index.html"},
        {"a registration tool that hangs", ListaCompleta,
         [](InstaladorTest& t) {
             t.registradorQueSeCuelga(t.programa());
             return true;
         },
         "no ha terminado en 1 segundos"},
        {"a path that climbs out of the folder", ListaCompleta + "[DLLUnregister]\n$APPPATH/../canario.txt\n",
         [](InstaladorTest& t) { return QFile::copy(t.canario(), t.enActualizacion("canario.txt")); }, "\"..\""},
        {"an absolute path outside the folders", "[FILES]\n$APPPATH/Nuevo.txt\n" + canarioAbsoluto + "\n",
         [](InstaladorTest& t) { return QFile::copy(t.canario(), t.enActualizacion("canario.txt")); },
         "fuera de la carpeta"},
        {"a fonts folder linked outward", ListaCompleta,
         [](InstaladorTest& t) { return t.sacarFuera("windows/Fonts"); }, "fuera de la carpeta"},
        {"a system folder linked outward, with a library", ListaCompleta,
         [](InstaladorTest& t) { return t.sacarFuera("system"); }, "la carpeta del sistema, donde se registran"},
        {"a target folder that does not exist", "[FILES]\n$APPPATH/ayuda/index.html\n$APPPATH/nueva/Nuevo.txt\n",
         [](InstaladorTest&) { return true; }, "nueva': no existe."},
        // Its copy beside it takes a longer name than the folder allows.
        {"a name too long for its copy", "[FILES]\n$APPPATH/" + QString(240, 'n') + "\n",
         [](InstaladorTest& t) { return QFile::copy(t.canario(), t.enActualizacion(QString(240, 'n'))); },
         "el nombre es demasiado largo"},
        // The registry's own copy and the target's backup are one file.
        {"the machine registry as a target, and a registration that fails", ListaConRegistro,
         [](InstaladorTest& t) {
             QFile::remove(t.enActualizacion("libprueba.so"));
             return t.registroEnActualizacion() && QFile::copy(NO_SERVIDOR, t.enActualizacion("libprueba.so"));
         },
         "Paso: Registrar archivo: "},
        // Another program holds the registry's lock; the run stops before it looks at the registry.
        {"the registry's lock held elsewhere, and no registration tool", ListaCompleta,
         [](InstaladorTest& t) {
             QFile bloqueo(t.registro() + ".lock");
             return QFile::remove(t.enActualizacion("regsvr32")) && bloqueo.open(QIODevice::WriteOnly);
         },
         "falta regsvr32 en la carpeta de la actualización"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        reiniciar();
        lista(c.lista);
        if (!c.preparar(*this)) {
            ADD_FAILURE() << "cannot prepare the case on this machine";
            continue;
        }
        const auto antes = instantanea();
        const QStringList restosAntes = restos(programa());
        const QString registroAntes = QString::fromUtf8([&] {
            QFile f(registro());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }());

        EXPECT_FALSE(actualizar(programa(), opcionesDePrueba()));

        EXPECT_EQ(instantanea(), antes);
        EXPECT_EQ(restos(programa()), restosAntes);
        EXPECT_TRUE(registroAntes.contains("libprueba.so"));
        ASSERT_EQ(respuestas.messages.size(), 1u);
        EXPECT_TRUE(respuestas.messages[0].text.contains(QString::fromUtf8(c.mensaje)))
            << respuestas.messages[0].text.toStdString();
        EXPECT_FALSE(respuestas.messages[0].text.contains("con éxito"));
    }
}

// A disk that fills up during the run: while the new files are copied, while
// the machine registry is copied aside, or while the registration tool
// writes the registry. The run says so, and the folder and its registry are
// byte for byte as they were.
TEST_F(InstaladorTest, AFullDiskChangesNothing)
{
    const struct {
        const char* nombre;
        QString lista;
        const char* lleno;   // the file whose writing fills the disk; none: the registry, by the tool
        const char* mensaje;
    } casos[] = {
        {"a file", "[FILES]\n$APPPATH/ayuda/index.html\n$APPPATH/Nuevo.txt\n", "/Nuevo.txt",
         "Paso: Copiar archivo: Nuevo.txt\nMotivo: No se puede escribir '%1/Nuevo.txt': el disco está lleno."},
        {"the registry's copy", ListaCompleta, "/system/registry.ini.duruzevodevu-anterior",
         "Paso: Copiar archivo: registry.ini\nMotivo: No se puede escribir "
         "'%1/system/registry.ini.duruzevodevu-anterior': el disco está lleno."},
        {"the registration", ListaCompleta, nullptr,
         "Paso: Registrar archivo: %1/libprueba.so\nMotivo: el programa de registro ha terminado con el código 5 "
         "(regsvr32: No se puede modificar el registro '%1/system/registry.ini'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        reiniciar();
        lista(c.lista);
        const auto antes = instantanea();
        const QString real = QDir(programa()).canonicalPath();

        plat::sys::FileFaultGuard lleno([&](plat::sys::FileStep paso, const QString& archivo) {
            return c.lleno && paso == plat::sys::FileStep::Write && archivo.endsWith(c.lleno) ? ENOSPC : 0;
        });
        std::optional<FileSizeLimit> limite;
        auto opciones = opcionesDePrueba();
        if (!c.lleno)
            // Once the files are in place, no file may grow much: room for the
            // registry's lock, not for the registry with the new classes.
            opciones.continuarTrasRenombrar = [&](int) {
                if (!limite)
                    limite.emplace(120);
                return true;
            };
        EXPECT_FALSE(actualizar(programa(), opciones));
        limite.reset();

        EXPECT_EQ(instantanea(), antes);
        EXPECT_EQ(restos(programa()), QStringList());
        ASSERT_EQ(respuestas.messages.size(), 1u);
        EXPECT_TRUE(respuestas.messages[0].text.contains(QString::fromUtf8(c.mensaje).arg(real)))
            << respuestas.messages[0].text.toStdString();
        EXPECT_TRUE(respuestas.messages[0].text.endsWith("Los archivos de la aplicación han quedado como estaban."));
    }
}

// The plan resolved the folders' links; one put in their place after it
// (here, between the plan and the copies) leads the run nowhere: it stops,
// writes nothing where the link leads, and puts the folder back.
TEST_F(InstaladorTest, AFolderSwappedForALinkWhileTheUpdateRunsGetsNothing)
{
    for (const char* carpeta : {"windows/Fonts", "ayuda", "system"}) {
        SCOPED_TRACE(carpeta);
        reiniciar();
        lista(ListaCompleta);
        std::map<QString, QByteArray> antes;
        auto opciones = opcionesDePrueba();
        opciones.antesDeCopiar = [&] {
            ASSERT_TRUE(sacarFuera(carpeta));
            antes = instantanea();
        };
        EXPECT_FALSE(actualizar(programa(), opciones));
        EXPECT_EQ(instantanea(), antes) << "nothing written where the link leads, nothing left in the folder";
        ASSERT_EQ(respuestas.messages.size(), 1u);
        EXPECT_TRUE(respuestas.messages[0].text.contains("la ruta pasa por un enlace simbólico."))
            << respuestas.messages[0].text.toStdString();
        EXPECT_TRUE(respuestas.messages[0].text.endsWith("Los archivos de la aplicación han quedado como estaban."));
    }
}

// A new file that became a pipe after the plan is refused as it is opened,
// without waiting for a writer.
TEST_F(InstaladorTest, ASourceThatBecameAPipeIsRefusedWithoutWaiting)
{
    lista(ListaCompleta);
    const auto antes = instantanea();
    auto opciones = opcionesDePrueba();
    opciones.antesDeCopiar = [&] {
        QFile::remove(enActualizacion("Nuevo.txt"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(enActualizacion("Nuevo.txt")).constData(), 0600), 0);
    };
    EXPECT_FALSE(actualizar(programa(), opciones));
    EXPECT_EQ(instantanea(), antes);
    ASSERT_EQ(respuestas.messages.size(), 1u);
    EXPECT_TRUE(respuestas.messages[0].text.contains("no es un archivo normal, sino una tubería."))
        << respuestas.messages[0].text.toStdString();
}

// The registry goes back only from a copy that still holds what it held: a
// copy changed during the run is not put over it, and the run says it could
// not put everything back.
TEST_F(InstaladorTest, ARegistryCopyThatChangedIsNotPutBack)
{
    lista(ListaCompleta);
    QFile::remove(enActualizacion("libprueba.so"));
    ASSERT_TRUE(QFile::copy(NO_SERVIDOR, enActualizacion("libprueba.so")));   // its registration fails
    const QString copia = registro() + SufijoAnterior;
    auto opciones = opcionesDePrueba();
    opciones.continuarTrasRenombrar = [&](int) {
        QFile f(copia);
        EXPECT_TRUE(f.open(QIODevice::Append));
        f.write("[Ajeno]\nClave=cambiada\n");
        return true;
    };
    EXPECT_FALSE(actualizar(programa(), opciones));
    ASSERT_EQ(respuestas.messages.size(), 1u);
    EXPECT_EQ(respuestas.messages[0].icon(), plat::sys::Critical);
    EXPECT_TRUE(respuestas.messages[0].text.contains("ya no coincide con el registro original y no se ha repuesto"))
        << respuestas.messages[0].text.toStdString();
    QFile f(registro());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("cambiada"));
}

// A run stopped half way, as by a crash, is completed by running the update again.
TEST_F(InstaladorTest, AnInterruptedRunIsCompletedByTheNextOne)
{
    const struct {
        QString lista;
        int parada;   // the rename after which the run stops
    } casos[] = {
        {ListaCompleta, 1},
        {ListaCompleta, 2},
        {ListaCompleta, 6},
        // With the registry a target: before it is replaced, after, and after every rename.
        {ListaConRegistro, 3},
        {ListaConRegistro, 4},
        {ListaConRegistro, 7},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.parada);
        SCOPED_TRACE(c.lista.toStdString());
        reiniciar();
        lista(c.lista);
        const bool conRegistroNuevo = c.lista == ListaConRegistro;
        if (conRegistroNuevo) {
            ASSERT_TRUE(registroEnActualizacion());
        }

        auto opciones = opcionesDePrueba();
        opciones.continuarTrasRenombrar = [&c](int renombrados) { return renombrados < c.parada; };
        ASSERT_FALSE(actualizar(programa(), opciones));
        EXPECT_FALSE(restos(programa()).isEmpty());

        ASSERT_TRUE(actualizar(programa(), opcionesDePrueba()));
        comprobarActualizada();
        if (conRegistroNuevo) {
            QFile registrado(registro());
            ASSERT_TRUE(registrado.open(QIODevice::ReadOnly));
            EXPECT_TRUE(registrado.readAll().contains("Marca=nueva"));
        }
    }
}

// A system folder that leads outside gets nothing from an update without
// libraries: not even the registration tool, which only libraries need.
TEST_F(InstaladorTest, ASystemFolderLinkedOutwardIsLeftAlone)
{
    ASSERT_TRUE(sacarFuera("system"));
    const auto deFuera = [this] {
        auto todo = instantanea();
        std::erase_if(todo, [](const auto& entrada) { return !entrada.first.startsWith("fuera"); });
        return todo;
    };
    const auto antes = deFuera();
    lista("[FILES]\n$APPPATH/Nuevo.txt\n[FONT]\nPrueba.ttf\n");

    ASSERT_TRUE(actualizar(programa(), opcionesDePrueba()));
    EXPECT_TRUE(plat::sys::sameContents(enPrograma("Nuevo.txt"), enActualizacion("Nuevo.txt")));
    EXPECT_TRUE(plat::sys::sameContents(enPrograma("windows/Fonts/Prueba.ttf"), enActualizacion("Prueba.ttf")));
    EXPECT_EQ(deFuera(), antes);
    EXPECT_FALSE(QFile::exists(QDir(fuera()).filePath("regsvr32")));
}

} // namespace
