/*
 * Widget tests for the updater's windows: the splash, the background window and the frmMain
 * wizard. Each window is built and shown, and its texts, timer, painted pixels and closing rules
 * are checked. Message boxes and file requests go to a ScriptedResponder instead of real dialogs.
 * It records them and returns scripted answers, which lets the Finalizar flow run without a user.
 * The last test goes through a real copy between temporary folders.
 */
#include "cCConstantes.h"
#include "frmFondo.h"
#include "frmMain.h"
#include "frmSplash.h"
#include "modMain.h"
#include "ui_frmFondo.h"
#include "ui_frmMain.h"
#include "ui_frmSplash.h"

#include "system/Messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

using namespace actualizador;

namespace {

// The constructor takes the callback to run when the splash ends. The test calls
// tmrTemporizador_Timer directly rather than waiting 2.5 seconds, then checks that this hides the
// splash and calls the callback exactly once.
TEST(frmSplashTest, ShowsItsTextsAndCarriesOnAfterTwoAndAHalfSeconds)
{
    int siguiente = 0;
    frmSplash splash([&] { ++siguiente; });
    splash.show();
    EXPECT_EQ(splash.ui()->lblSplash_0->text(), "Brumel");
    EXPECT_EQ(splash.ui()->lblSplash_1->text(), "Actualización");
    EXPECT_EQ(splash.ui()->lblSplash_2->text(), "Norvex S.L.");
    // Each label must be at least as wide as its size hint, so that no text is clipped.
    for (QLabel* texto : {splash.ui()->lblSplash_0, splash.ui()->lblSplash_1, splash.ui()->lblSplash_2})
        EXPECT_GE(texto->width(), texto->sizeHint().width()) << texto->text().toStdString();
    EXPECT_TRUE(splash.tmrTemporizador().isActive());
    EXPECT_TRUE(splash.tmrTemporizador().isSingleShot());
    EXPECT_EQ(splash.tmrTemporizador().interval(), 2500);

    splash.tmrTemporizador_Timer();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(siguiente, 1);
}

// ColorBanda is checked at both ends and in the middle of its range: band 0 gives blue 255, band
// 128 gives 184, band 255 gives 113. The grabbed image must show the same colours.
TEST(frmFondoTest, TitleAndGradientBands)
{
    frmFondo fondo;
    EXPECT_EQ(fondo.windowTitle(), "Actualización de Brumel");
    EXPECT_EQ(fondo.ui()->lblTitulo_0->text(), "Brumel Actualización");
    EXPECT_EQ(fondo.ui()->lblTitulo_1->text(), "Brumel Actualización");

    const struct {
        int banda;
        int azul;
    } bandas[] = {{0, 255}, {128, 184}, {255, 113}};
    // 512 rows: band i covers rows 2i and 2i+1; column 700 lies right of the title.
    fondo.resize(800, 512);
    // grab renders the widget into an image without it being shown on screen.
    const QImage imagen = fondo.grab().toImage();
    for (const auto& b : bandas) {
        SCOPED_TRACE(b.banda);
        EXPECT_EQ(frmFondo::ColorBanda(b.banda), QColor(0, 0, b.azul));
        // Row 2b+1 is the band's second row; for band 128 that is row 257.
        EXPECT_EQ(imagen.pixelColor(700, 2 * b.banda + 1), QColor(0, 0, b.azul));
    }
}

// There is no close button, and close is ignored until PermitirCierre has been called.
TEST(frmFondoTest, TheUserCannotCloseIt)
{
    frmFondo fondo;
    fondo.show();
    EXPECT_FALSE(fondo.windowFlags() & Qt::WindowCloseButtonHint);
    fondo.close();
    EXPECT_TRUE(fondo.isVisible());
    fondo.PermitirCierre();
    fondo.close();
    EXPECT_FALSE(fondo.isVisible());
}

// guarda installs respuestas for the test's whole life. Being declared after it, guarda is
// destroyed first, so no message can reach a responder that has already been destroyed. lista is
// an update list whose only file is $APPPATH/x.
class frmMainTest : public ::testing::Test {
protected:
    plat::sys::ScriptedResponder respuestas;
    plat::sys::ResponderGuard guarda{&respuestas};
    ListaActualizacion lista = LeerLista("[FILES]\n$APPPATH/x\n");

