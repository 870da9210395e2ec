// The program's error box shows a database failure as "Error <number>:
// <description>", the description in Spanish naming the file, and an error
// without a number of its own (the settings') as "Error: <description>".

#include "Errores.h"
#include "Textos.h"

#include "fixtures/FallosBaseDatos.h"
#include "registry/Registry.h"
#include "registry/Settings.h"
#include "system/Messages.h"

#include <QDir>
#include <QFile>

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ErroresTest, ADatabaseFailureShowsInSpanishInTheErrorBox)
{
    QTemporaryDir dir;
    plat::sys::ScriptedResponder script;
    plat::sys::ResponderGuard guardia(&script);
    for (const fixtures::FalloBaseDatos& f : fixtures::fallosBaseDatos(dir.path())) {
        SCOPED_TRACE(f.caso);
        script.messages.clear();
        try {
            f.provocar();
            ADD_FAILURE() << "no error";
        } catch (...) {
            brumel::MostrarErrorActual();
        }
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.messages[0].text, QString("Error %1: %2").arg(f.numero).arg(f.descripcion));
        EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
        EXPECT_EQ(script.messages[0].title, brumel::Texto(100));
    }
}

TEST(ErroresTest, ASettingsFailureShowsNoNumber)
{
    QTemporaryDir dir;
    plat::sys::ScriptedResponder script;
    plat::sys::ResponderGuard guardia(&script);
    // The settings' folder cannot be made: a file has its name.
    QFile archivo(dir.filePath("config"));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    using plat::registry::Registry;
    Registry::setRootFile(plat::registry::Root::CurrentUser, dir.filePath("config/Brumel/registry.ini"));
    try {
        plat::registry::saveSetting("Brumel", "Anchos", "0", "1200");
        ADD_FAILURE() << "saved";
    } catch (...) {
        brumel::MostrarErrorActual();
    }
    Registry::setRootFile(plat::registry::Root::CurrentUser, {});
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text, "Error: No se puede crear la carpeta '"
                                           + QDir::toNativeSeparators(dir.filePath("config/Brumel"))
                                           + "' del registro.");
}
