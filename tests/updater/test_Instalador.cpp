#include "CarpetasPrueba.h"
#include "DiarioActualizacion.h"

#include "BloqueosPrueba.h"
#include "FileSizeLimit.h"
#include "NombresRaros.h"
#include "fixtures/ProgramFolder.h"

#include "system/files/FileFaults.h"
#include "system/files/FileOps.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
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
    void comprobarActualizada() { comprobarActualizada(programa()); }
    void comprobarActualizada(const QString& carpeta)
    {
        const QDir dir(carpeta);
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
            EXPECT_TRUE(plat::sys::sameContents(dir.filePath(a.destino), enActualizacion(a.origen))) << a.destino;
        // A replaced file keeps its permissions, a new one takes the source's.
        EXPECT_EQ(QFile::permissions(dir.filePath("ayuda/index.html")), permisosAyuda);
        EXPECT_EQ(QFile::permissions(dir.filePath("Nuevo.txt")), QFile::permissions(enActualizacion("Nuevo.txt")));
        EXPECT_TRUE(QFileInfo(dir.filePath("system/regsvr32")).isExecutable());
        EXPECT_TRUE(QFile::exists(dir.filePath("windows/Fonts/Vieja.ttf")));

        const QString libreria = QFileInfo(dir.filePath("libprueba.so")).canonicalFilePath();
        EXPECT_EQ(claseRegistrada(carpeta, "Prueba.cNueva"), libreria);
        EXPECT_EQ(claseRegistrada(carpeta, "Prueba.cEco"), libreria);
        EXPECT_EQ(restos(carpeta), QStringList());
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
         "no ha terminado en 10 segundos"},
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
// writes the registry; or one full from the start, where not even the
// registry's lock can be written. The run says so, and the folder and its
// registry are byte for byte as they were: no lock file is left either.
TEST_F(InstaladorTest, AFullDiskChangesNothing)
{
    const struct {
        const char* nombre;
        QString lista;
        const char* lleno;   // the file whose writing fills the disk; none: the registry, by the tool
        const char* mensaje;
        bool desdeElPrincipio = false;   // no file may grow at all
    } casos[] = {
        // With the registration tool in place: the folder's lock is the first file the run writes.
        {"from the start", ListaCompleta, nullptr,
         "Paso: Bloquear carpeta: %1\nMotivo: No se puede escribir '%1/Actualizacion.duruzevodevu-bloqueo': el "
         "archivo supera el tamaño máximo permitido.",
         true},
        {"a file", "[FILES]\n$APPPATH/ayuda/index.html\n$APPPATH/Nuevo.txt\n", "/Nuevo.txt",
         "Paso: Copiar archivo: Nuevo.txt\nMotivo: No se puede escribir '%1/Nuevo.txt': el disco está lleno."},
        {"the registry's working copy", ListaCompleta, "/system/registry.ini.duruzevodevu-nuevo",
         "Paso: Copiar archivo: registry.ini\nMotivo: No se puede escribir "
         "'%1/system/registry.ini.duruzevodevu-nuevo': el disco está lleno."},
        {"the registration", ListaCompleta, nullptr,
         "Paso: Registrar archivo: %1/libprueba.so\nMotivo: el programa de registro ha terminado con el código 5 "
         "(regsvr32: No se puede modificar el registro '%1/system/registry.ini'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        reiniciar();
        lista(c.lista);
        if (c.desdeElPrincipio) {
            ASSERT_TRUE(QFile::copy(enActualizacion("regsvr32"), enPrograma("system/regsvr32")));
        }
        const auto antes = instantanea();
        const QString real = QDir(programa()).canonicalPath();

        plat::sys::FileFaultGuard lleno([&](plat::sys::FileStep paso, const QString& archivo) {
            return c.lleno && paso == plat::sys::FileStep::Write && archivo.endsWith(c.lleno) ? ENOSPC : 0;
        });
        std::optional<FileSizeLimit> limite;
        auto opciones = opcionesDePrueba();
        if (c.desdeElPrincipio)
            limite.emplace(0);
        else if (!c.lleno)
            // Once the files are in place, no file may grow much: room for the
            // registry's lock, not for the registry with the new classes.
            opciones.continuarTras = [&](int, const QString& cambio) {
                if (!limite && cambio.startsWith("renombrar"))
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
            // The run's own lock on the folder, held meanwhile, goes with it.
            antes.erase("programa/" + NombreBloqueoCarpeta);
        };
        EXPECT_FALSE(actualizar(programa(), opciones));
        EXPECT_EQ(instantanea(), antes) << "nothing written where the link leads, nothing left in the folder";
        ASSERT_EQ(respuestas.messages.size(), 1u);
        EXPECT_TRUE(respuestas.messages[0].text.contains("la ruta pasa por un enlace simbólico."))
            << respuestas.messages[0].text.toStdString();
        EXPECT_TRUE(respuestas.messages[0].text.endsWith("Los archivos de la aplicación han quedado como estaban."));
    }
}

// The registration tool is run, and the machine registry written, only
// through the system folder the run opened at its start, and only while that
// folder is still the one at its place. Swapped for a link to a folder
// outside (here, the folder itself moved out) once the registry's working
// copy is made, or once the libraries are in place, the run stops there and
// puts everything back: the registry out there is as it was, the tool never
// ran from there, and nothing of the run is left anywhere.
TEST_F(InstaladorTest, ASystemFolderSwappedForALinkGetsNoRegistration)
{
    const struct {
        const char* nombre;
        QString tras;   // the change after which system/ is swapped
    } casos[] = {
        {"after the registry's working copy", "/system/registry.ini" + SufijoNuevo},
        {"once the library is in place", "renombrar "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        reiniciar();
        lista(ListaCompleta);
        const auto antes = instantanea();
        bool cambiado = false;
        auto opciones = opcionesDePrueba();
        opciones.continuarTras = [&](int, const QString& cambio) {
            if (!cambiado && cambio.contains(c.tras)
                && (!cambio.startsWith("renombrar") || cambio.endsWith("/libprueba.so"))) {
                EXPECT_TRUE(sacarFuera("system"));
                cambiado = true;
            }
            return true;
        };
        EXPECT_FALSE(actualizar(programa(), opciones));
        ASSERT_TRUE(cambiado);

        ASSERT_EQ(respuestas.messages.size(), 1u);
        EXPECT_TRUE(respuestas.messages[0].text.contains("la ruta pasa por un enlace simbólico."))
            << respuestas.messages[0].text.toStdString();
        EXPECT_TRUE(respuestas.messages[0].text.endsWith("Los archivos de la aplicación han quedado como estaban."));
        // What was in system/ is in fuera/ as it was: no registration, no copy, no tool added.
        auto ahora = instantanea();
        for (const auto& [ruta, contenido] : antes)
            if (ruta.startsWith("programa/system/")) {
                EXPECT_EQ(ahora["fuera/" + ruta.mid(QString("programa/system/").size())], contenido)
                    << ruta.toStdString();
            } else if (ruta != "programa/system") {
                EXPECT_EQ(ahora[ruta], contenido) << ruta.toStdString();
            }
        EXPECT_FALSE(QFile::exists(QDir(fuera()).filePath("regsvr32")));
        EXPECT_EQ(restos(raiz->path()), QStringList());
    }
}

// The journal a run cut short leaves is data. One that is not a regular
// file or not a journal, or that names anything but the update's own files
// (a file no line of the update list targets, by its path below the folder,
// a full path or one that climbs out; a registry or registration tool other
// than the ones at their place in the system folder), stops the next run
// before it changes anything, naming the journal and that name: the
// teacher's database and publications stay as they are, whatever digest
// the journal gives them. A target of the update is removed or put back
// only when it is the file the journal recorded.
TEST_F(InstaladorTest, AJournalIsReadAsDataAndNeverLeadsAnywhere)
{
    const auto huella = [](const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(Huella(f.readAll()).toHex()) : QString();
    };
    // A journal of this version: its files, then its registry and tool entries.
    const auto diario = [](const QString& archivos, const QString& sistema = {}, const char* estado = "en curso") {
        return QString(R"({"diario": 2, "estado": "%1", "archivos": [%2], %3})")
            .arg(QString::fromUtf8(estado), archivos,
                 sistema.isEmpty() ? QString(R"("registro": "sin usar", "registradorAnadido": false)") : sistema)
            .toUtf8();
    };
    const auto archivo = [](const QString& ruta, bool existia, const QString& huellaNueva, int raiz = 0) {
        return QString(R"({"raiz": %4, "ruta": "%1", "existia": %2, "huellaNueva": "%3"})")
            .arg(ruta, existia ? "true" : "false", huellaNueva)
            .arg(raiz);
    };
    const auto escribir = [](const QString& ruta, const QByteArray& texto) {
        QFile f(ruta);
        return f.open(QIODevice::WriteOnly) && f.write(texto) == texto.size();
    };
    const struct {
        const char* nombre;
        // Writes the journal at ruta, and what it needs beside it.
        std::function<bool(InstaladorTest&, const QString& ruta)> poner;
        QString mensaje;   // empty: the run goes ahead
    } casos[] = {
        {"a pipe", [](InstaladorTest&, const QString& ruta) { return ::mkfifo(QFile::encodeName(ruta), 0600) == 0; },
         "no es un archivo normal, sino una tubería."},
        {"not a journal", [&](InstaladorTest&, const QString& ruta) { return escribir(ruta, "[FILES]\n"); },
         "el diario no es un diario de actualización."},
        {"a journal of an earlier version, with full paths",
         [&](InstaladorTest& t, const QString& ruta) {
             return escribir(ruta, QString(R"({"diario": 1, "estado": "en curso", "registro": "sin usar",
                 "archivos": [{"carpeta": "%1", "nombre": "Brumel.mdb", "existia": false, "huella": "%2"}]})")
                                       .arg(t.programa(), huella(t.enPrograma("Brumel.mdb")))
                                       .toUtf8());
         },
         "el diario es de otra versión del programa de actualización."},
        {"the database as a new file, with its own digest",
         [&](InstaladorTest& t, const QString& ruta) {
             return escribir(ruta, diario(archivo("Brumel.mdb", false, huella(t.enPrograma("Brumel.mdb")))));
         },
         "el diario nombra \"Brumel.mdb\", que no es un archivo de esta actualización."},
        {"a publication as a new file, with its own digest",
         [&](InstaladorTest& t, const QString& ruta) {
             return escribir(ruta,
                             diario(archivo("BdImport/PUB2.mdb", false, huella(t.enPrograma("BdImport/PUB2.mdb")))));
         },
         "nombra \"BdImport/PUB2.mdb\""},
        {"the database as a file that was there, its old copy beside it",
         [&](InstaladorTest& t, const QString& ruta) {
             return escribir(t.enPrograma("Brumel.mdb" + SufijoAnterior), "una copia vieja")
                 && escribir(ruta, diario(archivo("Brumel.mdb", true, huella(t.enPrograma("Brumel.mdb")))));
         },
         "nombra \"Brumel.mdb\""},
        {"a complete run's journal naming the database, its old copy beside it",
         [&](InstaladorTest& t, const QString& ruta) {
             return escribir(t.enPrograma("Brumel.mdb" + SufijoAnterior), "una copia vieja")
                 && escribir(ruta, diario(archivo("Brumel.mdb", true, {}), {}, "completa"));
         },
         "nombra \"Brumel.mdb\""},
        {"a publication by its full path",
         [&](InstaladorTest& t, const QString& ruta) {
             return escribir(ruta, diario(archivo(t.enPrograma("BdImport/PUB2.mdb"), false,
                                                  huella(t.enPrograma("BdImport/PUB2.mdb")))));
         },
         "que no es un archivo de esta actualización."},
        {"the database by a path that climbs out of a target's folder",
         [&](InstaladorTest& t, const QString& ruta) {
             return escribir(ruta, diario(archivo("ayuda/../Brumel.mdb", false, huella(t.enPrograma("Brumel.mdb")))));
         },
         "nombra \"ayuda/../Brumel.mdb\""},
        {"a target below an allowed folder the plan does not have",
         [&](InstaladorTest& t, const QString& ruta) {
             return escribir(ruta, diario(archivo("Nuevo.txt", false, huella(t.enPrograma("Brumel.mdb")), 1)));
         },
         "nombra \"Nuevo.txt\""},
        {"the registry entry naming the database",
         [&](InstaladorTest& t, const QString& ruta) {
             return escribir(ruta, diario({}, QString(R"("registro": "ausente", "registradorAnadido": false,
                 "archivoRegistro": {"ruta": "../Brumel.mdb", "existia": false, "huellaNueva": "%1"})")
                                                  .arg(huella(t.enPrograma("Brumel.mdb")))));
         },
         "nombra \"../Brumel.mdb\""},
        {"the registry entry naming the database by its full path",
         [&](InstaladorTest& t, const QString& ruta) {
             return escribir(ruta, diario({}, QString(R"("registro": "ausente", "registradorAnadido": false,
                 "archivoRegistro": {"ruta": "%1", "existia": false, "huellaNueva": "%2"})")
                                                  .arg(t.enPrograma("Brumel.mdb"), huella(t.enPrograma("Brumel.mdb")))));
         },
         "que no es un archivo de esta actualización."},
        {"the added tool naming a publication",
         [&](InstaladorTest& t, const QString& ruta) {
             return escribir(ruta, diario({}, QString(R"("registro": "sin usar", "registradorAnadido": true,
                 "archivoRegistrador": {"ruta": "../BdImport/PUB2.mdb", "existia": false, "huellaNueva": "%1"})")
                                                  .arg(huella(t.enPrograma("BdImport/PUB2.mdb")))));
         },
         "nombra \"../BdImport/PUB2.mdb\""},
        {"the added tool naming the registry",
         [&](InstaladorTest& t, const QString& ruta) {
             return escribir(ruta, diario({}, QString(R"("registro": "sin usar", "registradorAnadido": true,
                 "archivoRegistrador": {"ruta": "registry.ini", "existia": false, "huellaNueva": "%1"})")
                                                  .arg(huella(t.registro()))));
         },
         "nombra \"registry.ini\""},
        // The target is not the file the run put there: it stays, and is updated.
        {"a target that was there said to be new",
         [&](InstaladorTest&, const QString& ruta) {
             return escribir(ruta, diario(archivo("ayuda/index.html", false, QString(64, '0'))));
         },
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        reiniciar();
        lista(ListaCompleta);
        fixtures::registerImportedPublication(programa(), fixtures::Teacher::Profesor, "PUB2.mdb");
        const QString ruta = enPrograma("Actualizacion" + SufijoDiario);
        ASSERT_TRUE(c.poner(*this, ruta));
        const auto antes = instantanea();

        const bool hecha = actualizar(programa(), opcionesDePrueba());
        ASSERT_EQ(respuestas.messages.size(), 1u);
        const QString texto = respuestas.messages[0].text;
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(hecha) << texto.toStdString();
            comprobarActualizada();
            continue;
        }
        EXPECT_FALSE(hecha);
        EXPECT_EQ(instantanea(), antes);
        EXPECT_TRUE(texto.contains("Paso: Recuperar la actualización interrumpida: "
                                   + QFileInfo(programa()).canonicalFilePath() + "/Actualizacion" + SufijoDiario
                                   + "\nMotivo: "))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(c.mensaje)) << texto.toStdString();
        EXPECT_TRUE(texto.contains("No se ha cambiado nada.")) << texto.toStdString();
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

// The registrations are written into a working copy of the machine
// registry, which takes the registry's place in one step, last: until then
// the registry is byte for byte as it was, and no other program can change
// it, since the run holds its lock.
TEST_F(InstaladorTest, TheRegistryChangesInOneStepAtTheEnd)
{
    lista(ListaCompleta);
    const QByteArray antes = [&] {
        QFile f(registro());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    bool copiado = false;
    bool colocado = false;
    int vistos = 0;
    auto opciones = opcionesDePrueba();
    opciones.continuarTras = [&](int, const QString& cambio) {
        colocado = colocado || cambio == "renombrar " + QFileInfo(registro()).canonicalFilePath();
        copiado = copiado || cambio.endsWith("/registry.ini" + SufijoNuevo);
        if (colocado || !copiado)
            return true;
        ++vistos;
        QFile f(registro());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes) << cambio.toStdString();
        qint64 pid = 0;
        QString maquina, programa;
        EXPECT_TRUE(QLockFile(registro() + ".lock").getLockInfo(&pid, &maquina, &programa)) << cambio.toStdString();
        EXPECT_EQ(pid, QCoreApplication::applicationPid());
        return true;
    };
    ASSERT_TRUE(actualizar(programa(), opciones));
    EXPECT_TRUE(colocado);
    EXPECT_GT(vistos, 10);
    comprobarActualizada();
}

// The machine registry's lock as a crash leaves it, with a pipe or a folder
// where Qt's lock keeps its side lock (".rmlock"): the rerun of a run cut
// short takes the lock at once and completes, and the side name stays as it
// was. While a running program holds the lock, the run is refused.
TEST_F(InstaladorTest, ARegistryLockLeftByACrashDoesNotHoldTheRerunUp)
{
    // In the folders of the case.
    const auto bloqueo = [this] { return registro() + ".lock"; };
    const auto junto = [this] { return registro() + ".lock.rmlock"; };
    const auto casos = pruebas::BloqueosDejados();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        reiniciar();
        lista(ListaCompleta);
        auto cortada = opcionesDePrueba();
        cortada.continuarTras = [](int, const QString& cambio) { return !cambio.endsWith("/registry.ini" + SufijoNuevo); };
        ASSERT_FALSE(actualizar(programa(), cortada));
        ASSERT_TRUE(pruebas::EscribirArchivo(bloqueo(), c.contenido));
        if (c.raroJunto) {
            ASSERT_TRUE(pruebas::CrearRaro(*c.raroJunto, junto()));
        }
        const mode_t era = pruebas::ClaseDe(junto());

        respuestas = {};
        {
            pruebas::VigiaTuberia vigia(junto(), std::chrono::seconds(5));
            EXPECT_TRUE(actualizar(programa(), opcionesDePrueba())) << respuestas.texts().join("\n").toStdString();
            EXPECT_FALSE(vigia.atascado());
        }
        comprobarActualizada();
        EXPECT_EQ(pruebas::ClaseDe(junto()), era);
        pruebas::QuitarRaro(junto());
    }

    reiniciar();
    lista(ListaCompleta);
    pruebas::BloqueoAjeno otro(bloqueo());
    ASSERT_TRUE(otro.activo());
    const auto antes = instantanea();
    EXPECT_FALSE(actualizar(programa(), opcionesDePrueba()));
    ASSERT_EQ(respuestas.messages.size(), 1u);
    EXPECT_TRUE(respuestas.messages[0].text.contains("el registro " + registro() + " está bloqueado por otro programa"))
        << respuestas.messages[0].text.toStdString();
    EXPECT_EQ(instantanea(), antes);
    otro.matar();
    respuestas = {};
    EXPECT_TRUE(actualizar(programa(), opcionesDePrueba()));
    comprobarActualizada();
}

// The registry's lock of another machine (a program folder on a shared
// folder) is named with that machine, and counts until it is 30 seconds old
// and seen not renewed: the update then takes it over and runs.
TEST_F(InstaladorTest, ARegistryLockOfAnotherMachineIsNamedWithIt)
{
    lista(ListaCompleta);
    const QString bloqueo = registro() + ".lock";
    ASSERT_TRUE(pruebas::EscribirArchivo(bloqueo, pruebas::RegistroDeBloqueo(4242, "aula-7")));
    const auto antes = instantanea();
    EXPECT_FALSE(actualizar(programa(), opcionesDePrueba()));
    ASSERT_EQ(respuestas.messages.size(), 1u);
    EXPECT_TRUE(respuestas.messages[0].text.contains(
        "Motivo: el registro " + registro() + " está bloqueado desde el equipo aula-7, según " + bloqueo
        + "; podrá iniciar de nuevo la actualización cuando ese equipo lo libere, o pasados 30 segundos desde que "
          "dejó de usarlo"))
        << respuestas.messages[0].text.toStdString();
    EXPECT_EQ(instantanea(), antes);

    ASSERT_TRUE(pruebas::Envejecer(bloqueo, 60));
    respuestas = {};
    EXPECT_TRUE(actualizar(programa(), opcionesDePrueba())) << respuestas.texts().join("\n").toStdString();
    comprobarActualizada();
}

// The registry's lock keeps a fresh time through a run that holds it longer
// than another machine's lock counts: no machine sharing the folder takes it
// over halfway.
TEST_F(InstaladorTest, TheRegistryLockStaysFreshThroughALongRun)
{
    // Long enough beside its renewal (a sixth of it) that a busy machine's
    // delay never makes it look older.
    constexpr qint64 CaducaMs = 1200;
    lista(ListaCompleta);
    const QString bloqueo = registro() + ".lock";
    auto opciones = opcionesDePrueba();
    opciones.bloqueoAjenoCaducaMs = CaducaMs;
    qint64 retenido = 0;
    qint64 mayor = -1;
    opciones.continuarTras = [&](int, const QString&) {
        // A slow step while the lock is held.
        if (retenido == 0 && QFile::exists(bloqueo)) {
            QElapsedTimer reloj;
            reloj.start();
            while (reloj.elapsed() < 3 * CaducaMs) {
                mayor = std::max(mayor, pruebas::EdadMs(bloqueo));
                QThread::msleep(10);
            }
            retenido = reloj.elapsed();
        }
        return true;
    };
    EXPECT_TRUE(actualizar(programa(), opciones)) << respuestas.texts().join("\n").toStdString();
    EXPECT_GE(retenido, 3 * CaducaMs);
    EXPECT_GE(mayor, 0);
    EXPECT_LE(mayor, CaducaMs);
    comprobarActualizada();
}

// One update of a program folder at a time: a second run, of another user
// or started by mistake, while the first holds the folder halfway (its
// journal written, backups made, new files in place) is refused before it
// looks at anything there, naming the holder, and changes nothing; the first
// run then completes with its new files.
TEST_F(InstaladorTest, ASecondRunOnAFolderBeingUpdatedIsRefusedAndChangesNothing)
{
    lista(ListaCompleta);
    auto primera = opcionesDePrueba();
    std::optional<std::map<QString, QByteArray>> antes;
    std::map<QString, QByteArray> despues;
    bool segundaActualiza = true;
    QStringList avisosSegunda;
    primera.continuarTras = [&](int, const QString& cambio) {
        if (!antes && cambio == "renombrar " + enPrograma("Nuevo.txt")) {
            antes = instantanea();
            const std::size_t previos = respuestas.messages.size();
            segundaActualiza = actualizar(programa(), opcionesDePrueba());
            for (std::size_t i = previos; i < respuestas.messages.size(); ++i)
                avisosSegunda << respuestas.messages[i].text;
            despues = instantanea();
        }
        return true;
    };
    EXPECT_TRUE(actualizar(programa(), primera)) << respuestas.texts().join("\n").toStdString();
    ASSERT_TRUE(antes) << "the first run got halfway";
    const auto hay = [&](const QString& relativa) { return antes->count("programa/" + relativa) > 0; };
    EXPECT_TRUE(hay(NombreDiario));
    EXPECT_TRUE(hay("ayuda/index.html" + SufijoAnterior));
    EXPECT_TRUE(hay("libprueba.so" + SufijoNuevo));

    EXPECT_FALSE(segundaActualiza);
    EXPECT_EQ(despues, *antes) << "the second run changed nothing";
    ASSERT_EQ(avisosSegunda.size(), 1);
    EXPECT_TRUE(avisosSegunda[0].startsWith("No se puede iniciar la actualización de Brumel."))
        << avisosSegunda[0].toStdString();
    EXPECT_TRUE(avisosSegunda[0].contains(
        "Motivo: la carpeta " + programa() + " la está actualizando " + QCoreApplication::applicationName()
        + " (proceso " + QString::number(QCoreApplication::applicationPid()) + ") en este equipo, según "
        + enPrograma(NombreBloqueoCarpeta)))
        << avisosSegunda[0].toStdString();
    EXPECT_TRUE(avisosSegunda[0].endsWith("No se ha cambiado nada.")) << avisosSegunda[0].toStdString();
    comprobarActualizada();
}

// A run whose lock can no longer be renewed no longer trusts it (another
// machine sharing the folder may have taken it over): it stops before its
// next write, says why, and puts the folder back.
TEST_F(InstaladorTest, ARunWhoseLockRenewalFailsStopsBeforeItWrites)
{
    lista(ListaCompleta);
    const auto antes = instantanea();
    auto opciones = opcionesDePrueba();
    opciones.bloqueoAjenoCaducaMs = 600;   // renewed every 100 ms
    opciones.antesDeCopiar = [] { QThread::msleep(400); };
    plat::sys::FileFaultGuard falla([](plat::sys::FileStep paso, const QString& objetivo) {
        return paso == plat::sys::FileStep::Renew && objetivo.endsWith("/" + NombreBloqueoCarpeta) ? EIO : 0;
    });
    EXPECT_FALSE(actualizar(programa(), opciones));
    ASSERT_EQ(respuestas.messages.size(), 1u);
    const QString aviso = respuestas.messages[0].text;
    EXPECT_TRUE(aviso.contains("Paso: Mantener el bloqueo: " + enPrograma(NombreBloqueoCarpeta))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains("no se ha podido renovar el bloqueo")) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains("Los archivos de la aplicación han quedado como estaban.")) << aviso.toStdString();
    EXPECT_EQ(instantanea(), antes);
}

