// The About box, the system-information tool it starts from the machine
// registry, and the help of the shell's windows.

#include "ProgramaPrueba.h"

#include "Textos.h"
#include "frmAcerca.h"
#include "frmPrincipal.h"
#include "ui_frmAcerca.h"
#include "ui_frmPrincipal.h"

#include "registry/Registry.h"
#include "registry/RegistryKey.h"
#include "system/Help.h"
#include "system/Hourglass.h"
#include "system/Modal.h"

#include <QTest>
#include <functional>

using brumel::frmAcerca;
using brumel::frmPrincipal;
using brumel::Texto;
using plat::registry::Registry;
using plat::registry::RegistryKey;
using plat::registry::Root;

namespace {
// The first key names the information tool's path directly; the second names a folder expected to
// hold MSINFO32.EXE.
const QString ClaveHerramienta = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const QString ClaveCarpeta = "SOFTWARE\\Microsoft\\Shared Tools Location";
} // namespace

class frmAcercaTest : public ProgramaPrueba {
protected:
    void SetUp() override
    {
        ProgramaPrueba::SetUp();
        // The LocalMachine registry root is backed by an ini file in the test folder, so each test
        // starts from its own keys.
        Registry::setRootFile(Root::LocalMachine, ruta("system/registry.ini"));
    }
    void TearDown() override
    {
        // The help viewer, the help folder and the registry root are global, so they are reset
        // here; otherwise later tests would see this test's settings.
        plat::sys::Help::setViewer({});
        plat::sys::Help::setHelpFolder({});
        Registry::setRootFile(Root::LocalMachine, {});
        ProgramaPrueba::TearDown();
    }
};

TEST_F(frmAcercaTest, ShowsTheRevisionAndItsCaptions)
{
    frmAcerca acerca;
    EXPECT_EQ(acerca.windowTitle(), "Acerca de ...");
    EXPECT_EQ(acerca.ui()->lblversion_3->text(), "Vorel Central® v6.0");
    EXPECT_EQ(acerca.ui()->lblversion_4->text(), "Revisión: 6.0.9");
    EXPECT_TRUE(acerca.ui()->lblversion_4->isVisibleTo(&acerca));
    EXPECT_EQ(acerca.ui()->lblversion_0->text(), Texto(9221));
    EXPECT_FALSE(Texto(9221).isEmpty());
    EXPECT_EQ(acerca.ui()->cmdOK->text(), "&Aceptar");
    EXPECT_EQ(acerca.ui()->cmdSysInfo->text(), "&Información");
    // Opening the box must not leave the busy cursor set.
    EXPECT_FALSE(plat::sys::isBusy());
}

// The help menu opens the box modally; "Aceptar", Enter and Escape close it.
TEST_F(frmAcercaTest, OpensFromTheHelpMenuAndCloses)
{
    // Each closer is run in turn on the same main window, so one box is opened and closed three
    // times.
    const std::function<void(frmAcerca&)> cierres[] = {
        [](frmAcerca& a) { QTest::mouseClick(a.ui()->cmdOK, Qt::LeftButton); },
        [](frmAcerca& a) { QTest::keyClick(&a, Qt::Key_Return); },
        [](frmAcerca& a) { QTest::keyClick(&a, Qt::Key_Escape); },
    };
    frmPrincipal principal;
    for (const auto& cerrar : cierres) {
        QStringList mostradas;
        bool cerrada = false;
        // The guard receives every modal window the menu opens and records its class name. For the
        // About box it runs the closer and checks that the box hid. It then closes the window and
        // returns 0, so the test goes on without waiting.
        plat::sys::ModalHandlerGuard guardia([&](QWidget* ventana) {
            mostradas << QString::fromLatin1(ventana->metaObject()->className());
            if (auto* acerca = qobject_cast<frmAcerca*>(ventana)) {
                EXPECT_FALSE(plat::sys::isBusy());
                cerrar(*acerca);
                cerrada = !acerca->isVisible();
            }
            ventana->close();
            return 0;
        });
        // The three checks below confirm that exactly one window, the About box, was shown, and
        // that the closer hid it.
        principal.mnuAyudaAcercaDe_Click();
        EXPECT_EQ(mostradas, QStringList{"brumel::frmAcerca"});
        EXPECT_TRUE(cerrada);
    }
    EXPECT_TRUE(script.messages.empty());
}

