// The built programs started as a user starts them: with no arguments, from
// a laid-out folder, on a display of their own. Each must show its first
// window, close with it as the user closes it, and end with exit code 0
// within 10 s, without an error box or an error printed.

#include "ProgramasPrueba.h"

#include "fixtures/UpdateFolder.h"

#include "BloqueosPrueba.h"
#include "FileSizeLimit.h"
#include "NombresRaros.h"

pruebas::PantallaVirtual* pruebas::ProgramasTest::pantalla = nullptr;

namespace {

using namespace pruebas;

TEST_F(ProgramasTest, BrumelShowsItsMainWindowAndEndsWhenItIsClosed)
{
    const QString programa = carpetaPrograma();
    ASSERT_FALSE(HasFatalFailure());
    iniciar(QDir(programa).filePath(QStringLiteral("Brumel")));
    const auto principal = esperarVentana(TituloBrumel, {TituloBrumel});
    ASSERT_TRUE(principal);
    pantalla->cerrar(principal->id);
    esperarFin({TituloBrumel});
}

TEST_F(ProgramasTest, TheUpdaterShowsItsWizardAndEndsWhenItIsCancelled)
{
    const QString actualizacion = fixtures::createDemoUpdate(ruta(QStringLiteral("actualizacion")), QStringLiteral(BUILD_BIN));
    iniciar(QDir(actualizacion).filePath(QStringLiteral("duruzevodevu")));
    const auto asistente = esperarVentana(TituloAsistente, VentanasActualizador);
    ASSERT_TRUE(asistente);
    // "Cancelar" has the focus when the wizard opens.
    pantalla->pulsar(asistente->id, TeclaIntro);
    esperarFin(VentanasActualizador);
}

TEST_F(ProgramasTest, TheUpdaterWithoutItsListSaysSoAndEndsWhenTheMessageIsAccepted)
{
    const QString actualizacion = ruta(QStringLiteral("actualizacion"));
    fixtures::copyUpdateTools(actualizacion, QStringLiteral(BUILD_BIN));
    iniciar(QDir(actualizacion).filePath(QStringLiteral("duruzevodevu")));
    const auto mensaje = esperarVentana(TituloSinLista, {TituloSinLista});
    ASSERT_TRUE(mensaje);
    pantalla->pulsar(mensaje->id, TeclaIntro);
    esperarFin({TituloSinLista});
}

// Only a copy that really runs keeps Brumel from starting: a lock that a
// crash left in the program folder, emptied or naming a process that is gone,
// is taken over and the main window shows; a pipe or a folder where Qt's lock
// keeps its side lock (".rmlock") holds nothing up and is left as it is.
class BloqueoDejadoTest : public ProgramasTest, public ::testing::WithParamInterface<int> {};

TEST_P(BloqueoDejadoTest, BrumelStartsOverALockLeftByACrash)
{
    const struct {
        QByteArray contenido;
        std::optional<pruebas::Raro> raroJunto;
    } casos[] = {
        {QByteArray(), std::nullopt},
        {pruebas::RegistroDeBloqueo(pruebas::ProcesoTerminado()), pruebas::Raro::Tuberia},
        {pruebas::RegistroDeBloqueo(pruebas::ProcesoTerminado()), pruebas::Raro::Carpeta},
    };
    const auto& c = casos[GetParam()];
    const QString programa = carpetaPrograma();
    ASSERT_FALSE(HasFatalFailure());
    const QString bloqueo = QDir(programa).filePath(QStringLiteral("Brumel.lock"));
    const QString junto = bloqueo + QStringLiteral(".rmlock");
    ASSERT_TRUE(pruebas::EscribirArchivo(bloqueo, c.contenido));
    if (c.raroJunto) {
        ASSERT_TRUE(pruebas::CrearRaro(*c.raroJunto, junto));
    }
    const mode_t era = pruebas::ClaseDe(junto);
    iniciar(QDir(programa).filePath(QStringLiteral("Brumel")));
    const auto principal = esperarVentana(TituloBrumel, {TituloBrumel});
    ASSERT_TRUE(principal);
    pantalla->cerrar(principal->id);
    esperarFin({TituloBrumel});
    EXPECT_EQ(pruebas::ClaseDe(junto), era);
    EXPECT_FALSE(QFile::exists(bloqueo)) << "let go at the end";
}

std::string NombreBloqueo(const ::testing::TestParamInfo<int>& info)
{
    static const char* const nombres[] = {"Vaciado", "ConTuberiaJunto", "ConCarpetaJunto"};
    return nombres[info.param];
}

INSTANTIATE_TEST_SUITE_P(Bloqueos, BloqueoDejadoTest, ::testing::Range(0, 3), NombreBloqueo);

// While another process of this machine holds the lock, Brumel says that
// only one copy may run, and ends when the message is accepted.
TEST_F(ProgramasTest, BrumelWhoseLockIsHeldSaysOnlyOneCopyMayRun)
{
    const QString programa = carpetaPrograma();
    ASSERT_FALSE(HasFatalFailure());
    pruebas::BloqueoAjeno otro(QDir(programa).filePath(QStringLiteral("Brumel.lock")));
    ASSERT_TRUE(otro.activo());
    iniciar(QDir(programa).filePath(QStringLiteral("Brumel")));
    const auto aviso = esperarVentana(TituloAvisoBrumel, {TituloAvisoBrumel});
    ASSERT_TRUE(aviso);
    pantalla->pulsar(aviso->id, TeclaIntro);
    esperarFin({TituloAvisoBrumel});
}

// The updater's own lock, emptied by a crash, does not keep it from showing
// its wizard; while another process holds it, the updater ends at once.
TEST_F(ProgramasTest, TheUpdaterStartsOverItsOwnLockEmptiedByACrash)
{
    const QString actualizacion = fixtures::createDemoUpdate(ruta(QStringLiteral("actualizacion")), QStringLiteral(BUILD_BIN));
    ASSERT_TRUE(QDir().mkpath(carpetaEjecucion()));
    const QString bloqueo = QDir(carpetaEjecucion()).filePath(QStringLiteral("duruzevodevu.lock"));
    {
        pruebas::BloqueoAjeno otro(bloqueo);
        ASSERT_TRUE(otro.activo());
        iniciar(QDir(actualizacion).filePath(QStringLiteral("duruzevodevu")));
        esperarFin({});
    }
    ASSERT_TRUE(pruebas::EscribirArchivo(bloqueo, QByteArray()));
    iniciar(QDir(actualizacion).filePath(QStringLiteral("duruzevodevu")));
    const auto asistente = esperarVentana(TituloAsistente, VentanasActualizador);
    ASSERT_TRUE(asistente);
    pantalla->pulsar(asistente->id, TeclaIntro);
    esperarFin(VentanasActualizador);
}

// The updater's own lock that it cannot use: a folder, a named pipe (it must
// not wait on it) or a file it cannot write (a full disk). The updater says
// so in a box, and ends when the box is accepted, leaving a folder or a pipe
// as it was and no lock file of its own. The runtime folder is this
// machine's alone: a lock whose record names another machine, two days old
// (a crash, then a change of the machine's name), is taken over, and the
// wizard shows.
struct BloqueoPropio {
    const char* nombre;
    std::optional<pruebas::Raro> raro;
    QByteArray registro;   // the lock file's record, when it is a file
    bool lleno;            // no file of the updater may grow
    bool asistente;        // the wizard shows: the lock was taken
};

void PrintTo(const BloqueoPropio& b, std::ostream* os) { *os << b.nombre; }

class BloqueoPropioTest : public ProgramasTest, public ::testing::WithParamInterface<BloqueoPropio> {};

TEST_P(BloqueoPropioTest, TheUpdaterNamesItsOwnLockWhenItCannotUseIt)
{
    const BloqueoPropio& c = GetParam();
    const QString actualizacion = fixtures::createDemoUpdate(ruta(QStringLiteral("actualizacion")), QStringLiteral(BUILD_BIN));
    ASSERT_TRUE(QDir().mkpath(carpetaEjecucion()));
    const QString bloqueo = QDir(carpetaEjecucion()).filePath(QStringLiteral("duruzevodevu.lock"));
    if (c.raro) {
        ASSERT_TRUE(pruebas::CrearRaro(*c.raro, bloqueo));
    } else if (!c.registro.isEmpty()) {
        ASSERT_TRUE(pruebas::EscribirArchivo(bloqueo, c.registro) && pruebas::Envejecer(bloqueo, 2 * 24 * 3600));
    }
    const mode_t era = pruebas::ClaseDe(bloqueo);
    pruebas::VigiaTuberia vigia(bloqueo, std::chrono::seconds(10));
    {
        std::optional<FileSizeLimit> limite;
        if (c.lleno)
            limite.emplace(0);
        iniciar(QDir(actualizacion).filePath(QStringLiteral("duruzevodevu")));
    }
    const QString titulo = c.asistente ? TituloAsistente : TituloSinLista;
    const QStringList permitidas = c.asistente ? VentanasActualizador : QStringList{TituloSinLista};
    const auto ventana = esperarVentana(titulo, permitidas);
    ASSERT_TRUE(ventana);
    pantalla->pulsar(ventana->id, TeclaIntro);
    esperarFin(permitidas);
    EXPECT_FALSE(vigia.atascado());
    EXPECT_EQ(pruebas::ClaseDe(bloqueo), c.raro ? era : mode_t(0)) << "a lock of its own is let go";
}

INSTANTIATE_TEST_SUITE_P(
    Bloqueos, BloqueoPropioTest,
    ::testing::Values(BloqueoPropio{"AFolder", pruebas::Raro::Carpeta, {}, false, false},
                      BloqueoPropio{"ANamedPipe", pruebas::Raro::Tuberia, {}, false, false},
                      BloqueoPropio{"AFullDisk", std::nullopt, {}, true, false},
                      BloqueoPropio{"AnotherMachinesLeftByACrash", std::nullopt,
                                    "4242\nduruzevodevu\notro-equipo\n", false, true}),
    [](const ::testing::TestParamInfo<BloqueoPropio>& info) { return std::string(info.param.nombre); });

} // namespace
