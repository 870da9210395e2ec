// The program's error box shows a database failure as "Error <number>:
// <description>", the description in Spanish naming the file.

#include "Errores.h"
#include "Textos.h"

#include "fixtures/FallosBaseDatos.h"
#include "system/Messages.h"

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