    // Sets the program title before each test; the wizard's title and confirmation text are
    // checked against it.
    void SetUp() override { EstablecerTituloPrograma("Actualización de Brumel"); }
};

TEST_F(frmMainTest, TextsAndFocus)
{
    // A missing update folder is enough here, since these tests never reach the copying.
    frmMain asistente(lista, "/nonexistent");
    asistente.show();
    // The window must be active for hasFocus to report the Cancel button's focus.
    QApplication::setActiveWindow(&asistente);
    EXPECT_EQ(asistente.windowTitle(), "Asistente de actualización de Brumel");
    const auto* ui = asistente.ui();
    EXPECT_EQ(ui->Label1->text(), "Información:");
    EXPECT_EQ(ui->lblMain_8->text(), "Proceso de actualización.");
    EXPECT_EQ(ui->lblMain_4->text(), "Pulse el botón de finalizar para comenzar.");
    EXPECT_EQ(ui->lblMain_9->text(), "Proceso ");
    EXPECT_EQ(ui->cmdMain_2->text(), "&Cancelar");
    EXPECT_EQ(ui->cmdMain_1->text(), "&Finalizar");
    EXPECT_TRUE(ui->cmdMain_2->hasFocus());
    EXPECT_FALSE(asistente.windowFlags() & Qt::WindowCloseButtonHint);
    // Every text is shown whole.
    for (QLabel* texto : {ui->lblMain_4, ui->lblMain_5, ui->lblMain_6})
        EXPECT_GE(texto->height(), texto->heightForWidth(texto->width())) << texto->text().toStdString();
}

// Two one-pixel lines across the window under its header: grey, then white.
TEST_F(frmMainTest, AnEtchedLineUnderTheHeader)
{
    frmMain asistente(lista, "/nonexistent");
    asistente.show();
    const auto* ui = asistente.ui();
    const QImage imagen = asistente.grab().toImage();
    // The wizard's row just below Picture1: Line1 must start there and Line2 one row lower.
    const int debajo = ui->Picture1->mapTo(&asistente, QPoint(0, ui->Picture1->height())).y();
    const struct {
        QWidget* linea;
        QColor color;
    } lineas[] = {{ui->Line1, asistente.palette().color(QPalette::Dark)}, {ui->Line2, Qt::white}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i + 1);
        const int fila = debajo + i;
        EXPECT_EQ(lineas[i].linea->mapTo(&asistente, QPoint()).y(), fila);
        EXPECT_EQ(lineas[i].linea->height(), 1);
        for (const int x : {0, imagen.width() / 2, imagen.width() - 1})
            EXPECT_EQ(imagen.pixel(x, fila), lineas[i].color.rgb()) << x;
    }
    // Guards the check itself, because if the palette's Dark were white the two lines could not be
    // told apart.
    EXPECT_NE(asistente.palette().color(QPalette::Dark).rgb(), QColor(Qt::white).rgb());
}

// Only the buttons end the wizard: Enter presses the focused "&Cancelar";
// Escape and closing do nothing.
TEST_F(frmMainTest, KeysAndClosing)
{
    const struct {
        const char* nombre;
        std::function<void(frmMain&)> accion;
        bool sigueAbierto;
    } casos[] = {
        {"Enter at once", [](frmMain& a) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &a, Qt::Key_Return); },
         false},
        {"Escape", [](frmMain& a) { QTest::keyClick(&a, Qt::Key_Escape); }, true},
        {"closing the window", [](frmMain& a) { a.close(); }, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        frmMain asistente(lista, "/nonexistent");
        asistente.show();
        QApplication::setActiveWindow(&asistente);
        // Focus is set explicitly so that Enter is delivered to "&Cancelar".
        asistente.ui()->cmdMain_2->setFocus();
        c.accion(asistente);
        EXPECT_EQ(asistente.isVisible(), c.sigueAbierto);
        if (!c.sigueAbierto) {
            // Enter on the focused Cancel button ends the dialog with the Cancelar result.
            EXPECT_EQ(asistente.result(), frmMain::Cancelar);
        }
        // None of the three actions asks anything, including the one that cancels.
        EXPECT_TRUE(respuestas.messages.empty());
    }
}

