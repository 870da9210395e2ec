/*
 * Tests the updater's run over an update list against test folders, plus the error text, the
 * missing-list warning and the single-instance lock. cActualizacionTest builds on CarpetasPrueba,
 * which provides the program and update folders, scripted dialog answers in respuestas and
 * instantanea() snapshots. Each test sets the answer to the folder picker, runs
 * ActualizarAplicacion and checks the dialogs shown and what changed on disk. The lock tests build
 * a fresh runtime folder for each case and call TomarInstancia on it.
 */
#include "CarpetasPrueba.h"

#include "cCConstantes.h"
#include "modMain.h"

#include "BloqueosPrueba.h"
#include "FileSizeLimit.h"
#include "NombresRaros.h"

#include "system/SingleInstance.h"
#include "system/files/FileOps.h"

#include <QDir>
#include <QFile>

using namespace actualizador;

namespace {

// Full text of the warning shown when the program is found running; two cases compare the message
// against it word for word.
const char* const AvisoEnEjecucion = "Se ha detectado la ejecución del programa ., por favor cierre la aplicación "
                                     "para poder continuar con la actualización del programa.";

class cActualizacionTest : public CarpetasPrueba {
protected:
    // The parsed form of the list that SetUp writes, so each test can build a cActualizacion
    // without reading the list again.
    ListaActualizacion leida;

