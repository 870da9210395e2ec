// The wizards' error boxes show a database failure in their own form, the
// description in Spanish naming the file: "Error <number>: <description>"
// for the cards and the report by subject, "Error <number>:<description>"
// for the evaluation summary; an error without a number of its own (the
// settings') without one.

#include "ErroresAsistente.h"

#include "fixtures/FallosBaseDatos.h"
#include "system/Messages.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

TEST(ErroresAsistenteTest, ADatabaseFailureShowsInSpanishInEachWizardsBox)
{
    QTemporaryDir dir;
    plat::sys::ScriptedResponder script;
    plat::sys::ResponderGuard guardia(&script);
    const struct {
        informes::TextosError textos;
        const char* forma;
    } formas[] = {{informes::ErrorAsistentes, "Error %1: %2"}, {informes::ErrorResumen, "Error %1:%2"}};
    for (const auto& forma : formas)
        for (const fixtures::FalloBaseDatos& f : fixtures::fallosBaseDatos(dir.path())) {
            SCOPED_TRACE(std::string(forma.forma) + " " + f.caso);
            script.messages.clear();
            EXPECT_FALSE(informes::Atrapar(f.provocar, {}, forma.textos));
            ASSERT_EQ(script.messages.size(), 1u);
            EXPECT_EQ(script.messages[0].text, QString(forma.forma).arg(f.numero).arg(f.descripcion));
            EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
            EXPECT_EQ(script.messages[0].title, "Aplicación Brumel");
        }
}

TEST(ErroresAsistenteTest, AnErrorWithoutANumberShowsNone)
{
    plat::sys::ScriptedResponder script;
    plat::sys::ResponderGuard guardia(&script);
    const struct {
        informes::TextosError textos;
        const char* texto;
    } formas[] = {{informes::ErrorAsistentes, "Error: No se puede modificar el registro."},
                  {informes::ErrorResumen, "Error:No se puede modificar el registro."}};
    for (const auto& forma : formas) {
        script.messages.clear();
        EXPECT_FALSE(informes::Atrapar([] { throw std::runtime_error("No se puede modificar el registro."); }, {},
                                       forma.textos));
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.messages[0].text, forma.texto);
    }
}