// Answering No to the confirmation leaves everything as it was. There is one beep, no file
// request, the wizard stays open and Finalizar stays enabled.
TEST_F(frmMainTest, FinishAsksFirst)
{
    frmMain asistente(lista, "/nonexistent");
    asistente.show();
    respuestas.answerMessage(plat::sys::ResNo);
    QTest::mouseClick(asistente.ui()->cmdMain_1, Qt::LeftButton);
    ASSERT_EQ(respuestas.messages.size(), 1u);
    EXPECT_EQ(respuestas.messages[0].text, "Va a comenzar el proceso de actualización de Brumel Actualización.\n"
                                           "¿Desea continuar con el proceso de actualización del programa?");
    EXPECT_EQ(respuestas.messages[0].buttons(), plat::sys::YesNo);
    EXPECT_EQ(respuestas.messages[0].icon(), plat::sys::Information);
    EXPECT_EQ(respuestas.beeps, 1);
    EXPECT_TRUE(respuestas.files.empty());
    EXPECT_TRUE(asistente.isVisible());
    EXPECT_TRUE(asistente.ui()->cmdMain_1->isEnabled());
}

// The running check is stubbed to report Brumel as running. After Yes, a second message warns
// about it, and the wizard stays open with both buttons usable.
TEST_F(frmMainTest, YesWhileTheProgramRunsKeepsTheWizard)
{
    cActualizacion::Opciones opciones;
    opciones.programaEnEjecucion = [](const QString&) { return true; };
    frmMain asistente(lista, "/nonexistent", opciones);
    asistente.show();
    respuestas.answerMessage(plat::sys::ResYes);
    QTest::mouseClick(asistente.ui()->cmdMain_1, Qt::LeftButton);
    ASSERT_EQ(respuestas.messages.size(), 2u);
    EXPECT_TRUE(respuestas.messages[1].text.startsWith("Se ha detectado la ejecución del programa"));
    EXPECT_TRUE(asistente.isVisible());
    EXPECT_TRUE(asistente.ui()->cmdMain_1->isEnabled());
    EXPECT_TRUE(asistente.ui()->cmdMain_2->isEnabled());
}

// While the run goes on, the buttons are disabled and closing is refused; a
// successful run ends the wizard.
TEST_F(frmMainTest, DuringTheRunNothingEndsIt)
{
    // A program folder holding Brumel and an update folder holding x, the list's one file.
    QTemporaryDir raiz;
    const QString programa = raiz.filePath("programa");
    const QString actualizacion = raiz.filePath("actualizacion");
    QDir().mkpath(programa);
    QDir().mkpath(actualizacion);
    for (const QString& ruta : {programa + "/Brumel", actualizacion + "/x"}) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    cActualizacion::Opciones opciones;
    opciones.programaEnEjecucion = [](const QString&) { return false; };
    frmMain asistente(lista, actualizacion, opciones);
    asistente.show();

    bool comprobado = false;
    // Runs as each message is shown. The success message comes while the run is still marked as
    // going on, so the checks inside see disabled buttons, a refused close and a full progress
    // bar.
    respuestas.onMessage = [&](const plat::sys::MessageRecord& m) {
        if (!m.text.contains("con éxito"))
            return;
        comprobado = true;
        EXPECT_TRUE(asistente.enEjecucion());
        EXPECT_FALSE(asistente.ui()->cmdMain_1->isEnabled());
        EXPECT_FALSE(asistente.ui()->cmdMain_2->isEnabled());
        asistente.close();
        EXPECT_TRUE(asistente.isVisible());
        EXPECT_EQ(asistente.ui()->prgProgreso->value(), asistente.ui()->prgProgreso->maximum());
    };
    respuestas.answerMessage(plat::sys::ResYes);
    // The file request is answered with the program folder, which is where the list's $APPPATH/x
    // ends up.
    respuestas.answerFile(programa);
    QTest::mouseClick(asistente.ui()->cmdMain_1, Qt::LeftButton);
    // Fails if the success message never appeared, since the checks inside onMessage would then
    // not have run.
    EXPECT_TRUE(comprobado);
    EXPECT_FALSE(asistente.isVisible());
    EXPECT_TRUE(QFile::exists(programa + "/x"));
}

} // namespace