TEST_F(frmAcercaTest, InformationStartsTheToolNamedInTheRegistry)
{
    struct Caso {
        const char* nombre;
        bool ruta;        // the first key names the tool's path
        bool carpeta;     // the second key names the tool's folder
        bool herramienta; // MSINFO32.EXE lies in that folder
        bool arranca;     // the start succeeds
        QString esperado; // the program started (relative to the test folder); empty: none
    };
    const Caso casos[] = {
        {"first key only", true, false, false, true, "herramientas/msinfo"},
        {"second key with the tool", false, true, true, true, "carpeta/MSINFO32.EXE"},
        {"both keys: the first wins", true, true, true, true, "herramientas/msinfo"},
        {"second key without the tool", false, true, false, true, {}},
        {"no key", false, false, false, true, {}},
        {"the tool cannot start", true, false, false, false, "herramientas/msinfo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts with no SOFTWARE key and an empty folder, so no key or file is left
        // over from the case before.
        RegistryKey::deleteKey(Root::LocalMachine, "SOFTWARE");
        QDir(ruta("carpeta")).removeRecursively();
        QDir().mkpath(ruta("carpeta"));
        if (c.ruta)
            RegistryKey::create(Root::LocalMachine, ClaveHerramienta).setValue("PATH", ruta("herramientas/msinfo"));
        if (c.carpeta)
            RegistryKey::create(Root::LocalMachine, ClaveCarpeta).setValue("MSINFO", ruta("carpeta"));
        if (c.herramienta) {
            // Opening the file for writing creates it empty; only its presence in the folder is
            // checked.
            QFile herramienta(ruta("carpeta/MSINFO32.EXE"));
            ASSERT_TRUE(herramienta.open(QIODevice::WriteOnly));
        }
        script.messages.clear();

        frmAcerca acerca;
        QStringList iniciados;
        // The starter stands in for launching a process: it records the path it is given and
        // reports success or failure as the case requires.
        acerca.setArrancador([&](const QString& programa) {
            iniciados << programa;
            return c.arranca;
        });
        QTest::mouseClick(acerca.ui()->cmdSysInfo, Qt::LeftButton);

        // With neither key, or with only the folder key and no tool in the folder, nothing is
        // started at all.
        EXPECT_EQ(iniciados, c.esperado.isEmpty() ? QStringList() : QStringList{ruta(c.esperado)});
        // A box is expected when nothing was started or the start failed: text 9900, a critical
        // icon, and Texto(100) as its title.
        if (c.arranca && !c.esperado.isEmpty()) {
            EXPECT_TRUE(script.messages.empty());
        } else {
            ASSERT_EQ(script.texts(), QStringList{Texto(9900)});
            EXPECT_EQ(script.messages[0].icon(), plat::sys::Critical);
            EXPECT_EQ(script.messages[0].title, Texto(100));
        }
        EXPECT_FALSE(plat::sys::isBusy());
    }
}

TEST_F(frmAcercaTest, GetKeyValueReadsATextUpToItsFirstNul)
{
    // The stored value carries a NUL in the middle, and only the text before it may be read back.
    RegistryKey::create(Root::LocalMachine, ClaveHerramienta).setValue("PATH", QString("/usr/bin/herramienta") + QChar(0) + "resto");
    QString valor = "previo";
    // The lookup asks for "path" while the stored name is "PATH", so value names match without
    // regard to case.
    EXPECT_TRUE(frmAcerca::GetKeyValue(Root::LocalMachine, ClaveHerramienta, "path", valor));
    EXPECT_EQ(valor, "/usr/bin/herramienta");
    // A missing value, and below it a missing key, both answer false and empty the out value
    // instead of keeping "previo".
    EXPECT_FALSE(frmAcerca::GetKeyValue(Root::LocalMachine, ClaveHerramienta, "OTRO", valor));
    EXPECT_EQ(valor, "");
    valor = "previo";
    EXPECT_FALSE(frmAcerca::GetKeyValue(Root::LocalMachine, ClaveCarpeta, "MSINFO", valor));
    EXPECT_EQ(valor, "");
}

// F1 shows the page of help context 1 in every window of the shell; the help
// menu's "Contenido" shows the contents page. The pages ship with the program.
TEST_F(frmAcercaTest, HelpOfTheShellWindows)
{
    // The real help pages are copied into the test folder, and the viewer is replaced by one that
    // records each page it is asked to show, with its help context.
    const QDir paginas(QStringLiteral(BRUMEL_RESOURCES_DIR "/ayuda"));
    QDir().mkpath(ruta("ayuda"));
    for (const QString& pagina : QStringList{"index.html", "1.html"})
        ASSERT_TRUE(QFile::copy(paginas.filePath(pagina), ruta("ayuda/" + pagina))) << pagina.toStdString();
    plat::sys::Help::setHelpFolder(ruta("ayuda"));
    QList<QPair<int, QString>> vistas;
    plat::sys::Help::setViewer([&](int contexto, const QString& pagina) { vistas.append({contexto, pagina}); });

    frmPrincipal principal;
    // F1 on the main window, the contents item, and then F1 on the About box's button must give
    // context 1, the contents page with context -1, and context 1 again, in that order.
    QTest::keyClick(&principal, Qt::Key_F1);
    principal.ui()->mnuAyudaContenido->trigger();
    frmAcerca acerca;
    QTest::keyClick(acerca.ui()->cmdOK, Qt::Key_F1);

    const QString contexto1 = QDir(ruta("ayuda")).filePath("1.html");
    const QString indice = QDir(ruta("ayuda")).filePath("index.html");
    const QList<QPair<int, QString>> esperadas{{1, contexto1}, {-1, indice}, {1, contexto1}};
    EXPECT_EQ(vistas, esperadas);
}
