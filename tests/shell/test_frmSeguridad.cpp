// The login, driven through the main window's "Modificar calificaciones"
// command with key and mouse events, on a program database that holds the
// tutora's imported publication and a few more users.

#include "ProgramaPrueba.h"

#include "Textos.h"
#include "frmPrincipal.h"
#include "frmSeguridad.h"
#include "ui_frmSeguridad.h"

#include "com/ClassRegistry.h"
#include "com/Registration.h"
#include "db/Database.h"
#include "fixtures/BrumelDb.h"
#include "fixtures/Ids.h"
#include "fixtures/ProgramFolder.h"
#include "fixtures/Publication.h"
#include "registry/Registry.h"
#include "registry/RegistryKey.h"
#include "system/Help.h"
#include "system/Hourglass.h"
#include "system/Modal.h"

#include <QByteArray>
#include <QTest>
#include <functional>
#include <sys/stat.h>

using brumel::frmPrincipal;
using brumel::frmSeguridad;
using brumel::Texto;
using plat::registry::Registry;
using plat::registry::Root;

namespace {

// Local ids of the program database; the central codes are those of the
// publication (fixtures::ids).
constexpr int CentroLocal = 3;      // "IES Río Ebro", bound to the publication's centre
// Its central code is 0, so the combo box lists it with item data 0. Logging in under it is
// refused even with the tutora's right password.
constexpr int CentroSinCodigo = 5;  // added by hand, never bound: code 0
constexpr int UsuarioTutora = 1;    // registered by the import

// An extra user of the program database. An accepted login as this user must leave IDUsuario equal
// to id and IdUsuarioOriginal equal to codigo.
struct Usuario {
    int id;
    int codigo; // central user code
    QString nombre;
};
const Usuario ONeill{10, 310, "O'Neill"};
// The two twins differ only in the case of their names, and each has its own password. So "twin's
// password" is refused only if the lookup tells "ana" from "Ana".
const Usuario anaMinuscula{11, 311, "ana"};
const Usuario anaMayuscula{12, 312, "Ana"};

// A cipher text with one byte changed: still base64, no longer authentic.
QString alterado(const QString& cifrado)
{
    // Decodes the base64 so one byte can be flipped. XOR with 0x01 changes only the lowest bit of
    // byte 30, so the length and the base64 form stay valid. The cipher text must decode to at
    // least 31 bytes.
    QByteArray bytes = QByteArray::fromBase64(cifrado.toLatin1());
    bytes[30] = char(bytes[30] ^ 0x01);
    return QString::fromLatin1(bytes.toBase64());
}

// keyClicks appends to whatever the boxes already hold, so callers that retry clear both boxes
// first.
void escribir(frmSeguridad& d, const QString& usuario, const QString& contrasena)
{
    QTest::keyClicks(d.ui()->txtUsuario, usuario);
    QTest::keyClicks(d.ui()->txtContrasena, contrasena);
}

void aceptar(frmSeguridad& d)
{
    // The first command button is the one captioned "&Aceptar".
    QTest::mouseClick(d.ui()->cmdSeguridad_0, Qt::LeftButton);
}

} // namespace

class frmSeguridadTest : public ProgramaPrueba {
protected:
    // The order matters. The machine registry is redirected before the library is registered, so
    // the registration lands in the test registry. The library is copied before it is registered,
    // so the registered path is the program-folder copy. The database is filled before
    // frmPrincipal is built and loaded.
    void SetUp() override
    {
        ProgramaPrueba::SetUp();
        // Later cases in ACipherThatCannotBeCreatedShowsTheErrorBox edit and replace this same
        // registry file.
        Registry::setRootFile(Root::LocalMachine, ruta("system/registry.ini"));
        // Installed in the program folder, where the program loads it from.
        ASSERT_TRUE(QFile::copy(CIFRALIA_LIBRARY, cifrado()));
        const auto registro = plat::com::registerLibrary(cifrado());
        // On failure the registration result's message is printed with the assertion.
        ASSERT_TRUE(registro.ok()) << registro.message.toStdString();

        const QString bd = ruta("Brumel.mdb");
        fixtures::createBrumelDb(bd);
        fixtures::addCentro(bd, {CentroLocal, "IES Río Ebro", fixtures::ids::centro, "2026/2027"});
        fixtures::addCentro(bd, {CentroSinCodigo, "Centro sin publicación", 0, {}});
        fixtures::registerImportedPublication(carpeta.path(), fixtures::Teacher::Tutora, "PUB1.mdb");
        // The same encipher function serves every user, so only the stored text differs between
        // the normal users and the two broken ones.
        const auto cifrar = fixtures::encipherPassword;
        fixtures::addUsuario(bd, {ONeill.id, ONeill.codigo, CentroLocal, ONeill.nombre, cifrar("clave'3")});
        fixtures::addUsuario(bd, {anaMinuscula.id, anaMinuscula.codigo, CentroLocal, "ana", cifrar("minusculas")});
        fixtures::addUsuario(bd, {anaMayuscula.id, anaMayuscula.codigo, CentroLocal, "Ana", cifrar("mayusculas")});
        // User 20 stores a tampered cipher of "clave4", and user 21 stores "clave5" unenciphered.
        // Both logins must be refused.
        fixtures::addUsuario(bd, {20, 320, CentroLocal, "alterada", alterado(cifrar("clave4"))});
        fixtures::addUsuario(bd, {21, 321, CentroLocal, "sincifrar", "clave5"});

        principal = std::make_unique<frmPrincipal>();
        // Cargar must succeed, or no test body runs.
        ASSERT_TRUE(principal->Cargar());
    }