// A run cut short at any change it makes (a kill, a power cut: after each
// copy, link, rename, removal, folder sync, journal written and run of the
// registration tool) leaves every target, and the machine registry, as it
// was before the run or as the run leaves it, never missing, and Brumel
// runnable; starting the update again then completes it. The cuts are
// shared out between four tests, each taking every fourth.
class CorteTest : public InstaladorTest, public ::testing::WithParamInterface<std::tuple<bool, int>> {
public:
    static constexpr int Partes = 4;

protected:
    bool registroEsDestino() const { return std::get<0>(GetParam()); }

    // The update replaces Brumel too, and, as a parameter says, the machine registry.
    void prepararLista()
    {
        lista(ListaCompleta + QString("[FILES]\n$APPPATH/Brumel\n")
              + (registroEsDestino() ? QString("$WINSYSPATH\\registry.ini\n") : QString()));
        QFile brumel(enActualizacion("Brumel"));
        ASSERT_TRUE(brumel.open(QIODevice::WriteOnly));
        brumel.write("#!/bin/sh\n# versión nueva\nexit 0\n");
        brumel.close();
        ASSERT_TRUE(brumel.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        if (registroEsDestino()) {
            ASSERT_TRUE(registroEnActualizacion());
        }
    }

    static QByteArray leer(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no está>");
    }

    // The registry as the run leaves it: the new library's classes in it,
    // and the update's own registry under them when it is a target.
    bool registroActualizado() const
    {
        return claseRegistrada(programa(), "Prueba.cNueva").has_value()
            && (!registroEsDestino() || leer(registro()).contains("Marca=nueva"));
    }
};

TEST_P(CorteTest, ARunCutShortAtAnyChangeIsCompletedByTheNextOne)
{
    // Target in the program folder, and its new file in the update's.
    const std::pair<const char*, const char*> destinos[] = {{"Brumel", "Brumel"},
                                                            {"ayuda/index.html", "index.html"},
                                                            {"Nuevo.txt", "Nuevo.txt"},
                                                            {"libprueba.so", "libprueba.so"},
                                                            {"windows/Fonts/Prueba.ttf", "Prueba.ttf"}};
    prepararLista();
    QStringList cambios;
    auto contar = opcionesDePrueba();
    contar.continuarTras = [&](int, const QString& cambio) {
        cambios << cambio;
        return true;
    };
    ASSERT_TRUE(actualizar(programa(), contar));
    for (const char* clase : {"copiar ", "enlazar ", "renombrar ", "sincronizar ", "borrar ", "Registrar archivo: "})
        EXPECT_FALSE(cambios.filter(QRegularExpression("^" + QRegularExpression::escape(clase))).isEmpty()) << clase;

    for (int corte = 1 + std::get<1>(GetParam()); corte <= cambios.size(); corte += Partes) {
        SCOPED_TRACE(testing::Message() << "cut after change " << corte << ": " << cambios[corte - 1].toStdString());
        reiniciar();
        prepararLista();
        std::map<QString, QByteArray> antes;
        for (const auto& [destino, origen] : destinos)
            antes[destino] = leer(enPrograma(destino));
        const QByteArray registroAntes = leer(registro());

        auto opciones = opcionesDePrueba();
        opciones.continuarTras = [corte](int n, const QString&) { return n < corte; };
        ASSERT_FALSE(actualizar(programa(), opciones));
        EXPECT_TRUE(respuestas.messages.empty()) << "a run cut short says nothing";

        for (const auto& [destino, origen] : destinos) {
            const QByteArray ahora = leer(enPrograma(destino));
            EXPECT_TRUE(ahora == antes[destino] || ahora == leer(enActualizacion(origen))) << destino;
        }
        EXPECT_TRUE(leer(registro()) == registroAntes || registroActualizado());
        EXPECT_EQ(QProcess::execute(enPrograma("Brumel"), {}), 0) << "Brumel is there and runs";

        respuestas = {};
        ASSERT_TRUE(actualizar(programa(), opcionesDePrueba())) << respuestas.texts().join("\n").toStdString();
        comprobarActualizada();
        EXPECT_TRUE(plat::sys::sameContents(enPrograma("Brumel"), enActualizacion("Brumel")));
        EXPECT_TRUE(registroActualizado());
    }
}

INSTANTIATE_TEST_SUITE_P(Cortes, CorteTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Range(0, CorteTest::Partes)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "ElRegistroEsUnDestino" : "SoloArchivos")
                                 + "_" + std::to_string(std::get<1>(info.param) + 1);
                         });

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

