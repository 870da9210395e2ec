/*
 * Tests the chooser window that asks whether grades are entered by pupil or by subject, and the
 * function that tells an ordinary publication row from a pending one. Most tests drive modal
 * windows through GuionModal: each lambda handles one window as it is shown and clicks its
 * buttons. Message boxes and beeps are recorded in script.messages and script.beeps, and the tests
 * check them. The full-width flag MostrarAnchoCompleto is program-wide, and
 * InstalarIntroduccionNotas sets a shared hook, so each test restores both before it ends.
 */
#include "PruebaSeleccion.h"

#include "IntroduccionNotas.h"
#include "frmNotaManual1.h"
#include "frmSeleccion.h"
#include "modPrincipal.h"
#include "ui_VentanaSeleccion.h"
#include "ui_frmSeleccion.h"

using namespace brumel;

namespace {
// An ordinary row for section 2º ESO B in the second evaluation, opened as the non-tutor teacher;
// several tests pass it to MostrarSeleccion or IntroducirNotas.
FilaNotas filaNormal()
{
    FilaNotas fila;
    fila.tipo = TipoFilaPublicacion::Normal;
    fila.IDSeccion = ids::seccion2EsoB;
    fila.IDCurso = ids::curso2Eso;
    fila.IDEvaluacion = ids::evaluacion2;
    fila.IdUsuarioOriginal = ids::usuarioProfesor;
    return fila;
}
} // namespace

class frmSeleccionTest : public PruebaSeleccion {
protected:
    void TearDown() override
    {
        // Clears the hook that a test such as the Anterior/Salir one installs, so the next test
        // starts without it; this runs before the base class tears down.
        InstalarIntroduccionNotas({});
        PruebaSeleccion::TearDown();
    }
};

// Only text starting with "Normal", in that exact case and with no leading space, is ordinary.
// Lower case, a leading blank or an empty string all give Pendiente.
TEST(TipoDeFila, OnlyARowBeginningExactlyWithNormalIsOrdinary)
{
    struct Caso {
        const char* texto;
        TipoFilaPublicacion tipo;
    } casos[] = {
        {"Normal Educación Secundaria Obligatoria", TipoFilaPublicacion::Normal},
        {"Normal", TipoFilaPublicacion::Normal},
        {"Pendiente Educación Secundaria Obligatoria", TipoFilaPublicacion::Pendiente},
        {"normal ESO", TipoFilaPublicacion::Pendiente},
        {" Normal", TipoFilaPublicacion::Pendiente},
        {"", TipoFilaPublicacion::Pendiente},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TipoDeFila(c.texto), c.tipo) << c.texto;
}

// The chooser offers exactly the modes whose window it can open: both, for
// an ordinary row and for a pending one.
TEST_F(frmSeleccionTest, OffersTheModesWhoseWindowExists)
{
    struct Caso {
        TipoFilaPublicacion tipo;
        bool alumnos, materias;
    } casos[] = {
        {TipoFilaPublicacion::Normal, true, true},
        {TipoFilaPublicacion::Pendiente, true, true},
    };
    for (const Caso& c : casos) {
        // Cast to int because SCOPED_TRACE cannot print the enum class directly.
        SCOPED_TRACE(int(c.tipo));
        frmSeleccion seleccion(c.tipo);
        EXPECT_EQ(frmSeleccion::HayVentana(c.tipo, ModoEntrada::Alumnos), c.alumnos);
        EXPECT_EQ(frmSeleccion::HayVentana(c.tipo, ModoEntrada::Materias), c.materias);
        // Whatever the row type, the chooser opens with Alumnos selected and the full-width box
        // cleared.
        EXPECT_TRUE(seleccion.ui()->optAlumnos->isChecked());
        EXPECT_FALSE(seleccion.ui()->chkMostrar->isChecked());
        EXPECT_EQ(seleccion.ui()->optAlumnos->isEnabled(), c.alumnos);
        EXPECT_EQ(seleccion.ui()->optMaterias->isEnabled(), c.materias);
        // The Aceptar button's state follows the default mode, Alumnos, so it is enabled exactly
        // when that mode's window exists.
        EXPECT_EQ(seleccion.ui()->cmdSeleccion_0->isEnabled(), c.alumnos);
    }
}