    // The cipher library as installed in the program folder.
    QString cifrado() const { return ruta(QFileInfo(CIFRALIA_LIBRARY).fileName()); }

    void TearDown() override
    {
        // Undoes SetUp in reverse: the help viewer is cleared, then the main window is destroyed
        // while the test registry is still in place, and only then is the registry root reset.
        plat::sys::Help::setViewer({});
        principal.reset();
        Registry::setRootFile(Root::LocalMachine, {});
        ProgramaPrueba::TearDown();
    }

    // Runs the modify command. conducir works the login dialog while it is
    // shown; whatever it leaves open is cancelled. Returns the classes of
    // the windows shown modally, in order.
    QStringList modificar(const std::function<void(frmSeguridad&)>& conducir)
    {
        QStringList mostradas;
        // For each window shown modally, the guard records its class name and drives it if it is
        // the login dialog. It closes the window if it is still visible and reports 0 as its
        // result. So the command never blocks on a window.
        plat::sys::ModalHandlerGuard guardia([&](QWidget* ventana) {
            mostradas << QString::fromLatin1(ventana->metaObject()->className());
            if (auto* dialogo = qobject_cast<frmSeguridad*>(ventana))
                conducir(*dialogo);
            if (ventana->isVisible())
                ventana->close();
            return 0;
        });
        // The modify command. It returns once every modal window it opened has been handled above.
        principal->mnuArvivoVerNotas_Click();
        return mostradas;
    }

    // Zeroes the four identities so each login case starts with no one logged in. Otherwise a
    // previously accepted case would make the refused cases' checks of 0 meaningless.
    void olvidarIdentidades()
    {
        principal->setIdCentro(0);
        principal->setIdCentroOriginal(0);
        principal->setIDUsuario(0);
        principal->setIdUsuarioOriginal(0);
    }

    std::unique_ptr<frmPrincipal> principal;
};