// A run cut short, and the program folder then moved: the journal names the
// update's files below their folder (and the registry and the tool by their
// names in the system folder), so the next run, on the folder where it now
// stands, undoes or completes the run and then updates.
TEST_F(InstaladorTest, ARunCutShortFinishesInTheFolderWhereItNowStands)
{
    const struct {
        const char* nombre;
        const char* cambio;   // the run stops after the n-th change that matches
        int n;
    } casos[] = {
        {"at its third rename", "^renombrar ", 3},
        {"once the registry took its place", "^renombrar .*/system/registry\\.ini$", 1},
        {"once the journal says it is complete", "^borrar ", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        reiniciar();
        lista(ListaCompleta);
        int vistos = 0;
        auto opciones = opcionesDePrueba();
        opciones.continuarTras = [&](int, const QString& cambio) {
            return !cambio.contains(QRegularExpression(c.cambio)) || ++vistos < c.n;
        };
        ASSERT_FALSE(actualizar(programa(), opciones));
        ASSERT_EQ(vistos, c.n);
        ASSERT_TRUE(QFile::exists(enPrograma("Actualizacion" + SufijoDiario)));

        const QString movida = raiz->filePath("movida");
        ASSERT_TRUE(QDir().rename(programa(), movida));
        respuestas = {};
        ASSERT_TRUE(actualizar(movida, opcionesDePrueba())) << respuestas.texts().join("\n").toStdString();
        comprobarActualizada(movida);
    }
}

// The registration tool stopped while it writes the registry's working copy
// leaves its temporary copy (the working copy's name with the file service's
// mark and a random part, or with a bare random ending as earlier tools left
// it) and its lock: the undo of that run removes them, and so does the next
// run when the updater was stopped with the tool. Nothing else is touched.
TEST_F(InstaladorTest, WhatAStoppedRegistrationToolLeavesIsCleared)
{
    const QString copia = "system/registry.ini" + SufijoNuevo;
    const QStringList dejados{copia + ".brumel-k3x9q2.tmp", copia + ".k3x9q2", copia + ".lock",
                              copia + ".lock.rmlock"};
    const auto dejar = [&](const QStringList& nombres) {
        for (const QString& nombre : nombres) {
            QFile f(enPrograma(nombre));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[Clas");
        }
    };
    {
        SCOPED_TRACE("the tool killed while it writes");
        lista(ListaCompleta);
        QFile herramienta(enPrograma("system/regsvr32"));
        ASSERT_TRUE(herramienta.open(QIODevice::WriteOnly));
        herramienta.write("#!/bin/sh\nfor a in \"$@\"; do [ \"$a\" = /u ] && exit 0; done\n"
                          "printf '[Clas' > registry.ini" + SufijoNuevo.toUtf8() + ".brumel-k3x9q2.tmp\n"
                          ": > registry.ini" + SufijoNuevo.toUtf8() + ".lock\n"
                          "kill -9 $$\n");
        herramienta.close();
        ASSERT_TRUE(herramienta.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const auto antes = instantanea();

        EXPECT_FALSE(actualizar(programa(), opcionesDePrueba()));
        EXPECT_EQ(instantanea(), antes);
        EXPECT_EQ(restos(programa()), QStringList());
        ASSERT_EQ(respuestas.messages.size(), 1u);
        EXPECT_TRUE(respuestas.messages[0].text.contains("el programa de registro ha terminado de forma anómala"))
            << respuestas.messages[0].text.toStdString();
        EXPECT_TRUE(respuestas.messages[0].text.endsWith("Los archivos de la aplicación han quedado como estaban."));
    }
    {
        SCOPED_TRACE("the updater stopped with it");
        reiniciar();
        lista(ListaCompleta);
        // A temporary copy of the registry itself is another program's: it stays.
        const QString ajeno = "system/registry.ini.k3x9q2";
        dejar({ajeno});
        auto opciones = opcionesDePrueba();
        opciones.continuarTras = [&](int, const QString& cambio) {
            if (!cambio.startsWith("Desregistrar archivo: "))
                return true;
            dejar(dejados);
            return false;
        };
        ASSERT_FALSE(actualizar(programa(), opciones));
        for (const QString& nombre : dejados)
            ASSERT_TRUE(QFile::exists(enPrograma(nombre))) << nombre.toStdString();

        ASSERT_TRUE(actualizar(programa(), opcionesDePrueba())) << respuestas.texts().join("\n").toStdString();
        comprobarActualizada();
        EXPECT_TRUE(QFile::exists(enPrograma(ajeno)));
    }
}

// On a file system that keeps no second name for a file (FAT, exFAT, many
// network shares), the link is refused: each old file is then kept as a
// copy under its backup name, synced and read back, before the new one is
// renamed over it, so that the update completes with no target ever
// missing, and a run cut short there is completed by the next one. Any
// other failure of the link stops the update and puts everything back.
TEST_F(InstaladorTest, WithoutHardLinksTheBackupsAreCopies)
{
    const QStringList destinos{"ayuda/index.html", "libprueba.so", "system/registry.ini"};
    const struct {
        const char* nombre;
        int error;
    } casos[] = {{"EPERM", EPERM}, {"EXDEV", EXDEV}, {"EOPNOTSUPP", EOPNOTSUPP}, {"EMLINK", EMLINK}, {"EIO", EIO}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        reiniciar();
        lista(ListaCompleta);
        const auto antes = instantanea();
        plat::sys::FileFaultGuard sinEnlaces([&](plat::sys::FileStep paso, const QString&) {
            return paso == plat::sys::FileStep::Link ? c.error : 0;
        });
        QStringList cambios;
        auto opciones = opcionesDePrueba();
        opciones.continuarTras = [&](int, const QString& cambio) {
            cambios << cambio;
            for (const QString& destino : destinos)
                EXPECT_TRUE(QFile::exists(enPrograma(destino))) << destino.toStdString() << " after " << cambio.toStdString();
            return true;
        };
        const bool hecha = actualizar(programa(), opciones);
        ASSERT_EQ(respuestas.messages.size(), 1u);
        if (c.error == EIO) {
            EXPECT_FALSE(hecha);
            EXPECT_EQ(instantanea(), antes);
            EXPECT_TRUE(respuestas.messages[0].text.endsWith("Los archivos de la aplicación han quedado como estaban."));
            continue;
        }
        ASSERT_TRUE(hecha) << respuestas.messages[0].text.toStdString();
        comprobarActualizada();
        EXPECT_TRUE(cambios.filter(QRegularExpression("^enlazar ")).isEmpty());
        for (const QString& destino : destinos)
            EXPECT_EQ(cambios.filter(QRegularExpression("^copiar .*/" + QRegularExpression::escape(destino + SufijoAnterior) + "$")).size(), 1)
                << destino.toStdString();
    }

    // Cut short once the old file is copied, and once the new one took its
    // place: every target old or new, and the next run completes.
    plat::sys::FileFaultGuard sinEnlaces([](plat::sys::FileStep paso, const QString&) {
        return paso == plat::sys::FileStep::Link ? EPERM : 0;
    });
    for (const QString& destino : destinos)
        for (const QString& corte : {"^copiar .*/" + QRegularExpression::escape(destino + SufijoAnterior) + "$",
                                     "^renombrar .*/" + QRegularExpression::escape(destino) + "$"}) {
            SCOPED_TRACE(corte.toStdString());
            reiniciar();
            lista(ListaCompleta);
            const auto leer = [this](const QString& relativa) {
                QFile f(enPrograma(relativa));
                return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no está>");
            };
            std::map<QString, QByteArray> antes;
            for (const QString& d : destinos)
                antes[d] = leer(d);
            bool cortado = false;
            auto opciones = opcionesDePrueba();
            opciones.continuarTras = [&](int, const QString& cambio) {
                cortado = cambio.contains(QRegularExpression(corte));
                return !cortado;
            };
            ASSERT_FALSE(actualizar(programa(), opciones));
            ASSERT_TRUE(cortado);
            for (const QString& d : destinos) {
                EXPECT_NE(leer(d), "<no está>") << d.toStdString();
                if (d != destino)
                    continue;
                EXPECT_TRUE(QFile::exists(enPrograma(d + SufijoAnterior)));
                EXPECT_EQ(leer(d) == antes[d], corte.startsWith("^copiar")) << d.toStdString();
            }
            ASSERT_TRUE(actualizar(programa(), opcionesDePrueba())) << respuestas.texts().join("\n").toStdString();
            comprobarActualizada();
        }
}

} // namespace