TEST_F(frmSeleccionTest, ShowsItsCaptions)
{
    frmSeleccion seleccion(TipoFilaPublicacion::Normal);
    EXPECT_EQ(seleccion.windowTitle(), "Introducir Notas");
    EXPECT_EQ(seleccion.ui()->fraNotas->title(), "Poner notas por:");
    EXPECT_EQ(seleccion.ui()->optAlumnos->text(), "Alumnos");
    EXPECT_EQ(seleccion.ui()->optMaterias->text(), "Materias");
    EXPECT_EQ(seleccion.ui()->chkMostrar->text(), "Mostrar todo el ancho de las notas");
    EXPECT_EQ(seleccion.ui()->cmdSeleccion_0->text(), "&Aceptar");
    EXPECT_EQ(seleccion.ui()->cmdSeleccion_1->text(), "&Cancelar");
}

// "< Anterior" brings the chooser back; "&Salir" closes both and returns to
// the publications window, which still has conNotas open.
TEST_F(frmSeleccionTest, AnteriorComesBackAndSalirEndsTheEntry)
{
    InstalarIntroduccionNotas(MostrarSeleccion);
    std::vector<QString> vistas;
    frmSeleccion* chooser = nullptr;
    // The second and third steps run inside the chooser's two clicks on cmdSeleccion_0, since each
    // click shows the selection window modally. That is why the chooser's state is checked right
    // after each click.
    GuionModal guion({
        [&](QWidget* w) {
            chooser = como<frmSeleccion>(w);
            if (!chooser)
                return 0;
            EXPECT_EQ(chooser->IdUsuarioOriginal(), ids::usuarioProfesor);
            chooser->ui()->cmdSeleccion_0->click();   // Anterior: back here
            EXPECT_TRUE(chooser->isVisible());
            // After Anterior the chooser is still marked as not to be unloaded; after Salir that
            // mark is cleared.
            EXPECT_TRUE(chooser->NoDescargar());
            chooser->ui()->cmdSeleccion_0->click();   // Salir: the chooser closes
            EXPECT_FALSE(chooser->isVisible());
            EXPECT_FALSE(chooser->NoDescargar());
            return 0;
        },
        [&](QWidget* w) {
            auto* ventana = como<frmNotaManual1>(w);
            if (!ventana)
                return 0;
            // The selection window is parented to the chooser, and it carries the row's section,
            // course, evaluation and original user.
            EXPECT_EQ(ventana->parentWidget(), chooser);
            EXPECT_EQ(ventana->IDSeccion(), ids::seccion2EsoB);
            EXPECT_EQ(ventana->IDCurso(), ids::curso2Eso);
            EXPECT_EQ(ventana->IDEvaluacion(), ids::evaluacion2);
            const EleccionNotas e = ventana->Eleccion();
            EXPECT_EQ(e.IDSeccion, ids::seccion2EsoB);
            EXPECT_EQ(e.IDEvaluacion, ids::evaluacion2);
            EXPECT_EQ(e.IdUsuarioOriginal, ids::usuarioProfesor);
            EXPECT_EQ(e.IDPersonalUsuario, ids::personalProfesor);
            vistas.push_back(ventana->Eleccion().Seccion);
            ventana->ui()->cmdNotaManual1_2->click();
            return 0;
        },
        [&](QWidget* w) {
            auto* ventana = como<frmNotaManual1>(w);
            if (!ventana)
                return 0;
            vistas.push_back(ventana->Eleccion().Seccion);
            ventana->ui()->cmdNotaManual1_1->click();
            return 0;
        },
    });
    IntroducirNotas(filaNormal());
    EXPECT_EQ(vistas, (std::vector<QString>{"2º ESO B", "2º ESO B"}));
    EXPECT_TRUE(conNotas().isOpen());
    EXPECT_TRUE(script.messages.empty());
}