TEST_F(frmSeguridadTest, OpensWithTheCentresAndItsCaptions)
{
    const QStringList mostradas = modificar([&](frmSeguridad& d) {
        // While the dialog is up, the status panel shows text 1905 and the hourglass is off.
        EXPECT_EQ(principal->Estado(), Texto(1905));
        EXPECT_FALSE(plat::sys::isBusy());
        EXPECT_EQ(d.windowTitle(), "Datos de Usuario");
        EXPECT_EQ(d.ui()->lblCentro->text(), "Centro:");
        EXPECT_EQ(d.ui()->lblUsuario->text(), "Usuario:");
        EXPECT_EQ(d.ui()->lblContrasena->text(), "Contraseña:");
        EXPECT_EQ(d.ui()->cmdSeguridad_0->text(), "&Aceptar");
        EXPECT_EQ(d.ui()->cmdSeguridad_1->text(), "&Cancelar");
        EXPECT_EQ(d.ui()->txtContrasena->echoMode(), QLineEdit::Password);

        QComboBox* centros = d.ui()->cboCentro;
        // The centres appear in the order they were added, and each carries its central code as
        // item data: fixtures::ids::centro for the bound one, 0 for the other.
        ASSERT_EQ(centros->count(), 2);
        EXPECT_EQ(centros->currentIndex(), 0);
        EXPECT_EQ(centros->itemText(0), "IES Río Ebro");
        EXPECT_EQ(centros->itemData(0).toInt(), fixtures::ids::centro);
        EXPECT_EQ(centros->itemText(1), "Centro sin publicación");
        EXPECT_EQ(centros->itemData(1).toInt(), 0);

        // Cancel closes without a login.
        escribir(d, "tutora", "clave1");
        // Cancel is clicked after typing the right credentials, so closing without a login does
        // not depend on empty boxes.
        QTest::mouseClick(d.ui()->cmdSeguridad_1, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_FALSE(d.Aceptado());
    });
    // Only the login dialog is shown, with no message boxes, and no user is logged in.
    EXPECT_EQ(mostradas, QStringList{"brumel::frmSeguridad"});
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(principal->IDUsuario(), 0);
}

// Each case is the first attempt of a fresh dialog. An attempt that is
// counted leaves room for two more refusals; one that is not, for three.
TEST_F(frmSeguridadTest, LoginCases)
{
    // A login case. mensaje is the Texto number of the expected warning, and cuenta says whether
    // the refusal uses up one of the three attempts.
    struct Caso {
        const char* nombre;
        int centro; // index of the centre chosen
        QString usuario, contrasena;
        int mensaje; // 0: accepted
        bool cuenta; // a refused attempt
        int idUsuario = 0, idUsuarioOriginal = 0; // when accepted
    };
    // Reads the cipher text stored for user 20 straight from the database. A later case types that
    // text as the password, and it must still be refused.
    const QString alteradaGuardada = [&] {
        plat::db::Connection c("Data Source=" + ruta("Brumel.mdb") + ";");
        c.open();
        return c.execute("SELECT Contrasena FROM Usuario WHERE IdUsuario=20").value(0).toString();
    }();
    const Caso casos[] = {
        {"right name and password", 0, "tutora", "clave1", 0, false, UsuarioTutora, fixtures::ids::usuarioTutora},
        {"name in another case", 0, "Tutora", "clave1", 3902, true},
        {"wrong password", 0, "tutora", "clave2", 3902, true},
        {"password in another case", 0, "tutora", "CLAVE1", 3902, true},
        {"unknown user", 0, "nadie", "clave1", 3902, true},
        {"blanks count as content", 0, " ", " ", 3902, true},
        {"empty password box", 0, "tutora", "", 3900, false},
        {"empty name box", 0, "", "clave1", 3900, false},
        {"centre never bound (code 0)", 1, "tutora", "clave1", 3902, true},
        {"apostrophe in the name", 0, "O'Neill", "clave'3", 0, false, ONeill.id, ONeill.codigo},
        {"lower-case twin", 0, "ana", "minusculas", 0, false, anaMinuscula.id, anaMinuscula.codigo},
        {"upper-case twin", 0, "Ana", "mayusculas", 0, false, anaMayuscula.id, anaMayuscula.codigo},
        {"twin's password", 0, "Ana", "minusculas", 3902, true},
        {"tampered cipher text", 0, "alterada", "clave4", 3902, true},
        {"stored text typed as password", 0, "alterada", alteradaGuardada, 3902, true},
        {"password stored in the clear", 0, "sincifrar", "clave5", 3902, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        olvidarIdentidades();
        script.messages.clear();
        const QStringList mostradas = modificar([&](frmSeguridad& d) {
            // Each Down press from index 0 moves one centre. For example, centro 1 means one
            // press, which selects the centre with code 0.
            if (c.centro > 0) {
                d.ui()->cboCentro->setFocus();
                for (int i = 0; i < c.centro; ++i)
                    QTest::keyClick(d.ui()->cboCentro, Qt::Key_Down);
            }
            escribir(d, c.usuario, c.contrasena);
            aceptar(d);
            // Accepted: no message, the dialog is hidden, and Aceptado reports true.
            if (c.mensaje == 0) {
                EXPECT_TRUE(script.messages.empty());
                EXPECT_FALSE(d.isVisible());
                EXPECT_TRUE(d.Aceptado());
                return;
            }
            // Refused: exactly one message with text c.mensaje, an exclamation icon and title
            // Texto(100). The dialog stays open with focus in the user box.
            ASSERT_EQ(script.texts(), QStringList{Texto(c.mensaje)});
            EXPECT_EQ(script.messages[0].icon(), plat::sys::Exclamation);
            EXPECT_EQ(script.messages[0].title, Texto(100));
            EXPECT_TRUE(d.isVisible());
            EXPECT_FALSE(d.Aceptado());
            EXPECT_EQ(d.focusWidget(), d.ui()->txtUsuario);
            // A counted refusal also empties both boxes. An empty-box warning (3900) is not
            // counted, and the boxes are not checked.
            if (c.cuenta) {
                EXPECT_EQ(d.ui()->txtUsuario->text(), "");
                EXPECT_EQ(d.ui()->txtContrasena->text(), "");
            }
            // Two more wrong attempts. For "wrong password", 1 + 2 = 3 counted refusals close the
            // dialog. For "empty name box", 0 + 2 = 2 leave it open, and modificar then closes it.
            for (int intento = 0; intento < 2; ++intento) {
                d.ui()->txtUsuario->clear();
                d.ui()->txtContrasena->clear();
                escribir(d, "tutora", "mal");
                aceptar(d);
            }
            EXPECT_EQ(d.isVisible(), !c.cuenta);
        });
        EXPECT_EQ(mostradas.value(0), "brumel::frmSeguridad");
        // Every accepted case logs in under the local centre 3, whose original id is the
        // publication's centre code.
        if (c.mensaje == 0) {
            EXPECT_EQ(principal->IdCentro(), CentroLocal);
            EXPECT_EQ(principal->IdCentroOriginal(), fixtures::ids::centro);
            EXPECT_EQ(principal->IDUsuario(), c.idUsuario);
            EXPECT_EQ(principal->IdUsuarioOriginal(), c.idUsuarioOriginal);
        } else {
            EXPECT_EQ(mostradas, QStringList{"brumel::frmSeguridad"});
            EXPECT_EQ(principal->IDUsuario(), 0);
            EXPECT_EQ(principal->IdCentro(), 0);
        }
        EXPECT_FALSE(plat::sys::isBusy());
    }
}

// The refusal count belongs to one opening of the dialog. After three refusals close it, a fresh
// opening still tolerates a wrong attempt.
TEST_F(frmSeguridadTest, ThirdRefusalClosesAndTheNextOpeningAllowsThreeMore)
{
    int refusals = 0;
    QStringList mostradas = modificar([&](frmSeguridad& d) {
        for (int intento = 1; intento <= 3; ++intento) {
            escribir(d, "tutora", "mal");
            aceptar(d);
            EXPECT_EQ(d.isVisible(), intento < 3) << intento;
        }
        // Read inside the handler, right after the third attempt, before any later message could
        // be added.
        refusals = int(script.messages.size());
    });
    EXPECT_EQ(refusals, 3);
    EXPECT_EQ(script.texts(), QStringList(3, Texto(3902)));
    EXPECT_EQ(mostradas, QStringList{"brumel::frmSeguridad"});
    EXPECT_EQ(principal->IDUsuario(), 0);

    modificar([&](frmSeguridad& d) {
        escribir(d, "tutora", "mal");
        aceptar(d);
        EXPECT_TRUE(d.isVisible());
    });
}

TEST_F(frmSeguridadTest, ChoosingAnotherCentreEmptiesBothBoxes)
{
    modificar([&](frmSeguridad& d) {
        // Down moves from 0 to 1, then Up from 1 back to 0. Each round retypes both boxes first,
        // so the emptying is checked on both changes.
        for (Qt::Key tecla : {Qt::Key_Down, Qt::Key_Up}) {
            escribir(d, "tutora", "clave1");
            d.ui()->cboCentro->setFocus();
            const int antes = d.ui()->cboCentro->currentIndex();
            QTest::keyClick(d.ui()->cboCentro, tecla);
            EXPECT_NE(d.ui()->cboCentro->currentIndex(), antes);
            EXPECT_EQ(d.ui()->txtUsuario->text(), "");
            EXPECT_EQ(d.ui()->txtContrasena->text(), "");
        }
    });
}

// A missing or failing cipher class, like a database error, shows the error
// box and closes the dialog without a login. A cipher library that cannot be
// loaded is named in Spanish, with the cause; a pipe in its place holds
// nothing up; so is a machine registry that cannot be read. Each case breaks
// the cipher further than the one before.
TEST_F(frmSeguridadTest, ACipherThatCannotBeCreatedShowsTheErrorBox)
{
    // The cipher class name. Its registry key is found through classKeyPath, then repointed or
    // deleted by the cases.
    const QString clase = "Cifralia.cCifralia";
    // Not the file loaded when the cipher was registered: a library loaded
    // once is not read again under the same name.
    const QString danada = ruta("system/" + QFileInfo(CIFRALIA_LIBRARY).fileName());
    // The message shared by the cases where the class cannot be created at all, with no loader
    // cause to report.
    const QString noCrea = Texto(500) + " 429: El componente ActiveX no puede crear el objeto";
    const struct {
        const char* nombre;
        std::function<void()> romper;
        QString mensaje;
    } casos[] = {
        {"no cipher key in the settings",
         [this] {
             QFile ini(ruta("brumel.ini"));
             ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
             ini.write("[Seguridad]\nContrasenaBaseDatos=zq7315kep\n");
         },
         noCrea},
        {"a pipe in the library's place",
         [this] {
             ASSERT_TRUE(QFile::remove(cifrado()));
             ASSERT_EQ(::mkfifo(QFile::encodeName(cifrado()).constData(), 0600), 0);
         },
         Texto(500) + " 429: No se puede cargar '" + cifrado() + "': no es un archivo normal, sino una tubería."},
        {"a damaged library",
         [&] {
             ASSERT_TRUE(QDir(carpeta.path()).mkpath("system"));
             QFile archivo(danada);
             ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
             archivo.write(QByteArray(4096, 'x'));
             archivo.close();
             // Points the class's registry entry at the damaged file, so this case fails on
             // loading rather than on a missing file.
             plat::registry::RegistryKey::create(Root::LocalMachine, plat::com::classKeyPath(clase))
                 .setValue("Library", danada);
         },
         Texto(500) + " 429: No se puede cargar '" + danada + "': el archivo está dañado o no es una biblioteca."},
        {"class not registered",
         [&] { plat::registry::RegistryKey::deleteKey(Root::LocalMachine, plat::com::classKeyPath(clase)); }, noCrea},
        // The registry is read only where it stands: its link is named, and why.
        {"the machine registry, a link",
         [this] {
             ASSERT_TRUE(QFile::rename(ruta("system/registry.ini"), ruta("registro-guardado.ini")));
             ASSERT_TRUE(QFile::link(ruta("registro-guardado.ini"), ruta("system/registry.ini")));
         },
         Texto(500) + " 429: No se puede leer el registro '" + ruta("system/registry.ini")
             + "': es un enlace simbólico, y el registro de la máquina no se lee a través de enlaces."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Nothing is restored between cases, so each breakage stays in place for every case after
        // it.
        c.romper();
        script.messages.clear();
        modificar([&](frmSeguridad& d) {
            escribir(d, "tutora", "clave1");
            aceptar(d);
            EXPECT_FALSE(d.isVisible());
            EXPECT_FALSE(d.Aceptado());
        });
        // Each failure yields exactly one critical box titled Texto(100), and still no login.
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.messages[0].text, c.mensaje);
        EXPECT_EQ(script.messages[0].icon(), plat::sys::Critical);
        EXPECT_EQ(script.messages[0].title, Texto(100));
        EXPECT_EQ(principal->IDUsuario(), 0);
    }
}

// Without centres, or when the centres cannot be read, the dialog is not
// shown and the status panel keeps "Cargando...".
TEST_F(frmSeguridadTest, ALoadThatFailsShowsNoDialog)
{
    const struct {
        const char* nombre;
        const char* sentencia;
        QString mensaje; // empty: the error box
    } casos[] = {
        {"no centre", "DELETE FROM Centro", Texto(3901)},
        {"no Centro table", "DROP TABLE Centro", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Run on the publication connection. The deleted rows stay deleted, so the second case
        // drops an already empty table.
        brumel::denBrumel::instancia().conPublicacion().execute(c.sentencia);
        script.messages.clear();
        // An empty list means the command showed no modal window at all.
        EXPECT_TRUE(modificar([](frmSeguridad&) {}).isEmpty());
        ASSERT_EQ(script.messages.size(), 1u);
        // For an unreadable table only the prefix Texto(500) is fixed, since the rest of the text
        // comes from the database error.
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(script.messages[0].text.startsWith(Texto(500) + " "));
            EXPECT_EQ(script.messages[0].icon(), plat::sys::Critical);
        } else {
            EXPECT_EQ(script.messages[0].text, c.mensaje);
            EXPECT_EQ(script.messages[0].icon(), plat::sys::Exclamation);
        }
        // The status panel keeps text 1904 after a failed load.
        EXPECT_EQ(principal->Estado(), Texto(1904));
        EXPECT_FALSE(plat::sys::isBusy());
    }
}

TEST_F(frmSeguridadTest, F1ShowsTheHelp)
{
    QList<int> contextos;
    // Replaces the help viewer to record requested contexts. TearDown restores it.
    plat::sys::Help::setViewer([&](int contexto, const QString&) { contextos << contexto; });
    modificar([&](frmSeguridad& d) { QTest::keyClick(d.ui()->txtUsuario, Qt::Key_F1); });
    // F1 in the user box asks for help context 1, exactly once.
    EXPECT_EQ(contextos, QList<int>{1});
}