    void SetUp() override
    {
        CarpetasPrueba::SetUp();
        // The list on disk and the parsed list must hold the same text; tests that change the list
        // reset both together, as ARetryMayChooseAnotherFolder does.
        lista("[FILES]\n$APPPATH/Nuevo.txt\n");
        leida = LeerLista("[FILES]\n$APPPATH/Nuevo.txt\n");
    }
};

// The run stops before touching anything: no message when the user cancels.
TEST_F(cActualizacionTest, StopsBeforeAnyChange)
{
    // Each case gives the running-program check, the picker's answer, whether the picker is
    // expected, and the one message box expected, if any, with its icon.
    const struct {
        const char* nombre;
        std::function<bool(const QString&)> enEjecucion;
        std::optional<QString> carpeta;   // the picker's answer
        bool preguntaCarpeta;
        const char* mensaje;   // nullptr: none
        int icono;
    } casos[] = {
        {"the program runs", [](const QString&) { return true; }, programa(), false, AvisoEnEjecucion,
         plat::sys::Information},
        {"the picker is cancelled", [](const QString&) { return false; }, std::nullopt, true, nullptr, 0},
        {"a folder without the program", [](const QString&) { return false; }, raiz->filePath("actualizacion"), true,
         "¡La ruta introducida no es válida!", plat::sys::Exclamation},
        {"the program starts once the folder is chosen",
         [](const QString& carpeta) { return !carpeta.isEmpty(); }, programa(), true, AvisoEnEjecucion,
         plat::sys::Information},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Answers are cleared for each case so that dialog counts from the previous case are not
        // carried over.
        respuestas = {};
        const auto antes = instantanea();
        cActualizacion::Opciones opciones = opcionesDePrueba();
        opciones.programaEnEjecucion = c.enEjecucion;
        respuestas.answerFile(c.carpeta);
        EXPECT_FALSE(cActualizacion(leida, actualizacion(), opciones).ActualizarAplicacion());

        // The picker is opened at most once, and it must be a folder picker with this exact title.
        EXPECT_EQ(respuestas.files.size(), c.preguntaCarpeta ? 1u : 0u);
        if (c.preguntaCarpeta) {
            EXPECT_EQ(respuestas.files[0].kind, plat::sys::FileDialogRecord::Folder);
            EXPECT_EQ(respuestas.files[0].title, "Seleccione la ruta en la que se encuentra instalada la aplicación:");
        }
        if (c.mensaje) {
            ASSERT_EQ(respuestas.messages.size(), 1u);
            EXPECT_EQ(respuestas.messages[0].text, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(respuestas.messages[0].icon(), c.icono);
            EXPECT_EQ(respuestas.messages[0].title, "Actualización de Brumel");
        } else {
            EXPECT_TRUE(respuestas.messages.empty());
        }
        // In every case the snapshot must match the one taken before the run, so a stop leaves the
        // folders untouched.
        EXPECT_EQ(instantanea(), antes);
    }
}

TEST_F(cActualizacionTest, TheProgressBarCountsEveryListAndEndsFull)
{
    ProgresoGrabado progreso;
    respuestas.answerFile(programa());
    ASSERT_TRUE(cActualizacion(leida, actualizacion(), opcionesDePrueba()).ActualizarAplicacion(&progreso));
    // One [FILES] entry and no other section: one element in each list.
    EXPECT_EQ(progreso.maximo, 4);
    // The value equals the maximum, so the bar ends full.
    EXPECT_EQ(progreso.valor, 4);
    // The first state names the target by its canonical path, so links in the temporary folder
    // show up resolved in the status text.
    EXPECT_EQ(progreso.estados.value(0),
              "Estado: Copiando archivos... (" + QDir(programa()).canonicalPath() + "/Nuevo.txt)");
    // After a successful run, the constants hold the folder the user chose.
    EXPECT_EQ(objConstantes().MainDirPathEXE(), programa());
}

// The placeholders are replaced for the folder of each try: a failed try on
// one folder leaves it as it was, and the next try may choose another.
TEST_F(cActualizacionTest, ARetryMayChooseAnotherFolder)
{
    // The list gets a [DLL] section so that the class registration step also runs in both tries.
    lista("[FILES]\n$APPPATH/Nuevo.txt\n[DLL]\n$APPPATH/libprueba.so\n");
    leida = LeerLista("[FILES]\n$APPPATH/Nuevo.txt\n[DLL]\n$APPPATH/libprueba.so\n");
    const QString otro = raiz->filePath("otro");
    crearPrograma(otro);
    // Registration is made to hang in the first folder, so the try on programa() fails while the
    // try on otro can succeed.
    registradorQueSeCuelga(programa());
    // The snapshot is taken after otro is made, so later comparisons see only what the two tries
    // changed.
    const auto antes = instantanea();

    // One object serves both tries, which shows that a failed try does not spoil the placeholders
    // for the next one.
    cActualizacion actualizacionUnica(leida, actualizacion(), opcionesDePrueba());
    respuestas.answerFile(programa());
    EXPECT_FALSE(actualizacionUnica.ActualizarAplicacion());
    respuestas.answerFile(otro);
    EXPECT_TRUE(actualizacionUnica.ActualizarAplicacion());

    EXPECT_TRUE(plat::sys::sameContents(QDir(otro).filePath("Nuevo.txt"), enActualizacion("Nuevo.txt")));
    // The class is registered under otro's canonical path of the library, not under the first
    // folder's.
    EXPECT_EQ(claseRegistrada(otro, "Prueba.cNueva"), QFileInfo(QDir(otro).filePath("libprueba.so")).canonicalFilePath());
    auto despues = instantanea();
    // Entries under otro are removed from both snapshots; the rest must be equal, which shows the
    // failed try left programa() as it was.
    for (auto it = despues.begin(); it != despues.end();)
        it = it->first.startsWith("otro") ? despues.erase(it) : std::next(it);
    auto antesSinOtro = antes;
    for (auto it = antesSinOtro.begin(); it != antesSinOtro.end();)
        it = it->first.startsWith("otro") ? antesSinOtro.erase(it) : std::next(it);
    EXPECT_EQ(despues, antesSinOtro);
}

TEST(MostrarErrorTest, TheErrorBoxNamesProcedureAndModule)
{
    // Worked example: number, description, procedure and module are joined into one text, with a
    // blank line after the description.
    EXPECT_EQ(TextoError(53, "Archivo no encontrado", "ActualizarAplicacion", "frmMain"),
              "Se ha producido el error 53: Archivo no encontrado.\n\n*Procedimiento: ActualizarAplicacion\n"
              "*Módulo: frmMain");
}

TEST(LeerListaActualizacionTest, AMissingListIsSaidWithTheFirstTitle)
{
    plat::sys::ScriptedResponder respuestas;
    plat::sys::ResponderGuard guarda(&respuestas);
    // The title set here is the one the missing-list box must carry.
    EstablecerTituloPrograma("Actualización de Programas");
    QTemporaryDir carpeta;
    EXPECT_FALSE(LeerListaActualizacion(carpeta.path()));
    ASSERT_EQ(respuestas.messages.size(), 1u);
    EXPECT_EQ(respuestas.messages[0].text, "No se puede encontrar el fichero " + carpeta.path() +
                                               "/Actualizacion.lst que contiene información para la actualización. "
                                               "Contacte con el proveedor para solucionar el problema.");
    EXPECT_EQ(respuestas.messages[0].icon(), plat::sys::Critical);
    EXPECT_EQ(respuestas.messages[0].title, "Actualización de Programas");
    // The critical box also beeps exactly once.
    EXPECT_EQ(respuestas.beeps, 1);
}

// The updater's own lock in the user's runtime folder: only a copy that
// really runs ends a second one without a word. What cannot be used as a
// lock is named, with what to do, and left as it is (a pipe never holds the
// start up); a lock file that could not be written is not left behind. The
// folder is this machine's alone: a free lock naming another machine, after
// a crash and a change of the machine's name, is taken over.
TEST(TomarInstanciaTest, OnlyARunningCopyEndsTheUpdaterWithoutAWord)
{
    const QString aviso = QStringLiteral("No se puede saber si la actualización ya está en marcha.\n");
    const struct {
        const char* nombre;
        // Prepares whatever sits at the lock path before the attempt.
        std::function<bool(const QString& bloqueo)> poner;   // false: the case cannot be set up
        bool tomada;
        QString mensaje;        // the whole message; empty: none
        // Defaults to false; only the unwritable-lock case sets it.
        bool limitado = false;  // no file may grow: the lock's record cannot be written
    } casos[] = {
        {"a folder", [](const QString& b) { return pruebas::CrearRaro(pruebas::Raro::Carpeta, b); }, false,
         aviso + "No se puede leer '%1': no es un archivo normal, sino una carpeta.\n"
                 "Elimínelo y vuelva a iniciar la actualización."},
        {"a named pipe", [](const QString& b) { return pruebas::CrearRaro(pruebas::Raro::Tuberia, b); }, false,
         aviso + "No se puede leer '%1': no es un archivo normal, sino una tubería.\n"
                 "Elimínelo y vuelva a iniciar la actualización."},
        {"a link", [](const QString& b) { return pruebas::CrearRaro(pruebas::Raro::EnlaceAArchivo, b); }, false,
         aviso + "No se puede leer '%1': no es un archivo normal, sino un enlace simbólico.\n"
                 "Elimínelo y vuelva a iniciar la actualización."},
        {"a lock that cannot be written", [](const QString&) { return true; }, false,
         aviso + "No se puede escribir '%1': el archivo supera el tamaño máximo permitido.\n"
                 "Resuelva el problema y vuelva a iniciar la actualización.",
         true},
        {"another machine's, two days old",
         [](const QString& b) {
             // The lock names another machine and is aged two days; it is still taken over.
             return pruebas::EscribirArchivo(b, pruebas::RegistroDeBloqueo(4242, "otro-equipo"))
                 && pruebas::Envejecer(b, 2 * 24 * 3600);
         },
         true, {}},
        {"another machine's, just written",
         [](const QString& b) { return pruebas::EscribirArchivo(b, pruebas::RegistroDeBloqueo(4242, "otro-equipo")); },
         true, {}},
        {"left by a crash here", [](const QString& b) { return pruebas::EscribirArchivo(b, {}); }, true, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir ejecucion;
        // The lock name follows the pattern <name>.lock inside the runtime folder passed to
        // SingleInstance.
        const QString bloqueo = ejecucion.filePath("duruzevodevu.lock");
        ASSERT_TRUE(c.poner(bloqueo));
        // The kind of the lock path is recorded now so that a refused case can show it was left
        // unchanged.
        const mode_t era = pruebas::ClaseDe(bloqueo);
        plat::sys::ScriptedResponder respuestas;
        plat::sys::ResponderGuard guarda(&respuestas);
        EstablecerTituloPrograma("Actualización de Programas");
        plat::sys::SingleInstance instancia(ejecucion.path(), "duruzevodevu");
        // Watches the lock path for up to five seconds; atascado() is checked after the attempt,
        // so a start that blocks on the pipe fails the test.
        pruebas::VigiaTuberia vigia(bloqueo, std::chrono::seconds(5));
        bool tomada = false;
        {
            // The size limit lives only in this block, so only TomarInstancia runs under it and
            // later writes in the test do not.
            std::optional<FileSizeLimit> limite;
            if (c.limitado)
                limite.emplace(0);
            tomada = TomarInstancia(instancia, ejecucion.path());
        }
        EXPECT_FALSE(vigia.atascado());
        EXPECT_EQ(tomada, c.tomada);
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(respuestas.messages.empty()) << respuestas.texts().join("\n").toStdString();
        } else {
            ASSERT_EQ(respuestas.messages.size(), 1u);
            // The message holds %1 for the lock path, filled in here.
            EXPECT_EQ(respuestas.messages[0].text, c.mensaje.arg(bloqueo));
            EXPECT_EQ(respuestas.messages[0].icon(), plat::sys::Critical);
            EXPECT_EQ(respuestas.messages[0].title, "Actualización de Programas");
        }
        if (c.tomada) {
            // Once the lock is taken, a second instance on the same folder must be refused without
            // any box.
            plat::sys::SingleInstance segunda(ejecucion.path(), "duruzevodevu");
            EXPECT_FALSE(TomarInstancia(segunda, ejecucion.path()));
            EXPECT_EQ(respuestas.messages.size(), 0u) << "a copy that runs ends the second one without a word";
        } else {
            EXPECT_EQ(pruebas::ClaseDe(bloqueo), era) << "left as it was";
        }
    }

    // A copy running here: the second ends without a word.
    QTemporaryDir ejecucion;
    // Another process holds the lock, which stands for a copy that is really running.
    pruebas::BloqueoAjeno otro(ejecucion.filePath("duruzevodevu.lock"));
    ASSERT_TRUE(otro.activo());
    plat::sys::ScriptedResponder respuestas;
    plat::sys::ResponderGuard guarda(&respuestas);
    plat::sys::SingleInstance instancia(ejecucion.path(), "duruzevodevu");
    EXPECT_FALSE(TomarInstancia(instancia, ejecucion.path()));
    EXPECT_TRUE(respuestas.messages.empty());

    // No runtime folder at all: said, never a lock beside the program.
    plat::sys::SingleInstance sinCarpeta({}, "duruzevodevu");
    EXPECT_FALSE(TomarInstancia(sinCarpeta, {}));
    ASSERT_EQ(respuestas.messages.size(), 1u);
    EXPECT_TRUE(respuestas.messages[0].text.contains("XDG_RUNTIME_DIR")) << respuestas.messages[0].text.toStdString();
    // The check is in the current working directory, so no lock falls back beside the program.
    EXPECT_FALSE(QFile::exists("duruzevodevu.lock"));
}

} // namespace