// A publication opened for grade entry without its lookup indexes (a copy
// imported before they existed) gets them as the chooser opens.
TEST_F(frmSeleccionTest, OpeningAPublicationWithoutLookupIndexesMakesThem)
{
    // In LIKE, '_' matches any single character, so this pattern also counts names such as
    // "IXxBrumel…", not only those beginning with "IX_Brumel".
    const QString indices = "SELECT COUNT(*) FROM sqlite_schema WHERE type='index' AND name LIKE 'IX_Brumel%'";
    const int todos = leer(indices).toInt();
    ASSERT_GT(todos, 0);
    // The names are collected before any index is dropped, so the schema is not changed while this
    // recordset is still reading sqlite_schema.
    plat::db::Recordset rs = conNotas().execute("SELECT name FROM sqlite_schema WHERE name LIKE 'IX_Brumel%'");
    QStringList nombres;
    for (; !rs.eof(); rs.moveNext())
        nombres << rs.value(0).toString();
    for (const QString& nombre : nombres)
        sql("DROP INDEX " + nombre);

    GuionModal guion({[](QWidget* w) {
        if (auto* s = como<frmSeleccion>(w))
            s->ui()->cmdSeleccion_1->click();
        return 0;
    }});
    // The chooser is cancelled at once, so opening it is enough to make the indexes again.
    MostrarSeleccion(filaNormal());
    EXPECT_EQ(leer(indices).toInt(), todos);
}

// The check box sets the program-wide flag on "&Aceptar" only.
TEST_F(frmSeleccionTest, AceptarSetsTheFullWidthFlagAndCancelarLeavesIt)
{
    const auto salir = [](QWidget* w) {
        if (auto* v = como<frmNotaManual1>(w))
            v->ui()->cmdNotaManual1_1->click();
        return 0;
    };
    struct Caso {
        bool marcar;
        int boton;
        // The cases are chained: each case's antes is the previous case's despues. Checked with
        // Aceptar turns the flag from false to true, Cancelar keeps it true, and unchecked with
        // Aceptar turns it back to false.
        bool antes, despues;
    } casos[] = {
        {true, 0, false, true},
        {false, 1, true, true},   // "&Cancelar" keeps the flag
        {false, 0, true, false},
    };
    MostrarAnchoCompleto = false;
    for (const Caso& c : casos) {
        ASSERT_EQ(MostrarAnchoCompleto, c.antes);
        std::vector<GuionModal::Paso> pasos = {[&](QWidget* w) {
            if (auto* s = como<frmSeleccion>(w)) {
                s->ui()->chkMostrar->setChecked(c.marcar);
                (c.boton == 0 ? s->ui()->cmdSeleccion_0 : s->ui()->cmdSeleccion_1)->click();
                EXPECT_FALSE(s->isVisible());
            }
            return 0;
        }};
        // Only Aceptar opens the selection window, which must then be closed with Salir. Cancelar
        // shows no second window.
        if (c.boton == 0)
            pasos.push_back(salir);
        GuionModal guion(pasos);
        MostrarSeleccion(filaNormal());
        EXPECT_EQ(MostrarAnchoCompleto, c.despues);
    }
    // Puts the program-wide flag back to its default so that later tests are not affected.
    MostrarAnchoCompleto = false;
}

// A publication the selection window cannot read: the error box, and the
// chooser stays open for another try.
TEST_F(frmSeleccionTest, AnErrorOpeningTheWindowKeepsTheChooserOpen)
{
    // Without NumEvaluacion the selection window cannot load, so Aceptar fails.
    conNotas().execute("DROP TABLE NumEvaluacion");
    GuionModal guion({[&](QWidget* w) {
        auto* s = como<frmSeleccion>(w);
        if (!s)
            return 0;
        // After the failed Aceptar the chooser is still visible; Cancelar then ends the entry.
        s->ui()->cmdSeleccion_0->click();
        EXPECT_TRUE(s->isVisible());
        s->ui()->cmdSeleccion_1->click();
        return 0;
    }});
    MostrarSeleccion(filaNormal());
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].text.startsWith("Error ")) << script.messages[0].text.toStdString();
    EXPECT_TRUE(script.messages[0].text.contains("NumEvaluacion")) << script.messages[0].text.toStdString();
    EXPECT_EQ(script.messages[0].icon(), plat::sys::Critical);
    EXPECT_EQ(script.messages[0].title, "Aplicación Brumel");
    // The failure produces exactly one critical box and one beep.
    EXPECT_EQ(script.beeps, 1);
}
